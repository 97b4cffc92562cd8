#include "base/numberrangelist.h"

#include <QStringList>

#include <utility>

namespace {

enum class Pending { None, Comma, Dash };

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool overlap(const NumberRange *a, const NumberRange *b)
{
    const auto within = [](quint64 v, const NumberRange *r) { return r->low <= v && v <= r->high; };
    return within(a->low, b) || within(a->high, b) || within(b->low, a) || within(b->high, a);
}

bool adjoin(const NumberRange *a, const NumberRange *b)
{
    return (a->high != ~quint64(0) && b->low == a->high + 1)
        || (b->high != ~quint64(0) && a->low == b->high + 1);
}

NumberRange *appendRange(NumberRange *tail, quint64 low, quint64 high)
{
    tail->next = new NumberRange{nullptr, low, high};
    return tail->next;
}

} // namespace

int parseNumberRangeList(NumberRange *head, const char *text)
{
    if (!head)
        return 1;
    head->next = nullptr;
    if (!text || !*text)
        return 0;

    NumberRange *tail = head;
    if (qstrcmp(text, "*") == 0) {
        appendRange(tail, 0, kNumberRangeFullHigh);
        return 0;
    }

    Pending pending = Pending::None;
    NumberRange *open = nullptr;
    for (const char *p = text; *p;) {
        const char c = *p;
        if (isBlank(c)) {
            ++p;
        } else if (c == ',') {
            pending = Pending::Comma;
            open = nullptr;
            ++p;
        } else if (c == '-' || c == '~') {
            pending = Pending::Dash;
            ++p;
        } else if (isDigit(c)) {
            quint64 value = 0;
            for (; isDigit(*p); ++p) {
                value = value * 10 + quint64(*p - '0');
                // Refused rather than wrapped: no subject id is larger.
                if (value > kNumberRangeFullHigh)
                    return 1;
            }
            if (pending == Pending::Dash) {
                if (!open)
                    return 1;
                open->high = value;
                if (open->high < open->low)
                    std::swap(open->low, open->high);
                open = nullptr;
            } else {
                tail = appendRange(tail, value, value);
                open = tail;
            }
            pending = Pending::None;
        } else {
            return 1;
        }
    }
    return pending == Pending::None ? 0 : 1;
}

QString numberRangeListToString(const NumberRange *first)
{
    if (!first)
        return QString();
    if (first->low == 0 && first->high == kNumberRangeFullHigh)
        return QStringLiteral("*");
    QStringList items;
    for (const NumberRange *r = first; r; r = r->next) {
        if (r->low == r->high)
            items << QString::number(r->low);
        else
            items << QString::number(r->low) + QLatin1Char('-') + QString::number(r->high);
    }
    return items.join(QLatin1String(", "));
}

qint32 numberRangeListCount(NumberRange *first, bool normalize)
{
    if (normalize)
        normalizeNumberRangeList(first);
    constexpr quint64 kMost = 2147483647;
    quint64 sum = 0;
    for (const NumberRange *r = first; r; r = r->next) {
        const quint64 span = r->high - r->low;
        // span + 1 and the sum are kept below the cap without wrapping.
        if (span >= kMost || sum + span + 1 > kMost)
            return qint32(kMost);
        sum += span + 1;
    }
    return qint32(sum);
}

int numberRangeListContains(const NumberRange *first, quint64 value)
{
    for (const NumberRange *r = first; r; r = r->next) {
        if (r->low <= value && value <= r->high)
            return 1;
    }
    return 0;
}

void sortNumberRangeList(NumberRange *first)
{
    for (NumberRange *i = first; i; i = i->next) {
        for (NumberRange *j = i->next; j; j = j->next) {
            if (j->low < i->low || (j->low == i->low && j->high < i->high)) {
                std::swap(i->low, j->low);
                std::swap(i->high, j->high);
            }
        }
    }
}

void normalizeNumberRangeList(NumberRange *first)
{
    sortNumberRangeList(first);
    NumberRange *current = first;
    while (current && current->next) {
        NumberRange *successor = current->next;
        if (overlap(current, successor) || adjoin(current, successor)) {
            current->low = qMin(current->low, successor->low);
            current->high = qMax(current->high, successor->high);
            current->next = successor->next;
            delete successor;
        } else {
            current = successor;
        }
    }
}

NumberRange *intersectNumberRangeLists(const NumberRange *a, const NumberRange *b)
{
    NumberRange head;
    NumberRange *tail = &head;
    for (const NumberRange *rb = b; rb; rb = rb->next) {
        for (const NumberRange *ra = a; ra; ra = ra->next) {
            if (overlap(ra, rb))
                tail = appendRange(tail, qMax(ra->low, rb->low), qMin(ra->high, rb->high));
        }
    }
    normalizeNumberRangeList(head.next);
    return head.next;
}

NumberRange *uniteNumberRangeLists(const NumberRange *a, const NumberRange *b)
{
    NumberRange head;
    NumberRange *tail = &head;
    for (const NumberRange *list : {a, b}) {
        for (const NumberRange *r = list; r; r = r->next)
            tail = appendRange(tail, r->low, r->high);
    }
    normalizeNumberRangeList(head.next);
    return head.next;
}

void freeNumberRangeList(NumberRange *first)
{
    while (first) {
        NumberRange *next = first->next;
        delete first;
        first = next;
    }
}
