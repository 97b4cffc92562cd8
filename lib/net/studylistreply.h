#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The reply of "getstudylist": one study a line, "number|name|reason|a|b". The
// chooser shows each as "NNN|name|status" with the status text made here.
class StudyListReply
{
public:
    // The chooser lines of the reply, sorted (by number, as the numbers are padded).
    // Only studies numbered 1 to 999 are kept: a line with any other number names
    // no study. A positive onlyStudy keeps that study alone.
    static QStringList chooserLines(const QByteArray &body, int onlyStudy = 0);
    // The status text of one line's fields.
    static QString statusText(const QStringList &fields);

    // The word a status of an available study begins with (translated).
    static QString availableText();
    static bool isAvailable(const QString &status);
    static bool isRestricted(const QString &status);
    // The badge of a study card: 1 available, 3 restricted, 2 not available.
    static int availability(const QString &status);
};
