#include "export/jsonconvertext.h"

#include "export/expinfoext.h"
#include "export/numbertext.h"
#include "workbook/xlsxwriter.h"

#include <QJsonArray>

JsonConvertExt::JsonConvertExt(QObject *parent)
    : JsonConvert(parent)
{
}

void JsonConvertExt::setJob(ExpInfoExt *job)
{
    m_job = job;
    m_workbook = job ? job->workbook : nullptr;
    setStream(job ? job->stream : nullptr);
    setFlags(job && job->headerRecord, job && job->descriptionHeaders);
}

bool JsonConvertExt::convertToXlsx(const QByteArray &json)
{
    QJsonArray rows;
    if (!readDocument(json, rows))
        return false;
    if (!m_workbook || !m_job) {
        errorString = tr("No output device.");
        return false;
    }
    writeXlsx(rows);
    return true;
}

void JsonConvertExt::writeXlsx(const QJsonArray &rows)
{
    const quint32 sheet = m_workbook->AddSheet(m_job->sheetName.toUtf8());
    if (header)
        m_workbook->FreezeRows(1, sheet);
    if (m_job->tocLinks) {
        const qint64 cell = m_job->tocLinks->value(m_job->sheetName, 0);
        const quint32 row = quint32(cell >> 32);
        const quint32 column = quint32(cell & 0xFFFFFFFF);
        if (row > 0 && column > 0)
            m_workbook->Hyperlink(column, row, sheet, 0);
    }
    QList<int> widths(names.size(), 0);
    for (int i = 0; i < qMin(10, int(rows.size())); ++i) {
        const QStringList values = rowFields(rows, i);
        for (int c = 0; c < values.size() && c < widths.size(); ++c)
            widths[c] = qMax(widths.at(c), int(values.at(c).toUtf8().size()));
    }
    for (int c = 0; c < widths.size(); ++c)
        m_workbook->ColWidth(quint32(c + 1), quint32(c + 1), qBound(18, widths.at(c), 100), sheet);
    if (header) {
        for (const QString &title : headerList())
            m_workbook->AddString(title.toUtf8(), 1, sheet);
        m_workbook->NewRow(sheet);
    }
    for (int i = 0; i < rows.size(); ++i) {
        for (const QString &value : rowFields(rows, i)) {
            const QString pattern = NumberText::pattern(value);
            if (NumberText::roundTrips(value, pattern))
                m_workbook->AddNumber(value.toUtf8(), pattern.toUtf8(), 0, sheet);
            else
                m_workbook->AddString(value.toUtf8(), 0, sheet);
        }
        m_workbook->NewRow(sheet);
    }
}

#include "moc_jsonconvertext.cpp"
