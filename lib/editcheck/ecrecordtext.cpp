#include "editcheck/ecrecordtext.h"

void ecPartStarts(const QByteArray &line, std::vector<int> *starts)
{
    starts->clear();
    starts->push_back(0);
    const char *data = line.constData();
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        if (data[i] == '|')
            starts->push_back(i + 1);
    }
    starts->push_back(n + 1);
}

bool ecPartAt(const QByteArray &line, int position, QByteArray *out)
{
    if (position < 0)
        return false;
    int start = 0;
    for (int i = 0; i < position; ++i) {
        const int bar = line.indexOf('|', start);
        if (bar < 0)
            return false;
        start = bar + 1;
    }
    const int end = line.indexOf('|', start);
    *out = line.mid(start, end < 0 ? -1 : end - start);
    return true;
}

int ecRecordStatus(const QByteArray &line)
{
    if (line.isEmpty())
        return 2;
    if (line.startsWith("3|0"))
        return 3;
    QByteArray part;
    if (line.startsWith('0') && ecPartAt(line, 1, &part) && part.toLongLong() > 0 && ecPartAt(line, 2, &part)
        && part == "0000/0000000")
        return 1;
    return 0;
}

QByteArray ecCleanText(const QByteArray &text)
{
    QByteArray out = text;
    for (char &c : out) {
        if (c == '|' || static_cast<unsigned char>(c) < 32)
            c = ' ';
    }
    return out;
}

QByteArray ecCutCodePoints(const QByteArray &text, int limit)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == limit)
                return text.left(i);
            ++count;
        }
    }
    return text;
}

int ecCodePoints(const QByteArray &text)
{
    int count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}
