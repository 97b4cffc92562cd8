#pragma once

#include <QString>

// One record of a task set: a plate of a visit, the note its selection gave it
// (the optional text of a retrieval-file line), and whether it was saved while
// the set was worked through.
struct TaskPlate
{
    int plate = 0;
    QString text;
    bool done = false;
};
