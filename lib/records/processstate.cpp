#include "records/processstate.h"

#include <QDateTime>
#include <QLocale>

#include <cstdarg>

namespace {
bool consoleMode = false;
bool headlessMode = false;
bool headlessBatchMode = false;
FILE *errorLog = nullptr;
QString dataLanguage = QStringLiteral("default");
QString utcOffsetText;
}

bool isConsoleMode() { return consoleMode; }
void setConsoleMode(bool on) { consoleMode = on; }
bool isHeadlessMode() { return headlessMode; }
void setHeadlessMode(bool on) { headlessMode = on; }
bool isHeadlessBatchMode() { return headlessBatchMode; }
void setHeadlessBatchMode(bool on) { headlessBatchMode = on; }
void setErrorLogFile(FILE *file) { errorLog = file; }
FILE *errorLogFile() { return errorLog; }

void logErrorMessage(const char *format, ...)
{
    if (!errorLog)
        return;
    const QByteArray when = QLocale::c()
            .toString(QDateTime::currentDateTime(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"))
            .toUtf8();
    std::fprintf(errorLog, "The following error occurred at %s\n", when.constData());
    va_list args;
    va_start(args, format);
    std::vfprintf(errorLog, format, args);
    va_end(args);
    std::fflush(errorLog);
}

QString currentLanguage() { return dataLanguage; }
void setCurrentLanguage(const QString &name) { dataLanguage = name; }
QString localUtcOffsetText() { return utcOffsetText; }
void setLocalUtcOffsetText(const QString &text) { utcOffsetText = text; }

QString timestampText(bool withTimeZone)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return withTimeZone ? QStringLiteral("%1 %2").arg(now, utcOffsetText) : now;
}
