// The EDC data entry selection against the demo study: the record keys its
// selection text expands to, the errors it names in that text, the selection
// text it gives and takes back, and the confirmation before it accepts.
#include "demostudysession.h"
#include "modalanswerer.h"
#include "recordview/rawselect.h"
#include "studyserverfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <memory>

class tst_RawSelect : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void okNeedsSomethingNamed();
    void specificationErrors_data();
    void specificationErrors();
    void keysOfASpecification_data();
    void keysOfASpecification();
    void selectionTextRoundTrip();

private:
    void fill(RawSelect &dialog, const QString &subjects, const QString &visits, const QString &plates, int cases);
    static QPushButton *okButton(RawSelect &dialog);

    StudyServerFixture server {StudyServerFixture::Stateful};
    std::unique_ptr<DemoStudySession> session;
};

void tst_RawSelect::initTestCase()
{
    QApplication::setApplicationName(QStringLiteral("ZTbrowse"));
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    session = std::make_unique<DemoStudySession>();
    QVERIFY2(session->open(server, server.userName(), server.password()), qPrintable(session->errorString()));
}

QPushButton *tst_RawSelect::okButton(RawSelect &dialog)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("&OK"))
            return button;
    }
    return nullptr;
}

void tst_RawSelect::fill(RawSelect &dialog, const QString &subjects, const QString &visits, const QString &plates,
                         int cases)
{
    dialog.findChild<QLineEdit *>("pidVal")->setText(subjects);
    dialog.findChild<QLineEdit *>("vstVal")->setText(visits);
    dialog.findChild<QLineEdit *>("pltVal")->setText(plates);
    dialog.findChild<QSpinBox *>("caseVal")->setValue(cases);
}

void tst_RawSelect::okNeedsSomethingNamed()
{
    RawSelect dialog;
    dialog.setStudy(session->study());
    QVERIFY(dialog.saveLevel() >= 1);
    fill(dialog, QStringLiteral(" * "), QString(), QString(), 1);
    QVERIFY(!okButton(dialog)->isEnabled());
    fill(dialog, QString(), QStringLiteral("1"), QString(), 1);
    QVERIFY(okButton(dialog)->isEnabled());
}

void tst_RawSelect::specificationErrors_data()
{
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<QString>("visits");
    QTest::addColumn<QString>("plates");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("subject list does not parse") << "1-x" << "" << "" << "Error in subject ID list specification."
                                                 << "pidVal";
    QTest::newRow("1000 subjects") << "1-1000" << "" << "" << "Too many subject IDs specified." << "pidVal";
    QTest::newRow("id above the largest") << "281474976710656" << "" << ""
                                          << "Error in subject ID list specification." << "pidVal";
    QTest::newRow("visit list does not parse") << "" << "a" << "" << "Error in visit list specification."
                                               << "vstVal";
    QTest::newRow("visit 70000") << "" << "70000" << "" << "Invalid visit list specified." << "vstVal";
    QTest::newRow("visit the map does not define") << "" << "55" << "" << "Invalid visit list specified."
                                                   << "vstVal";
    QTest::newRow("plate 502") << "" << "" << "502" << "Invalid plate list specified." << "pltVal";
    QTest::newRow("plate list does not parse") << "" << "" << "2;3" << "Error in plate list specification."
                                               << "pltVal";
}

void tst_RawSelect::specificationErrors()
{
    QFETCH(QString, subjects);
    QFETCH(QString, visits);
    QFETCH(QString, plates);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    RawSelect dialog;
    dialog.setStudy(session->study());
    dialog.show();
    fill(dialog, subjects, visits, plates, 1);
    okButton(dialog)->click();
    QCOMPARE(dialog.findChild<QLabel *>("msgLbl")->text(), message);
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), focus);
    QVERIFY(!okButton(dialog)->isEnabled());
    QVERIFY(dialog.keys.isEmpty());
    QVERIFY(dialog.isVisible());
    // Editing the selection text clears the message and offers OK again.
    dialog.findChild<QLineEdit *>("pltVal")->setText(QStringLiteral("2"));
    QVERIFY(dialog.findChild<QLabel *>("msgLbl")->text().isEmpty());
    QVERIFY(okButton(dialog)->isEnabled());
}

void tst_RawSelect::keysOfASpecification_data()
{
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<QString>("visits");
    QTest::addColumn<QString>("plates");
    QTest::addColumn<int>("cases");
    QTest::addColumn<QStringList>("keys");
    const auto key = [](int plate, const QString &visit, const QString &subject) {
        return QStringLiteral("0|0|EDC data||%1|%2|%3|").arg(plate).arg(visit, subject);
    };
    QStringList visit1;
    for (int plate : {2, 3, 4, 6})
        visit1 << key(plate, QStringLiteral("1"), QString());
    QTest::newRow("visit 1, three cases") << "" << "1" << "" << 3 << (visit1 + visit1 + visit1);
    QTest::newRow("plate without visit") << "" << "" << "2" << 2
                                         << QStringList{key(2, QString(), QString()), key(2, QString(), QString())};
    QTest::newRow("subject and visit ignore the cases")
            << "1001" << "0" << "" << 5 << QStringList{key(1, QStringLiteral("0"), QStringLiteral("1001"))};
    QTest::newRow("subject on a plate not of the visit") << "1001" << "0" << "2" << 1 << QStringList();
    QTest::newRow("subject too wide for its field") << "123456789012" << "0" << "1" << 1 << QStringList();
}

void tst_RawSelect::keysOfASpecification()
{
    QFETCH(QString, subjects);
    QFETCH(QString, visits);
    QFETCH(QString, plates);
    QFETCH(int, cases);
    QFETCH(QStringList, keys);
    RawSelect dialog;
    dialog.setStudy(session->study());
    fill(dialog, subjects, visits, plates, cases);
    QString question;
    QString shownTitle;
    ModalAnswerer answer([&](QDialog *asked) {
        shownTitle = asked->windowTitle();
        const auto labels = asked->findChildren<QLabel *>();
        for (QLabel *label : labels)
            question += label->text() + QLatin1Char('\n');
        // Yes accepts the selection dialog; an empty selection only tells.
        asked->accept();
    });
    okButton(dialog)->click();
    QCOMPARE(dialog.keys, keys);
    if (keys.isEmpty()) {
        QVERIFY(question.contains(QStringLiteral("No records match the specification.")));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    } else {
        QVERIFY2(question.contains(QStringLiteral("<b>%1</b> records match the specification.").arg(keys.size())),
                 qPrintable(question));
        QVERIFY(question.contains(QStringLiteral("Perform EDC data entry?")));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(shownTitle, QStringLiteral("ZTbrowse - EDC Data Entry"));
}

void tst_RawSelect::selectionTextRoundTrip()
{
    RawSelect dialog;
    dialog.setStudy(session->study());
    dialog.setSelectionText(QStringLiteral("r|5||3|0"));
    QCOMPARE(dialog.subjectText(), QStringLiteral("5"));
    QCOMPARE(dialog.visitText(), QString());
    QCOMPARE(dialog.plateText(), QStringLiteral("3"));
    QCOMPARE(dialog.selectionText(), QStringLiteral("r|5||3|1"));
    dialog.setSelectionText(QStringLiteral("r|  1001   1002 |1|2|12"));
    QCOMPARE(dialog.selectionText(), QStringLiteral("r|1001 1002|1|2|12"));
    // Anything else changes nothing.
    dialog.setSelectionText(QStringLiteral("x|9|9|9|9"));
    QCOMPARE(dialog.subjectText(), QStringLiteral("1001 1002"));
}

QTEST_MAIN(tst_RawSelect)
#include "tst_rawselect.moc"
