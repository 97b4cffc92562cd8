#include "base/datehelpers.h"

#include <cstdlib>

QString utcOffsetText(int seconds, bool negative)
{
    const int total = std::abs(seconds);
    const int hours = total / 3600;
    const int minutes = (total % 3600) / 60;
    return QString::asprintf("UTC%s%02d:%02d", negative ? "-" : "+", hours, minutes);
}
