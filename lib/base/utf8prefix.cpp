#include "base/utf8prefix.h"

QByteArray utf8Prefix(const QByteArray &utf8, int maxBytes)
{
    if (maxBytes <= 0)
        return QByteArray();
    if (utf8.size() <= maxBytes)
        return utf8;
    int cut = maxBytes;
    // Back up over continuation bytes (10xxxxxx) to the start of the character
    // that the cut would split.
    while (cut > 0 && (quint8(utf8.at(cut)) & 0xC0) == 0x80)
        --cut;
    return utf8.left(cut);
}

QByteArray utf8Prefix(const QString &text, int maxBytes)
{
    return utf8Prefix(text.toUtf8(), maxBytes);
}
