#pragma once

#include <QByteArray>

// Approximate search of pattern in text (UTF-8). Options: B anchored, C ignore
// case, F fuzzy (one error), P punctuation as space, S ignore white space, W words.
// Returns the code-point position just after the match, or 0.
int ecMatch(const QByteArray &pattern, const QByteArray &text, const QByteArray &options);
