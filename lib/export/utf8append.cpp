#include "export/utf8append.h"

void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype size = text.size();
    const char16_t *in = text.utf16();
    char16_t high = 0;
    for (qsizetype i = 0; i < size; ++i)
        high |= in[i];
    if (high >= 0x80) {
        out += text.toUtf8();
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + size);
    char *bytes = out.data() + start;
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(in[i]);
}
