#pragma once

#include <QByteArray>
#include <QString>

namespace TestData {

// Absolute path of a file or folder below tests/data.
QString path(const QString &relative);

// Absolute path of a file or folder below the source tree's root.
QString sourcePath(const QString &relative);

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString &path);
// Writes the bytes as the whole file; false when not all of them were written.
bool writeFile(const QString &path, const QByteArray &bytes);

} // namespace TestData
