#include "net/bgqueue.h"

void BGQueue::add(int type, int ticks)
{
    types.append(type);
    countdowns.append(qMax(1, ticks));
}

int BGQueue::next()
{
    const int count = int(types.size());
    for (int i = 0; i < count; ++i)
        --countdowns[i];
    for (int step = 0; step < count; ++step) {
        const int index = (position + step) % count;
        if (countdowns.at(index) <= 0) {
            const int type = types.takeAt(index);
            countdowns.removeAt(index);
            position = types.isEmpty() ? 0 : index % int(types.size());
            return type;
        }
    }
    return 0;
}
