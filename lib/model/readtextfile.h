#pragma once

#include <QString>

#include <functional>

class QTextStream;

// Opens a study text file and hands its stream to the reader; false, with a
// debug note, when the file cannot be opened.
bool readTextFile(const QString &path, const std::function<void(QTextStream &)> &reader);
