#pragma once

#include <QString>

class QKeyEvent;
class QObject;

// Checks of text as it is typed or pasted into a widget. The vertical bar
// separates the fields of every record line the programs write, so typed and
// pasted text never takes one unless the receiving widget's boolean property
// "ZT_allow_pipe" is true. A refused text beeps.

// True when every character is printable ASCII (and, as asked, no "|" and no
// control character); beeps on false.
bool isAcceptableText(const QString &text, bool pipeForbidden, bool controlCharsForbidden);
bool rejectPipeText(const QString &text, bool pipeForbidden);
// For the application's key filter: false swallows the key (a "|" typed or pasted).
bool filterPastedPipe(QKeyEvent *event, bool pipeForbidden);
bool widgetAllowsPipe(const QObject *object);
void setAllowPipe(QObject *object, bool allow);
