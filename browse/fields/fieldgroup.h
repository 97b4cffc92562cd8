#pragma once

#include <QList>
#include <QMap>
#include <QString>

class QLabel;
class WebField;

// A group of fields on the web-style page: the rows of the fields sharing a
// group field id (or one field alone), drawn in one box under one title.
struct FieldGroup
{
    // The row of the field with that number, or null.
    WebField *rowForField(int fieldNumber) const;
    WebField *rowAt(int index) const { return rows.value(index, nullptr); }
    bool isFirstVisible(int fieldNumber) const
    {
        return !fieldNumbers.isEmpty() && fieldNumbers.first() == fieldNumber;
    }

    // The shared group field id, or the field's own id for a group of one.
    int key = 0;
    // The head row's prompt.
    QString title;
    // The numbers of the members that are visible, in ascending order.
    QList<int> fieldNumbers;
    // The member rows in the order they were built.
    QList<WebField *> rows;
};

using FieldGroupRegistry = QMap<int, FieldGroup *>;

// The first group (by key) holding a row of the field with that number.
FieldGroup *findFieldGroup(const FieldGroupRegistry *registry, int fieldNumber);
// Every group's visible members become all its rows, in row order.
void resetFieldGroupMembers(FieldGroupRegistry *registry);
// Numbers the groups down the page: each group with a visible member takes the
// next ordinal, and every member row learns its place in its group.
void numberFieldGroups(const QList<WebField *> &pageRows, FieldGroupRegistry *registry);
// Frees every group; the rows stay.
void clearFieldGroups(FieldGroupRegistry *registry);

// Lays rich text out at the width as the label's text; returns its height,
// which the label takes when fixHeight is set.
int setRichLabelText(QLabel *label, int width, const QString &html, bool fixHeight);
