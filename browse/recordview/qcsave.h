#pragma once

#include "model/study.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class Record;


// The query lines ("q|") of a record's save: which queries are sent, the level
// each carries, and which stamps stay as they were and which the server sets
// ("*"). The views that save records own one each and append its bytes to the
// request body beside their own data and reason lines.
class QcSave : public QObject
{
    Q_OBJECT

public:
    explicit QcSave(QObject *parent = nullptr);

    void setStudy(Study *study) { m_study = study; }
    void setRecord(Record *record);
    void setModeLevel(int mode, int level);
    // The lines, UTF-8, each ended by CR LF; empty without record, linked
    // record or study, when no query qualifies, or when a query's text cannot
    // be written (errorString() then says which, and nothing may be sent).
    QByteArray queryLines();
    QString errorString() const { return m_error; }

    // Written into each line's site position; negative keeps each query's own.
    int siteNumber = 0;

private:
    QPointer<Study> m_study;
    Record *m_record = nullptr;
    Record *m_linked = nullptr;
    int m_mode = 0;
    int m_level = 1;
    QString m_error;
};
