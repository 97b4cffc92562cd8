#pragma once

#include <QString>

// One entry of a subject package's file map: a plate with its label, its
// sequence code (1 barcode coded, 2 not) and termination code (1 termination
// plate, 2 not).
struct FileMapEntry
{
    // Reads "plate|label|sequence code|termination code" from a line.
    explicit FileMapEntry(const QString &line);
    FileMapEntry(int plate, const QString &label, int sequenceCode, int terminationCode);

    int plate = 0;
    QString label;
    int sequenceCode = 0;
    int terminationCode = 0;
    bool valid = false;
};
