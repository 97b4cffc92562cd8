#include "base/busyindicator.h"

namespace {
BusyIndicator *processIndicator = nullptr;
}

BusyIndicator::~BusyIndicator()
{
    if (processIndicator == this)
        processIndicator = nullptr;
}

BusyIndicator *BusyIndicator::installed()
{
    return processIndicator;
}

void BusyIndicator::install(BusyIndicator *indicator)
{
    processIndicator = indicator;
}
