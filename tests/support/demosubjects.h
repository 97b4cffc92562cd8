#pragma once

#include <QString>
#include <QtGlobal>

// The demo study's first subjects (below x100 at each site) carry the hand-picked records
// that the record and export tests compare row for row; the many generated subjects from
// x101 on give the record tree its depth. Tests that compare exact rows select the first.
namespace DemoSubjects {

// As a subject range for the export's own subject selection.
inline QString firstRange()
{
    return QStringLiteral("1001-1099,2001-2099,3001-3099");
}

inline bool isFirst(quint64 subject)
{
    return subject % 1000 < 100;
}

} // namespace DemoSubjects
