#include "records/externalprograms.h"

#include "base/processstarter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

namespace {

const char kVersion[] = "5.11.2";

int &timeLimit()
{
    static int milliseconds = 10 * 60 * 1000;
    return milliseconds;
}

QString &baseAddress()
{
    static QString address = QStringLiteral("https://docs.quorvane.com/wp-content/uploads/quorvane");
    return address;
}

// Found by the system's program search, else beside the running program.
QString converterPath()
{
    const QString found = QStandardPaths::findExecutable(converterProgram());
    if (!found.isEmpty())
        return found;
    return QStandardPaths::findExecutable(converterProgram(), {QCoreApplication::applicationDirPath()});
}

void appendLine(QString &message, const QString &line)
{
    if (!message.isEmpty())
        message += QLatin1Char('\n');
    message += line;
}

bool runConverter(const QStringList &arguments, bool readErrorOutput, QString &message)
{
    const QString program = converterPath();
    if (program.isEmpty()) {
        message = QStringLiteral("Unable to start program ZTgs.");
        return false;
    }

    const ProcessStarter::Outcome outcome = ProcessStarter::current().run(program, arguments, timeLimit());
    if (outcome.kind == ProcessStarter::Outcome::FailedToStart) {
        message = QStringLiteral("Unable to start program ZTgs.");
        return false;
    }

    bool ok = true;
    if (readErrorOutput) {
        const QString output = QString::fromLocal8Bit(outcome.output).trimmed();
        if (output.startsWith(QLatin1String("****"))) {
            appendLine(message, QStringLiteral("ZTgs: ") + output.section(QLatin1Char('\n'), 0, 0));
            ok = false;
        }
    }
    // A converter that ran out of time, crashed or reported an error has not
    // written a usable file.
    if (outcome.kind != ProcessStarter::Outcome::Finished || outcome.exitCode != 0) {
        if (message.isEmpty())
            message = QStringLiteral("ZTgs unable to process output.");
        ok = false;
    }
    return ok;
}

bool checkPaths(const QString &input, const QString &output, QString &message)
{
    if (input.isEmpty() || output.isEmpty()) {
        message = QStringLiteral("Input and output file name must be specified.");
        return false;
    }
    if (!QFileInfo::exists(input)) {
        message = QStringLiteral("Input file does not exist.");
        return false;
    }
    return true;
}

// Absolute, so that no file name can read as an option.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

QString converterProgram()
{
    return QStringLiteral("ZTgs");
}

void setConverterTimeLimit(int milliseconds)
{
    timeLimit() = milliseconds;
}

int converterTimeLimit()
{
    return timeLimit();
}

bool convertToPostScript(const QString &input, const QString &output, QString &message)
{
    if (!checkPaths(input, output, message))
        return false;
    const QStringList arguments = {
        QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-sDEVICE=ps2write"), QStringLiteral("-sOutputFile=") + absolute(output),
        absolute(input), QStringLiteral("2>&1"),
    };
    return runConverter(arguments, true, message);
}

bool convertToPdf(const QString &input, const QString &output, QString &message)
{
    if (!checkPaths(input, output, message))
        return false;
    const QStringList arguments = {
        QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
        QStringLiteral("-sDEVICE=pdfwrite"), QStringLiteral("-o"), absolute(output),
        QStringLiteral("-f"), absolute(input),
    };
    return runConverter(arguments, false, message);
}

bool sendMailWithMpack(const QString &, const QString &, const QString &, const QString &, QString &message)
{
    message = QStringLiteral("Not supported platform.");
    return false;
}

QString documentationBaseAddress()
{
    return baseAddress();
}

void setDocumentationBaseAddress(const QString &address)
{
    baseAddress() = address;
}

QString helpAddress(const QString &program, const QString &page)
{
    struct Book
    {
        const char *program;
        const char *whole;
        const char *folder; // page appended when given; null when pages are ignored
    };
    static const Book kBooks[] = {
        {"ZTbrowse", "ztbrowse/html/ztbrowse.html", "ztbrowse/html/"},
        {"ZTdispatch", "sendman/html/sendman.html", nullptr},
        {"ZTVERIFY", "verifyman/html/verifyman.html", nullptr},
        {"ZTdesign", "setup/html/setup.html", nullptr},
        {"ZTmanage", "sysman/html/sysman.html", "sysman/html/"},
        {"ZTlabel", "barcodingman/html/barcodingman.html", nullptr},
    };
    const QStringList version = QString::fromLatin1(kVersion).split(QLatin1Char('.'));
    const QString release = QStringLiteral("%1/%2.%3.0doc/").arg(baseAddress(), version.value(0), version.value(1));
    for (const Book &book : kBooks) {
        if (program != QLatin1String(book.program))
            continue;
        if (page.isEmpty() || !book.folder)
            return release + QLatin1String(book.whole);
        return release + QLatin1String(book.folder) + page;
    }
    return QString();
}

bool readSuccessReply(const QString &reply, bool &success, QString &error)
{
    QXmlStreamReader xml(reply);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        if (name == QLatin1String("SUCCESS")) {
            xml.readNext();
            if (xml.isCharacters())
                success = xml.text() == QLatin1String("yes");
        } else if (name == QLatin1String("ERROR") && !success) {
            xml.readNext();
            if (xml.isCharacters()) {
                error = xml.text().toString();
                break;
            }
        }
    }
    return success;
}
