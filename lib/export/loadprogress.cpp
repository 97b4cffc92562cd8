#include "export/loadprogress.h"

LoadProgress::~LoadProgress() = default;
