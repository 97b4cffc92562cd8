#pragma once

#include <QList>
#include <QString>

#include "records/recordkey.h"

class QIODevice;

// Data retrieval files (".drf"): a short "#" header and one "subject|visit|plate"
// line per record. Reading checks a local file the way the retrieval dialog
// shows it; writing replaces a file only once the whole new content is on disk.
class DrfFile
{
public:
    enum Check { Valid, Missing, Unreadable, NotRetrievalFile };

    // Reads the leading "#" lines and the first record line of the file: the
    // description is the first five non-empty comment lines ("|" of the first
    // one turned into line breaks), and the file is valid when its first line
    // without "#" holds at least two "|".
    static Check check(const QString &path, QString *description);

    // The header lines: "#<login> <yy/MM/dd>|<description>" and the column line.
    static QByteArray header(const QString &login, const QString &description, bool withOptionalText);
    // One record line, with the optional text as its fifth field when given.
    static QByteArray recordLine(const RecordKey &key, const QString &optionalText);

    // Writes the records (after the header unless appending) to the device;
    // false when a write fails.
    static bool write(QIODevice *device, const QList<RecordKey> &keys, const QString &login,
                      const QString &description, const QString &optionalText, bool withHeader);
    // Writes the file at path: anew with its header, or, when appending, the old
    // content followed by the new lines (a missing file gets no header). The old
    // file stays as it was unless the whole new file was written; false with the
    // system's reason in error.
    static bool save(const QString &path, bool append, const QList<RecordKey> &keys, const QString &login,
                     const QString &description, const QString &optionalText, QString *error);
};
