#pragma once

#include "export/joinedrow.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QTextStream;
class XlsxWriter;

// The rows of a module export that joins module fields across plates: one row per
// subject, visit and instance, kept in that order, written once every plate was read.
class OutDataList : public QObject
{
    Q_OBJECT

public:
    explicit OutDataList(QObject *parent = nullptr);
    ~OutDataList() override;

    void setup(bool withVisit, bool withInstance, int requiredPlates);
    void setStream(QTextStream *stream) { m_stream = stream; }
    void setWorkbook(XlsxWriter *workbook, quint32 sheet = 0);
    void setSheet(quint32 sheet) { m_sheet = sheet; }
    void addColumn(const QString &title) { m_columnTitles.append(title); }
    const QStringList &columnTitles() const { return m_columnTitles; }

    JoinedRow *rowFor(qint64 subject, int visit, int plate, int instance);
    int rowCount() const { return int(m_rows.size()); }
    const JoinedRow *row(int i) const { return m_rows.at(size_t(i)).get(); }

    void writeHeader(bool csv, bool trailingPipe, bool descriptive);
    // Writes the rows seen on as many plates as a row must have; returns how many.
    int writeRows(bool csv, bool trailingPipe);

private:
    bool m_withVisit = true;
    bool m_withInstance = true;
    int m_requiredPlates = 0;
    XlsxWriter *m_workbook = nullptr;
    quint32 m_sheet = 0;
    QTextStream *m_stream = nullptr;
    QStringList m_columnTitles;
    std::vector<std::unique_ptr<JoinedRow>> m_rows;
};
