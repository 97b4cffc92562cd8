#pragma once

#include <QString>

// Fixed upper-case names by which listings, exports and reports refer to a
// property of a study, site, subject, visit, page, plate, module, field or page
// image. Each lookup gives the name's position in its table, which is the
// property number the owner of the property takes, or -1 for an unknown name.
int imagePropertyIndex(const QString &name);
int modulePropertyIndex(const QString &name);
int pagePropertyIndex(const QString &name);
int platePropertyIndex(const QString &name);
int sitePropertyIndex(const QString &name);
int studyPropertyIndex(const QString &name);
int subjectPropertyIndex(const QString &name);
int variablePropertyIndex(const QString &name);
int visitPropertyIndex(const QString &name);
