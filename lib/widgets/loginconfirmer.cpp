#include "widgets/loginconfirmer.h"

LoginConfirmer::~LoginConfirmer() = default;
