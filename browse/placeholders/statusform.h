#pragma once

#include "placeholders/placeholderpage.h"

class StatusMenu;

// Tab page placeholder until the page itself is built.
class StatusForm : public PlaceholderPage
{
    Q_OBJECT

public:
    StatusForm(StatusMenu *menu, QWidget *parent = nullptr);

    // No status report runs on this page yet.
    bool isReportRunning() const { return false; }
};
