#pragma once

#include "fields/webfield.h"

// A field of an eCRF table on the web-style page: a row in cell mode that
// shows only its editor and the parts next to it.
class WebCell : public WebField
{
    Q_OBJECT

public:
    WebCell(QList<WebField *> *pageRows, FieldGroupRegistry *groups, Plate *plate, Field *field, QWidget *parent,
            int cellWidth, bool cellShowsLabels);
};
