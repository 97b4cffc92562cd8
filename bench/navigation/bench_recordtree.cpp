// The record tree's own share of expanding a site of many subjects and a subject of
// many visits and pages: the server's reply read into items, the branch expanded and
// laid out. Next to it the same items, presorted, added in one call to a plain
// QTreeWidget and expanded the same way. No server: the replies are made here, on
// a copy of the demo study with 20 plates, a visit map of 300 visits and a site
// wide enough for the subjects.
// usage: QT_QPA_PLATFORM=offscreen bench_recordtree [subjects] [visits] [plates] [runs]
#include "demostudy.h"
#include "model/study.h"
#include "navigation/recordtree.h"
#include "navigation/recordtreeitem.h"
#include "records/edctask.h"
#include "testdata.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

// The tree's reading and expanding steps, as its reply handler and expansion run them.
class RecordTreeTestAccess
{
public:
    static RecordTreeItem *site(RecordTree &tree, int number) { return tree.insertSiteItem(number, QString()); }
    static void expandSite(RecordTree &tree, RecordTreeItem *siteItem, const QByteArray &reply)
    {
        QTextStream stream(reply);
        tree.readSubjectList(stream, siteItem);
        tree.filterSiteSubjects(siteItem);
        siteItem->setExpanded(true);
    }
    static RecordTreeItem *subject(RecordTree &tree, RecordTreeItem *siteItem, qint64 id)
    {
        return tree.insertSubjectItem(siteItem, id);
    }
    static void expandSubject(RecordTree &tree, RecordTreeItem *subjectItem, const QByteArray &reply)
    {
        tree.deleteChildren(subjectItem);
        tree.buildBinder(subjectItem);
        QTextStream stream(reply);
        tree.readRecordList(stream, subjectItem);
        tree.filterSubjectVisits(subjectItem);
        subjectItem->setExpanded(true);
        tree.updateSubjectState(subjectItem, 0);
        tree.showSubjectLabel(subjectItem);
    }
};

namespace {

constexpr int firstSubject = 100001;
constexpr int subjectsSite = 1;

bool write(const QString &path, const QByteArray &bytes)
{
    return TestData::writeFile(path, bytes);
}

// Renumbers the "id" members of a copied plate so no two fields share one.
QJsonValue renumbered(const QJsonValue &value, int offset)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &v : value.toArray())
            out.append(renumbered(v, offset));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == QLatin1String("id"))
            it.value() = it.value().toInt() + offset;
        else
            it.value() = renumbered(it.value(), offset);
    }
    return object;
}

// A copy of the demo study with plates up to the given number (copies of the vital
// signs plate), a visit map of the given number of visits holding every plate, and
// site 1 wide enough for the subjects.
bool makeStudyFolder(const QString &folder, int visits, int plates, int subjects)
{
    const QDir demo(DemoStudy::folder());
    for (const char *name : {"access.json", "pagemap", "missingmap", "qcproblemmap", "subjectaliasmap"}) {
        if (!write(folder + QLatin1Char('/') + QLatin1String(name),
                   TestData::readFile(demo.filePath(QLatin1String(name)))))
            return false;
    }
    QJsonObject root = QJsonDocument::fromJson(TestData::readFile(demo.filePath(QStringLiteral("setup")))).object();
    QJsonObject setup = root.value(QStringLiteral("study")).toObject();
    QJsonArray plateList = setup.value(QStringLiteral("plates")).toArray();
    const QJsonObject vitals = plateList.at(1).toObject();
    for (int plate = plateList.size() + 1; plate <= plates; ++plate) {
        QJsonObject copy = renumbered(vitals, plate * 1000).toObject();
        copy[QStringLiteral("number")] = plate;
        copy[QStringLiteral("description")] = QStringLiteral("Vital Signs %1").arg(plate);
        plateList.append(copy);
    }
    setup[QStringLiteral("plates")] = plateList;
    root[QStringLiteral("study")] = setup;
    if (!write(folder + QStringLiteral("/setup"), QJsonDocument(root).toJson(QJsonDocument::Compact)))
        return false;

    QStringList allPlates;
    for (int plate = 2; plate <= plates; ++plate)
        allPlates << QString::number(plate);
    QByteArray visitMap = "0|C|Screening Cycle|S|0|0|0\n0|X|Screening|1|ENRDT|0|0|1||||1|0\n"
                          "1|C|Treatment Cycle|O|0|0|1\n";
    for (int visit = 1; visit <= visits; ++visit) {
        visitMap += QStringLiteral("%1|S|Visit %1|2|VISDT|0|0|1,2|%2|||1,%3|0\n")
                            .arg(visit)
                            .arg(allPlates.mid(1).join(QLatin1Char(',')), allPlates.join(QLatin1Char(',')))
                            .toUtf8();
    }
    if (!write(folder + QStringLiteral("/visitmap"), visitMap))
        return false;
    QByteArray centers = TestData::readFile(demo.filePath(QStringLiteral("centers")));
    centers.replace("|1001 1999\n", QStringLiteral("|%1 %2\n").arg(firstSubject).arg(firstSubject + subjects + 99).toUtf8());
    return write(folder + QStringLiteral("/centers"), centers);
}

QByteArray subjectListReply(int subjects)
{
    QByteArray reply;
    for (int i = 0; i < subjects; ++i)
        reply += QByteArray::number(firstSubject + i) + '|' + QByteArray::number(i % 4) + '\n';
    return reply;
}

QByteArray recordListReply(qint64 subject, int visits, int plates)
{
    QByteArray reply;
    for (int visit = 0; visit <= visits; ++visit) {
        for (int plate = 1; plate <= plates; ++plate) {
            if ((visit == 0) != (plate == 1))
                continue;
            reply += QByteArray::number(subject) + '|' + QByteArray::number(visit) + '|' + QByteArray::number(plate)
                   + '|' + QByteArray::number(1 + (visit + plate) % 3) + "|1|8|2026/03/09|10|72.5\n";
        }
    }
    return reply;
}

// The same items as the record tree shows them, for a plain tree: label and the
// hidden columns of key, status and need.
QTreeWidgetItem *plainItem(const QString &label, const QString &key, const QString &status, const QString &need)
{
    auto *item = new QTreeWidgetItem();
    item->setText(0, label);
    item->setText(3, key);
    item->setText(5, status);
    item->setText(7, need);
    return item;
}

QTreeWidget *plainTree()
{
    auto *tree = new QTreeWidget();
    tree->setColumnCount(12);
    for (int column = 1; column < 12; ++column)
        tree->setColumnHidden(column, true);
    tree->setHeaderHidden(true);
    tree->resize(320, 800);
    tree->show();
    return tree;
}

void plainSite(QTreeWidget *tree, int subjects)
{
    QTreeWidgetItem *site = plainItem(QStringLiteral("Site 1"), QStringLiteral("0000000001"), QString(), QString());
    tree->addTopLevelItem(site);
    QList<QTreeWidgetItem *> items;
    items.reserve(subjects);
    for (int i = 0; i < subjects; ++i) {
        items.append(plainItem(QString::number(firstSubject + i),
                               QStringLiteral("%1").arg(firstSubject + i, 19, 10, QLatin1Char('0')),
                               QString::number(i % 4), QString()));
    }
    site->addChildren(items);
    site->setExpanded(true);
}

void plainSubject(QTreeWidget *tree, int visits, int plates)
{
    QTreeWidgetItem *site = plainItem(QStringLiteral("Site 1"), QStringLiteral("0000000001"), QString(), QString());
    tree->addTopLevelItem(site);
    QTreeWidgetItem *subject = plainItem(QString::number(firstSubject), QString(), QString(), QString());
    site->addChild(subject);
    site->setExpanded(true);
    QList<QTreeWidgetItem *> visitItems;
    for (int visit = 0; visit <= visits; ++visit) {
        QTreeWidgetItem *visitItem = plainItem(QStringLiteral("%1 : Visit %1").arg(visit),
                                               QStringLiteral("%1").arg(visit, 10, 10, QLatin1Char('0')),
                                               QStringLiteral("2"), QStringLiteral("1"));
        QList<QTreeWidgetItem *> plateItems;
        for (int plate = 1; plate <= plates; ++plate) {
            if ((visit == 0) != (plate == 1))
                continue;
            plateItems.append(plainItem(QStringLiteral("%1 : Vital signs visit %2").arg(plate).arg(visit),
                                        QStringLiteral("%1").arg(plate, 10, 10, QLatin1Char('0')),
                                        QString::number(1 + (visit + plate) % 3), QStringLiteral("1")));
        }
        visitItem->addChildren(plateItems);
        visitItems.append(visitItem);
    }
    subject->addChildren(visitItems);
    subject->setExpanded(true);
}

// Milliseconds of the best of the runs; each run starts from a fresh tree and ends
// after the view laid its rows out.
double best(int runs, const std::function<double()> &run)
{
    double fastest = 1e300;
    for (int i = 0; i < runs; ++i)
        fastest = std::min(fastest, run());
    return fastest;
}

double millisecondsOf(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    const QStringList args = app.arguments();
    const int subjects = args.value(1, QStringLiteral("20000")).toInt();
    const int visits = args.value(2, QStringLiteral("300")).toInt();
    const int plates = args.value(3, QStringLiteral("20")).toInt();
    const int runs = args.value(4, QStringLiteral("5")).toInt();

    QTemporaryDir folder;
    QString error;
    if (!folder.isValid() || !makeStudyFolder(folder.path(), visits, plates, subjects)) {
        std::fprintf(stderr, "cannot write the study folder\n");
        return 1;
    }
    std::unique_ptr<Study> study = DemoStudy::loadFrom(folder.path(), QStringLiteral("tester"), &error);
    if (!study) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!study->getPlate(plates)) {
        std::fprintf(stderr, "the study has no plate %d\n", plates);
        return 1;
    }
    EdcTask task(study.get());
    const QByteArray subjectList = subjectListReply(subjects);
    const QByteArray recordList = recordListReply(firstSubject, visits, plates);

    auto recordTree = [&]() {
        auto *tree = new RecordTree();
        tree->setStudy(study.get(), &task, QString());
        tree->resize(320, 800);
        tree->show();
        QApplication::processEvents();
        return tree;
    };
    auto settle = [](QTreeWidget *tree) {
        tree->viewport()->repaint();
        QApplication::processEvents();
    };

    int siteItems = 0;
    const double treeSite = best(runs, [&] {
        RecordTree *tree = recordTree();
        RecordTreeItem *site = RecordTreeTestAccess::site(*tree, subjectsSite);
        QElapsedTimer timer;
        timer.start();
        RecordTreeTestAccess::expandSite(*tree, site, subjectList);
        settle(tree);
        const double ms = millisecondsOf(timer);
        siteItems = site->childCount();
        delete tree;
        return ms;
    });
    // The same site opened again: its subjects are in the tree already.
    const double treeSiteAgain = best(runs, [&] {
        RecordTree *tree = recordTree();
        RecordTreeItem *site = RecordTreeTestAccess::site(*tree, subjectsSite);
        RecordTreeTestAccess::expandSite(*tree, site, subjectList);
        settle(tree);
        site->setExpanded(false);
        settle(tree);
        QElapsedTimer timer;
        timer.start();
        RecordTreeTestAccess::expandSite(*tree, site, subjectList);
        settle(tree);
        const double ms = millisecondsOf(timer);
        delete tree;
        return ms;
    });
    const double plainSiteMs = best(runs, [&] {
        QTreeWidget *tree = plainTree();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        plainSite(tree, subjects);
        settle(tree);
        const double ms = millisecondsOf(timer);
        delete tree;
        return ms;
    });
    int pageItems = 0;
    int visitItems = 0;
    const double treeSubject = best(runs, [&] {
        RecordTree *tree = recordTree();
        RecordTreeItem *site = RecordTreeTestAccess::site(*tree, subjectsSite);
        RecordTreeItem *subject = RecordTreeTestAccess::subject(*tree, site, firstSubject);
        site->setExpanded(true);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        RecordTreeTestAccess::expandSubject(*tree, subject, recordList);
        settle(tree);
        const double ms = millisecondsOf(timer);
        visitItems = subject->childCount();
        pageItems = 0;
        for (int i = 0; i < subject->childCount(); ++i)
            pageItems += subject->child(i)->childCount();
        delete tree;
        return ms;
    });
    const double plainSubjectMs = best(runs, [&] {
        QTreeWidget *tree = plainTree();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        plainSubject(tree, visits, plates);
        settle(tree);
        const double ms = millisecondsOf(timer);
        delete tree;
        return ms;
    });

    std::printf("site of %d subjects (%d items): record tree %.1f ms, plain QTreeWidget %.1f ms, ratio %.2f\n",
                subjects, siteItems, treeSite, plainSiteMs, treeSite / plainSiteMs);
    std::printf("the same site opened again: record tree %.1f ms\n", treeSiteAgain);
    std::printf("subject of %d visits x %d plates (%d visits, %d pages): record tree %.1f ms, plain QTreeWidget "
                "%.1f ms, ratio %.2f\n",
                visits, plates, visitItems, pageItems, treeSubject, plainSubjectMs, treeSubject / plainSubjectMs);
    return 0;
}
