#include "editcheck/ecmatch.h"

#include <QChar>
#include <QList>
#include <QString>

namespace {

enum Mode { Exact, Substitution, Transposition, Insertion, Deletion };

struct Options
{
    bool anchored = false, fuzzy = false, spaces = false, words = false;
};

bool isSpace(char32_t c)
{
    return QChar::isSpace(c);
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

// The end of the match of p at text position start in one mode, or -1.
int walk(const QList<char32_t> &p, const QList<char32_t> &t, int start, Mode mode, const Options &o, bool wordMode)
{
    int i = 0, j = start, errors = 0;
    while (i < p.size() && j < t.size()) {
        if (o.spaces) {
            while (j < t.size() && isSpace(t[j]))
                ++j;
            while (i < p.size() && isSpace(p[i]))
                ++i;
            if (i >= p.size() || j >= t.size())
                break;
        }
        if (p[i] == t[j]) {
            ++i;
            ++j;
            continue;
        }
        if (mode == Exact || ++errors > 1)
            return -1;
        switch (mode) {
        case Substitution: ++i; ++j; break;
        case Transposition:
            if (i + 1 < p.size() && j + 1 < t.size() && p[i] == t[j + 1] && t[j] == p[i + 1]) {
                i += 2;
                j += 2;
            } else {
                return -1;
            }
            break;
        case Insertion: ++j; break;
        case Deletion: ++i; break;
        default: return -1;
        }
    }
    if (i < p.size()) {
        if (!(mode == Deletion && errors == 0 && i + 1 == p.size()))
            return -1;
    } else if (mode == Insertion && errors == 0 && j < t.size()) {
        ++j;
    }
    if (wordMode && j < t.size() && isWordCharacter(t[j]))
        return -1;
    return j;
}

int core(const QList<char32_t> &p, const QList<char32_t> &t, int start, bool fuzzy, const Options &o, bool wordMode)
{
    const Mode modes[] = {Exact, Substitution, Transposition, Insertion, Deletion};
    for (Mode mode : modes) {
        if (mode != Exact && !fuzzy)
            break;
        const int end = walk(p, t, start, mode, o, wordMode);
        if (end >= 0)
            return end;
    }
    return -1;
}

QList<char32_t> decode(const QByteArray &text, bool lower, bool punctuation)
{
    QList<char32_t> out;
    for (char32_t c : QString::fromUtf8(text).toUcs4()) {
        if (c == QChar::ReplacementCharacter)
            break;
        if (lower)
            c = QChar::toLower(c);
        if (punctuation && (QChar::isPunct(c) || QChar::isSymbol(c)))
            c = U' ';
        out.append(c);
    }
    return out;
}

} // namespace

int ecMatch(const QByteArray &pattern, const QByteArray &text, const QByteArray &options)
{
    Options o;
    o.anchored = options.contains('B');
    o.fuzzy = options.contains('F');
    o.spaces = options.contains('S');
    o.words = options.contains('W');
    const bool lower = options.contains('C');
    const bool punctuation = options.contains('P');
    const QList<char32_t> p = decode(pattern, lower, punctuation);
    const QList<char32_t> t = decode(text, lower, punctuation);
    if (t.isEmpty())
        return 0;
    if (!o.words) {
        const bool fuzzy = o.fuzzy && p.size() >= 4;
        for (int start = 0; start < t.size(); ++start) {
            const int end = core(p, t, start, fuzzy, o, false);
            if (end >= 0)
                return end;
            if (o.anchored)
                break;
        }
        return 0;
    }
    QList<QList<char32_t>> words;
    QList<char32_t> word;
    for (char32_t c : p) {
        if (isSpace(c)) {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty())
        words.append(word);
    if (words.isEmpty())
        return 0;
    int position = 0, end = 0;
    for (const QList<char32_t> &w : words) {
        const bool fuzzy = o.fuzzy && w.size() >= 4;
        int from = o.anchored ? end : 0;
        int found = -1;
        while (from < t.size()) {
            while (from < t.size() && !isWordCharacter(t[from]))
                ++from;
            if (from >= t.size())
                break;
            found = core(w, t, from, fuzzy, o, true);
            if (found >= 0 || o.anchored)
                break;
            while (from < t.size() && isWordCharacter(t[from]))
                ++from;
        }
        if (found < 0)
            return 0;
        end = found;
        position = found;
    }
    return position;
}
