#include "base/processstate.h"

#include "base/clock.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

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
            .toString(Clock::now(), QStringLiteral("ddd MMM d HH:mm:ss yyyy"))
            .toUtf8();
    std::fprintf(errorLog, "The following error occurred at %s\n", when.constData());
    va_list args;
    va_start(args, format);
    std::vfprintf(errorLog, format, args);
    va_end(args);
    std::fflush(errorLog);
}

namespace {
bool webMode = false;
bool roamMode = false;
bool clinicalQc = false;
bool viewKind = false;
QString title;
QString serverVersionText;
QRect auditRect;
int auditRectState = 0;
int auditShowValue = 0;
int auditStateValue = 0;
int docMode = 0;
QRect docRect;
int split = 0;

int versionPart(const QStringList &parts, int index)
{
    bool ok = false;
    const int value = index < parts.size() ? parts.at(index).trimmed().toInt(&ok) : 0;
    return ok ? value : 0;
}

int numberPart(const QStringList &parts, int index)
{
    return index < parts.size() ? parts.at(index).trimmed().toInt() : 0;
}
} // namespace

bool isVersionBelow(const QString &version, int major, int minor)
{
    if (version.trimmed().isEmpty())
        return true;
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    const int ownMajor = versionPart(parts, 0);
    const int ownMinor = versionPart(parts, 1);
    return ownMajor < major || (ownMajor == major && ownMinor < minor);
}

bool isVersionBelow5_3(QString version) { return isVersionBelow(version, 5, 3); }
bool isVersionBelow5_4(QString version) { return isVersionBelow(version, 5, 4); }
bool isVersionBelow5_5(QString version) { return isVersionBelow(version, 5, 5); }
bool isVersionBelow5_6(QString version) { return isVersionBelow(version, 5, 6); }
bool isVersionBelow5_7(QString version) { return isVersionBelow(version, 5, 7); }

bool isServerVersionBelow5_9(QString version)
{
    if (version.isEmpty())
        version = serverVersionText;
    return isVersionBelow(version, 5, 9);
}

bool isWebMode() { return webMode; }
void setWebMode(bool on) { webMode = on; }
bool isRoamMode() { return roamMode; }
void setRoamMode(bool on) { roamMode = on; }
bool clinicalQcPreference() { return clinicalQc; }
void setClinicalQcPreference(bool on) { clinicalQc = on; }
bool currentViewKind() { return viewKind; }
void setCurrentViewKind(bool on) { viewKind = on; }
QString sessionTitle() { return title; }
void setSessionTitle(const QString &text) { title = text; }
QString currentLanguage() { return dataLanguage; }
void setCurrentLanguage(const QString &language) { dataLanguage = language; }
QString serverVersion() { return serverVersionText; }
void setServerVersion(const QString &version) { serverVersionText = version; }
QString localUtcOffsetText() { return utcOffsetText; }
void setLocalUtcOffsetText(const QString &text) { utcOffsetText = text; }

QRect auditWindowRect(int *state)
{
    if (state)
        *state = auditRectState;
    return auditRect;
}

void setAuditWindowRect(const QRect &rect, int state)
{
    auditRect = rect;
    auditRectState = state;
}

QString auditWindowRectText()
{
    if (!auditRect.isValid())
        return QString();
    return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(auditRect.x()).arg(auditRect.y()).arg(auditRect.width()).arg(auditRect.height())
            .arg(auditRectState);
}

void setAuditWindowRectText(const QString &text)
{
    auditRect = QRect();
    auditRectState = 0;
    if (text.count(QLatin1Char('|')) <= 3)
        return;
    const QStringList parts = text.split(QLatin1Char('|'));
    const QRect rect(numberPart(parts, 0), numberPart(parts, 1), numberPart(parts, 2), numberPart(parts, 3));
    auditRectState = numberPart(parts, 4);
    if (rect.isValid())
        auditRect = rect;
}

int auditShow() { return auditShowValue; }
void setAuditShow(int value) { auditShowValue = value; }
int auditState() { return auditStateValue; }
void setAuditState(int value) { auditStateValue = value; }
int docPanelMode() { return docMode; }
bool isDocPanelModeOne() { return docMode == 1; }
void setDocPanelMode(int mode) { docMode = (mode == 1) ? 1 : 0; }
QRect docPanelRect() { return docRect; }
void setDocPanelRect(const QRect &rect) { docRect = rect; }

QString docPanelRectText()
{
    if (!docRect.isValid())
        return QString();
    return QStringLiteral("%1|%2|%3|%4").arg(docRect.x()).arg(docRect.y()).arg(docRect.width()).arg(docRect.height());
}

void setDocPanelRectText(const QString &text)
{
    if (text.count(QLatin1Char('|')) <= 2)
        return;
    const QStringList parts = text.split(QLatin1Char('|'));
    const QRect rect(numberPart(parts, 0), numberPart(parts, 1), numberPart(parts, 2), numberPart(parts, 3));
    if (rect.isValid())
        docRect = rect;
}

int reviewSplit() { return split; }
void setReviewSplit(int value)
{
    if (value >= 0 && value <= 2)
        split = value;
}

QString timestampText(bool withTimeZone)
{
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return withTimeZone ? QStringLiteral("%1 %2").arg(now, utcOffsetText) : now;
}

bool inRange1To3(uint value) { return value >= 1 && value <= 3; }
bool inRange4To6(uint value) { return value >= 4 && value <= 6; }
