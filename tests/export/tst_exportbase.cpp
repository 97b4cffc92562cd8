// Saved views opened against the local study server's demo study: plate, query and
// module views, their criteria and output columns, the set-up from a view entry and
// the state a reused view keeps or drops.
#include "demosubjects.h"
#include "export/exportbase.h"
#include "export/modfield.h"
#include "export/modreffieldmap.h"
#include "export/plteval.h"
#include "export/pltmodrefmap.h"
#include "model/field.h"
#include "model/module.h"
#include "model/plate.h"
#include "model/study.h"
#include "net/db.h"
#include "records/dbconn.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"
#include "records/pltfield.h"
#include "records/pltfieldmap.h"
#include "records/record.h"
#include "replycatcher.h"
#include "reports/custbase.h"
#include "reports/viewentry.h"
#include "studyserverfixture.h"

#include <QtTest>

#include <memory>

namespace {

const QString kExporterPassword = QStringLiteral("Exp0rt+er/pw");

// A view entry with the given fields set and the others empty.
ViewEntry entryOf(const QList<QPair<int, QString>> &fields, const QString &criteria = {})
{
    ViewEntry entry = emptyViewEntry();
    for (const auto &[index, text] : fields)
        entry.fields[index] = text;
    entry.criteria = criteria;
    return entry;
}

QStringList outputNames(const ExportBase &view)
{
    QStringList names;
    if (const ExportInfo::ColumnList *columns = view.outputColumns()) {
        for (const auto &column : *columns)
            names.append(column->text);
    }
    return names;
}

// Site, subject, alias, visit, plate and queried-field positions, "-" for none.
QString keyColumns(const ExportBase &view)
{
    QStringList keys;
    for (const QString *position : {&view.siteColumn, &view.subjectColumn, &view.aliasColumn, &view.visitColumn,
                                    &view.plateColumn, &view.queriedFieldColumn})
        keys.append(position->isEmpty() ? QStringLiteral("-") : *position);
    return keys.join(QLatin1Char(' '));
}

} // namespace

class tst_ExportBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plateView_data();
    void plateView();
    void keyColumnsFollowTheirOrder();
    void moduleView_data();
    void moduleView();
    void criteria_data();
    void criteria();
    void criteriaSelectSubjectsOnTheServer();
    void expressionSelectsRecords();
    void outputColumns_data();
    void outputColumns();
    void setUpFilters();
    void sitesFromPermissions();
    void customListing();
    void stateIsResetForTheNextView();
    void withoutExportInfo();

private:
    Study *studyOf(const QString &user) const;

    std::unique_ptr<StudyServerFixture> m_server;
    std::unique_ptr<DBconn> m_tester;
    std::unique_ptr<DBconn> m_exporter;
};

void tst_ExportBase::initTestCase()
{
    m_server = std::make_unique<StudyServerFixture>(StudyServerFixture::Stateful);
    QVERIFY2(m_server->start(), qPrintable(m_server->errorString()));
    m_server->addUser(QStringLiteral("exporter"), kExporterPassword);
    DB::setDefaultCaFilePath(m_server->caPath());
    m_tester = std::make_unique<DBconn>();
    QVERIFY2(m_tester->login(m_server->host(), m_server->userName(), m_server->password(), "ZTtest"),
             qPrintable(m_tester->errorString()));
    QVERIFY2(m_tester->setStudy(254), qPrintable(m_tester->errorString()));
    // A data manager of site 1 who may see plates 1 to 3 only.
    m_exporter = std::make_unique<DBconn>();
    QVERIFY2(m_exporter->login(m_server->host(), QStringLiteral("exporter"), kExporterPassword, "ZTtest"),
             qPrintable(m_exporter->errorString()));
    QVERIFY2(m_exporter->setStudy(254), qPrintable(m_exporter->errorString()));
}

Study *tst_ExportBase::studyOf(const QString &user) const
{
    return (user == QLatin1String("exporter") ? m_exporter : m_tester)->study();
}

// ---- plate views -------------------------------------------------------------------------------

void tst_ExportBase::plateView_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("recordKind");

    const QStringList enrolment{"ZTSTATUS", "ZTVALID", "ZTRASTER", "ZTSTUDY", "ZTPLATE", "VISIT", "PID", "ENRDT",
                                "INIT", "BIRTHDT", "SEX", "CONSENT", "ZTSCREEN", "ZTCREATE", "ZTMODIFY"};
    QTest::newRow("every field of the plate by name") << "tester" << "1" << "" << 0 << "" << enrolment << "data";
    QTest::newRow("aliases with field numbers")
        << "tester" << "1" << "" << (0x20000 | 0x40000) << "" << QStringList{"1:ZTstatus1", "2:ZTvalid1"} << "data";
    QTest::newRow("fields by number") << "tester" << "1" << "7-9,11" << 0 << ""
                                      << QStringList{"PID", "ENRDT", "INIT", "SEX"} << "data";
    QTest::newRow("field list up to NF") << "tester" << "1" << "14-NF" << 0 << ""
                                         << QStringList{"ZTCREATE", "ZTMODIFY"} << "data";
    QTest::newRow("field number beyond the plate")
        << "tester" << "1" << "16" << 0 << "Field number '16' does not exist." << QStringList() << "data";
    QTest::newRow("a date decoded") << "tester" << "1" << "8:d" << 0 << "Invalid '-Fnum' specification."
                                    << QStringList() << "data";
    QTest::newRow("a field list the option parser refuses")
        << "tester" << "1" << "7,x" << 0 << "Invalid -Fnum specified: x" << QStringList() << "data";
    QTest::newRow("queries with no field list")
        << "tester" << "511" << "" << 0 << "" << QStringList{"ZTSTATUS", "ZTVALID"} << "query";
    QTest::newRow("reasons") << "tester" << "510" << "" << 0 << "" << QStringList{"ZTSTATUS"} << "reason";
    QTest::newRow("a plate the user may not see")
        << "exporter" << "4" << "" << 0 << "Plate '4': no permission." << QStringList() << "data";
    QTest::newRow("the query listing for a restricted user")
        << "exporter" << "511" << "" << 0 << "" << QStringList{"ZTSTATUS"} << "query";
}

void tst_ExportBase::plateView()
{
    QFETCH(QString, user);
    QFETCH(QString, what);
    QFETCH(QString, fields);
    QFETCH(int, flags);
    QFETCH(QString, error);
    QFETCH(QStringList, names);
    QFETCH(QString, recordKind);

    ExportBase view(studyOf(user));
    const ViewEntry entry = entryOf({{0, "view"}, {2, what}, {3, fields}, {4, QString::number(flags)}});
    const bool prepared = view.setView(entry);
    QCOMPARE(view.errorText, error);
    QCOMPARE(prepared, error.isEmpty());
    QCOMPARE(view.recordKind, recordKind);
    if (!prepared)
        return;
    QVERIFY(!view.isModuleView);
    QCOMPARE(view.viewType, what.toInt());
    QCOMPARE(outputNames(view).mid(0, names.size()), names);
    QVERIFY(view.plateColumns);
    QCOMPARE(view.plateColumns->plateNumber(), what.toInt());
}

void tst_ExportBase::keyColumnsFollowTheirOrder()
{
    Study *study = studyOf("tester");
    const bool aliases = study->usesSubjectAlias();
    ExportBase view(study);

    // All fields of plate 1: plate 4, visit 5, the subject 6 (its alias position when the study uses aliases).
    QVERIFY2(view.setView(entryOf({{2, "1"}})), qPrintable(view.errorText));
    QCOMPARE(keyColumns(view), aliases ? QStringLiteral("- - 6 5 4 -") : QStringLiteral("- 6 - 5 4 -"));
    QCOMPARE(view.subjectMissing, aliases);
    QVERIFY(view.siteMissing);

    // The tag always takes the subject position; the field fills only an empty one.
    QVERIFY2(view.setView(entryOf({{2, "1"}, {3, "ZTSUBJECT_ID,ZTSITE_ID,6,7,ZTSUBJECT_ALIAS"}})),
             qPrintable(view.errorText));
    QCOMPARE(view.subjectColumn, QStringLiteral("0"));
    QCOMPARE(view.siteColumn, QStringLiteral("1"));
    QCOMPARE(view.visitColumn, QStringLiteral("2"));
    QCOMPARE(view.aliasColumn, aliases ? QStringLiteral("3") : QStringLiteral("4"));
    QVERIFY2(view.setView(entryOf({{2, "1"}, {3, "7,ZTSUBJECT_ID"}})), qPrintable(view.errorText));
    QCOMPARE(view.subjectColumn, QStringLiteral("1"));
    QCOMPARE(view.subjectColumnCopy, QStringLiteral("1"));

    // Query listings: the queried field and the site come from their own positions.
    QVERIFY2(view.setView(entryOf({{2, "511"}, {3, "8,9,15"}})), qPrintable(view.errorText));
    QCOMPARE(view.queriedFieldColumn, QStringLiteral("0"));
    QCOMPARE(view.siteColumn, QStringLiteral("1"));
    QCOMPARE(view.queryColumn14, QStringLiteral("2"));
    QVERIFY(!view.queriedFieldMissing && !view.siteMissing && !view.queryColumn14Missing);
    // Decoded, column 14 is a label and no longer a usable key.
    QVERIFY2(view.setView(entryOf({{2, "511"}, {3, "15"}, {4, QString::number(0x80000)}})),
             qPrintable(view.errorText));
    QVERIFY(view.queryColumn14.isEmpty());
}

// ---- module views ------------------------------------------------------------------------------

void tst_ExportBase::moduleView_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QList<int>>("plates");

    QTest::newRow("adverse events") << "tester" << "M5004" << "" << QList<int>{4, 6};
    QTest::newRow("vital signs for a user of plates 1 to 3") << "exporter" << "M5003" << "" << QList<int>{2, 3};
    QTest::newRow("adverse events for a user of plates 1 to 3")
        << "exporter" << "M5004" << "Module '5004': no permission." << QList<int>();
    QTest::newRow("a module the study lacks") << "tester" << "M7" << "Module '7' does not exist." << QList<int>();
    QTest::newRow("no module number") << "tester" << "M" << "Module not specified in view definition"
                                      << QList<int>();
}

void tst_ExportBase::moduleView()
{
    QFETCH(QString, user);
    QFETCH(QString, what);
    QFETCH(QString, error);
    QFETCH(QList<int>, plates);

    ExportBase view(studyOf(user));
    const bool prepared = view.setView(entryOf({{2, what}}));
    QCOMPARE(view.errorText, error);
    QCOMPARE(prepared, error.isEmpty());
    QCOMPARE(view.modulePlates.keys(), plates);
    if (!prepared)
        return;
    QVERIFY(view.isModuleView);
    QCOMPARE(view.moduleId, what.mid(1).toInt());
    QVERIFY(view.moduleColumns);
    QCOMPARE(int(view.outputColumns()->size()), view.moduleColumns->columnCount());
    QCOMPARE(outputNames(view).mid(4, 3), (QStringList{"ZTPLATE", "ZTSEQ", "ZTPID"}));
    QCOMPARE(view.plateColumn, QStringLiteral("4"));
    QCOMPARE(view.instanceColumnMap->keys().size(), plates.size());
    for (int plate : plates) {
        QVERIFY(view.moduleRefsOfPlate(plate));
        QCOMPARE(view.instanceColumnMap->value(plate)->size(), view.moduleRefsOfPlate(plate)->size());
    }
}

// ---- criteria --------------------------------------------------------------------------------

void tst_ExportBase::criteria_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");

    QTest::newRow("any of one criterion") << "ZT_CRITERIA=ANY|1||||11|2|1" << "" << 1 << 1;
    QTest::newRow("all of one criterion") << "ZT_CRITERIA=ALL|1||||11|2|1" << "" << 1 << 0;
    QTest::newRow("two criteria, the word of the first decides")
        << "ZT_CRITERIA=ANY|1|0|1|1|11|2|1ZT_CRITERIA=ALL|1||||9|5|XYZ" << "" << 2 << 1;
    QTest::newRow("an empty word leaves the mode to the next criterion")
        << "ZT_CRITERIA=|1||||11|2|1ZT_CRITERIA=ANY|1||||9|5|XYZ" << "" << 2 << 1;
    QTest::newRow("seven fields are skipped") << "ZT_CRITERIA=ANY|1||||11|2ZT_CRITERIA=ALL|1||||11|2|1" << "" << 1
                                              << 0;
    QTest::newRow("operator -1") << "ZT_CRITERIA=ANY|1||||11|-1|1" << "Criterion: invalid operator -1" << 0 << 1;
    QTest::newRow("operator 6") << "ZT_CRITERIA=ANY|1||||11|6|1" << "Criterion: invalid operator 6" << 0 << 1;
    QTest::newRow("a plate the study lacks") << "ZT_CRITERIA=ANY|77||||1|2|1" << "Criterion: invalid plate 77" << 0
                                             << 1;
    QTest::newRow("field 0") << "ZT_CRITERIA=ANY|1||||0|2|1" << "Criterion: invalid field 0" << 0 << 1;
    QTest::newRow("a field beyond the plate") << "ZT_CRITERIA=ANY|1||||16|2|1" << "Criterion: invalid field 16"
                                              << 0 << 1;
    QTest::newRow("a record column that is no study field")
        << "ZT_CRITERIA=ANY|1||||5|2|1" << "Criterion: invalid field 5" << 0 << 1;
}

void tst_ExportBase::criteria()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(int, count);
    QFETCH(int, mode);

    ExportBase view(studyOf("tester"));
    const bool prepared = view.setView(entryOf({{2, "2"}, {16, "2001"}}, text));
    QCOMPARE(view.errorText, error);
    QCOMPARE(prepared, error.isEmpty());
    QCOMPARE(int(view.criteria.size()), count);
    QCOMPARE(view.exportInfo->criteriaMode, mode);
    // With criteria the subject field of the entry is not a filter.
    QVERIFY(view.exportInfo->acceptsSubject(1001));
}

void tst_ExportBase::criteriaSelectSubjectsOnTheServer()
{
    Study *study = studyOf("tester");
    ExportBase view(study);
    QVERIFY2(view.setView(entryOf({{2, "1"}}, "ZT_CRITERIA=ALL|1|0|||11|2|1")), qPrintable(view.errorText));
    QCOMPARE(view.criteria.size(), 1);
    const ViewCriterion &criterion = view.criteria.first();
    QCOMPARE(criterion.plate, 1);
    QCOMPARE(criterion.op, 2);
    QCOMPARE(criterion.value, QStringLiteral("1"));
    QCOMPARE(criterion.visits, QStringLiteral("0"));
    const Field *sex = view.plateColumnMap->field(1)->column(10)->field;
    QVERIFY(sex);
    QCOMPARE(criterion.fieldId, int(sex->getId()));

    // The criterion as the requester sends it: the subjects whose sex is coded 1.
    ReplyCatcher catcher;
    const CaughtReply reply = awaitReply(*m_tester->getDB(), catcher, [&](DB &db, QObject *receiver) {
        return db.getSubjectsByField(receiver, quint32(criterion.plate), quint32(criterion.fieldId),
                                     criterion.visits, criterion.levels, criterion.statuses, criterion.op,
                                     criterion.value);
    });
    QCOMPARE(reply.status, 200);
    // Of the demo study's hand-picked subjects (the generated ones are coded at random).
    QStringList firstSubjects;
    for (const QString &range : QString::fromLatin1(reply.body).trimmed().remove(QLatin1Char(' ')).split(QLatin1Char(','))) {
        const QStringList ends = range.split(QLatin1Char('-'));
        for (quint64 subject = ends.first().toULongLong(); subject <= ends.last().toULongLong(); ++subject) {
            if (DemoSubjects::isFirst(subject))
                firstSubjects << QString::number(subject);
        }
    }
    QCOMPARE(firstSubjects, QStringList({"1002", "2002"}));
}

void tst_ExportBase::expressionSelectsRecords()
{
    ExportBase view(studyOf("tester"));
    QVERIFY2(view.setView(entryOf({{2, "1"}, {28, "$(SEX) == 2"}})), qPrintable(view.errorText));
    QVERIFY(view.plateEval);
    QStringList selected;
    for (qint64 subject : {1001, 1002, 2001, 2002}) {
        std::unique_ptr<Record> record(m_tester->fetchRecord(subject, 0, 1, false));
        QVERIFY2(record, qPrintable(m_tester->errorString()));
        if (view.plateEval->matches(record.get()))
            selected.append(QString::number(subject));
    }
    QCOMPARE(selected, (QStringList{"1001", "2001"}));

    // An expression that does not parse fails the view with the evaluator's message.
    QVERIFY(!view.setView(entryOf({{2, "1"}, {28, "$(NOSUCH) == 2"}})));
    QVERIFY(!view.errorText.isEmpty());
    QVERIFY(!view.setView(entryOf({{2, "M5004"}, {28, "$(NOSUCH) > 1"}})));
    QVERIFY(!view.errorText.isEmpty());
}

// ---- output columns --------------------------------------------------------------------------

void tst_ExportBase::outputColumns_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("number prefix") << "1" << "11" << 0x40000 << "" << QStringList{"11:SEX"} << QStringList{"Sex"};
    QTest::newRow("an empty literal") << "1" << "'',7" << 0 << "" << QStringList{"", "PID"}
                                      << QStringList{"", "Subject ID"};
    QTest::newRow("a literal") << "1" << "'Total',7" << 0 << "" << QStringList{"Total", "PID"}
                               << QStringList{"", "Subject ID"};
    QTest::newRow("a property of a field by number") << "1" << "11.ZTVAR_DESC" << 0x20000 << ""
                                                     << QStringList{"SEX.ZTVAR_DESC"} << QStringList{""};
    QTest::newRow("module columns by number") << "M5002" << "11,14" << 0 << "" << QStringList{"ENRDT", "SEX"}
                                              << QStringList{"Enrollment date", "Sex"};
    QTest::newRow("module column beyond the module")
        << "M5002" << "18" << 0 << "Field number '18' does not exist." << QStringList() << QStringList();
    QTest::newRow("a text decoded") << "1" << "9:d" << 0 << "Invalid '-Fnum' specification." << QStringList()
                                    << QStringList();
    QTest::newRow("a choice as calendar date")
        << "1" << "11:c" << 0 << "Invalid '-Fnum' specification." << QStringList() << QStringList();
}

void tst_ExportBase::outputColumns()
{
    QFETCH(QString, what);
    QFETCH(QString, fields);
    QFETCH(int, flags);
    QFETCH(QString, error);
    QFETCH(QStringList, names);
    QFETCH(QStringList, titles);

    ExportBase view(studyOf("tester"));
    const bool prepared = view.setView(entryOf({{2, what}, {3, fields}, {4, QString::number(flags)}}));
    QCOMPARE(view.errorText, error);
    QCOMPARE(prepared, error.isEmpty());
    if (!prepared)
        return;
    QCOMPARE(outputNames(view), names);
    QStringList shownTitles;
    for (const auto &column : *view.outputColumns())
        shownTitles.append(column->title);
    QCOMPARE(shownTitles, titles);
}

// ---- set-up from the entry -------------------------------------------------------------------

void tst_ExportBase::setUpFilters()
{
    ExportBase view(studyOf("tester"));
    // Sub labels decode as well; calendar dates; the header row always; case from field 11.
    QVERIFY2(view.setView(entryOf({{2, "1"}, {3, "8,11"}, {4, QString::number(0x400 | 0x800000)}, {11, "1"},
                                   {13, "kept"}, {16, "1001-1002"}, {17, "0"}, {18, "1-3"}})),
             qPrintable(view.errorText));
    const ExportInfo &info = *view.exportInfo;
    QVERIFY(info.decodeCodes && info.subLabels && info.calendarDates && info.headerRecord);
    QVERIFY(!info.julianDates);
    QCOMPARE(info.patternCase, Qt::CaseSensitive);
    QCOMPARE(view.keptText, QStringLiteral("kept"));
    QVERIFY(info.acceptsSubject(1002) && !info.acceptsSubject(2001));
    QVERIFY(info.acceptsVisit(0) && !info.acceptsVisit(1));
    QVERIFY(info.acceptsLevel(3) && !info.acceptsLevel(4));
    // The date column took the calendar option, the choice the decoding.
    QVERIFY(view.outputColumns()->at(0)->dateCalendar);
    QVERIFY(view.outputColumns()->at(1)->decode && view.outputColumns()->at(1)->decodeSubLabel);

    // A rejected filter keeps its message in the settings; the view still opens.
    QVERIFY2(view.setView(entryOf({{2, "1"}, {17, "x-y"}})), qPrintable(view.errorText));
    QVERIFY(!view.exportInfo->errorText.isEmpty());

    // Field 22 of a module view: the plates before "M", two flags from the number after it.
    QVERIFY2(view.setView(entryOf({{2, "M5004"}, {22, "1,4M32"}})), qPrintable(view.errorText));
    QVERIFY(view.exportInfo->acceptsPlate(4) && !view.exportInfo->acceptsPlate(6));
    QVERIFY(view.plateFlag1 && !view.plateFlag2);
    QVERIFY2(view.setView(entryOf({{2, "M5004"}, {22, "1,4M2048"}})), qPrintable(view.errorText));
    QVERIFY(!view.plateFlag1 && view.plateFlag2);
    QCOMPARE(view.exportInfo->moduleNumber, 5004);
    // A query view reads its status, use and category filters from the composite field 14.
    QVERIFY2(view.setView(entryOf({{2, "511"}, {14, "8193:2"}, {22, "1,4"}})), qPrintable(view.errorText));
    QVERIFY(view.exportInfo->acceptsStatus(1) && !view.exportInfo->acceptsStatus(3));
    QVERIFY(view.exportInfo->useRanges.contains(1) && !view.exportInfo->useRanges.contains(2));
    QVERIFY(view.exportInfo->categoryRanges.contains(2) && !view.exportInfo->categoryRanges.contains(3));
    QVERIFY(view.exportInfo->acceptsPlate(4) && !view.exportInfo->acceptsPlate(6));

    // A plate view's field 2 names no module.
    QVERIFY2(view.setView(entryOf({{2, "2"}})), qPrintable(view.errorText));
    QCOMPARE(view.exportInfo->moduleNumber, 0);
}

void tst_ExportBase::sitesFromPermissions()
{
    // A user of site 1 gets that site when the view names none; a named site list stays.
    ExportBase restricted(studyOf("exporter"));
    QVERIFY2(restricted.setView(entryOf({{2, "1"}})), qPrintable(restricted.errorText));
    QVERIFY(!restricted.exportInfo->allSites);
    QVERIFY(restricted.exportInfo->siteRanges.contains(1));
    QVERIFY(!restricted.exportInfo->siteRanges.contains(2));
    QVERIFY2(restricted.setView(entryOf({{2, "1"}, {15, "2"}})), qPrintable(restricted.errorText));
    QVERIFY(restricted.exportInfo->siteRanges.contains(2));

    // A user of every site gets no site filter.
    ExportBase open(studyOf("tester"));
    QVERIFY2(open.setView(entryOf({{2, "1"}})), qPrintable(open.errorText));
    QVERIFY(open.exportInfo->allSites);
}

// ---- custom listings and the view's state ----------------------------------------------------------

void tst_ExportBase::customListing()
{
    ExportBase view(studyOf("tester"));
    QVERIFY(!view.setView(entryOf({{0, "joined"}, {2, "998"}})));
    QCOMPARE(view.errorText, QStringLiteral("Fields not specified."));
    QVERIFY(!view.customListing);

    const ViewEntry entry = entryOf({{0, "joined"}, {1, "Enrolment and vitals"}, {2, "998"},
                                     {3, "joinPIDANY1=1:8,2:9,1:11"}, {4, QString::number(0x80000)}},
                                    "ZT_CRITERIA=ANY|1||||11|2|1");
    QVERIFY2(view.setView(entry), qPrintable(view.errorText));
    QVERIFY(view.customListing);
    CustBase *listing = view.customListing.get();
    QCOMPARE(listing->name, QStringLiteral("joined"));
    QCOMPARE(listing->title, QStringLiteral("Enrolment and vitals"));
    QVERIFY(listing->decodeCodes && listing->platePrefix);
    QCOMPARE(listing->view.data(), &view);
    QCOMPARE(listing->viewPlates, (QList<int>{1, 2}));
    QCOMPARE(view.criteria.size(), 1);

    // Without "1" at the end of the join word, plate numbers are not shown.
    QVERIFY2(view.setView(entryOf({{2, "998"}, {3, "joinPIDANY=1:8"}})), qPrintable(view.errorText));
    QCOMPARE(view.customListing.get(), listing);
    QVERIFY(!listing->platePrefix);

    // A definition the listing refuses fails with the listing's message.
    QVERIFY(!view.setView(entryOf({{2, "998"}, {3, "joinPIDANY1=77:8"}})));
    QCOMPARE(view.errorText, listing->errorText);
    QVERIFY(!view.errorText.isEmpty());
}

void tst_ExportBase::stateIsResetForTheNextView()
{
    ExportBase view(studyOf("tester"));
    QVERIFY2(view.setView(entryOf({{2, "998"}, {3, "joinPIDANY1=1:8,2:9"}})), qPrintable(view.errorText));
    CustBase *listing = view.customListing.get();
    PltFieldMap *columns = view.plateColumnMap.get();
    QVERIFY2(view.setView(entryOf({{2, "511"}, {3, "8,9"}, {13, "kept"}}, "ZT_CRITERIA=ANY|1||||11|2|1")),
             qPrintable(view.errorText));
    QVERIFY(view.viewEntry);
    QCOMPARE(view.viewEntry->fields.value(2), QStringLiteral("511"));
    QVERIFY2(view.setView(entryOf({{2, "M5004"}, {22, "M32"}})), qPrintable(view.errorText));
    QVERIFY(view.moduleEval && view.moduleColumns && view.module);

    view.reset();
    QCOMPARE(view.viewType, 0);
    QCOMPARE(view.moduleId, 0);
    QVERIFY(!view.module && !view.isModuleView && !view.viewEntry);
    QVERIFY(!view.exportInfo && !view.outputColumns());
    QVERIFY(!view.plateEval && !view.moduleEval && !view.moduleColumns && !view.plateColumns);
    QVERIFY(view.criteria.isEmpty() && view.modulePlates.isEmpty() && !view.moduleRefsOfPlate(4));
    QVERIFY(view.keyFieldAbsent);
    QCOMPARE(view.keyFieldIndex, 6);
    QCOMPARE(view.flags, 0);
    QVERIFY(!view.plateFlag1 && !view.plateFlag2);
    QVERIFY(view.keptText.isEmpty() && view.recordKind.isEmpty() && view.subjectColumnCopy.isEmpty());
    QCOMPARE(keyColumns(view), QStringLiteral("- - - - - -"));
    QVERIFY(view.siteMissing && view.subjectMissing && view.visitMissing && view.plateMissing
            && view.queriedFieldMissing && view.queryColumn14Missing && view.queryColumn14.isEmpty());
    // The maps and the listing stay for the next view, emptied.
    QCOMPARE(view.plateColumnMap.get(), columns);
    QVERIFY(columns->isEmpty());
    QVERIFY(view.instanceColumnMap && view.instanceColumnMap->isEmpty());
    QCOMPARE(view.customListing.get(), listing);
    QVERIFY(listing->specs.isEmpty() && listing->name.isEmpty());

    // And the next view opens as on a fresh one.
    QVERIFY2(view.setView(entryOf({{2, "1"}, {3, "7"}})), qPrintable(view.errorText));
    QCOMPARE(outputNames(view), QStringList{"PID"});
}

void tst_ExportBase::withoutExportInfo()
{
    ExportBase view(studyOf("tester"));
    QVERIFY(!view.preparePlateView());
    QCOMPARE(view.errorText, QStringLiteral("Export info not initialized"));
    view.errorText.clear();
    QVERIFY(!view.prepareModuleView());
    QCOMPARE(view.errorText, QStringLiteral("Export info not initialized"));
    QVERIFY(view.parseCriteria());
    QVERIFY(!view.resolvePlateColumns() && !view.resolveModuleColumns());
}

QTEST_GUILESS_MAIN(tst_ExportBase)
#include "tst_exportbase.moc"
