#pragma once

#include "placeholders/placeholderpage.h"

class QueryMenu;

// Tab page placeholder until the page itself is built.
class QueryForm : public PlaceholderPage
{
    Q_OBJECT

public:
    QueryForm(QueryMenu *menu, QWidget *parent = nullptr);
};
