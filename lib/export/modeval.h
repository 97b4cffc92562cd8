#pragma once

#include "export/recordvariables.h"
#include "export/zteval.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ExportRecord;
class ModField;
class PltModRefMap;
class Study;

// The record-selection expression of a module export: its variables name the module's
// columns; a row's values are read with the columns of its own plate and instance.
class ModEval : public QObject, public ZTeval
{
    Q_OBJECT

public:
    explicit ModEval(QObject *study, QObject *parent = nullptr);

    void setColumns(ModField *columns);
    void setPlateMap(PltModRefMap *plates);
    bool setExpression(const QString &text);
    bool matches(const ExportRecord &row);
    QString message() const { return m_message; }
    QString expression() const { return m_expression; }

private:
    QPointer<Study> m_study;
    QPointer<ModField> m_columns;
    QPointer<PltModRefMap> m_plates;
    RecordVariables m_variables;
    QString m_expression;
    QString m_message;
};
