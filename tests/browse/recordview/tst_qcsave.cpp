// The query lines of a record's save: which queries go, with which level, and
// which stamps the server is left to set.
#include "model/study.h"
#include "recordview/qcsave.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "testlocale.h"

#include <QtTest>

#include <memory>

namespace {

const QString storedLine =
    QStringLiteral("1|2|0000/0000000|254|2|1|1001|2026/03/09|09:30|72.5|1|26/03/09 09:40:00|26/03/09 09:40:00|");

QC_record *query(int field, int category, int level, bool changed)
{
    auto *made = new QC_record(field);
    made->subjectId = 1001;
    made->plate = 2;
    made->visit = 1;
    made->setCategory(category);
    made->status = 1;
    made->level = level;
    made->detail = QStringLiteral("Please confirm");
    made->created = QStringLiteral("demo 26/03/10 11:00:00");
    made->modified = QStringLiteral("demo 26/03/10 11:00:00");
    made->changed = changed;
    return made;
}

} // namespace

class tst_QcSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void withoutLinkedRecordNothingIsWritten();
    void queryLevels_data();
    void queryLevels();
    void systemCategoriesAreNeverWritten();
    void ownQueryIsStampedByTheServer();

private:
    QString lines(int mode, int level)
    {
        QcSave saver;
        saver.setStudy(&study);
        saver.siteNumber = 1;
        saver.setRecord(loaded.get());
        saver.setModeLevel(mode, level);
        return QString::fromUtf8(saver.queryLines());
    }

    Study study;
    std::unique_ptr<Record> loaded;
    std::unique_ptr<Record> edit;
};

void tst_QcSave::initTestCase()
{
    applyTestLocale();
    study.setStudy(254, QStringLiteral("Test"));
}

void tst_QcSave::init()
{
    loaded = std::make_unique<Record>(storedLine);
    edit = std::make_unique<Record>(storedLine);
    loaded->setWorkingCopy(edit.get());
}

void tst_QcSave::withoutLinkedRecordNothingIsWritten()
{
    loaded->addQuery(query(9, 1, 0, true));
    loaded->setWorkingCopy(nullptr);
    QCOMPARE(lines(2, 2), QString());
}

void tst_QcSave::queryLevels_data()
{
    QTest::addColumn<int>("queryLevel");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("linkedStatus");
    QTest::addColumn<int>("written");
    QTest::newRow("changed, modify mode: the member level") << 1 << true << 2 << "1" << 3;
    QTest::newRow("changed, edit mode: the record's level") << 1 << true << 1 << "1" << 2;
    QTest::newRow("changed, record pending at 0: level 0") << 1 << true << 2 << "3|0" << 0;
    QTest::newRow("unchanged level 2, validate: raised") << 2 << false << 3 << "1" << 3;
    QTest::newRow("unchanged level 2, edit mode: not written") << 2 << false << 1 << "1" << -1;
    QTest::newRow("unchanged level 3, validate at 3: not written") << 3 << false << 3 << "1" << -1;
}

void tst_QcSave::queryLevels()
{
    QFETCH(int, queryLevel);
    QFETCH(bool, changed);
    QFETCH(int, mode);
    QFETCH(QString, linkedStatus);
    QFETCH(int, written);
    edit->setField(0, linkedStatus.section(QLatin1Char('|'), 0, 0));
    if (linkedStatus.contains(QLatin1Char('|')))
        edit->setField(1, linkedStatus.section(QLatin1Char('|'), 1, 1));
    QC_record *stored = query(9, 1, queryLevel, changed);
    loaded->addQuery(stored);
    const QString text = lines(mode, 3);
    if (written < 0) {
        QCOMPARE(text, QString());
        return;
    }
    QVERIFY(text.startsWith(QLatin1String("q|")));
    QVERIFY(text.endsWith(QLatin1String("\r\n")));
    QCOMPARE(text.count(QLatin1Char('\n')), 1);
    const QStringList values = text.mid(2).trimmed().split(QLatin1Char('|'));
    QCOMPARE(values.at(1), QString::number(written));
    QCOMPARE(values.at(8), QStringLiteral("1"));
}

void tst_QcSave::systemCategoriesAreNeverWritten()
{
    for (int category : {21, 22, 23})
        loaded->addQuery(query(6, category, 0, true));
    QCOMPARE(lines(2, 2), QString());
}

void tst_QcSave::ownQueryIsStampedByTheServer()
{
    loaded->addQuery(query(9, 1, 0, true));
    const QStringList values = lines(2, 2).mid(2).trimmed().split(QLatin1Char('|'));
    QCOMPARE(values.value(18), QStringLiteral("demo 26/03/10 11:00:00"));
    QCOMPARE(values.value(19), QStringLiteral("*"));
}

QTEST_GUILESS_MAIN(tst_QcSave)
#include "tst_qcsave.moc"
