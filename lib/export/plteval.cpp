#include "export/plteval.h"

#include "export/exportrecord.h"
#include "records/pltfield.h"
#include "model/study.h"
#include "records/fielddata.h"
#include "records/record.h"

PltEval::PltEval(QObject *study, QObject *parent)
    : QObject(parent)
    , m_study(qobject_cast<Study *>(study))
{
}

void PltEval::setColumns(PltField *columns)
{
    m_columns = columns;
}

bool PltEval::setExpression(const QString &text)
{
    reset();
    m_variables.clear();
    m_expression = text;
    m_message.clear();
    if (!m_study || !m_columns) {
        m_message = tr("No study and plate definition");
        return false;
    }
    const PltField *columns = m_columns.data();
    return m_variables.prepare(*this, text, columns->columnCount(), [columns](int i) { return columns->column(i); },
                               true, &m_message);
}

bool PltEval::matches(const ExportRecord &record)
{
    const PltField *columns = m_columns.data();
    if (m_expression.isEmpty() || !columns)
        return false;
    m_variables.load(*this, record, m_study.data(),
                     [columns](int column, const ExportRecord &) { return columns->column(column); });
    return evaluate(m_expression.toUtf8()) == 0 && result().isTrue();
}

bool PltEval::matches(const Record *record)
{
    if (!record)
        return false;
    ExportRecord row;
    row.read(record->toLine() + QLatin1Char('|'));
    return matches(row);
}

#include "moc_plteval.cpp"
