#pragma once

// The cancelable busy indicator of a long load, shown by the program's windows; the engine
// only asks it to appear and to go. Its cancel button calls the loader's slotCanceled().
class LoadProgress
{
public:
    virtual ~LoadProgress();
    virtual void show() = 0;
    virtual void close() = 0;
};
