#pragma once

#include <QString>
#include <QStringList>

// The words of a search text: white space separates words; a word that begins
// with "'" runs to the next "'" followed by white space or the end and loses its
// quotes ("''" gives no word); an opening quote without a closing one takes the
// rest of the text, quote included.
QStringList splitSearchWords(const QString &text);
