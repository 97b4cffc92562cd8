#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class Field;
class ModuleRecord;
class Plate;
class Record;
class RSN_record;
class Study;

// One field of one record as views, lists and the data import see it: the
// definition in effect (the study's Field, or the object's own members for the
// pseudo fields of record headers, queries, reasons and missed records), the
// value texts shown and edited, and the rules that normalise, check and label
// values. Value rules never raise errors: they return a text and a status.
class FieldData : public QObject
{
    Q_OBJECT

public:
    enum ValueType {
        NoType = 0,
        NumberType = 1,
        StringType = 2,
        DateType = 3,
        VasType = 4,
        ChoiceType = 5,
        CheckType = 6,
        LongStringType = 7,
        SingleBoxChoiceType = 8,
        TimeType = 9
    };

    enum ValueCheckStatus {
        Accepted = 0,
        DigitsDropped = 1,
        CutToLength = 2,
        Changed = 3,
        DoesNotFit = 4,
        NotANumber = 5,
        NotACode = 6,
        FormatMismatch = 7,
        MissingCodeNotAllowed = 8
    };

    FieldData(int type, int number, int listFlag);

    // Value rules.
    QString normalizeValue(const QString &text, int &status) const;
    QString checkValue(const QString &text, int &status) const;
    QString importValue(const QString &text, const QString &sourceFormat, int &status) const;
    QString valueOrBlankCode(const QString &text) const;
    QString displayText() const;
    void setValuePair(const QString &newValue, const QString &code);
    void setCurrentText(const QString &text) { currentText = text; }
    void resetValue();
    int compareStamps(const QString &first, const QString &second) const;
    bool isAfterNow(const QString &stamp) const;
    int recordFieldCount() const;
    bool hasPlainNumberFormat() const;
    bool isDateInFormat(const QString &value, const QString &format, int pivotYear) const;
    static bool isTimeInFormat(const QString &value, const QString &format);
    // The day number of a date ("yy/mm/dd" style formats), one less than its
    // Julian Day Number; -1 when empty, of another length or no valid date.
    static qint64 julianDay(const QString &value, const QString &format, int pivotYear);

    // Value checks and display states.
    bool isLegalValue(const Field *definition, const QString &value) const;
    bool isLegalOrExempt(const QString &value) const;
    bool isBlankValue(const QString &value) const;
    bool isMissingCode(const QString &value) const;
    bool hasMissingCode(const Record *rec) const;
    bool hasMissingCodeForModuleRecord(const ModuleRecord *row) const;
    bool lacksRequiredValue(const Record *rec) const;
    bool lacksRequiredValueForModuleRecord(const ModuleRecord *row) const;
    bool hasProblemValue(const Record *rec) const;
    bool hasProblemValueForModuleRecord(const ModuleRecord *row) const;
    // 0 nothing, 2 waiting, 3 problem, 4 outstanding or rejected, 5 settled.
    int fieldState(const Record *rec, bool honour) const;
    int fieldStateForModuleRecord(const ModuleRecord *row) const;
    int ownFieldState(bool honour) const { return fieldState(record, honour); }
    int maxMissingCodeLength();
    bool hasConstantValue() const;
    bool isESignatureField() const;
    bool isKeyField() const;
    bool isMasked() const;

    // The readable label of a stored coded value.
    QString valueLabel(const QString &value, bool preferSubLabel, bool translate) const;

    Study *study = nullptr;
    Plate *plate = nullptr;
    int type = 0;
    quint8 listFlag = 0;
    QString name;
    QString alias;
    QString description;
    QString format;
    int storeWidth = 0;
    QString legal;
    int number = 0;
    int createdNumber = 0;
    Field *field = nullptr;
    QRect rect;
    Record *record = nullptr;
    quint8 viewByte1 = 0;
    int missingWidth = -1;
    int viewInt1 = 0;
    quint8 viewByte2 = 0;
    QString spareText;
    quint8 stateBytes[4] = {0, 0, 0, 1};
    quint8 loaded = 1;
    QString missingCode;
    QString value;
    QString savedValue;
    QString savedMissingCode;
    QString currentText;
    QString currentMissingCode;
    quint8 viewBytes[2] = {1, 1};
    int viewInt2 = 0;
    quint8 viewByte3 = 0;
    quint32 viewFlags = 0;
    quint8 viewByte4 = 1;
    // The colour state a table cell paints the value with (0 plain, 2 to 5 as the field widgets).
    int colorState = 0;
    // Set by the cell editor made for the value: the cell may not be edited.
    bool readOnly = false;

Q_SIGNALS:
    void FieldDataChanged();

public Q_SLOTS:
    void slotFieldDataChanged() { Q_EMIT FieldDataChanged(); }

private:
    int absoluteNumber() const;
    int plateNumber() const;
    bool studyHasMissingCode(const QString &value) const;
    QString normalizeString(const QString &text, const QString &fmt, int width, int &status) const;
    bool isStampText(const QString &text, bool authorFirst) const;
    QString missingValueRule(const QString &text, int &status, bool &decided) const;
    int stateOf(const QString &value, quint64 subject, uint visit, uint plateNo, int pending, int resolved,
                int outstanding, const RSN_record *reason) const;
    QString pseudoLabel(int code, const QString &value) const;
};
