// Moving to the next record in the record view: for each of 1,000 records of
// a plate with 60 data fields (twelve adverse-event blocks of a term, a
// severity choice, a serious-event check, a pain scale and a date, over the
// page's form), the record is fetched from the local study server with
// "getrecord", the record view shows it (the plate's canvas reused, every
// field widget filled, the page evaluated) and the page is painted once.
// Prints p50, p95 and the worst time in milliseconds.
//   build/bench/recordview/bench_nextrecord        (ZT_BENCH_RECORDS=n for fewer)
#include "demostudysession.h"
#include "studyserverfixture.h"

#include "fields/edcrequest.h"
#include "fields/fieldwidgetstate.h"
#include "model/study.h"
#include "navigation/recordtreeitem.h"
#include "recordview/datawidget.h"
#include "recordview/imgview.h"
#include "records/record.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPlate = 7;
constexpr int kBlocks = 12; // five fields each: 60 data fields
const int kRecords = qBound(1, qEnvironmentVariableIntValue("ZT_BENCH_RECORDS") ?: 1000, 1000);

bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// The demo setup with plate 7: the keys and twelve blocks of the adverse-event
// module, laid out in two columns over the page.
bool addBenchPlate(const QString &setupPath)
{
    QFile file(setupPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject study = root.value(QStringLiteral("study")).toObject();
    QJsonArray plates = study.value(QStringLiteral("plates")).toArray();
    QJsonObject aePlate;
    for (const QJsonValue &plate : std::as_const(plates)) {
        if (plate.toObject().value(QStringLiteral("number")).toInt() == 4)
            aePlate = plate.toObject();
    }
    const QJsonArray refs = aePlate.value(QStringLiteral("moduleRefs")).toArray();
    int nextId = 30000;
    QJsonArray benchRefs;
    QJsonObject keys = refs.at(0).toObject();
    keys.insert(QStringLiteral("id"), nextId++);
    QJsonArray keyFields = keys.value(QStringLiteral("fieldRefs")).toArray();
    for (int i = 0; i < keyFields.size(); ++i) {
        QJsonObject field = keyFields.at(i).toObject();
        field.insert(QStringLiteral("id"), nextId++);
        keyFields.replace(i, field);
    }
    keys.insert(QStringLiteral("fieldRefs"), keyFields);
    benchRefs.append(keys);
    const QJsonObject block = refs.at(1).toObject();
    for (int k = 0; k < kBlocks; ++k) {
        QJsonObject ref = block;
        ref.insert(QStringLiteral("id"), nextId++);
        ref.insert(QStringLiteral("number"), k + 2);
        ref.insert(QStringLiteral("instance"), k + 1);
        QJsonArray fields = ref.value(QStringLiteral("fieldRefs")).toArray();
        const int dx = (k % 2) * 420;
        const int dy = (k / 2) * 160;
        for (int i = 0; i < fields.size(); ++i) {
            QJsonObject field = fields.at(i).toObject();
            field.insert(QStringLiteral("id"), nextId++);
            field.insert(QStringLiteral("number"), 8 + k * 5 + i);
            const QString alias = field.value(QStringLiteral("name")).toString() + QString::number(k + 1);
            field.insert(QStringLiteral("alias"), alias);
            QJsonArray rects = field.value(QStringLiteral("rects")).toArray();
            for (int r = 0; r < rects.size(); ++r) {
                QJsonObject rect = rects.at(r).toObject();
                rect.insert(QStringLiteral("x"), rect.value(QStringLiteral("x")).toInt() + dx);
                const int y = rect.value(QStringLiteral("y")).toInt();
                rect.insert(QStringLiteral("y"), 120 + dy + (y - 140) * 3 / 4);
                rects.replace(r, rect);
            }
            field.insert(QStringLiteral("rects"), rects);
            fields.replace(i, field);
        }
        ref.insert(QStringLiteral("fieldRefs"), fields);
        benchRefs.append(ref);
    }
    QJsonObject bench = aePlate;
    bench.insert(QStringLiteral("number"), kPlate);
    bench.insert(QStringLiteral("description"), QStringLiteral("Adverse events, twelve"));
    bench.insert(QStringLiteral("moduleRefs"), benchRefs);
    plates.append(bench);
    study.insert(QStringLiteral("plates"), plates);
    study.insert(QStringLiteral("nextFieldId"), nextId);
    root.insert(QStringLiteral("study"), study);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(QJsonDocument(root).toJson());
    return true;
}

qint64 subjectOf(int index)
{
    return index < 500 ? 1001 + index : 2001 + (index - 500);
}

bool writeRecords(const QString &folder)
{
    for (int i = 0; i < kRecords; ++i) {
        const qint64 subject = subjectOf(i);
        QStringList values = {"1", "1", QStringLiteral("2601/%1").arg(i, 7, 10, QLatin1Char('0')), "254",
                              QString::number(kPlate), "1", QString::number(subject)};
        for (int k = 0; k < kBlocks; ++k) {
            values << QStringLiteral("Event %1 of subject %2").arg(k + 1).arg(subject)
                   << QString::number(1 + (i + k) % 3) << QString::number((i + k) % 2)
                   << QString::number((i * 7 + k * 13) % 101)
                   << QStringLiteral("2026/%1/%2").arg(1 + k % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10,
                                                                                               QLatin1Char('0'));
        }
        values << "1" << "26/02/01 10:00:00" << "26/02/01 10:00:00";
        QFile file(QStringLiteral("%1/records/%2-1-%3.rec").arg(folder).arg(subject).arg(kPlate));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("d|" + values.join(QLatin1Char('|')).toUtf8() + "|\n");
    }
    return true;
}

double percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    const size_t at = std::min(sorted.size() - 1, size_t(p * double(sorted.size() - 1) + 0.5));
    return sorted.at(at);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/bench");
    StudyServerFixture probe;
    // The form of the paper adverse-event page serves as the page's image.
    if (!copyFolder(probe.demoStudyFolder(), folder) || !addBenchPlate(folder + QStringLiteral("/setup"))
        || !QFile::copy(folder + QStringLiteral("/images/plt004.png"), folder + QStringLiteral("/images/plt007_1.png"))
        || !writeRecords(folder)) {
        std::fprintf(stderr, "cannot prepare the study folder\n");
        return 1;
    }
    StudyServerFixture server(StudyServerFixture::StatefulWithRecords, {folder});
    if (!server.start()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    DemoStudySession session;
    if (!session.open(server, server.userName(), server.password())) {
        std::fprintf(stderr, "session: %s\n", qPrintable(session.errorString()));
        return 1;
    }
    Study *study = session.study();
    setCurrentStudy(study);
    ImgView view;
    view.setMessenger([](const QString &, const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    view.setStudy(study);
    view.setMode(1);
    view.setLevel(1);
    view.lockMode = 1;
    view.resize(900, 1000);
    view.show();
    EdcRequest request(session.db());
    request.setRequester(study);

    // The record tree's rows for the keys: site, subject, visit, page.
    auto *siteItem = new RecordTreeItem();
    auto *subjectItem = new RecordTreeItem(siteItem);
    auto *visitItem = new RecordTreeItem(subjectItem);
    auto *plateItem = new RecordTreeItem(visitItem);
    siteItem->setText(3, QStringLiteral("1"));
    visitItem->setText(3, QStringLiteral("1"));
    plateItem->setText(3, QString::number(kPlate));
    plateItem->setText(10, QStringLiteral("1"));

    std::vector<double> times;
    std::vector<double> fetches;
    std::vector<double> shows;
    int fields = 0;
    bool imageShown = false;
    for (int i = -1; i < kRecords; ++i) {
        const qint64 subject = subjectOf(qMax(i, 0));
        QElapsedTimer timer;
        timer.start();
        if (request.readRecord(RecordKey {quint64(subject), 1, kPlate}, nullptr) != RecordLookup::Found) {
            std::fprintf(stderr, "getrecord %lld: %s\n", subject, qPrintable(request.errorText()));
            return 1;
        }
        const double fetched = double(timer.nsecsElapsed()) / 1e6;
        auto *record = new Record(request.record()->toLine() + QLatin1Char('|'));
        delete plateItem->record.data();
        plateItem->record = record;
        subjectItem->setText(3, QString::number(subject));
        view.modified = false;
        view.showPlate(kPlate, plateItem, false, true, true);
        const double shown = double(timer.nsecsElapsed()) / 1e6;
        DataWidget *canvas = view.currentCanvas();
        canvas->repaint();
        imageShown = !canvas->imageMissing;
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i < 0) {
            fields = canvas->fieldWidgetCount();
            continue;
        }
        times.push_back(ms);
        fetches.push_back(fetched);
        shows.push_back(shown - fetched);
    }
    std::printf("next record, %d records of a plate with %d field widgets (fetch, fill, paint once%s):\n",
                int(times.size()), fields, imageShown ? " over the page image" : ", no page image");
    std::printf("  p50 %.2f ms   p95 %.2f ms   worst %.2f ms\n", percentile(times, 0.5), percentile(times, 0.95),
                percentile(times, 1.0));
    std::printf("  of which p50 fetch %.2f ms, show %.2f ms\n", percentile(fetches, 0.5), percentile(shows, 0.5));
    if (qEnvironmentVariableIsSet("ZT_DEBUG"))
        std::printf("image %s type %s\n", qPrintable(view.currentCanvas()->imageName),
                    qPrintable(study->getImageType(view.currentCanvas()->imageName)));
    delete siteItem;
    return 0;
}
