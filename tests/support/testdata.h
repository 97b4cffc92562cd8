#pragma once

#include <QString>

namespace TestData {

// Absolute path of a file or folder below tests/data.
QString path(const QString &relative);

// Absolute path of a file or folder below the source tree's root.
QString sourcePath(const QString &relative);

} // namespace TestData
