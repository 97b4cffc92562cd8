#pragma once

#include <QLoggingCategory>

// Warnings of the local stores about writes that did not reach their file. They
// carry SQLite's message only, never a stored value.
Q_DECLARE_LOGGING_CATEGORY(lcStores)
