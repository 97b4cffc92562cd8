#include "fields/fieldgroup.h"

#include "fields/webfield.h"

#include <QLabel>
#include <QTextDocument>

WebField *FieldGroup::rowForField(int fieldNumber) const
{
    for (WebField *row : rows) {
        if (row->fieldNumber() == fieldNumber)
            return row;
    }
    return nullptr;
}

FieldGroup *findFieldGroup(const FieldGroupRegistry *registry, int fieldNumber)
{
    if (!registry)
        return nullptr;
    for (FieldGroup *group : *registry) {
        if (group->rowForField(fieldNumber))
            return group;
    }
    return nullptr;
}

void resetFieldGroupMembers(FieldGroupRegistry *registry)
{
    if (!registry)
        return;
    for (FieldGroup *group : std::as_const(*registry)) {
        group->fieldNumbers.clear();
        for (const WebField *row : std::as_const(group->rows))
            group->fieldNumbers.append(row->fieldNumber());
    }
}

void numberFieldGroups(const QList<WebField *> &pageRows, FieldGroupRegistry *registry)
{
    if (!registry)
        return;
    int ordinal = 0;
    QList<FieldGroup *> done;
    for (const WebField *row : pageRows) {
        FieldGroup *entry = findFieldGroup(registry, row->fieldNumber());
        if (!entry || done.contains(entry))
            continue;
        done << entry;
        if (!entry->fieldNumbers.isEmpty())
            ++ordinal;
        int index = 0;
        for (WebField *member : std::as_const(entry->rows)) {
            const bool visible = entry->fieldNumbers.contains(member->fieldNumber());
            if (visible)
                ++index;
            const int size = visible ? int(entry->fieldNumbers.size()) : int(entry->rows.size());
            member->applyGroupPosition(size, index, ordinal);
        }
    }
}

void clearFieldGroups(FieldGroupRegistry *registry)
{
    if (!registry)
        return;
    qDeleteAll(*registry);
    registry->clear();
}

int setRichLabelText(QLabel *label, int width, const QString &html, bool fixHeight)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setTextWidth(width);
    document.setHtml(html);
    label->setText(html);
    const int height = int(document.size().height());
    if (fixHeight)
        label->setFixedHeight(height);
    return height;
}
