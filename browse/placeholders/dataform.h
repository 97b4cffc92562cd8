#pragma once

#include "placeholders/placeholderpage.h"

class MediaManager;
class DataMenu;

// Tab page placeholder until the page itself is built.
class DataForm : public PlaceholderPage
{
    Q_OBJECT

public:
    DataForm(DataMenu *menu, MediaManager *media, QWidget *parent = nullptr);

    // The edit in progress may be left and the page closed.
    bool mayClose() const { return true; }

Q_SIGNALS:
    void QuitTool();

public Q_SLOTS:
    // Leaves the program (the pages' "E&xit").
    void slotFileExit();
    // The Schedule label pressed while this page is shown: asks for tab 1.
    void slotSwitchToScheduleView();
};
