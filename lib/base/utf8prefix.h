#pragma once

#include <QByteArray>
#include <QString>

// The UTF-8 form of a text cut to at most maxBytes bytes without splitting a
// character: a cut that would fall inside a multi-byte sequence drops that
// whole character.
QByteArray utf8Prefix(const QString &text, int maxBytes);
QByteArray utf8Prefix(const QByteArray &utf8, int maxBytes);
