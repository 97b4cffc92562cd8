#pragma once

#include <QColor>
#include <QTreeWidgetItem>
#include <QVariant>

// A row of ZTtreeWidget: its text-colour class (tag), the drawing flags of the
// opened entry, and a value the study, user and role delegates show as a
// glyph. Rows sort by the rule their data in the sort column selects (see
// operator<).
class ZTtreeWidgetItem : public QTreeWidgetItem
{
public:
    explicit ZTtreeWidgetItem(QTreeWidget *view);
    explicit ZTtreeWidgetItem(QTreeWidgetItem *parent);
    ZTtreeWidgetItem();
    ~ZTtreeWidgetItem() override;

    // 0 normal text, 1 dimmed, 2 red, any other value black.
    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }
    // Shows the full selection highlight and the inner selection line.
    void setBranchRow(bool on) { m_branchRow = on; }
    bool isBranchRow() const { return m_branchRow; }
    // Paints the row in the highlight colour (the entry the view has opened).
    void setBranchHighlight(bool on) { m_branchHighlight = on; }
    bool isBranchHighlight() const { return m_branchHighlight; }
    // Kept by the row painting for alternating colours.
    void setAlternationParity(bool on) { m_parity = on; }
    bool alternationParity() const { return m_parity; }
    void setValue(const QVariant &value) { m_value = value; }
    QVariant value() const { return m_value; }

    // The text colour of the tag, as the row painting chooses it.
    QColor textColor() const;

    // Orders by the tree's sort column with the rule that the items' data for
    // Qt::UserRole in that column selects: 998 the numbers before the first
    // "-", 999 the numbers before the first blank, 996 texts starting with
    // "simple" first, 997 "ZTedits" first, 995 "-DEFAULT-" first, 994 empty
    // texts first and then numbers, any other true value numbers, none plain
    // text. Items whose rules differ are ordered by their rules, so that the
    // order stays the same whichever item is asked.
    bool operator<(const QTreeWidgetItem &other) const override;

private:
    int m_tag = 0;
    bool m_branchRow = false;
    bool m_branchHighlight = false;
    bool m_parity = true;
    QVariant m_value;
};
