#include "export/modeval.h"

#include "export/exportrecord.h"
#include "export/modfield.h"
#include "export/pltmodrefmap.h"
#include "model/study.h"
#include "records/fielddata.h"

ModEval::ModEval(QObject *study, QObject *parent)
    : QObject(parent)
    , m_study(qobject_cast<Study *>(study))
{
}

void ModEval::setColumns(ModField *columns)
{
    m_columns = columns;
}

void ModEval::setPlateMap(PltModRefMap *plates)
{
    m_plates = plates;
}

bool ModEval::setExpression(const QString &text)
{
    reset();
    m_variables.clear();
    m_expression = text;
    m_message.clear();
    if (!m_study || !m_columns || !m_plates) {
        m_message = tr("No study and module definition");
        return false;
    }
    const ModField *columns = m_columns.data();
    return m_variables.prepare(*this, text, columns->columnCount(), [columns](int i) { return columns->column(i); },
                               false, &m_message);
}

bool ModEval::matches(const ExportRecord &row)
{
    const PltModRefMap *plates = m_plates.data();
    if (m_expression.isEmpty() || !plates || !m_columns)
        return false;
    m_variables.load(*this, row, m_study.data(), [plates](int column, const ExportRecord &r) {
        return plates->column(r.plate(), r.number(9), column);
    });
    return evaluate(m_expression.toUtf8()) == 0 && result().isTrue();
}

#include "moc_modeval.cpp"
