#pragma once

#include "model/tablemap.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class Field;
class QJsonObject;
class QTextStream;
class ModuleRef;
class Study;

// One page type of the study's case report form. Its fields are those of the
// module references placed on it; the plate keeps a cache of the placed fields
// in record order and the signature and timestamp field lists derived from it.
class Plate : public QObject
{
    Q_OBJECT

public:
    // A plate of the study, registered in its plate list.
    explicit Plate(Study *study);
    // A stand-alone plate, not registered (510 and 511 carry a record's reasons
    // and queries).
    Plate(Study *study, int number);
    ~Plate() override;

    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    Study *study() const { return m_study; }
    // Position of the plate in the setup document, from 1.
    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

    // Setup values.
    void setDescription(const QString &text) { m_description = text; }
    QString getDescription(bool tran = false) const;
    void setHelp(const QString &text) { m_help = text; }
    QString getHelp(bool tran = false) const;
    int icr() const { return m_icr; }
    void setIcr(int icr) { m_icr = icr; }
    bool isSigningFinalOnly() const { return !m_signFinalOrIncomplete; }
    void setSignFinalOrIncomplete(bool on) { m_signFinalOrIncomplete = on; }
    bool isLandscape() const { return m_landscape; }
    void setLandscape(bool on) { m_landscape = on; }
    bool isSequenceCoded() const { return m_sequenceCoded; }
    void setSequenceCoded(bool on) { m_sequenceCoded = on; }
    bool isTermPlate() const { return m_termPlate; }
    void setTermPlate(bool on) { m_termPlate = on; }
    bool isECRF() const { return m_eCRF; }
    void setECRF(bool on) { m_eCRF = on; }
    QString arrivalTrigger() const { return m_arrivalTrigger; }
    void setArrivalTrigger(const QString &text) { m_arrivalTrigger = text; }
    bool hasFixedVisit() const { return m_hasFixedVisit; }
    int fixedVisit() const { return m_fixedVisit; }
    void setFixedVisit(int visit)
    {
        m_fixedVisit = visit;
        m_hasFixedVisit = true;
    }
    QMap<int, QString> getScreenBreaks(bool tran = false) const;
    void setScreenBreak(int key, const QString &label) { m_screenBreaks.insert(key, label); }
    // Keys 2..21 stand for the user properties 1..20.
    void setUserProperty(int key, const QString &value) { m_userProperties.insert(key, value); }
    QString getPropertyText(int index) const;
    QString translate(const QString &text) const;

    QColor getFillColor(bool useStudyDefault) const;
    void setFillColor(const QColor &colour) { m_fillColor = colour; }
    bool isControlNumberPlate() const;
    // Reads the plate from its setup-document object; false for a number
    // outside 1 to 511 or a module instance that fails.
    bool readSetupJson(const QJsonObject &object);
    // Reads the tips of this plate's fields up to the next "PAGE" line.
    void readTips(QTextStream &stream);

    // Module references, owned.
    void addModuleRef(ModuleRef *reference);
    void removeModuleRef(ModuleRef *reference);
    void sortModuleRefs();
    const QList<ModuleRef *> &moduleRefs() const { return m_moduleRefs; }

    // Fields. The cache holds the placed fields in absolute-number order.
    QList<Field *> getFields(bool refresh = false);
    QList<Field *> getAllFields() const;
    Field *getField(int absoluteNumber);
    Field *findFieldByAlias(const QString &alias, bool placedOnly);
    QList<Field *> getGroupFields(int groupId) const;
    QList<int> getGroupIds() const;
    // Rebuilds the cache and renumbers the fields in cache order.
    void refreshFieldCache();

    // Signature and timestamp fields, as absolute field numbers.
    bool hasSignatureFields(bool includeLocalTimestamp);
    void getSignatureFields(QList<int> &names, QList<int> &dates, QList<int> &times, QList<int> &reasonTexts,
                            QList<int> &reasonChoices, QList<int> &reasonChoiceCodes);
    void getSignatureFields(QList<int> &names, QList<int> &dates, QList<int> &times, QList<int> &reasonTexts,
                            QList<int> &reasonChoices, QList<int> &reasonChoiceCodes,
                            QList<int> &localSignatureTimestamps);
    bool hasESignatureReasonField();
    void getTimestampFields(QList<int> &creation, QList<int> &modification, QList<int> &language);
    void getTimestampFields(QList<int> &creation, QList<int> &modification);

    bool validateKeyFields(QString &message, bool *critical);
    static bool validateKeyField(const Field *field, quint64 minimum, quint64 maximum, uint maxStore,
                                 const QString &range, const QString &label, QString &message, bool *critical);

    TableMap &tables() { return m_tables; }
    const TableMap &tables() const { return m_tables; }

    static bool lessByNumber(const Plate *a, const Plate *b);

Q_SIGNALS:
    void imageLoaded();

public Q_SLOTS:
    // Snaps the fields' form rectangles to the boxes and lines printed on the
    // page image; rectsChanged tells whether any moved.
    void updateCrfRects(QImage img, bool *rectsChanged = nullptr);

private:
    void rebuildFieldCache();
    void buildSignatureLists();
    void buildTimestampLists();
    void markFieldListsStale();

    int m_number = 0;
    int m_position = 0;
    Study *m_study = nullptr;
    QString m_description;
    int m_icr = 1;
    bool m_signFinalOrIncomplete = false;
    bool m_landscape = false;
    bool m_sequenceCoded = false;
    bool m_termPlate = false;
    QList<ModuleRef *> m_moduleRefs;
    QList<Field *> m_fieldCache;
    bool m_hasFixedVisit = false;
    int m_fixedVisit = 0;
    QString m_arrivalTrigger;
    QString m_help;
    QList<int> m_esigName;
    QList<int> m_esigDate;
    QList<int> m_esigTime;
    QList<int> m_esigReasonText;
    QList<int> m_esigReasonChoice;
    QList<int> m_esigReasonChoiceCodes;
    QList<int> m_localSignatureTimestamp;
    bool m_signatureListsStale = true;
    bool m_reasonFieldStale = true;
    bool m_hasReasonField = false;
    QList<int> m_localCreationTimestamp;
    QList<int> m_localModificationTimestamp;
    QList<int> m_language;
    bool m_timestampListsStale = true;
    bool m_eCRF = false;
    QColor m_fillColor;
    QMap<int, QString> m_screenBreaks;
    QMap<int, QString> m_userProperties;
    TableMap m_tables;
    bool m_destroying = false;
};
