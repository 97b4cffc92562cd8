#pragma once

#include <QString>

// Readable forms of comma-separated code lists, as selection criteria show them
// ("1, 3" of query statuses gives "new, not in report(1), resolved NA(3)").
QString formatQueryStatusList(const QString &codes);
QString formatRecordStatusList(const QString &codes);
QString formatReasonStatusList(const QString &codes);
QString formatRefaxList(const QString &codes);
QString formatUsageList(const QString &codes);
