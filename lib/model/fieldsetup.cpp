// Reading a style, a root-module field or an instance field from the setup document.
#include "model/field.h"

#include "base/processstate.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/setupjson.h"
#include "model/study.h"
#include "records/flagbits.h"

#include <QDebug>

using namespace SetupJson;

namespace {

enum FieldKey {
    InheritedBitmapKey, LockedBitmapKey, NumberKey, TypeKey, IdKey, FieldIdKey, GroupFieldIdKey, StyleNameKey,
    AliasKey, NameKey, DescriptionKey, PromptKey, LegalKey, LevelKey, ReasonIfNonBlankKey, BlindedKey, ConstantKey,
    ConstantValueKey, RequiredKey, RectsKey, OnCrfRectKey, DisplayKey, StoreKey, FormatKey, EncryptedDataKey,
    CodesKey, HelpKey, CommentKey, InstructionPositionKey, InstructionKey, UnitsKey, FieldEnterKey, FieldExitKey,
    PlateEnterKey, PlateExitKey, FillColorKey, SkipConditionKey, SkipToKey, CodingColumnsKey, CodingLabelPositionKey,
    YearCutoffKey, DateRoundingKey, UseKey, MappingKey, LeftValueKey, RightValueKey, PrecisionKey, UserPropertiesKey
};

const KeyNames &fieldKeyNames()
{
    static const KeyNames names {
            {InheritedBitmapKey, "inheritedBitmap"},
            {LockedBitmapKey, "lockedBitmap"},
            {NumberKey, "number"},
            {TypeKey, "type"},
            {IdKey, "id"},
            {FieldIdKey, "fieldId"},
            {GroupFieldIdKey, "groupFieldId"},
            {StyleNameKey, "styleName"},
            {AliasKey, "alias"},
            {NameKey, "name"},
            {DescriptionKey, "description"},
            {PromptKey, "prompt"},
            {LegalKey, "legal"},
            {LevelKey, "level"},
            {ReasonIfNonBlankKey, "reasonIfNonBlank"},
            {BlindedKey, "blinded"},
            {ConstantKey, "constant"},
            {ConstantValueKey, "constantValue"},
            {RequiredKey, "required"},
            {RectsKey, "rects"},
            {OnCrfRectKey, "onCrfRect"},
            {DisplayKey, "display"},
            {StoreKey, "store"},
            {FormatKey, "format"},
            {EncryptedDataKey, "encryptedData"},
            {CodesKey, "codes"},
            {HelpKey, "help"},
            {CommentKey, "comment"},
            {InstructionPositionKey, "instructionPosition"},
            {InstructionKey, "instruction"},
            {UnitsKey, "units"},
            {FieldEnterKey, "fieldEnter"},
            {FieldExitKey, "fieldExit"},
            {PlateEnterKey, "plateEnter"},
            {PlateExitKey, "plateExit"},
            {FillColorKey, "fillColor"},
            {SkipConditionKey, "skipCondition"},
            {SkipToKey, "skipTo"},
            {CodingColumnsKey, "codingColumns"},
            {CodingLabelPositionKey, "codingLabelPosition"},
            {YearCutoffKey, "yearCutoff"},
            {DateRoundingKey, "dateRounding"},
            {UseKey, "use"},
            {MappingKey, "mapping"},
            {LeftValueKey, "leftValue"},
            {RightValueKey, "rightValue"},
            {PrecisionKey, "precision"},
            {UserPropertiesKey, "userProperties"},
    };
    return names;
}

quint32 bitmap(const QString &text)
{
    if (text.isEmpty() || text.size() > 32)
        return 0;
    bool ok = false;
    const quint32 bits = text.toUInt(&ok, 2);
    return ok ? bits : 0;
}

} // namespace

ObjectKeys Field::setupKeys(const QJsonObject &object)
{
    return ObjectKeys(object, fieldKeyNames());
}

int Field::setupParentFieldId(const ObjectKeys &keys)
{
    return keys.number(FieldIdKey, -1);
}

bool Field::readSetupJson(const QJsonObject &object, bool styleForm)
{
    return readSetupJson(setupKeys(object), styleForm);
}

bool Field::readSetupJson(const ObjectKeys &keys, bool styleForm)
{
    if (keys.isEmpty())
        return false;
    Study *study = m_study;
    const bool oldSetup = study ? study->setupBelow5_5() : true;
    m_lockedBitmap = 0;
    m_inheritedBitmap = bitmap(keys.text(InheritedBitmapKey));
    const bool instanceField = !styleForm && m_moduleRef;

    if (styleForm) {
        m_number = keys.number(NumberKey);
        m_lockedBitmap = bitmap(keys.text(LockedBitmapKey));
        if (oldSetup)
            setFlagBit(m_lockedBitmap, 29, false);
        const int type = keyword(keys.text(TypeKey), {"Number", "String", "Date", "VAS", "Choice", "Check", "Time"}, 1, 0);
        if (type != 0)
            setType(type);
    } else {
        const int id = keys.number(IdKey, -1);
        if (id >= 0)
            setId(quint32(id));
        if (instanceField) {
            const int plateNumber = keys.number(NumberKey);
            if (plateNumber > 5)
                m_number = plateNumber - 5 - ((m_plate && m_plate->isSequenceCoded()) ? 1 : 0);
            const int parentId = setupParentFieldId(keys);
            Module *root = m_moduleRef->rootModule();
            Field *parent = (parentId >= 0 && root) ? root->getFieldById(parentId) : nullptr;
            if (!parent)
                return false;
            m_parent = parent;
            m_style = parent->style();
            m_groupFieldId = keys.number(GroupFieldIdKey);
            if (oldSetup)
                setFlagBit(m_inheritedBitmap, 29, true);
        } else {
            m_number = keys.number(NumberKey);
            m_lockedBitmap = bitmap(keys.text(LockedBitmapKey));
            if (oldSetup) {
                setFlagBit(m_lockedBitmap, 29, false);
                setFlagBit(m_inheritedBitmap, 29, false);
            }
            const QString styleName = keys.text(StyleNameKey, 15);
            Field *found = (study && !styleName.trimmed().isEmpty()) ? study->getStyle(styleName) : nullptr;
            if (!found && study) {
                const QString type = keys.text(TypeKey);
                const char *fallback = "SimpleString";
                if (type == QLatin1String("Number")) fallback = "SimpleNumber";
                else if (type == QLatin1String("Choice")) fallback = "SimpleChoice";
                else if (type == QLatin1String("Check")) fallback = "SimpleCheck";
                else if (type == QLatin1String("Date")) fallback = "SimpleDate";
                else if (type == QLatin1String("Time")) fallback = "SimpleTime";
                else if (type == QLatin1String("VAS")) fallback = "SimpleVAS";
                found = study->getStyle(QLatin1String(fallback));
                Study::addSetupReaderWarning(
                        tr("Module: %1, Field: %2: Field with invalid style has been assigned the %3 style.")
                                .arg(m_module ? m_module->getName(false) : QString(), keys.text(NameKey, 80),
                                     QLatin1String(fallback)));
            }
            m_style = found;
        }
        if (m_style && m_style->getType() == Unknown) {
            m_style->setType(String);
            Study::addSetupReaderWarning(
                    tr("Style: %1: Style with invalid type has been defined as String.").arg(m_style->getStyleName()));
        }
    }
    if (styleForm && m_type == Unknown) {
        m_type = String;
        Study::addSetupReaderWarning(
                tr("Style: %1: Style with invalid type has been defined as String.").arg(getStyleName()));
    }
    readCommonSetupKeys(keys, styleForm, instanceField);
    return true;
}

void Field::readCommonSetupKeys(const ObjectKeys &keys, bool styleForm, bool instanceField)
{
    const int type = getType();
    const bool numberStringDate = type == Number || type == String || type == Date;
    const quint32 locked = lockedAboveBits();
    readText(AliasAttr, keys.text(AliasKey, 80), locked);
    readText(NameAttr, keys.text(NameKey, 80), locked);
    readText(DescriptionAttr, keys.text(DescriptionKey, 40), locked);
    readText(PromptAttr, keys.text(PromptKey, 1500), locked);
    readText(LegalAttr, keys.text(LegalKey, 256), locked);
    int level = keys.number(LevelKey);
    if (level < 0 || level > 7) {
        level = 0;
        QString warning;
        if (styleForm)
            warning = tr("Style: %1: Invalid reason level has been changed to None.").arg(getStyleName());
        else if (instanceField)
            warning = tr("Plate %1 Field %2: Invalid reason level has been changed to None.")
                              .arg(m_plate ? m_plate->number() : 0).arg(m_number);
        else
            warning = tr("Module: %1, Field: %2: Invalid reason level has been changed to None.")
                              .arg(m_module ? m_module->getName(false) : QString(), getName(false));
        Study::addSetupReaderWarning(warning);
    }
    readNumber(LevelAttr, level, locked);
    const bool reasonIfNonBlank = keys.flag(ReasonIfNonBlankKey);
    if (isLockedAbove(LevelAttr, locked))
        setReasonIfNonBlank(reasonIfNonBlank);
    else
        m_reasonIfNonBlank = reasonIfNonBlank;
    readNumber(BlindedAttr, keyword(keys.text(BlindedKey), {"Yes", "Masked"}, 1, 0), locked);
    readFlag(ConstantAttr, keys.flag(ConstantKey), locked);
    const QString constantValue = keys.text(ConstantValueKey, 4096);
    if (isLockedAbove(ConstantAttr, locked))
        setConstantValue(constantValue);
    else
        m_constantValue = constantValue;
    setRequired(keyword(keys.text(RequiredKey), {"Required", "Essential"}, 1, 0));
    if (instanceField) {
        const QJsonArray rects = keys.array(RectsKey);
        for (int i = 0; i < rects.size(); ++i) {
            const QJsonObject rect = rects.at(i).toObject();
            if (rect.isEmpty()) {
                qDebug("Error: array element %d for rect not found\n", i);
                continue;
            }
            addRect(QRect(number(rect, "x"), number(rect, "y"), number(rect, "w"), number(rect, "h")));
        }
        m_onCrfRect = keys.flag(OnCrfRectKey);
        if (m_onCrfRect && !m_rects.isEmpty())
            m_crfRect = m_rects.first();
        if (numberStringDate)
            setDisplay(keys.number(DisplayKey));
    }
    if (numberStringDate)
        readNumber(StoreAttr, keys.number(StoreKey), locked);
    if (numberStringDate || type == Time)
        readText(FormatAttr, keys.text(FormatKey), locked);
    if (numberStringDate)
        readFlag(EncryptedAttr, keys.flag(EncryptedDataKey), locked);
    if (keys.has(CodesKey)) {
        FieldCodings codings;
        const QJsonArray codes = keys.array(CodesKey);
        for (int i = 0; i < codes.size(); ++i) {
            const QJsonObject code = codes.at(i).toObject();
            if (code.isEmpty()) {
                qDebug("Error: array element %d for codes not found\n", i);
                continue;
            }
            codings.setCode(i, qint16(quint16(number(code, "number") & 0xffff)));
            codings.setLabel(i, text(code, "label"));
            codings.setSubLabel(i, text(code, "subLabel"));
        }
        setCodings(codings);
    }
    readText(HelpAttr, keys.text(HelpKey), locked);
    readText(CommentAttr, keys.text(CommentKey, 1500), locked);
    readNumber(InstructionAttr,
               keyword(keys.text(InstructionPositionKey),
                       {"Above Prompt", "Above Field", "Below Field", "Below Prompt", "Field Right"}, 1, 0),
               locked);
    const QString instruction = keys.text(InstructionKey, 1500);
    if (isLockedAbove(InstructionAttr, locked))
        setInstruction(instruction);
    else
        m_instruction = instruction;
    readText(UnitsAttr, keys.text(UnitsKey, 256), locked);
    readText(FieldEnterAttr, keys.text(FieldEnterKey, 500), locked);
    readText(FieldExitAttr, keys.text(FieldExitKey, 500), locked);
    readText(PlateEnterAttr, keys.text(PlateEnterKey, 500), locked);
    readText(PlateExitAttr, keys.text(PlateExitKey, 500), locked);
    m_fillColor = QColor(keys.text(FillColorKey));
    const QString skipCondition = keys.text(SkipConditionKey, 256);
    if (isLockedAbove(SkipAttr, locked))
        setSkipCondition(skipCondition);
    else
        m_skipCondition = skipCondition;
    readNumber(SkipAttr, keys.number(SkipToKey), locked);
    if (type == Choice && keys.has(CodingColumnsKey))
        readNumber(CodingColumnsAttr, keys.number(CodingColumnsKey), locked);
    if (type == Choice && keys.has(CodingLabelPositionKey))
        setCodingLabelPosition(
                keyword(keys.text(CodingLabelPositionKey), {"Right", "Top", "Left", "Bottom"}, 1, 0));
    if (type == Date) {
        readNumber(YearCutoffAttr, keys.number(YearCutoffKey), locked);
        readNumber(DateRoundingAttr, keyword(keys.text(DateRoundingKey), {"Beginning", "Middle", "End"}, 1, 0),
                   locked);
    }
    if (type == String || type == Date || type == Time || type == Choice)
        readNumber(UseAttr,
                   keyword(keys.text(UseKey),
                           {"Visit Date", "eSignature Name", "eSignature Date", "eSignature Time",
                            "eSignature Reason", "Local Creation Timestamp", "Local Modification Timestamp",
                            "Local eSignature Timestamp", "Language"},
                           1, 0),
                   locked);
    readNumber(MappingAttr, keyword(keys.text(MappingKey), {"To Upper", "To Lower"}, 1, 0), locked);
    readNumber(LeftValueAttr, keys.number(LeftValueKey), locked);
    readNumber(RightValueAttr, keys.number(RightValueKey), locked);
    readNumber(PrecisionAttr, keys.number(PrecisionKey), locked);

    m_userProperties.clear();
    const QStringList used = readUserProperties(keys.array(UserPropertiesKey), "ZTVAR_USER", 11, m_userProperties);
    if (m_study) {
        for (const QString &name : used)
            m_study->addUsedUserProperty(name);
    }
}
