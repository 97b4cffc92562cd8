#include "records/displaycolors.h"

DisplayColors &displayColors()
{
    // A function-local static is built once even when first calls race.
    static DisplayColors *colors = new DisplayColors;
    return *colors;
}
