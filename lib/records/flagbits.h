#pragma once

#include <QtGlobal>

// Bits of a 32-bit flag word by number; numbers of 32 and above are ignored
// (set changes nothing, test gives false).
inline void setFlagBit(quint32 &word, uint bit, bool on)
{
    if (bit >= 32)
        return;
    if (on)
        word |= (quint32(1) << bit);
    else
        word &= ~(quint32(1) << bit);
}

inline bool testFlagBit(quint32 word, uint bit)
{
    return bit < 32 && (word & (quint32(1) << bit)) != 0;
}
