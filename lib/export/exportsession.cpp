#include "export/exportsession.h"

ExportSession::~ExportSession() = default;
