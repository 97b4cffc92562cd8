#include "fields/webcell.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

WebCell::WebCell(QList<WebField *> *pageRows, FieldGroupRegistry *groups, Plate *plate, Field *field,
                 QWidget *parent, int cellWidth, bool cellShowsLabels)
    : WebField(pageRows, groups, plate, field, parent, true, cellWidth, cellShowsLabels)
{
    hLayout->setSpacing(0);
    editorFrame->setMinimumHeight(34);
    rightLabel->clear();
    for (QWidget *part : {static_cast<QWidget *>(spacer), static_cast<QWidget *>(abovePromptLabel),
                          static_cast<QWidget *>(aboveFieldFrame), static_cast<QWidget *>(promptLabel),
                          static_cast<QWidget *>(helpMark), static_cast<QWidget *>(belowFieldFrame),
                          static_cast<QWidget *>(belowPromptLabel)})
        part->hide();
}

#include "moc_webcell.cpp"
