#include "net/storelog.h"

Q_LOGGING_CATEGORY(lcStores, "zt.net.stores")
