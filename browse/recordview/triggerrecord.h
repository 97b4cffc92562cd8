#pragma once

#include <QStringList>

// What a trigger run of the record view is given for one record of the
// edit-check trigger queue: its keys, the status and level it is to be
// written with, and which plate-enter checks to run (all, or those named).
struct TriggerRecord
{
    quint64 subjectId = 0;
    int visit = 0;
    int plate = 0;
    int status = 1;
    int level = 1;
    bool allEditChecks = false;
    QStringList editChecks;
};
