#pragma once

#include <QString>

// One record-selection criterion of a saved view: a comparison of one field of
// one plate, optionally limited to visits, record statuses and validation levels.
struct ViewCriterion
{
    int plate = 0;
    int fieldId = 0; // the study field's identifier
    int op = 0;      // 0 <, 1 <=, 2 ==, 3 >=, 4 >, 5 !=
    QString value;
    QString visits;
    QString statuses;
    QString levels;
};
