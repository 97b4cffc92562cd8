#include "fields/blankcell.h"

#include "moc_blankcell.cpp"
