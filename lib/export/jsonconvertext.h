#pragma once

#include "workbook/jsonconvert.h"

class ExpInfoExt;
class XlsxWriter;

// Writes the rows of a pre-defined view's report into its export job: a sheet of the
// job's workbook, or "|"- or comma-separated lines on the job's stream.
class JsonConvertExt : public JsonConvert
{
    Q_OBJECT

public:
    explicit JsonConvertExt(QObject *parent = nullptr);

    void setJob(ExpInfoExt *job);
    // The rows as a new sheet of the job's workbook; false when the reply does not read.
    bool convertToXlsx(const QByteArray &json) override;
    void writeXlsx(const QJsonArray &rows) override;

private:
    ExpInfoExt *m_job = nullptr;
    XlsxWriter *m_workbook = nullptr;
};
