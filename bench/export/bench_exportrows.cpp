// The export engine's own work on one plate reply, without a server: a compressed reply
// of N vital-signs records read into "|"-delimited text or a workbook.
// usage: bench_exportrows [rows] [--xlsx]
#include "demostudy.h"
#include "export/exportengine.h"
#include "export/expinfoext.h"
#include "export/replylines.h"
#include "model/study.h"
#include "workbook/xlsxwriter.h"
#include "records/sharedconstants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 rows = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const bool xlsx = app.arguments().contains(QStringLiteral("--xlsx"));
    QString error;
    auto study = DemoStudy::load(QStringLiteral("tester"), &error);
    if (!study) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QByteArray body;
    body.reserve(rows * 120);
    for (qint64 i = 0; i < rows; ++i) {
        body += "d|1|1|0000/0000000|254|2|1|" + QByteArray::number(100000 + i)
            + "|2026/03/09|09:30|72.5|175|128|82|68|Fasting since midnight|1|26/03/09 09:40:00|26/03/09 09:40:00|\n";
    }
    const QByteArray compressed = qCompress(body);
    body.clear();
    {
        // The share of inflating and cutting the reply into lines alone.
        QElapsedTimer inflating;
        inflating.start();
        ReplyLines only(compressed, true);
        QByteArrayView line;
        qint64 count = 0;
        while (only.nextBytes(&line))
            ++count;
        std::printf("inflating %lld lines: %.2f s\n", static_cast<long long>(count), inflating.nsecsElapsed() / 1e9);
    }
    ExportInfo settings;
    settings.setStudy(study.get());
    ExportEngine engine;
    engine.setStudy(study.get());
    ExpInfoExt job;
    job.copySettings(&settings);
    job.plateNumber = 2;
    if (!engine.preparePlateJob(&job)) {
        std::fprintf(stderr, "%s\n", qPrintable(engine.errorString()));
        return 1;
    }
    QTemporaryDir dir;
    QFile out(dir.filePath(QStringLiteral("out.dat")));
    out.open(QIODevice::WriteOnly);
    QTextStream stream(&out);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<XlsxWriter> workbook;
    if (xlsx) {
        QString styles = defaultStyleSheet(ExportStyleSheet::DataExport);
        QTextStream styleStream(&styles);
        workbook = std::make_unique<XlsxWriter>(dir.filePath(QStringLiteral("out.xlsx")).toUtf8(), styleStream);
        engine.setWorkbook(workbook.get());
        job.workbook = workbook.get();
        job.sheetName = QStringLiteral("plate 2");
        engine.exportPlateJob(&job); // sheet set-up only: the request fails without a session
    } else {
        engine.setOutputStream(&stream);
    }
    ReplyLines lines(compressed, true);
    engine.writePlateRows(lines);
    if (workbook)
        workbook->Close();
    stream.flush();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%lld rows, %d written, %.2f s, %.0f rows/s\n", static_cast<long long>(rows), engine.rowCount(),
                seconds, engine.rowCount() / seconds);
    return 0;
}
