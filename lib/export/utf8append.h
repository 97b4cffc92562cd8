#pragma once

#include <QByteArray>
#include <QStringView>

// Appends the UTF-8 of a text; plain ASCII is copied byte by byte into the buffer's own
// storage, without a converted copy of its own.
void appendUtf8(QByteArray &out, QStringView text);
