#include "export/outdatalist.h"

#include "base/textchecks.h"
#include "workbook/xlsxwriter.h"

#include <QTextStream>

#include <algorithm>

void JoinedRow::setText(int column, const QString &text)
{
    if (column >= 0 && column < texts.size())
        texts[column] = text;
}

void JoinedRow::setCell(int column, const CellFormat &cell)
{
    if (column >= 0 && column < cells.size())
        cells[column] = cell;
}

OutDataList::OutDataList(QObject *parent)
    : QObject(parent)
{
}

OutDataList::~OutDataList() = default;

void OutDataList::setup(bool withVisit, bool withInstance, int requiredPlates)
{
    m_withVisit = withVisit;
    m_withInstance = withInstance;
    m_requiredPlates = requiredPlates;
}

void OutDataList::setWorkbook(XlsxWriter *workbook, quint32 sheet)
{
    m_workbook = workbook;
    m_sheet = sheet;
}

JoinedRow *OutDataList::rowFor(qint64 subject, int visit, int plate, int instance)
{
    auto less = [](const std::unique_ptr<JoinedRow> &row, const std::tuple<qint64, int, int> &key) {
        return std::make_tuple(row->subject, row->visit, row->instance) < key;
    };
    const auto key = std::make_tuple(subject, visit, instance);
    auto at = std::lower_bound(m_rows.begin(), m_rows.end(), key, less);
    if (at != m_rows.end() && (*at)->subject == subject && (*at)->visit == visit && (*at)->instance == instance) {
        if (!(*at)->plates.contains(plate))
            (*at)->plates.append(plate);
        return at->get();
    }
    auto row = std::make_unique<JoinedRow>();
    row->subject = subject;
    row->visit = visit;
    row->instance = instance;
    row->plates.append(plate);
    for (int i = 0; i < m_columnTitles.size(); ++i) {
        row->texts.append(QString());
        row->cells.append(CellFormat());
    }
    return m_rows.insert(at, std::move(row))->get();
}

void OutDataList::writeHeader(bool csv, bool trailingPipe, bool descriptive)
{
    const QStringList keys = descriptive ? QStringList{tr("Subject ID"), tr("Visit Number"), tr("Module Instance")}
                                         : QStringList{QStringLiteral("ZTPID"), QStringLiteral("ZTSEQ"),
                                                       QStringLiteral("ZTMREF")};
    if (m_workbook) {
        for (const QString &title : keys + m_columnTitles)
            m_workbook->AddString(title.toUtf8(), 1, m_sheet);
        m_workbook->NewRow(m_sheet);
        return;
    }
    if (!m_stream)
        return;
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("|");
    QString line;
    for (const QString &key : keys)
        line += key + separator;
    QStringList titles;
    for (const QString &title : m_columnTitles)
        titles << (csv ? csvQuote(title) : title);
    line += titles.join(separator);
    if (!csv && trailingPipe)
        line += QLatin1Char('|');
    *m_stream << line << '\n';
    m_stream->flush();
}

int OutDataList::writeRows(bool csv, bool trailingPipe)
{
    int written = 0;
    const QString separator = csv ? QStringLiteral(",") : QStringLiteral("|");
    for (const auto &row : m_rows) {
        if (m_requiredPlates != 0 && row->plates.size() != m_requiredPlates)
            continue;
        if (m_workbook) {
            for (qint64 key : {row->subject, qint64(row->visit), qint64(row->instance)})
                m_workbook->AddNumber(QByteArray::number(key), "0", 0, m_sheet);
            for (int i = 0; i < row->texts.size(); ++i) {
                const QByteArray text = row->texts.at(i).toUtf8();
                const CellFormat &cell = row->cells.at(i);
                if (cell.kind == CellFormat::Number && !cell.format.isEmpty())
                    m_workbook->AddNumber(text, cell.format.toUtf8(), 0, m_sheet);
                else if (cell.kind == CellFormat::Date && !cell.format.isEmpty())
                    m_workbook->AddDate(text, cell.format.toUtf8(), 0, m_sheet, cell.pivotYear, cell.dateRounding);
                else
                    m_workbook->AddString(text, 0, m_sheet);
            }
            m_workbook->NewRow(m_sheet);
        } else if (m_stream) {
            QString line = QStringLiteral("%1%4%2%4%3%4").arg(row->subject).arg(row->visit).arg(row->instance).arg(separator);
            QStringList texts;
            for (const QString &text : row->texts)
                texts << (csv ? csvQuote(text) : text);
            line += texts.join(separator);
            if (!csv && trailingPipe)
                line += QLatin1Char('|');
            *m_stream << line << '\n';
            m_stream->flush();
        }
        ++written;
    }
    return written;
}

#include "moc_outdatalist.cpp"
