// The setup document reader, the consistency check, sites pruning by
// permission, translations by context and the permission reply, over small
// documents and files.
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/study.h"
#include "model/translation.h"
#include "records/edcuserperm.h"
#include "records/ztroleperm.h"
#include "testdata.h"

#include <QTextStream>
#include <QtTest>

namespace {

// The eight basic styles, so that no style needs recovering.
const char *const basicStyles = R"([
    {"styleName": "SimpleCheck", "type": "Check"}, {"styleName": "SimpleChoice", "type": "Choice"},
    {"styleName": "SimpleDate", "type": "Date", "store": 8, "format": "yy/mm/dd"},
    {"styleName": "SimpleDateYYYY", "type": "Date", "store": 10, "format": "yyyy/mm/dd"},
    {"styleName": "SimpleNumber", "type": "Number"}, {"styleName": "SimpleString", "type": "String"},
    {"styleName": "SimpleTime", "type": "Time", "format": "hh:mm:ss"}, {"styleName": "SimpleVAS", "type": "VAS"}])";

QString document(const QString &studyKeys, const QString &styles = QString::fromLatin1(basicStyles))
{
    return QStringLiteral(R"({"study": {"setupVersion": "5.11", "styles": %1 %2}})")
            .arg(styles, studyKeys.isEmpty() ? QString() : QStringLiteral(", ") + studyKeys);
}

bool read(Study &study, const QString &text, bool check)
{
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    return study.readSetupJson(stream, check);
}

QByteArray fileData(const QString &name)
{
    QFile file(TestData::path(QStringLiteral("setupreader/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *const twoPlates = R"(
    "modules": [{"id": 5001, "name": "KEYS", "fields": [
        {"id": 10001, "number": 1, "name": "VISIT", "alias": "VISIT", "description": "Visit", "styleName": "SimpleNumber", "store": 3},
        {"id": 10002, "number": 2, "name": "PID", "alias": "PID", "description": "Subject", "styleName": "SimpleNumber", "store": 5},
        {"id": 10003, "number": 3, "name": "CHOICE", "alias": "CHOICE", "description": "Choice", "styleName": "SimpleChoice",
         "codes": [{"number": 1, "label": "One"}, 17, {"number": 70000, "label": "Wide"}]}]}],
    "plates": [
        {"number": 1, "sequenceCoded": "Barcode", "moduleRefs": [{"id": 5101, "moduleId": 5001, "instance": 10000,
            "fieldRefs": [{"id": 10101, "fieldId": 10003, "number": 7}]}]},
        {"number": 2, "moduleRefs": [{"id": 5102, "moduleId": 5001, "instance": 2,
            "fieldRefs": [{"id": 10102, "fieldId": 10003, "number": 7}]}]}])";

} // namespace

class tst_SetupReader : public QObject
{
    Q_OBJECT
private slots:
    void versions_data();
    void versions();
    void renamedDuplicates_data();
    void renamedDuplicates();
    void criticalLinesRefuseACheckedSetup();
    void consistencyCheck_data();
    void consistencyCheck();
    void instancesAndCodes();
    void sitesPrunedByPermission();
    void translationsByContext_data();
    void translationsByContext();
    void translationsFollowTheLoadMode_data();
    void translationsFollowTheLoadMode();
    void permissionReply_data();
    void permissionReply();
    void firstGroupDecides();
};

void tst_SetupReader::versions_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("newerMajor");
    QTest::addColumn<bool>("newerMinor");
    QTest::newRow("5.0") << R"("setupVersion": "5.0")" << true << false << false;
    QTest::newRow("5.11") << R"("setupVersion": "5.11")" << true << false << false;
    QTest::newRow("5.12 newer minor") << R"("setupVersion": "5.12")" << true << false << true;
    QTest::newRow("6.0 newer major") << R"("setupVersion": "6.0")" << false << true << false;
    QTest::newRow("4.20 older major") << R"("setupVersion": "4.20")" << false << false << false;
    QTest::newRow("version 2014.0.0 reads as 5.11") << R"("setupVersion": "", "version": "2014.0.0")" << true << false
                                                    << false;
}

void tst_SetupReader::versions()
{
    QFETCH(QString, keys);
    QFETCH(bool, accepted);
    QFETCH(bool, newerMajor);
    QFETCH(bool, newerMinor);
    Study study;
    QString text = document(QString());
    text.replace(QLatin1String(R"("setupVersion": "5.11")"), keys);
    QCOMPARE(read(study, text, true), accepted);
    QCOMPARE(study.setupNewerMajor(), newerMajor);
    QCOMPARE(study.setupNewerMinor(), newerMinor);
    QCOMPARE(study.setupVersionCompatible(), accepted);
    if (accepted)
        QCOMPARE(study.styles().size(), 8);
}

void tst_SetupReader::renamedDuplicates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("warnings");
    const QString styles = QString::fromLatin1(basicStyles).chopped(1)
            + QStringLiteral(R"(, {"styleName": "X", "type": "Number"}, {"styleName": "X", "type": "String"}])");
    QTest::newRow("two styles named X") << document(QString(), styles)
                                        << QStringList {"Style: X_1: Duplicate/Blank style name has been renamed."};
    QTest::newRow("two modules named AE")
            << document(R"("modules": [{"id": 5001, "name": "AE"}, {"id": 5002, "name": "AE"}])")
            << QStringList {"Module: AE_1: Duplicate/Blank module name has been renamed."};
    QTest::newRow("module field repeated with its id")
            << document(R"("modules": [{"id": 5001, "name": "AE", "fields": [
                   {"id": 10001, "name": "TERM", "alias": "TERM", "styleName": "SimpleString"},
                   {"id": 10001, "name": "TERM", "alias": "TERM", "styleName": "SimpleString"}]}])")
            << QStringList {"Module: AE, Field: TERM: CRITICAL: Discarded duplicate module field."};
    QTest::newRow("module field name repeated under another id takes its alias")
            << document(R"("modules": [{"id": 5001, "name": "AE", "fields": [
                   {"id": 10001, "name": "TERM", "alias": "TERM", "styleName": "SimpleString"},
                   {"id": 10002, "name": "TERM", "alias": "TERM2", "styleName": "SimpleString"}]}])")
            << QStringList {"Module: AE, Field: TERM2: Duplicate/Blank field name has been renamed."};
    QTest::newRow("field without a style gets one by its type")
            << document(R"("modules": [{"id": 5001, "name": "AE", "fields": [
                   {"id": 10001, "name": "AGE", "alias": "AGE", "styleName": "Gone", "type": "Number"}]}])")
            << QStringList {"Module: AE, Field: AGE: Field with invalid style has been assigned the SimpleNumber style."};
}

void tst_SetupReader::renamedDuplicates()
{
    QFETCH(QString, text);
    QFETCH(QStringList, warnings);
    Study study;
    QVERIFY2(read(study, text, false), qPrintable(Study::lastSetupError()));
    QCOMPARE(study.setupWarnings(), warnings);
    // Any warning refuses a setup read with the check.
    Study checked;
    QVERIFY(!read(checked, text, true));
    QVERIFY(!Study::lastSetupError().isEmpty());
}

void tst_SetupReader::criticalLinesRefuseACheckedSetup()
{
    const QString text = document(R"("modules": [{"id": 5001, "name": "AE", "fields": [
        {"id": 10001, "name": "TERM", "alias": "", "styleName": "SimpleString"}]}])");
    Study study;
    QVERIFY(read(study, text, false));
    QVERIFY(!read(study, text, true));
    QCOMPARE(Study::lastSetupError(),
             QStringLiteral("Module: AE, Field: TERM: Field name and alias must be specified.\n"));
}

void tst_SetupReader::consistencyCheck_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("passes");
    const QString twoModules = QStringLiteral(R"("modules": [
        {"id": 5001, "name": "DEMOG", "fields": [{"id": 10001, "name": "AGE", "alias": "AGE", "styleName": "SimpleNumber"}]},
        {"id": 5002, "name": "VITALS", "fields": [{"id": 10002, "name": "AGE", "alias": "AGE2", "styleName": "SimpleNumber"}]}])");
    QTest::newRow("repeated workflow label")
            << R"("levels": [{"level": 1, "label": "Entry"}, {"level": 2, "label": "Entry"}, {"level": 3, "label": ""}])"
            << "Workflow labels for Quorvane validation levels must be unique.\n" << true;
    QTest::newRow("labels differing in case") << R"("levels": [{"level": 1, "label": "Entry"}, {"level": 2, "label": "entry"}])"
                                              << QString() << true;
    QTest::newRow("field name repeated across modules, unique names asked")
            << QStringLiteral(R"("uniqueFieldNames": true, )") + twoModules
            << "Module: VITALS, Field: AGE: CRITICAL Error: non-unique field name. Field name also exists in Module: DEMOG\n"
            << false;
    QTest::newRow("field name repeated across modules") << twoModules << QString() << true;
}

void tst_SetupReader::consistencyCheck()
{
    QFETCH(QString, keys);
    QFETCH(QString, report);
    QFETCH(bool, passes);
    Study study;
    QVERIFY2(read(study, document(keys), false), qPrintable(Study::lastSetupError()));
    QString found = QStringLiteral("kept\n");
    QCOMPARE(study.checkSetup(found), passes);
    QCOMPARE(found, QStringLiteral("kept\n") + report);
}

void tst_SetupReader::instancesAndCodes()
{
    Study study;
    QVERIFY2(read(study, document(QString::fromLatin1(twoPlates)), false), qPrintable(Study::lastSetupError()));
    Plate *barcode = study.getPlate(1);
    Plate *firstField = study.getPlate(2);
    QVERIFY(barcode && firstField);
    QCOMPARE(barcode->moduleRefs().first()->instance(), 1);
    QCOMPARE(firstField->moduleRefs().first()->instance(), 2);
    const Field *onBarcode = barcode->moduleRefs().first()->fields().first();
    const Field *onOther = firstField->moduleRefs().first()->fields().first();
    QCOMPARE(onBarcode->getNumber(false), 1);
    QCOMPARE(onOther->getNumber(false), 2);
    const Field *root = study.getModule(5001)->getFieldById(10003);
    QCOMPARE(root->getBoxCode(0), qint16(1));
    QVERIFY(!root->ownCodings().hasCode(1));
    QCOMPARE(quint16(root->getBoxCode(2)), quint16(4464));
    QCOMPARE(study.nextFieldId(), 10103);
    QVERIFY(study.nextModuleId() >= 5103);
}

void tst_SetupReader::sitesPrunedByPermission()
{
    Study study;
    study.setStudy(7, QStringLiteral("Prune"));
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    study.setPermissions(permissions);
    QString message;
    int code = 200;
    const QByteArray reply = "<P><STUDYMODE>RW</STUDYMODE>"
                             "<PERMREC><USER>alice</USER><STUDYID>7</STUDYID><SITES>1-3,7</SITES><PATIENTS>*</PATIENTS>"
                             "<VISITS>*</VISITS><PLATES>*</PLATES><IZTTABS>3</IZTTABS></PERMREC>"
                             "<PERMREC><USER>alice</USER><STUDYID>7</STUDYID><SITES>5</SITES>"
                             "<PATIENTS>1000-2000</PATIENTS><IZTTABS>3</IZTTABS></PERMREC></P>";
    QVERIFY(permissions->parsePermissionReply(reply, false, message, code));
    study.setSites(fileData("sites"));
    QCOMPARE(study.siteList()->sites.size(), 6);
    QCOMPARE(study.accessibleSites(), QStringLiteral("1-3,7"));
    QCOMPARE(study.siteList()->sites.size(), 4);
    QVERIFY(!study.siteList()->getSite(5));
    QVERIFY(!study.siteList()->getSite(9));
    const SiteRecord *seven = study.siteList()->getSite(7);
    QCOMPARE(seven->country, QStringLiteral("CA"));
    QVERIFY(seven->testSite);
}

void tst_SetupReader::translationsByContext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("scoped entry inside its plates") << "Weight" << "PLATE:3" << "French" << "Poids";
    QTest::newRow("scoped entry outside its plates") << "Weight" << "PLATE:7" << "French" << "Weight";
    QTest::newRow("second target language") << "Weight" << "PLATE:3" << "german" << "Gewicht";
    QTest::newRow("empty scope applies everywhere") << "Height" << "PLATE:400" << "French" << "Taille";
    QTest::newRow("empty translation keeps the text") << "Height" << "PLATE:4" << "German" << "Height";
    QTest::newRow("scope in lower case never applies to plates") << "Visit" << "PLATE:3" << "French" << "Visit";
    QTest::newRow("all plates, text spanning lines") << "Comment" << "PLATE:9" << "German" << "Kommentar";
    QTest::newRow("source language leaves the text") << "Weight" << "PLATE:3" << "English" << "Weight";
    QTest::newRow("unknown language leaves the text") << "Weight" << "PLATE:3" << "Dutch" << "Weight";
}

void tst_SetupReader::translationsByContext()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    Translation translation;
    QVERIFY(translation.load(fileData("translations"), false));
    QCOMPARE(translation.languages(), (QStringList {"English", "French", "German"}));
    QCOMPARE(translation.translate(text, key, language), expected);
}

void tst_SetupReader::translationsFollowTheLoadMode_data()
{
    QTest::addColumn<bool>("byParts");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Loaded by parts, entries with a scope are kept under their text and scope, which
    // a lookup by text alone does not find; entries without one are found as before.
    QTest::newRow("whole load, scoped entry") << false << "Weight" << "Poids";
    QTest::newRow("by parts, scoped entry") << true << "Weight" << "Weight";
    QTest::newRow("whole load, entry without scope") << false << "Height" << "Taille";
    QTest::newRow("by parts, entry without scope") << true << "Height" << "Taille";
}

void tst_SetupReader::translationsFollowTheLoadMode()
{
    QFETCH(bool, byParts);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Study study;
    study.setLoadByParts(byParts);
    study.setTranslations(fileData("translations"));
    QCOMPARE(study.translation()->languages(), (QStringList {"English", "French", "German"}));
    QCOMPARE(study.translation()->translate(text, QStringLiteral("PLATE:3"), QStringLiteral("French")), expected);
}

void tst_SetupReader::permissionReply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("access");
    QTest::addColumn<bool>("readOnly");
    const QByteArray group = "<PERMREC><USER>alice</USER><STUDYID>7</STUDYID><SITES>*</SITES><PATIENTS>*</PATIENTS>"
                             "<IZTTABS>3</IZTTABS><DATA>1,6,11,0</DATA></PERMREC>";
    QTest::newRow("read-write") << "<P><STUDYMODE>RW</STUDYMODE>" + group + "</P>" << true << false;
    QTest::newRow("without a study mode the study is read-only") << "<P>" + group + "</P>" << true << true;
    QTest::newRow("study mode in lower case is read-only") << "<P><STUDYMODE>rw</STUDYMODE>" + group + "</P>" << true
                                                           << true;
    QTest::newRow("user in other letter case is refused")
            << QByteArray(group).replace("alice", "ALICE").prepend("<P><STUDYMODE>RW</STUDYMODE>").append("</P>")
            << false << false;
    QTest::newRow("only the developer tool gives no access")
            << QByteArray(group).replace("<IZTTABS>3", "<IZTTABS>18").prepend("<P><STUDYMODE>RW</STUDYMODE>").append("</P>")
            << false << false;
}

void tst_SetupReader::permissionReply()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, access);
    QFETCH(bool, readOnly);
    Study study;
    study.setStudy(7, QStringLiteral("Permissions"));
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    study.setPermissions(permissions);
    QString message;
    int code = 200;
    QCOMPARE(permissions->parsePermissionReply(body, false, message, code), access);
    QCOMPARE(code, access ? 200 : 403);
    if (!access)
        return;
    QCOMPARE(permissions->isReadOnly(), readOnly);
    QCOMPARE(study.isReadOnly(), readOnly);
    QCOMPARE(permissions->permissions.first()->dataRights, quint32((1u << 1) | (1u << 6)));
}

void tst_SetupReader::firstGroupDecides()
{
    Study study;
    study.setStudy(7, QStringLiteral("Precedence"));
    auto *permissions = new EdcUserPerm(&study, QStringLiteral("alice"));
    study.setPermissions(permissions);
    QString message;
    int code = 200;
    const QByteArray reply = "<P><STUDYMODE>RW</STUDYMODE>"
                             "<PERMREC><USER>alice</USER><STUDYID>7</STUDYID><NAME>Narrow</NAME><SITES>*</SITES>"
                             "<PATIENTS>*</PATIENTS><VISITS>1-3</VISITS><PLATES>1</PLATES><IZTTABS>3</IZTTABS>"
                             "<DATA>1</DATA></PERMREC>"
                             "<PERMREC><USER>alice</USER><STUDYID>7</STUDYID><NAME>Wide</NAME><SITES>*</SITES>"
                             "<PATIENTS>*</PATIENTS><VISITS>*</VISITS><PLATES>*</PLATES><DATA>1,2,3</DATA></PERMREC></P>";
    QVERIFY(permissions->parsePermissionReply(reply, false, message, code));
    QCOMPARE(permissions->roleNameFor(1001, 2, 1), QStringLiteral("Narrow"));
    QCOMPARE(permissions->findPermission(1001, 2, 1)->dataRights, quint32(1u << 1));
    QCOMPARE(permissions->roleNameFor(1001, 2, 2), QStringLiteral("Wide"));
    QCOMPARE(permissions->roleNameFor(1001, 9, 1), QStringLiteral("Wide"));
}

QTEST_GUILESS_MAIN(tst_SetupReader)
#include "tst_setupreader.moc"
