#include "base/splitsearchwords.h"

QStringList splitSearchWords(const QString &text)
{
    const QString trimmed = text.trimmed();
    const int size = int(trimmed.size());
    QStringList words;
    int i = 0;
    while (i < size) {
        while (i < size && trimmed.at(i).isSpace())
            ++i;
        if (i >= size)
            break;
        if (trimmed.at(i) == QLatin1Char('\'')) {
            int close = -1;
            for (int j = i + 1; j < size; ++j) {
                if (trimmed.at(j) == QLatin1Char('\'') && (j + 1 == size || trimmed.at(j + 1).isSpace())) {
                    close = j;
                    break;
                }
            }
            if (close < 0) {
                words.append(trimmed.mid(i));
                break;
            }
            const QString word = trimmed.mid(i + 1, close - i - 1);
            if (!word.isEmpty())
                words.append(word);
            i = close + 1;
            continue;
        }
        int end = i;
        while (end < size && !trimmed.at(end).isSpace())
            ++end;
        words.append(trimmed.mid(i, end - i));
        i = end;
    }
    return words;
}
