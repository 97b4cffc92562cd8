#pragma once

#include <QByteArray>

#include <vector>

// Record and query lines as the edit-check interpreter reads them: texts of
// "|"-separated parts, position 0 first.

// Where each part starts, then one past the line's end + 1.
void ecPartStarts(const QByteArray &line, std::vector<int> *starts);
// The text at a position; false when the line is shorter.
bool ecPartAt(const QByteArray &line, int position, QByteArray *out);
// 2: no record, 1: a missed record ("0", a subject, the image id of none),
// 3: a record marked lost ("3|0"), 0: any other record.
int ecRecordStatus(const QByteArray &line);
// The text with "|" and control characters made blanks, fit to be a part.
QByteArray ecCleanText(const QByteArray &text);
// The text cut after a number of code points, never inside a UTF-8 sequence.
QByteArray ecCutCodePoints(const QByteArray &text, int limit);
// The number of code points: bytes that are not UTF-8 continuation bytes.
int ecCodePoints(const QByteArray &text);
