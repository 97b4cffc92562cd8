#pragma once

#include <QList>

class FieldWidget;
class ZTcheckWidget;

// The boxes of a choice field with more than one box, in box order. The field
// widget owns the record; the boxes are widgets of the page.
class ChoiceGroup
{
public:
    explicit ChoiceGroup(FieldWidget *owner) : owner(owner) {}

    // The box at the index, null outside the list.
    ZTcheckWidget *box(int i) const { return boxes.value(i, nullptr); }
    // Any box of the group holds the focus.
    bool hasFocus() const;

    QList<ZTcheckWidget *> boxes;
    FieldWidget *owner = nullptr;
};
