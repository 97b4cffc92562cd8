#pragma once

#include <QString>

// Whether a file (pathNamesFile) or a folder can be written there; false with a message.
bool checkWritablePath(const QString &path, QString &message, bool pathNamesFile);
