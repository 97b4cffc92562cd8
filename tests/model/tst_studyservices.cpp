// The study's small services: sort orders, sequence names, image numbers,
// property tags, server configuration, background map, tips, old setups,
// colour reduction and the design client's caches.
#include "model/coloroctree.h"
#include "model/ecsrccache.h"
#include "model/field.h"
#include "model/lutdata.h"
#include "model/lutmap.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "net/localdb.h"
#include "records/edcuserperm.h"
#include "testdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

class tst_StudyServices : public QObject
{
    Q_OBJECT
private slots:
    void sortOrdersAreStrictWeakOrders();
    void sequenceNames();
    void imageNumbers_data();
    void imageNumbers();
    void propertyTags();
    void serverConfiguration_data();
    void serverConfiguration();
    void backgroundMap();
    void tips();
    void oldSetupHeader_data();
    void oldSetupHeader();
    void colourReduction();
    void editCheckSourceCache();
    void builtinLookupTablesComeFromTheCache();
    void subjectAliasesAndLists();
};

void tst_StudyServices::sortOrdersAreStrictWeakOrders()
{
    Study study;
    Plate other(&study);
    other.setNumber(4);
    Plate one(&study);
    one.setNumber(3);
    Plate same(&study);
    same.setNumber(3);
    QVERIFY(!Plate::lessByNumber(&one, &one));
    QVERIFY(!Plate::lessByNumber(&one, &same) && !Plate::lessByNumber(&same, &one));
    QVERIFY(Plate::lessByNumber(&one, &other) && !Plate::lessByNumber(&other, &one));
    // A missing plate is less than any plate, never equal to two different ones.
    QVERIFY(Plate::lessByNumber(nullptr, &one) && !Plate::lessByNumber(&one, nullptr));
    QVERIFY(!Plate::lessByNumber(nullptr, nullptr));
    QVERIFY(ModuleRef::lessByNumber(nullptr, reinterpret_cast<const ModuleRef *>(&one)) );
    QVERIFY(!Field::lessByAbsoluteNumber(nullptr, nullptr));
    // Plates of equal number keep their document order.
    study.sortPlates();
    QCOMPARE(study.plates().indexOf(&one) < study.plates().indexOf(&same), true);
}

void tst_StudyServices::sequenceNames()
{
    Study study;
    QCOMPARE(study.nextSequenceName(), QStringLiteral("0000"));
    study.setSequencePrefix(QStringLiteral("P"));
    QCOMPARE(study.nextSequenceName(), QStringLiteral("P001"));
    for (int i = 2; i < 999; ++i)
        study.nextSequenceName();
    QCOMPARE(study.nextSequenceName(), QStringLiteral("P999"));
    QCOMPARE(study.nextSequenceName(), QStringLiteral("0000"));
}

void tst_StudyServices::imageNumbers_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("result");
    QTest::newRow("2103 is older than 1952 read as 2119") << "2103/0000010" << "1952/0000001" << -1;
    QTest::newRow("reverse order") << "1952/0000001" << "2103/0000010" << 1;
    QTest::newRow("equal") << "2103/0000010" << "2103/0000010" << 0;
    QTest::newRow("no image is oldest") << "0000/0000000" << "2001/0000001" << -1;
}

void tst_StudyServices::imageNumbers()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, result);
    Study study;
    QString setup = QStringLiteral(R"({"study": {"setupVersion": "5.11", "startYear": 2020}})");
    QTextStream stream(&setup, QIODevice::ReadOnly);
    QVERIFY(study.readSetupJson(stream, false));
    QCOMPARE(study.compareImageIds(a, b), result);
}

void tst_StudyServices::propertyTags()
{
    Study study;
    QCOMPARE(study.getPropTagDescription("ZTVAR_USER1"), QStringLiteral("ZTVAR_USER1"));
    QCOMPARE(study.getPropTagDescription("t.ZTVAR_USER1"), QStringLiteral("t.ZTVAR_USER1"));
    study.setTagDescription("ZTVAR_USER1", "Dose|mg");
    QCOMPARE(study.getPropTagDescription("ZTVAR_USER1"), QStringLiteral("Dose_mg"));
    study.addTagAlias("ZTVAR_USER1", "DOSE");
    study.addTagAlias("ZTVAR_USER1", "AMOUNT");
    QCOMPARE(study.getPropTagAlias("ZTVAR_USER1", false), QStringLiteral("DOSE"));
    QCOMPARE(study.getPropTagName("AMOUNT", false), QStringLiteral("ZTVAR_USER1"));
    QCOMPARE(study.getPropTagDescription("x.AMOUNT"), QStringLiteral("x.Dose_mg"));
    QCOMPARE(study.getPropTagAlias("ZTVAR_USER2", false), QString());
    QCOMPARE(study.getPropTagAlias("ZTVAR_USER2", true), QStringLiteral("ZTVAR_USER2"));
    QCOMPARE(study.propertyTagNames().size(), 23 + 24 + 2 + 11 + 22 + 1 + 22 + 32 + 6);
    QCOMPARE(study.getLanguages(), QStringList {"default"});
    QCOMPARE(study.getPropertyText(2), QStringLiteral("0"));
}

void tst_StudyServices::serverConfiguration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("defaultMinutes");
    QTest::addColumn<int>("maximumMinutes");
    QTest::addColumn<bool>("hasFolder");
    QTest::newRow("maximum 0 becomes 10") << "AUTO_LOGOUT=30|0\nSTUDY_DIR=/s" << 10 << 10 << true;
    QTest::newRow("default 0 becomes the maximum") << "AUTO_LOGOUT=0|20" << 20 << 20 << false;
    QTest::newRow("both kept") << "AUTO_LOGOUT=5|20\nSTUDY_DIR=/s/x=y" << 5 << 20 << true;
}

void tst_StudyServices::serverConfiguration()
{
    QFETCH(QString, text);
    QFETCH(int, defaultMinutes);
    QFETCH(int, maximumMinutes);
    QFETCH(bool, hasFolder);
    Study study;
    QCOMPARE(study.setServerConfig(text.toUtf8()), hasFolder);
    QCOMPARE(study.configAutoLogoutDefault(), defaultMinutes);
    QCOMPARE(study.configAutoLogoutMaximum(), maximumMinutes);
}

void tst_StudyServices::backgroundMap()
{
    Study study;
    study.setCrfBkgdMap("# backgrounds\n5|1-4\n5|6\n6|\nx|7\n8|9,10\n");
    QCOMPARE(study.crfBackgroundMap().keys(), (QList<quint32> {5, 8}));
    QCOMPARE(study.crfBackgroundMap().value(5).toString(), QStringLiteral("1-4"));
    QCOMPARE(study.crfBackgroundName(3, QStringLiteral(" 9 "), QString(), true).left(7), QStringLiteral("$ZTbkgd"));
}

void tst_StudyServices::tips()
{
    Study study;
    Plate plate(&study);
    plate.setNumber(2);
    Module module(&study, false, true);
    module.setId(5001);
    auto *root = new Field(&module, false, false);
    root->setId(10001);
    root->setName(QStringLiteral("AGE"));
    auto *instance = new ModuleRef(&plate);
    instance->setRootModule(&module);
    auto *field = new Field(instance, false);
    field->setParentField(root);
    field->setNumber(3);
    field->setName(QStringLiteral("AGE"));
    field->addRect(QRect(10, 20, 30, 40));
    plate.getFields(true);
    QString tips = "PLATE\t9\nFIELD #AGE\nTYPE x\nPLATE\t2\nFIELD #NOPE\nFIELD #AGE\nTYPE number\nPAGE\n";
    QTextStream stream(&tips, QIODevice::ReadOnly);
    study.readTips(stream);
    QVERIFY(field->hasTip());
    QCOMPARE(field->tipRect(), QRect(10, 20, 30, 40));
}

void tst_StudyServices::oldSetupHeader_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("below3_8");
    QTest::addColumn<bool>("between");
    QTest::newRow("3.5") << QByteArray("<ZTdesign v3.5>") << true << true << false;
    QTest::newRow("4.1") << QByteArray("<ZTdesign v4.1>") << true << false << true;
    QTest::newRow("JSON") << QByteArray("{\"study\": 1}") << false << false << false;
}

void tst_StudyServices::oldSetupHeader()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, old);
    QFETCH(bool, below3_8);
    QFETCH(bool, between);
    Study study;
    QCOMPARE(study.probeOldSetupHeader(body), old);
    if (!old)
        return;
    QCOMPARE(study.setupOlderThan3_8Strict(), below3_8);
    QCOMPARE(study.setupAtMost3_8(), below3_8);
    QCOMPARE(study.setupBetween3_8And4_4(), between);
    Study empty;
    QVERIFY(!empty.probeOldSetupHeader(QByteArray()));
    QVERIFY(empty.setupEmpty());
}

void tst_StudyServices::colourReduction()
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(1, 0, qRgb(200, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 250));
    {
        ColorOctree tree;
        const QImage reduced = tree.quantize(image, 255);
        QCOMPARE(reduced.format(), QImage::Format_Indexed8);
        QCOMPARE(reduced.colorCount(), 3);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(reduced.color(reduced.pixelIndex(x, y)), image.pixel(x, y));
    }
    ColorOctree tree;
    const QImage single = tree.quantize(image, 1);
    QCOMPARE(single.colorCount(), 1);
    QCOMPARE(single.color(0), qRgb((6 * 10 + 200) / 8, (6 * 20) / 8, (6 * 30 + 250) / 8));
    ColorOctree empty;
    QCOMPARE(empty.quantize(QImage(), 64).colorCount(), 0);
}

void tst_StudyServices::editCheckSourceCache()
{
    EcsrcCache cache;
    QVERIFY(!cache.update(1, "not json"));
    const QByteArray first = "[{\"name\": \"a.ec\", \"timestamp\": \"1\", \"data\": "
                             "\"edit CheckAge(plate)\\nnumber  Total (x)\\nedit check-1(\\ndate (x)\"},"
                             "{\"name\": \"b.ec\", \"timestamp\": \"1\", \"data\": \"string Name(x)\"}]";
    QVERIFY(cache.update(1, first));
    QCOMPARE(cache.entries(1).value("a.ec")->declarations, (QStringList {"edit CheckAge", "number  Total"}));
    const QByteArray second = "[{\"name\": \"a.ec\", \"timestamp\": \"1\", \"data\": \"changed\"}]";
    QVERIFY(cache.update(1, second));
    QCOMPARE(cache.entries(1).size(), 1);
    QCOMPARE(cache.entries(1).value("a.ec")->declarations.size(), 2);
    QVERIFY(cache.entries(0).isEmpty());
}

void tst_StudyServices::builtinLookupTablesComeFromTheCache()
{
    Study withoutCache;
    withoutCache.loadBuiltinLookupTables();
    QVERIFY(!withoutCache.lutMap()->localCache());
    QVERIFY(withoutCache.lutMap()->isEmpty());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    auto *cache = new LocalDB(folder.path(), nullptr);
    const QJsonObject qc {{"name", "QC"}, {"data", QString::fromLatin1(QByteArray("MV|Missing value\n").toBase64())},
                          {"timestamp", "1"}};
    cache->storeStudyPackage(QStringLiteral("study.example.org"), 7, QJsonDocument(QJsonArray {qc}).toJson());
    QCOMPARE(cache->data(QStringLiteral("QC")), QByteArray("MV|Missing value\n"));

    Study study;
    study.setLocalDB(cache);
    study.loadBuiltinLookupTables();
    QCOMPARE(study.lutMap()->localCache(), cache);
    QCOMPARE(study.lutMap()->keys().size(), 4);
    QCOMPARE(study.lutMap()->getLut(QStringLiteral("QC"))->lookup(QStringLiteral("MV")), QStringLiteral("Missing value"));
    QCOMPARE(study.lutMap()->getLut(QStringLiteral("REASON"))->rowCount(), 0);
    // The map only watches the cache: it reads null once the cache is gone.
    delete cache;
    QVERIFY(!study.lutMap()->localCache());
}

void tst_StudyServices::subjectAliasesAndLists()
{
    Study study;
    study.setStudy(7, QStringLiteral("Aliases"));
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    study.setPermissions(permissions);
    QString message;
    int code = 200;
    QVERIFY(permissions->parsePermissionReply("<P><STUDYMODE>RW</STUDYMODE><PERMREC><USER>alice</USER><STUDYID>7"
                                              "</STUDYID><SITES>1-3</SITES><PATIENTS>*</PATIENTS><IZTTABS>3</IZTTABS>"
                                              "</PERMREC></P>",
                                              false, message, code));
    QFile sites(TestData::path(QStringLiteral("setupreader/sites")));
    QVERIFY(sites.open(QIODevice::ReadOnly));
    study.setSites(sites.readAll());
    study.setSubjectAliasMap("# aliases\n42|Alpha\n7|Seven|extra\nbad|x\n");

    QCOMPARE(study.subjectAlias(42), QStringLiteral("42"));
    study.setUseSubjectAlias(true);
    QCOMPARE(study.subjectAlias(42), QStringLiteral("Alpha"));
    QCOMPARE(study.subjectAliasText(QStringLiteral("0042")), QStringLiteral("Alpha"));
    QCOMPARE(study.subjectAliasText(QStringLiteral("-3")), QStringLiteral("-3"));
    QCOMPARE(study.subjectAliasText(QStringLiteral("abc")), QStringLiteral("abc"));

    bool strict = false;
    QCOMPARE(study.parseSubjectList(QStringLiteral(" 7 ,3,,x"), strict), QStringLiteral("3,7"));
    QVERIFY(!strict);
    strict = true;
    QCOMPARE(study.parseSubjectList(QStringLiteral(" 7 ,3,,x"), strict), QString());
    QVERIFY(strict);
    QCOMPARE(study.parseSubjectList(QStringLiteral("Seven,3"), strict), QStringLiteral("3,7"));
    bool error = false;
    QCOMPARE(study.normalizeSubjectList(QStringLiteral("*"), error), QStringLiteral("1-299"));
    QCOMPARE(study.normalizeSubjectList(QStringLiteral("500-599"), error), QString());
    QVERIFY(!error);
    QCOMPARE(study.normalizeSubjectList(QStringLiteral("1-"), error), QString());
    QVERIFY(error);
    QCOMPARE(study.subjectListToAliases(QStringLiteral("7,42"), error), QStringLiteral("Seven,Alpha"));
    QCOMPARE(study.subjectListToAliases(QStringLiteral("7-8"), error), QString());
    QVERIFY(error);
}

QTEST_GUILESS_MAIN(tst_StudyServices)
#include "tst_studyservices.moc"
