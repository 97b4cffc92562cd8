#pragma once

#include <QList>

// Background requests that take a heartbeat's turn. Nothing adds entries yet,
// so every heartbeat tick finds none and the heartbeat is sent.
class BGQueue
{
public:
    enum BG_Req { None = 0, BG_Req_Logos = 1 };

    // The request type becomes due after the given number of heartbeat ticks.
    void add(int type, int ticks);
    // Counts every entry down by one tick and returns the first one due
    // (removing it), or 0 when none is.
    int next();
    bool isEmpty() const { return types.isEmpty(); }
    bool contains(int type) const { return types.contains(type); }

private:
    QList<int> types;
    QList<int> countdowns;
    int position = 0;
};
