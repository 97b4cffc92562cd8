#pragma once

#include "export/recordvariables.h"
#include "export/zteval.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ExportRecord;
class PltField;
class Record;
class Study;

// The record-selection expression of a plate export: its variables name the plate's
// columns as "$(name)", "$(alias)" or, for a field repeated in several module instances,
// "$(N:name)" with the column's record position N counted from 1.
class PltEval : public QObject, public ZTeval
{
    Q_OBJECT

public:
    explicit PltEval(QObject *study, QObject *parent = nullptr);

    void setColumns(PltField *columns);
    bool setExpression(const QString &text);
    bool matches(const ExportRecord &record);
    bool matches(const Record *record);
    QString message() const { return m_message; }
    QString expression() const { return m_expression; }

private:
    QPointer<Study> m_study;
    QPointer<PltField> m_columns;
    RecordVariables m_variables;
    QString m_expression;
    QString m_message;
};
