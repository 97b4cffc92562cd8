#include "records/recordcodetexts.h"

#include <QCoreApplication>

namespace {

const char *const missedReasons[] = {
    QT_TRANSLATE_NOOP("QCoreApplication", "Unknown"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Subject missed visit"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Exam or test not performed"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Data not available"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Subject refused to continue"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Subject moved away"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Subject lost to follow-up"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Subject deceased"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Terminated - study illness"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Terminated - other illness"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Other reason"),
};

} // namespace

namespace RecordCodeTexts {

QString missedReason(int code)
{
    if (code < 0 || code > 10)
        return QString();
    return QCoreApplication::translate("QCoreApplication", missedReasons[code]);
}

QString pendingDelete()
{
    return QCoreApplication::translate("QCoreApplication", "Pending delete");
}

} // namespace RecordCodeTexts
