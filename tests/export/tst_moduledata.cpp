// The module data of the module views: rows built from plate records (one per instance,
// keys in numeric order, queries on the row that shows their field, missed records), rows
// refreshed after an edit, readers that give no event a turn while they build rows, and the
// loads from the local study server with 404 plates, a cancel between plates and the
// study's keys and image log.
#include "demostudy.h"
#include "export/expmoddata.h"
#include "export/modulerow.h"
#include "export/reqmoddata.h"
#include "model/study.h"
#include "net/db.h"
#include "records/dbconn.h"
#include "studyserverfixture.h"
#include "testlocale.h"

#include <QTextStream>
#include <QtTest>

namespace {

constexpr int AeModule = 5004;

// Plate 4 (the AE module twice) of two records and their queries.
const char PlateFour[] = "d|1|1|0000/0000000|254|4|1|1002|Headache|1|0|35|2026/03/10|Nausea|2|0|20|2026/03/11|1|"
                         "26/03/12 09:00:00|26/03/12 09:00:00|\n"
                         "d|1|1|2614/0038002|254|4|1|1003|Dizziness|2|0|40|2026/03/29||0|0|||1|26/04/01 14:00:00|"
                         "26/04/01 14:00:00|\n"
                         "d|0|1|0000/0000000|254|4|10|1004|||||||||||0|26/04/01 14:00:00|26/04/01 14:00:00|\n"
                         "q|1|1|0000/0000000|254|4|1|1002|12|1|||||Nausea|1|1|Check the term.||26/03/12 10:00:00|"
                         "26/03/12 10:00:00||1\n"
                         "q|1|1|0000/0000000|254|4|1|1003|99|1|||||x|1|1|No such field.||26/04/01 15:00:00|"
                         "26/04/01 15:00:00||1\n";

int readInto(ExpModData &data, int plate, const QByteArray &text)
{
    QTextStream stream(text);
    return data.readPlateData(plate, stream);
}

} // namespace

class tst_ModuleData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void prepareErrors();
    void rowsOfEveryInstance();
    void keysInNumericOrder();
    void queriesFindTheirRow();
    void platesOfAView_data();
    void platesOfAView();
    void refreshedRecordRows();
    void readersGiveNoEventATurn();
    void loadsFromTheServer();
    void cancelStopsBetweenPlates();
    void missingPlateIsSkipped();

private:
    std::unique_ptr<Study> m_study;
    StudyServerFixture m_server{StudyServerFixture::StatefulWithRecords};
    std::unique_ptr<DBconn> m_session;
};

void tst_ModuleData::initTestCase()
{
    applyTestLocale();
    QString error;
    m_study = DemoStudy::load(QStringLiteral("tester"), &error);
    QVERIFY2(m_study, qPrintable(error));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    DB::setDefaultCaFilePath(m_server.caPath());
    m_session = std::make_unique<DBconn>();
    m_session->setUseProxy(false);
    QVERIFY2(m_session->login(m_server.host(), m_server.userName(), m_server.password(), QStringLiteral("ZTtest")),
             qPrintable(m_session->errorString()));
    QVERIFY2(m_session->setStudy(254), qPrintable(m_session->errorString()));
}

void tst_ModuleData::prepareErrors()
{
    ExpModData data;
    QVERIFY(!data.prepareModule(AeModule, true));
    QCOMPARE(data.errorString(), QStringLiteral("Study not set yet."));
    data.setStudy(m_study.get());
    QVERIFY(!data.prepareModule(9999, true));
    QCOMPARE(data.errorString(), QStringLiteral("Module 9999 does not exist."));
    QVERIFY(data.prepareModule(AeModule, true));
    QCOMPARE(data.platesToRequest(QString()), (QList<int>{4, 6}));
    QCOMPARE(data.instancesOn(4)->size(), 2);
    QCOMPARE(data.instancesOn(6)->size(), 1);
    QVERIFY(!data.instancesOn(2));
}

// Two instances on plate 4: two rows per record with the same first seven fields, instance
// numbers in field 9; the missed record (status 0) makes no row.
void tst_ModuleData::rowsOfEveryInstance()
{
    ExpModData data;
    data.setStudy(m_study.get());
    QVERIFY(data.prepareModule(AeModule, true));
    QCOMPARE(readInto(data, 4, PlateFour), 4);
    const QList<ModuleRow *> &rows = data.moduleRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0)->toLine(), QStringLiteral("1|1|0000/0000000|254|4|1|1002|AE|5004|1|Headache|1|0|35|2026/03/10|"
                                                  "26/03/12 09:00:00|26/03/12 09:00:00"));
    QCOMPARE(rows.at(1)->toLine(), QStringLiteral("1|1|0000/0000000|254|4|1|1002|AE|5004|2|Nausea|2|0|20|2026/03/11|"
                                                  "26/03/12 09:00:00|26/03/12 09:00:00"));
    for (int i = 0; i <= 6; ++i)
        QCOMPARE(rows.at(0)->field(i), rows.at(1)->field(i));
    QCOMPARE(data.rowIndex(1003, 1, 4, AeModule, 2), 3);
    QCOMPARE(data.rowIndex(1004, 10, 4, AeModule, 1), -1);
}

void tst_ModuleData::keysInNumericOrder()
{
    ExpModData data;
    data.setStudy(m_study.get());
    QVERIFY(data.prepareModule(AeModule, false));
    const QByteArray lines = "d|1|1|x|254|6|1|10|Late|1|0|5|2026/01/01|1|26/01/01 00:00:00|26/01/01 00:00:00|\n"
                             "d|1|1|x|254|6|1|2|Early|1|0|5|2026/01/01|1|26/01/01 00:00:00|26/01/01 00:00:00|\n";
    QCOMPARE(readInto(data, 6, lines), 2);
    data.sortRows();
    QCOMPARE(data.moduleRows().at(0)->field(6), QStringLiteral("2"));
    QCOMPARE(data.moduleRows().at(1)->field(6), QStringLiteral("10"));
    QVERIFY(data.moduleRows().at(0)->key < data.moduleRows().at(1)->key);
}

// A query goes to the row that shows its field; one on a field of no instance is dropped.
void tst_ModuleData::queriesFindTheirRow()
{
    ExpModData data;
    data.setStudy(m_study.get());
    QVERIFY(data.prepareModule(AeModule, true));
    readInto(data, 4, PlateFour);
    const QList<ModuleRow *> &rows = data.moduleRows();
    QCOMPARE(rows.at(0)->countOpenQueries() + rows.at(1)->countOpenQueries(), 1);
    QVERIFY(rows.at(1)->queryOfField(14)); // field 12, the second instance's term
    QCOMPARE(rows.at(2)->countOpenQueries() + rows.at(3)->countOpenQueries(), 0);
    // Without queries and reasons, none is attached.
    ExpModData plain;
    plain.setStudy(m_study.get());
    QVERIFY(plain.prepareModule(AeModule, false));
    readInto(plain, 4, PlateFour);
    QCOMPARE(plain.moduleRows().at(1)->countOpenQueries(), 0);
}

void tst_ModuleData::platesOfAView_data()
{
    QTest::addColumn<QString>("plates"); // the view's plate part, before "M"
    QTest::addColumn<QList<int>>("requested");
    QTest::newRow("every plate") << "*" << QList<int>{4, 6};
    QTest::newRow("no plate part") << "" << QList<int>{4, 6};
    QTest::newRow("one plate") << "4" << QList<int>{4};
    QTest::newRow("a range") << "5-9" << QList<int>{6};
    QTest::newRow("not a list") << "x" << QList<int>{4, 6};
}

void tst_ModuleData::platesOfAView()
{
    QFETCH(QString, plates);
    QFETCH(QList<int>, requested);
    ViewEntry view = emptyViewEntry();
    view.fields[0] = QStringLiteral("AE view");
    setViewEntrySectionBeforeM(view, plates);
    ViewEntryHash views{{QStringLiteral("AE view"), &view}};
    ExpModData data;
    data.setStudy(m_study.get());
    data.setViewMap(&views);
    QVERIFY(data.prepareModule(AeModule, true));
    QCOMPARE(data.platesToRequest(QStringLiteral("AE view")), requested);
    QCOMPARE(data.platesToRequest(QStringLiteral("no such view")), (QList<int>{4, 6}));
}

// A record fetched again replaces its rows' values; a missed one blanks them but keeps the
// keys and the module; one that is gone blanks them too.
void tst_ModuleData::refreshedRecordRows()
{
    ExpModData data;
    data.setStudy(m_study.get());
    QVERIFY(data.prepareModule(AeModule, true));
    readInto(data, 4, PlateFour);
    QByteArray edited = "d|2|1|0000/0000000|254|4|1|1002|Migraine|3|1|70|2026/03/10|Nausea|2|0|20|2026/03/11|1|"
                        "26/03/12 09:00:00|26/03/14 09:00:00|\n";
    QTextStream stream(&edited);
    QVERIFY(data.updateRecordRows(1002, 1, 4, stream, -1));
    QCOMPARE(data.moduleRows().size(), 6); // without a hint the rows are made anew
    QTextStream again(&edited);
    QVERIFY(data.updateRecordRows(1002, 1, 4, again, 0));
    QCOMPARE(data.moduleRows().at(0)->field(10), QStringLiteral("Migraine"));
    QCOMPARE(data.moduleRows().at(0)->field(0), QStringLiteral("2"));
    QByteArray missed = "d|0|1|0000/0000000|254|4|1|1002|||||||||||0|26/03/12 09:00:00|26/03/15 09:00:00|\n";
    QTextStream missedStream(&missed);
    QVERIFY(data.updateRecordRows(1002, 1, 4, missedStream, 0));
    const ModuleRow *row = data.moduleRows().at(0);
    QCOMPARE(row->field(0), QString());
    QCOMPARE(row->field(10), QString());
    QCOMPARE(row->field(6), QStringLiteral("1002"));
    QCOMPARE(row->field(8), QStringLiteral("5004"));
    QByteArray gone;
    QTextStream goneStream(&gone);
    QVERIFY(data.updateRecordRows(1003, 1, 4, goneStream, 3));
    QCOMPARE(data.moduleRows().at(2)->field(10), QString());
    QByteArray other;
    QTextStream otherStream(&other);
    QVERIFY(!data.updateRecordRows(1003, 1, 2, otherStream, -1)); // plate 2 carries no AE
}

// A reader builds all its rows before anything queued can run: a clear posted before a
// long read runs only after it, not in the middle of it.
void tst_ModuleData::readersGiveNoEventATurn()
{
    ExpModData data;
    data.setStudy(m_study.get());
    QVERIFY(data.prepareModule(AeModule, true));
    QByteArray lines;
    for (int s = 0; s < 3000; ++s)
        lines += "d|1|1|x|254|6|1|" + QByteArray::number(100000 + s)
            + "|Term|1|0|5|2026/01/01|1|26/01/01 00:00:00|26/01/01 00:00:00|\n";
    QMetaObject::invokeMethod(&data, [&data] { data.clear(); }, Qt::QueuedConnection);
    QCOMPARE(readInto(data, 6, lines), 3000);
    QCOMPARE(data.moduleRows().size(), 3000);
    QCoreApplication::processEvents();
    QCOMPARE(data.moduleRows().size(), 0);
}

void tst_ModuleData::loadsFromTheServer()
{
    ReqModData loader;
    loader.setStudy(m_session->study());
    QVERIFY(!loader.hasEditCheckKey(1002, 1, 4));
    QVERIFY2(loader.requestModuleData(AeModule, 65535, QString()), qPrintable(loader.errorString()));
    const QList<ModuleRow *> &rows = loader.rows()->moduleRows();
    QVERIFY(rows.size() >= 6);
    for (int i = 1; i < rows.size(); ++i)
        QVERIFY(rows.at(i - 1)->key < rows.at(i)->key);
    QVERIFY(!loader.fetchKeysInformation().isEmpty());
    QVERIFY(!loader.fetchImageLog().isEmpty());
    const int row = loader.rows()->rowIndex(1002, 1, 4, AeModule, 1);
    QVERIFY(row >= 0);
    QVERIFY(loader.refreshRecord(1002, 1, 4, row));
    QCOMPARE(loader.rows()->moduleRows().at(row)->field(10), QStringLiteral("Headache"));
}

// A cancel during the first plate's request finishes that plate and skips the rest.
void tst_ModuleData::cancelStopsBetweenPlates()
{
    ReqModData loader;
    loader.setStudy(m_session->study());
    bool canceled = false;
    const auto connection = connect(m_server.server(), &StudyServer::requestReceived, &loader, [&] {
        if (!canceled) {
            canceled = true;
            loader.slotCanceled();
        }
    });
    m_server.clearRequests();
    QVERIFY(loader.requestModuleData(AeModule, 65535, QString()));
    disconnect(connection);
    QCOMPARE(m_server.requests(QStringLiteral("exportplate")).size(), 1);
    for (const ModuleRow *row : loader.rows()->moduleRows())
        QCOMPARE(row->field(4), QStringLiteral("4"));
    QVERIFY(!loader.rows()->moduleRows().isEmpty());
}

// A plate answered with 404 is skipped without an error text; the load goes on.
void tst_ModuleData::missingPlateIsSkipped()
{
    ReqModData loader;
    loader.setStudy(m_session->study());
    m_server.server()->scriptOnce(QStringLiteral("exportplate"), ScriptedReply::error(404, "No records"));
    QVERIFY(loader.requestModuleData(AeModule, 65535, QString()));
    QCOMPARE(loader.errorString(), QString());
    for (const ModuleRow *row : loader.rows()->moduleRows())
        QCOMPARE(row->field(4), QStringLiteral("6"));
}

QTEST_GUILESS_MAIN(tst_ModuleData)
#include "tst_moduledata.moc"
