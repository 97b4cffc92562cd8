#pragma once

#include <QString>

// The file's permission bits as the system keeps them (0600, 0700, ...); -1
// when the file cannot be looked at.
int unixMode(const QString &path);
