#pragma once

#include "model/fieldcodings.h"
#include "model/setupjson.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class Module;
class ModuleRef;
class Plate;
class Study;

// A data field of the study definition. One class plays three roles, told
// apart by its links: a style (a named template held by the study), a module
// field (points to its style) and a plate field (the instance of a module field
// in one module instance on a plate; points to that module field, its parent).
//
// Every definition property is an attribute with an index 0..31. A field shows
// its source's value of an attribute (its parent, else its style) when the
// source locks it or the field inherits it; otherwise its own. The rule is
// applied on every read.
class Field : public QObject
{
    Q_OBJECT

public:
    enum Type { Unknown = 0, Number = 1, String = 2, Date = 3, VAS = 4, Choice = 5, Check = 6, Time = 7 };

    enum Attribute {
        NameAttr = 0,
        AliasAttr = 1,
        DescriptionAttr = 2,
        LegalAttr = 3,
        HelpAttr = 4,
        RequiredAttr = 5,
        CodesAttr = 7,
        BlindedAttr = 8,
        DateRoundingAttr = 9,
        YearCutoffAttr = 10,
        FormatAttr = 11,
        LevelAttr = 12,
        MappingAttr = 13,
        FieldEnterAttr = 14,
        FieldExitAttr = 15,
        PlateEnterAttr = 16,
        PlateExitAttr = 17,
        SkipAttr = 18,
        LeftValueAttr = 19,
        RightValueAttr = 20,
        PrecisionAttr = 21,
        StoreAttr = 22,
        ConstantAttr = 23,
        PromptAttr = 24,
        UseAttr = 25,
        CommentAttr = 26,
        UnitsAttr = 27,
        CodingColumnsAttr = 28,
        InstructionAttr = 29,
        EncryptedAttr = 30,
        Attribute31 = 31
    };

    enum Use {
        StandardUse = 0,
        VisitDateUse = 1,
        ESignatureNameUse = 2,
        ESignatureDateUse = 3,
        ESignatureTimeUse = 4,
        ESignatureReasonUse = 5,
        LocalCreationTimestampUse = 6,
        LocalModificationTimestampUse = 7,
        LocalSignatureTimestampUse = 8,
        LanguageUse = 9
    };

    // A module field, appended to the module's fields.
    Field(Module *module, bool newId, bool inheritAll);
    // A plate field, appended to the module instance's fields.
    Field(ModuleRef *moduleRef, bool newId);
    // A style, registered in the study's styles table under its name.
    Field(Study *study, const QString &name, bool newId);
    ~Field() override = default;

    static QString typeName(int type);

    // Identity, numbering and links.
    quint32 getId() const { return m_id; }
    void setId(quint32 id);
    int getGroupFieldId() const { return m_groupFieldId; }
    void setGroupFieldId(int id) { m_groupFieldId = id; }
    void setNumber(int number) { m_number = number; }
    int getNumber(bool absolute) const;
    bool isKeyField() const;
    void setDisplay(int display) { m_display = quint32(display); }
    int getDisplay() const { return int(m_display); }
    void setType(int type);
    int getType() const;
    void setStyleName(const QString &name);
    QString getStyleName() const;
    Field *style() const { return m_style; }
    void setStyle(Field *style) { m_style = style; }
    Field *parentField() const { return m_parent; }
    void setParentField(Field *parent) { m_parent = parent; }
    // The field attribute lookups follow: the parent, else the style.
    Field *source() const { return m_parent ? m_parent : m_style; }
    ModuleRef *moduleRef() const { return m_moduleRef; }
    Plate *plate() const { return m_plate; }
    Study *study() const { return m_study; }
    Module *getModule() const;

    // Position on the form image.
    void setFillColor(const QColor &colour) { m_fillColor = colour; }
    QColor getFillColor() const;
    QColor ownFillColor() const { return m_fillColor; }
    void setCrfRect(const QRect &rect) { m_crfRect = rect; }
    QRect crfRect() const { return m_crfRect; }
    void setOnCrfRect(bool on) { m_onCrfRect = on; }
    bool onCrfRect() const { return m_onCrfRect; }
    void addRect(const QRect &rect);
    void clearRects() { m_rects.clear(); }
    const QList<QRect> &rects() const { return m_rects; }
    // The tip of the field from the study's tips file.
    bool hasTip() const { return m_hasTip; }
    QRect tipRect() const { return m_tipRect; }
    void setTip(const QRect &rect)
    {
        m_hasTip = true;
        m_tipRect = rect;
    }

    int getFixedVisitNumber() const;
    bool isFixedVisitField() const;
    bool usesStudyDateRounding() const { return m_usesStudyDateRounding; }
    void setUsesStudyDateRounding(bool on) { m_usesStudyDateRounding = on; }
    bool hasSkip() const;
    bool designFlagA() const { return m_designFlagA; }
    void setDesignFlagA(bool on) { m_designFlagA = on; }
    bool designFlagB() const { return m_designFlagB; }
    void setDesignFlagB(bool on) { m_designFlagB = on; }

    // Makes this field a copy of the source's definition (not its links or id).
    void Copy(const Field *source);

    // Type and use predicates.
    bool isESignatureNameField() const;
    bool isESignatureDateField() const;
    bool isESignatureTimeField() const;
    bool isESignatureReasonField() const;
    bool isStringReasonField() const;
    bool isChoiceReasonField() const;
    bool isCreationTimestampField() const;
    bool isModificationTimestampField() const;
    bool isSignatureTimestampField() const;
    bool isLanguageField() const;

    static bool lessByAbsoluteNumber(const Field *a, const Field *b);

    // The locking and inheritance rule.
    bool isLocked(int k) const;
    bool isInherited(int k) const;
    bool canOverride(int k) const;
    quint32 lockedBitmap() const { return m_lockedBitmap; }
    void setLockedBitmap(quint32 bits) { m_lockedBitmap = bits; }
    quint32 inheritedBitmap() const { return m_inheritedBitmap; }
    void setInheritedBitmap(quint32 bits) { m_inheritedBitmap = bits; }
    void setLocked(int k, bool on);
    void setInherited(int k, bool on);
    void lockDefinedAttributes();
    void computeInherited();

    QVariant getAttribute(int k) const;
    void setAttribute(int k, const QVariant &value);

    // Effective attribute values. Texts with a translate flag go through the
    // study's translations when it is set.
    QString getName(bool translate = false) const;
    QString getAlias(bool translate = false) const;
    QString getDescription(bool translate = false) const;
    QString getLegal(bool translate = false) const;
    QString getHelp(bool translate = false) const;
    uint getBlinded() const;
    uint getDateRounding() const;
    uint getYearCutoff() const;
    QString getFormat() const;
    int getReasonLevel() const;
    uint getMapping() const;
    QString getFieldEnter() const;
    QString getFieldExit() const;
    QString getPlateEnter() const;
    QString getPlateExit() const;
    int getSkipTo() const;
    int getLeftValue() const;
    int getRightValue() const;
    int getScaleMinimum() const;
    int getScaleMaximum() const;
    int getPrecision() const;
    uint getStore() const;
    bool isConstant() const;
    QString getPrompt(bool translate = false) const;
    uint getUse() const;
    QString getComment(bool translate = false) const;
    QString getUnits(bool translate = false) const;
    int getCodingColumns() const;
    uint getInstructionPosition() const;
    bool isEncrypted() const;

    bool isRequired() const;
    bool isEssential() const;
    bool getReasonIfNonBlank() const;
    QString getSkipCondition() const;
    QString getConstantValue() const;
    QString getInstruction(bool translate = false) const;
    int getCodingLabelPosition() const;
    uint getAttribute31() const;

    // The codings in effect, as a copy: for a plate field holding its own
    // codings, a Check keeps boxes 0 and 1 and a paper Choice one box more than
    // it has rectangles. The stored table is never trimmed.
    FieldCodings getCodings() const;
    // The field's own stored table, for readers and editors.
    const FieldCodings &ownCodings() const { return m_codings; }
    FieldCodings &ownCodings() { return m_codings; }
    qint16 getBoxCode(int box) const;
    QString getCodeLabel(int box, bool translate = false) const;
    QString getCodeSubLabel(int box, bool translate = false) const;

    void setName(const QString &text) { setAttribute(NameAttr, text); }
    void setAlias(const QString &text) { setAttribute(AliasAttr, text); }
    void setDescription(const QString &text) { setAttribute(DescriptionAttr, text); }
    void setLegal(const QString &text) { setAttribute(LegalAttr, text); }
    void setHelp(const QString &text) { setAttribute(HelpAttr, text); }
    void setBlinded(uint value) { setAttribute(BlindedAttr, value); }
    void setDateRounding(uint value) { setAttribute(DateRoundingAttr, value); }
    void setYearCutoff(uint value) { setAttribute(YearCutoffAttr, value); }
    void setFormat(const QString &text) { setAttribute(FormatAttr, text); }
    void setReasonLevel(uint value) { setAttribute(LevelAttr, value); }
    void setMapping(uint value) { setAttribute(MappingAttr, value); }
    void setFieldEnter(const QString &text) { setAttribute(FieldEnterAttr, text); }
    void setFieldExit(const QString &text) { setAttribute(FieldExitAttr, text); }
    void setPlateEnter(const QString &text) { setAttribute(PlateEnterAttr, text); }
    void setPlateExit(const QString &text) { setAttribute(PlateExitAttr, text); }
    void setSkipTo(int value) { setAttribute(SkipAttr, value); }
    void setLeftValue(int value) { setAttribute(LeftValueAttr, value); }
    void setRightValue(int value) { setAttribute(RightValueAttr, value); }
    void setPrecision(uint value) { setAttribute(PrecisionAttr, value); }
    void setStore(uint value) { setAttribute(StoreAttr, value); }
    void setConstant(bool on) { setAttribute(ConstantAttr, on); }
    void setPrompt(const QString &text) { setAttribute(PromptAttr, text); }
    void setUse(uint value) { setAttribute(UseAttr, value); }
    void setComment(const QString &text) { setAttribute(CommentAttr, text); }
    void setUnits(const QString &text) { setAttribute(UnitsAttr, text); }
    void setCodingColumns(int value) { setAttribute(CodingColumnsAttr, value); }
    void setInstructionPosition(uint value) { setAttribute(InstructionAttr, value); }
    void setEncrypted(bool on) { setAttribute(EncryptedAttr, on); }
    void setAttribute31(uint value) { m_attribute31 = value; }

    void setConstantValue(const QString &text);
    void setSkipCondition(const QString &text);
    void setInstruction(const QString &text);
    void setCodingLabelPosition(int position);
    void setReasonIfNonBlank(bool on);
    // 0 optional, 1 required, 2 required and essential.
    void setRequired(int value);
    void setCodings(const FieldCodings &codings);
    void setBoxCode(int box, qint16 code);
    void setCodeLabel(int box, const QString &text);

    // User properties 1..20 under the keys 12..31.
    QString userProperty(int key) const { return m_userProperties.value(key); }
    void setUserProperty(int key, const QString &text) { m_userProperties.insert(key, text); }
    const QMap<int, QString> &userProperties() const { return m_userProperties; }

    // Texts shown to users.
    QString translate(const QString &text, const QString &extra = QString()) const;
    static QString expandMetaWords(const QString &text, const Plate *plate, int fieldNumber);
    QString getExpandedName(bool translate = false) const;
    QString getExpandedAlias(bool translate = false) const;
    QString getExpandedDescription(bool translate = false) const;
    QString getExpandedPrompt(bool translate = false) const;
    QString getExpandedLegal() const;
    QString getExpandedHelp(bool translate = false) const;
    QString getCodeText(int box, bool preferSubLabel, bool translate = false) const;
    QString getPropertyText(int index, int value = -1) const;
    QString getPrintLabel() const;

    // Definition checks. Messages are appended; critical tells whether the
    // finding that decided the result is critical.
    bool validate(QStringList &messages, bool &critical);
    // Reads a style (styleForm), a root-module field or an instance field from
    // its setup-document object; false for an empty object or an instance
    // field whose parent field is missing.
    bool readSetupJson(const QJsonObject &object, bool styleForm);
    // The same from the object's keys, read once (setupKeys); a caller that needs one of
    // them first (setupParentFieldId, the "fieldId" of an instance field) reads it there.
    bool readSetupJson(const SetupJson::ObjectKeys &keys, bool styleForm);
    static SetupJson::ObjectKeys setupKeys(const QJsonObject &object);
    static int setupParentFieldId(const SetupJson::ObjectKeys &keys);
    bool validateStyle(QStringList &messages, bool &critical);

private:
    void readCommonSetupKeys(const SetupJson::ObjectKeys &keys, bool styleForm, bool instanceField);
    QString *textMember(int k);
    void storeNumber(int k, qint64 value);
    void storeFlag(int k, bool on);
    // Attributes locked here or above, and those locked by the style or parent field alone.
    quint32 lockedBits() const;
    quint32 lockedAboveBits() const;
    static bool isLockedAbove(int k, quint32 lockedAbove) { return (lockedAbove & (quint32(1) << k)) != 0; }
    void readText(int k, const QString &text, quint32 lockedAbove);
    void readNumber(int k, int value, quint32 lockedAbove);
    void readFlag(int k, bool on, quint32 lockedAbove);
    void reset();
    void takeNextId();
    // The field whose own value of attribute k is in effect for this one.
    const Field *holder(int k) const;
    bool locksBit(quint32 bit) const;
    QVariant ownAttribute(int k) const;
    int boxesOnPage() const;

    quint32 m_id = 0;
    int m_groupFieldId = 0;
    int m_number = 0;
    quint32 m_store = 1;
    quint32 m_display = 0;
    int m_type = 0;
    quint32 m_dateRounding = 0;
    quint32 m_yearCutoff = 1940;
    bool m_required = false;
    Plate *m_plate = nullptr;
    QList<QRect> m_rects;
    QString m_alias;
    QString m_name;
    QString m_description;
    QString m_prompt;
    QString m_format;
    quint32 m_instructionPosition = 0;
    QString m_instruction;
    QString m_legal;
    QString m_styleName;
    FieldCodings m_codings;
    bool m_designFlagA = false;
    QString m_fieldEnter;
    QString m_fieldExit;
    QString m_plateEnter;
    QString m_plateExit;
    quint32 m_mapping = 0;
    quint32 m_attribute31 = 1;
    quint32 m_use = 0;
    QColor m_fillColor;
    bool m_designFlagB = false;
    bool m_usesStudyDateRounding = false;
    qint16 m_leftValue = 0;
    qint16 m_rightValue = 0;
    quint16 m_precision = 0;
    QString m_help;
    QString m_comment;
    QString m_units;
    int m_skipTo = 0;
    QString m_skipCondition;
    quint32 m_level = 0;
    bool m_reasonIfNonBlank = false;
    quint32 m_blinded = 0;
    bool m_constant = false;
    QString m_constantValue;
    bool m_encryptedData = false;
    bool m_essential = false;
    Field *m_style = nullptr;
    Study *m_study = nullptr;
    QRect m_crfRect;
    bool m_onCrfRect = false;
    ModuleRef *m_moduleRef = nullptr;
    Module *m_module = nullptr;
    Field *m_parent = nullptr;
    int m_codingColumns = 3;
    int m_codingLabelPosition = 1;
    quint32 m_lockedBitmap = 0;
    quint32 m_inheritedBitmap = 0;
    QMap<int, QString> m_userProperties;
    bool m_hasTip = false;
    QRect m_tipRect;
};
