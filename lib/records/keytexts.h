#pragma once

#include <QString>
#include <QtGlobal>

// Texts that identify things: page-image ids, control numbers of the
// control-number plate, sender texts of uploaded pages, plate image names.

// A stored page-image id: 12 characters, "/" in the fifth place, not "0000/...".
bool isImageId(const QString &text);
// An image id as import files write it, also with "R" in the fifth place.
bool isImageIdText(const QString &text);
// The site right-aligned in five digits followed by the five-digit date code of
// a "yyMMdd" date; empty for a blank site, a blank or impossible date.
QString makeControlNumber(const QString &site, const QString &date);
// "sss-yyMMdd" for display; the input unchanged when it cannot be read.
QString formatControlNumber(const QString &controlNumber, bool dateEncoded);
// The sender text without "|", shortened in the file-name part to at most 100 UTF-8 bytes.
QString fitSenderText(const QString &text);
// "plt" and the plate in three digits, then "_visit" and "_suffix" parts; empty for plate 0.
QString plateImageName(quint32 plate, const QString &visit, const QString &suffix);
