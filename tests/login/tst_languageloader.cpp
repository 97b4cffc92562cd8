// Choosing the program language at start-up and the diagnostic message handler.
#include "login/languageloader.h"
#include "net/loginsettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

class tst_LanguageLoader : public QObject
{
    Q_OBJECT

private slots:
    void languageForLocale_data();
    void languageForLocale();
    void storedLanguageWins();
    void filesPerProgram_data();
    void filesPerProgram();
    void translationsAreInstalled();
    void diagnosticMessages();
};

void tst_LanguageLoader::languageForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("Taiwan") << "zh_TW" << "zh_CN";
    QTest::newRow("Canada French") << "fr_CA" << "fr";
    QTest::newRow("Mexico Spanish") << "es_MX" << "es";
    QTest::newRow("German") << "de_DE" << "de_DE";
    QTest::newRow("upper case") << "FR_fr" << "fr";
}

void tst_LanguageLoader::languageForLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QCOMPARE(::languageForLocale(locale), language);
}

void tst_LanguageLoader::storedLanguageWins()
{
    QTemporaryDir dir;
    QVERIFY(LanguageLoader(QStringLiteral("ZTbrowse"), dir.path()).language() == systemLanguage());
    {
        LoginSettings settings;
        QVERIFY(settings.open(dir.path()));
        QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {0, 0, 760, 500, false, QStringLiteral("fr")}));
        QVERIFY(settings.writeRow(QStringLiteral("ZTdesign"), {0, 0, 760, 500, false, QString()}));
    }
    QCOMPARE(LanguageLoader(QStringLiteral("ZTbrowse"), dir.path()).language(), QStringLiteral("fr"));
    QCOMPARE(LanguageLoader(QStringLiteral("ZTdesign"), dir.path()).language(), systemLanguage());
}

void tst_LanguageLoader::filesPerProgram_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("browse") << "ZTbrowse" << QStringList{"/f/router_fr", "/f/edc_fr", "/f/inimbrel_fr"};
    QTest::newRow("dispatch") << "ZTdispatch" << QStringList{"/f/edc_fr", "/f/ztdispatch_fr"};
    QTest::newRow("design") << "ZTdesign" << QStringList{};
}

void tst_LanguageLoader::filesPerProgram()
{
    QFETCH(QString, program);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    {
        LoginSettings settings;
        QVERIFY(settings.open(dir.path()));
        QVERIFY(settings.writeRow(program, {0, 0, 760, 500, false, QStringLiteral("fr")}));
    }
    LanguageLoader loader(program, dir.path());
    loader.setFolder(QStringLiteral("/f"));
    QCOMPARE(loader.translationFiles(), files);
}

// A real .qm file made by lrelease: the later file of ZTbrowse's three wins.
void tst_LanguageLoader::translationsAreInstalled()
{
    const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"),
                                                            {QStringLiteral("/usr/lib/qt6/bin")});
    if (lrelease.isEmpty())
        QSKIP("lrelease is not installed");
    QTemporaryDir programFolder;
    QTemporaryDir settingsFolder;
    const auto makeQm = [&](const QString &name, const QString &translation) {
        const QString ts = programFolder.filePath(name + QStringLiteral(".ts"));
        QFile file(ts);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" "
                                  "language=\"fr\"><context><name>LoginForm</name><message><source>Logout</source>"
                                  "<translation>%1</translation></message></context></TS>").arg(translation).toUtf8());
        file.close();
        QCOMPARE(QProcess::execute(lrelease, {QStringLiteral("-silent"), ts, QStringLiteral("-qm"),
                                              programFolder.filePath(name + QStringLiteral(".qm"))}), 0);
    };
    makeQm(QStringLiteral("edc_fr"), QStringLiteral("Sortie"));
    makeQm(QStringLiteral("inimbrel_fr"), QStringLiteral("Déconnexion"));
    {
        LoginSettings settings;
        QVERIFY(settings.open(settingsFolder.path()));
        QVERIFY(settings.writeRow(QStringLiteral("ZTbrowse"), {0, 0, 760, 500, false, QStringLiteral("fr")}));
        QVERIFY(settings.writeRow(QStringLiteral("ZTdesign"), {0, 0, 760, 500, false, QStringLiteral("fr")}));
    }
    {
        LanguageLoader design(QStringLiteral("ZTdesign"), settingsFolder.path());
        design.setFolder(programFolder.path());
        design.install();
        QCOMPARE(design.installedCount(), 0);
    }
    LanguageLoader loader(QStringLiteral("ZTbrowse"), settingsFolder.path());
    loader.setFolder(programFolder.path());
    loader.install();
    QCOMPARE(loader.installedCount(), 2); // router_fr does not exist
    QCOMPARE(QCoreApplication::translate("LoginForm", "Logout"), QString::fromUtf8("Déconnexion"));
}

void tst_LanguageLoader::diagnosticMessages()
{
    QTemporaryFile capture;
    QVERIFY(capture.open());
    std::fflush(stderr);
    const int saved = dup(fileno(stderr));
    QVERIFY(dup2(capture.handle(), fileno(stderr)) >= 0);
    const QMessageLogContext context;
    printQtMessage(QtWarningMsg, context, QStringLiteral("x"));
    printQtMessage(QtDebugMsg, context, QString());
    printQtMessage(QtCriticalMsg, context, QString::fromUtf8("ä broke"));
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);
    capture.seek(0);
    QCOMPARE(capture.readAll(), QByteArray("24: x\n18: \xc3\xa4 broke\n"));
}

QTEST_GUILESS_MAIN(tst_LanguageLoader)
#include "tst_languageloader.moc"
