#pragma once

#include <QString>

// The prompt at the end (or beginning) of the task records of a subject: where
// to go next. Choices: 0 cancel, 1 the next (or previous) button, 3 the top (or
// bottom) button.
struct EndOfListPrompt
{
    QString title;
    QString message;
    // "Return to &Top\nof Task List" or its bottom twin.
    QString topText;
    // "&Next Subject", "&Next Site (ID=%1)", ... or the "Previous" forms.
    QString nextText;
    bool nextEnabled = true;
    // The beginning of the list: the buttons are Bottom and Previous.
    bool backward = false;

    // The choice without showing the prompt: the next button when it is
    // enabled, else the top button.
    int automaticChoice() const { return nextEnabled ? 1 : 3; }
};
