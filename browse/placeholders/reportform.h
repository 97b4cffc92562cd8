#pragma once

#include "placeholders/placeholderpage.h"

class ReportMenu;

// Tab page placeholder until the page itself is built.
class ReportForm : public PlaceholderPage
{
    Q_OBJECT

public:
    ReportForm(ReportMenu *menu, QWidget *parent = nullptr);
};
