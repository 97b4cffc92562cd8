#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// The handler of Qt's diagnostic messages that console programs install: each
// non-empty message goes to standard error as "<n>: <text>", n being 18 for
// critical and fatal messages and 24 for the others.
void qtMessageToStderr(QtMsgType type, const QMessageLogContext &context, const QString &message);
