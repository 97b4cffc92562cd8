#pragma once

#include <QString>

// "UTC+05:30": sign, whole hours of the absolute offset, remaining minutes.
QString utcOffsetText(int seconds, bool negative);
