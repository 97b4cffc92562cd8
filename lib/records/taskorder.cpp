#include "records/taskorder.h"

int orderedInsertPosition(const QList<int> &kept, int number, const QList<int> &order)
{
    const qsizetype n = order.indexOf(number);
    if (n < 0)
        return int(kept.size());
    if (n == 0)
        return 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const qsizetype own = order.indexOf(kept.at(i));
        if (own < 0 || own >= n)
            return int(i);
    }
    return int(kept.size());
}
