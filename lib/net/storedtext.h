#pragma once

#include <QString>

// The keyless encoding in which saved credentials are written to local files.
// It keeps existing files readable; it is not protection, which comes from the
// files being readable by their owner only.
QString encodeStoredText(const QString &text);

// Gives an empty text for anything that is not an intact encoded text.
QString decodeStoredText(const QString &text);
