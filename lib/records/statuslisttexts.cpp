#include "records/statuslisttexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

struct CodeText
{
    const char *code;
    const char *text;
};

QString tr(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

// Each code is replaced once over the whole text, in table order.
template <size_t N>
QString replaceCodes(const QString &codes, const CodeText (&table)[N], bool spaceAfterComma)
{
    QString text = codes;
    if (spaceAfterComma)
        text.replace(QLatin1String(","), QLatin1String(", "));
    for (const CodeText &entry : table) {
        if (text.contains(QLatin1String(entry.code)))
            text.replace(QLatin1String(entry.code), tr(entry.text));
    }
    return text;
}

} // namespace

QString formatQueryStatusList(const QString &codes)
{
    static const char *const texts[] = {
        QT_TRANSLATE_NOOP("QCoreApplication", "pending(0)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "new, not in report(1)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "in report, not sent(2)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "resolved NA(3)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "resolved irrelevant(4)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "resolved corrected(5)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "in report, sent(6)"),
        QT_TRANSLATE_NOOP("QCoreApplication", "deleted(7)"),
    };
    QStringList out;
    for (const QString &piece : codes.split(QLatin1Char(','))) {
        bool ok = false;
        const int code = piece.trimmed().toInt(&ok);
        if (ok && code >= 0 && code <= 7)
            out.append(tr(texts[code]));
    }
    return out.join(QLatin1String(", "));
}

QString formatRecordStatusList(const QString &codes)
{
    static const CodeText table[] = {
        {"0", QT_TRANSLATE_NOOP("QCoreApplication", "lost(0)")},
        {"1", QT_TRANSLATE_NOOP("QCoreApplication", "final(1)")},
        {"2", QT_TRANSLATE_NOOP("QCoreApplication", "incomplete(2)")},
        {"3", QT_TRANSLATE_NOOP("QCoreApplication", "pending(3)")},
        {"7", QT_TRANSLATE_NOOP("QCoreApplication", "deleted(7)")},
    };
    return replaceCodes(codes, table, true);
}

QString formatReasonStatusList(const QString &codes)
{
    static const CodeText table[] = {
        {"1", QT_TRANSLATE_NOOP("QCoreApplication", "approved(1)")},
        {"2", QT_TRANSLATE_NOOP("QCoreApplication", "rejected(2)")},
        {"3", QT_TRANSLATE_NOOP("QCoreApplication", "pending(3)")},
        {"7", QT_TRANSLATE_NOOP("QCoreApplication", "deleted(7)")},
    };
    return replaceCodes(codes, table, true);
}

QString formatRefaxList(const QString &codes)
{
    static const CodeText table[] = {
        {"1", QT_TRANSLATE_NOOP("QCoreApplication", "clarification(1)")},
        {"2", QT_TRANSLATE_NOOP("QCoreApplication", "correction(2)")},
    };
    return replaceCodes(codes, table, false);
}

QString formatUsageList(const QString &codes)
{
    static const CodeText table[] = {
        {"1", QT_TRANSLATE_NOOP("QCoreApplication", "external(1)")},
        {"2", QT_TRANSLATE_NOOP("QCoreApplication", "internal(2)")},
    };
    return replaceCodes(codes, table, false);
}
