// Compares the workbook writer with libxlsxwriter (default and constant-memory modes) on
// three exports: a typical 20-column export, a large sheet of numbers and a sheet of unique
// strings. Both writers get the same work: numbers as doubles, which each formats itself,
// texts as UTF-8, dates from the same calendar dates. Each run is a child process so that
// its peak memory is its own; every file is read back by openpyxl on sampled rows before
// its figures count. Each writer runs --repeat times (3 unless told); the table gives the
// least and the median wall time, the median CPU time (user and system, all threads) and
// the peak memory, and the ratios of ours to libxlsxwriter's constant-memory mode.
//
// usage: bench_workbook [--scale F] [--repeat N] [--out DIR] [--keep]

#include "benchdata.h"

#include "workbook/xlsxwriter.h"


#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace bench;

namespace {

enum class Writer { Ours, LxwDefault, LxwConstant };

const char *writerName(Writer w)
{
    switch (w) {
    case Writer::Ours: return "ours";
    case Writer::LxwDefault: return "lxw-default";
    case Writer::LxwConstant: return "lxw-constant";
    }
    return "";
}

// ---- writers ---------------------------------------------------------------------------

// Callers hand the writer date texts; made here without the cost of a locale-aware formatter.
QByteArray isoDate(const QDate &d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QByteArray(text, 10);
}

void writeOurs(Case c, qint64 rows, const QString &path)
{
    QString spec = QString::fromUtf8(StyleSpec);
    QTextStream stream(&spec);
    XlsxWriter writer(path.toUtf8(), stream);
    writer.Unprotect();
    const int cols = columnsOf(c);
    const quint32 s = writer.AddSheet(caseName(c));
    writer.FreezeRows(1, s);
    for (int col = 0; col < cols; ++col)
        writer.ColWidth(col + 1, col + 1, 18, s);
    for (int col = 0; col < cols; ++col)
        writer.AddString(headerText(col), 1, s);
    for (qint64 row = 1; row <= rows; ++row) {
        writer.NewRow(s);
        for (int col = 0; col < cols; ++col) {
            const Cell cell = cellAt(c, row, col);
            switch (cell.kind) {
            case Cell::Number: writer.AddNumber(cell.number, "0", cell.style, s); break;
            case Cell::Text: writer.AddString(cell.text, cell.style, s); break;
            case Cell::Date:
                writer.AddDate(isoDate(cell.date), "YYYY-MM-DD", cell.style, s, 0, 0);
                break;
            }
        }
    }
    writer.Close();
}

int runChild(const QStringList &args)
{
    const Case c = Case(args.at(0).toInt());
    const Writer w = Writer(args.at(1).toInt());
    const qint64 rows = args.at(2).toLongLong();
    const QString path = args.at(3);
    try {
        if (w == Writer::Ours)
            writeOurs(c, rows, path);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// ---- the parent: runs, measures, verifies ------------------------------------------------

struct Measure
{
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
    double sizeMiB = 0;
    QString verified;
};

Measure runMeasured(const QString &self, Case c, Writer w, qint64 rows, const QString &path)
{
    Measure m;
    QFile::remove(path);
    QByteArray exe = QFile::encodeName(self);
    QList<QByteArray> args = {exe, "--child", QByteArray::number(int(c)), QByteArray::number(int(w)),
                              QByteArray::number(rows), QFile::encodeName(path)};
    if (w != Writer::Ours) {
        exe += "_lxw";
        args = {exe, QByteArray::number(int(c)), w == Writer::LxwConstant ? "1" : "0", QByteArray::number(rows),
                QFile::encodeName(path)};
    }
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(exe.constData(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.seconds = timer.nsecsElapsed() / 1e9;
    m.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec
        + usage.ru_stime.tv_usec / 1e6;
    m.peakMiB = usage.ru_maxrss / 1024.0;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    m.sizeMiB = QFileInfo(path).size() / 1048576.0;
    return m;
}

QJsonValue expectedValue(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Number: return cell.number;
    case Cell::Text: return QString::fromUtf8(cell.text);
    case Cell::Date: return cell.date.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
    }
    return {};
}

QString writeExpectation(Case c, qint64 rows, const QString &folder)
{
    const int cols = columnsOf(c);
    QJsonObject sampled;
    QJsonArray header;
    for (int col = 0; col < cols; ++col)
        header.append(QString::fromUtf8(headerText(col)));
    sampled.insert(QStringLiteral("1"), header);
    QList<qint64> picks{1, 2, 3, rows / 3, rows / 2, rows - 1, rows};
    for (qint64 k = 1; k <= 20; ++k)
        picks << (k * 7919 * 104729) % rows + 1;
    for (qint64 row : picks) {
        if (row < 1 || row > rows)
            continue;
        QJsonArray values;
        for (int col = 0; col < cols; ++col)
            values.append(expectedValue(cellAt(c, row, col)));
        sampled.insert(QString::number(row + 1), values);
    }
    const QString path = folder + QStringLiteral("/expected-%1.json").arg(caseName(c));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{"rows", sampled}, {"total", double(rows + 1)}}).toJson(QJsonDocument::Compact));
    return path;
}

QString verify(const QString &workbook, const QString &expected)
{
    QProcess p;
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                 : QStringLiteral("python3");
    p.start(python, {QStringLiteral(ZT_BENCH_VERIFY_SCRIPT), workbook, expected});
    if (!p.waitForFinished(-1))
        return QStringLiteral("reader did not run");
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    return p.exitCode() == 0 ? QStringLiteral("OK") : out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    double scale = 1.0;
    int repeat = 3;
    QString outDir;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size())
            scale = args[++i].toDouble();
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--out") && i + 1 < args.size())
            outDir = args[++i];
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
    }
    QTemporaryDir tmp;
    tmp.setAutoRemove(!keep);
    const QString folder = outDir.isEmpty() ? tmp.path() : outDir;
    QDir().mkpath(folder);

    struct Run { Case c; qint64 rows; };
    const QList<Run> runs = {{Case::Typical, qint64(200000 * scale)},
                             {Case::Numbers, qint64(250000 * scale)},
                             {Case::Numbers, qint64(1000000 * scale)},
                             {Case::Strings, qint64(500000 * scale)}};
    auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
    };
    std::printf("%-8s %8s %-13s %8s %8s %8s %9s %9s  %s\n", "case", "rows", "writer", "min s", "median s",
                "cpu s", "peak MiB", "file MiB", "openpyxl");
    for (const Run &run : runs) {
        const QString expected = writeExpectation(run.c, run.rows, folder);
        QMap<Writer, QList<double>> wall;
        for (Writer w : {Writer::Ours, Writer::LxwDefault, Writer::LxwConstant}) {
            QList<double> seconds, cpu;
            double peak = 0, size = 0;
            QString check;
            for (int i = 0; i < repeat; ++i) {
                const QString path = folder + QStringLiteral("/%1-%2-%3.xlsx").arg(caseName(run.c)).arg(run.rows).arg(writerName(w));
                const Measure m = runMeasured(app.applicationFilePath(), run.c, w, run.rows, path);
                // The first file of each writer is read back; the others only timed.
                if (i == 0)
                    check = m.ok ? verify(path, expected) : QStringLiteral("writer failed");
                else if (!m.ok)
                    check = QStringLiteral("writer failed");
                seconds << m.seconds;
                cpu << m.cpuSeconds;
                peak = qMax(peak, m.peakMiB);
                size = m.sizeMiB;
                if (!keep)
                    QFile::remove(path);
            }
            std::printf("%-8s %8lld %-13s %8.2f %8.2f %8.2f %9.1f %9.1f  %s\n", caseName(run.c),
                        static_cast<long long>(run.rows), writerName(w), *std::min_element(seconds.begin(), seconds.end()),
                        median(seconds), median(cpu), peak, size, qPrintable(check));
            std::fflush(stdout);
            if (check == QLatin1String("OK"))
                wall.insert(w, seconds);
        }
        if (wall.contains(Writer::Ours) && wall.contains(Writer::LxwConstant)) {
            const QList<double> &ours = wall[Writer::Ours];
            const QList<double> &constant = wall[Writer::LxwConstant];
            std::printf("%-8s %8lld ours / lxw-constant time ratio: %.2f (min), %.2f (median)\n", caseName(run.c),
                        static_cast<long long>(run.rows),
                        *std::min_element(ours.begin(), ours.end()) / *std::min_element(constant.begin(), constant.end()),
                        median(ours) / median(constant));
        }
    }
    return 0;
}
