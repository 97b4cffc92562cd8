#pragma once

#include "audit/auditbase.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

class Field;
class Plate;

// The change history of one record as record-history lines: one "|"-separated line per
// change the history shows, derived from the record's audit lines and sorted by field
// and, within a field, newest first.
class RecordLogBase : public AuditBase
{
    Q_OBJECT
public:
    explicit RecordLogBase(QObject *parent = nullptr);

    void load(qint64 subject, int visit, int plate, QByteArray *body);
    void loadStream(qint64 subject, int visit, int plate, QTextStream *stream);
    void clearHistory();

    QStringList historyLines;
    QStringList historyTitles;
    QMap<QString, QString> queryUse;

    qint64 subject = -1;
    int visit = -1;
    int plate = 0;
    QPointer<Plate> plateDef;

    // Value rules, public for their tests.
    static QString normalizeNumberText(const QString &text);
    static QString statusText(QString text);

private:
    struct Derivation; // the state kept across the lines of one load
    void derive(int index, Derivation &state);
    QStringList columns(int index) const;
    Field *plateField(int fieldNumber) const;
    bool isBlankValue(const QString &value, int fieldNumber) const;
    bool showsCodeLabel(const QString &value, int fieldNumber) const;
    QString missingValueText(const QString &value) const;
    QString exchangeQueryUse(const QString &category, const QString &use);

    void addSyntheticLine(const QString &fieldText, const QString &dateTime, const QString &user,
                          const QString &description, const QString &verb, const QString &value);
    void addClearedLine(const QString &fieldText, const QString &dateTime, const QString &user,
                        const QString &description, QString value);
    void addEnteredLine(const QString &fieldText, const QString &dateTime, const QString &user,
                        const QString &description, const QString &value);
    void addClearedFieldLines(const QString &user, const QString &dateTime, int start, int first, int last);
    void addRecordFieldLines(bool entered, int index);
    void addKeyFieldLines(int index, const QString &user, const QString &dateTime);
    void sortHistory();
};
