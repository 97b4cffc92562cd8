#pragma once

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

class FieldLog;
class Plate;
class Study;

// The change history of one record, field by field, numbered into the rows the record
// log panel shows. Owns its field histories.
class RecordLog : public QObject, public QMap<int, FieldLog *>
{
    Q_OBJECT
public:
    explicit RecordLog(QObject *parent = nullptr);
    ~RecordLog() override;

    void setStudy(Study *study);
    void setPlate(Plate *plate);
    // Groups sorted record-history lines by field; a null list leaves the log empty.
    void build(const QStringList *lines, int currentField, const QString &kindFilter);
    void clear();

    int rowCount() const { return int(rowIndex.size()); }
    QPair<int, int> fieldRows(int field) const;
    FieldLog *fieldLog(int field) const;
    int currentField() const { return m_currentField; }

    QString toHtml(qint64 subject, int visit, int plate, bool withHead, bool withTail) const;

    // Whether a study lets a field carry several queries; one switch for the program.
    static bool multipleQueries();

private:
    void addRows(FieldLog *fieldLog);

    QPointer<Study> m_study;
    int m_currentField = -1;
    QMap<int, QPair<int, int>> rowIndex;
    QMap<int, QPair<int, int>> fieldBlocks;
};
