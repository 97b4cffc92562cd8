#include "records/externalprograms.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the conversions against the real ZTgs wrapper over Ghostscript, and
// against stand-in converters placed first on the program search path.
class TestExternalPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void realConversions();
    void fileNamesAreNeverShellText();
    void missingPaths();
    void converterErrorLine();
    void converterFailures_data();
    void converterFailures();
    void mailIsNotSupported();
    void helpAddresses_data();
    void helpAddresses();
    void successReplies_data();
    void successReplies();

private:
    void useConverter(const QByteArray &script);
    QString makePdf(const QString &name);

    QTemporaryDir m_dir;
    QByteArray m_path;
};

void TestExternalPrograms::initTestCase()
{
    m_path = qgetenv("PATH");
}

void TestExternalPrograms::cleanup()
{
    qputenv("PATH", m_path);
    setConverterTimeLimit(10 * 60 * 1000);
}

void TestExternalPrograms::useConverter(const QByteArray &script)
{
    const QString folder = m_dir.filePath(QStringLiteral("bin-%1").arg(QTest::currentDataTag()
                                                                           + QString::fromLatin1(QTest::currentTestFunction())));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/ZTgs"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", folder.toLocal8Bit() + ':' + m_path);
}

QString TestExternalPrograms::makePdf(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(200, 200, QStringLiteral("Quorvane page"));
    painter.end();
    return path;
}

void TestExternalPrograms::realConversions()
{
    qputenv("PATH", QByteArray(ZT_CONVERTER_DIR) + ':' + m_path);
    const QString pdf = makePdf(QStringLiteral("page.pdf"));
    const QString ps = m_dir.filePath(QStringLiteral("page.ps"));
    QString message;
    QVERIFY2(convertToPostScript(pdf, ps, message), qPrintable(message));
    QFile psFile(ps);
    QVERIFY(psFile.open(QIODevice::ReadOnly));
    QVERIFY(psFile.read(4) == "%!PS");

    const QString back = m_dir.filePath(QStringLiteral("back.pdf"));
    QVERIFY2(convertToPdf(ps, back, message), qPrintable(message));
    // Glyph names do not survive the PostScript round trip, so the page is
    // checked by an independent reader rather than by its text.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {back});
    QVERIFY(pdfinfo.waitForFinished(60000));
    QCOMPARE(pdfinfo.exitCode(), 0);
    QVERIFY(pdfinfo.readAllStandardOutput().contains("Pages:           1"));

    // Ghostscript ends with an error code on input it cannot run.
    QFile broken(m_dir.filePath(QStringLiteral("broken.ps")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("%!PS\nnot postscript at all\n");
    broken.close();
    message.clear();
    QVERIFY(!convertToPdf(broken.fileName(), m_dir.filePath(QStringLiteral("out.pdf")), message));
    QCOMPARE(message, QStringLiteral("ZTgs unable to process output."));
}

void TestExternalPrograms::fileNamesAreNeverShellText()
{
    // The stand-in records its arguments one per line.
    const QString log = m_dir.filePath(QStringLiteral("args.log"));
    useConverter("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toLocal8Bit() + "'");
    const QString hostile = m_dir.filePath(QStringLiteral("-x;touch pwned $(id).pdf"));
    QFile(hostile).open(QIODevice::WriteOnly);

    QDir::setCurrent(m_dir.path());
    QString message;
    QVERIFY2(convertToPdf(QStringLiteral("-x;touch pwned $(id).pdf"), QStringLiteral("out.pdf"), message),
             qPrintable(message));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(args, (QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-o",
                                m_dir.filePath(QStringLiteral("out.pdf")), "-f", hostile}));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("pwned"))));
}

void TestExternalPrograms::missingPaths()
{
    useConverter("touch '" + m_dir.filePath(QStringLiteral("started")).toLocal8Bit() + "'");
    QString message;
    QVERIFY(!convertToPdf(QString(), QStringLiteral("/tmp/x.pdf"), message));
    QCOMPARE(message, QStringLiteral("Input and output file name must be specified."));
    QVERIFY(!convertToPostScript(m_dir.filePath(QStringLiteral("nothing.pdf")), QStringLiteral("/tmp/x.ps"), message));
    QCOMPARE(message, QStringLiteral("Input file does not exist."));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("started"))));
}

void TestExternalPrograms::converterErrorLine()
{
    useConverter("echo '**** Unable to open the initial device, quitting.'; echo 'second line'; exit 0");
    const QString pdf = makePdf(QStringLiteral("in.pdf"));
    QString message = QStringLiteral("Earlier");
    QVERIFY(!convertToPostScript(pdf, m_dir.filePath(QStringLiteral("o.ps")), message));
    QCOMPARE(message, QStringLiteral("Earlier\nZTgs: **** Unable to open the initial device, quitting."));
}

void TestExternalPrograms::converterFailures_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("crash") << QByteArray("kill -SEGV $$") << "ZTgs unable to process output.";
    QTest::newRow("error exit") << QByteArray("exit 1") << "ZTgs unable to process output.";
    QTest::newRow("never ends") << QByteArray("exec sleep 60") << "ZTgs unable to process output.";
}

void TestExternalPrograms::converterFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    useConverter(script);
    setConverterTimeLimit(500);
    const QString pdf = makePdf(QStringLiteral("in.pdf"));
    QString said;
    QVERIFY(!convertToPdf(pdf, m_dir.filePath(QStringLiteral("o.pdf")), said));
    QCOMPARE(said, message);
    said.clear();
    QVERIFY(!convertToPostScript(pdf, m_dir.filePath(QStringLiteral("o.ps")), said));
    QCOMPARE(said, message);
}

void TestExternalPrograms::mailIsNotSupported()
{
    QString message;
    QVERIFY(!sendMailWithMpack(QStringLiteral("a@b.c"), QStringLiteral("s"), QStringLiteral("b"), QString(), message));
    QCOMPARE(message, QStringLiteral("Not supported platform."));
}

void TestExternalPrograms::helpAddresses_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("book");
    QTest::newRow("browse book") << "ZTbrowse" << "" << "ztbrowse/html/ztbrowse.html";
    QTest::newRow("browse page") << "ZTbrowse" << "tasks.html" << "ztbrowse/html/tasks.html";
    QTest::newRow("design ignores page") << "ZTdesign" << "x.html" << "setup/html/setup.html";
    QTest::newRow("manage page") << "ZTmanage" << "users.html" << "sysman/html/users.html";
    QTest::newRow("verify") << "ZTVERIFY" << "" << "verifyman/html/verifyman.html";
    QTest::newRow("dispatch") << "ZTdispatch" << "p" << "sendman/html/sendman.html";
    QTest::newRow("label") << "ZTlabel" << "" << "barcodingman/html/barcodingman.html";
}

void TestExternalPrograms::helpAddresses()
{
    QFETCH(QString, program);
    QFETCH(QString, page);
    QFETCH(QString, book);
    setDocumentationBaseAddress(QStringLiteral("https://docs.example/wp-content/uploads/quorvane"));
    QCOMPARE(helpAddress(program, page),
             QStringLiteral("https://docs.example/wp-content/uploads/quorvane/5.11.0doc/") + book);
    QCOMPARE(helpAddress(QStringLiteral("ztbrowse"), page), QString());
}

void TestExternalPrograms::successReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("error");
    QTest::newRow("yes") << "<REPLY><SUCCESS>yes</SUCCESS></REPLY>" << true << "";
    QTest::newRow("no with error") << "<REPLY><SUCCESS>no</SUCCESS><ERROR>Record locked</ERROR></REPLY>"
                                   << false << "Record locked";
    QTest::newRow("malformed") << "<REPLY><SUCCESS>" << false << "";
}

void TestExternalPrograms::successReplies()
{
    QFETCH(QString, reply);
    QFETCH(bool, success);
    QFETCH(QString, error);
    bool flag = false;
    QString text;
    QCOMPARE(readSuccessReply(reply, flag, text), success);
    QCOMPARE(flag, success);
    QCOMPARE(text, error);
}

QTEST_MAIN(TestExternalPrograms)
#include "tst_externalprograms.moc"
