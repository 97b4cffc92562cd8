#include "widgets/zttreewidgetitem.h"

#include "widgets/zttreewidget.h"

namespace {

enum class SortRule { Plain, Numbers, BeforeDash, BeforeSpace, SimpleFirst, ZteditsFirst, DefaultFirst, EmptyFirst };

SortRule ruleOf(const QVariant &value)
{
    if (!value.isValid())
        return SortRule::Plain;
    switch (value.toInt()) {
    case 998:
        return SortRule::BeforeDash;
    case 999:
        return SortRule::BeforeSpace;
    case 996:
        return SortRule::SimpleFirst;
    case 997:
        return SortRule::ZteditsFirst;
    case 995:
        return SortRule::DefaultFirst;
    case 994:
        return SortRule::EmptyFirst;
    default:
        return value.toBool() ? SortRule::Numbers : SortRule::Plain;
    }
}

qint64 numberOf(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok, 10);
    return ok ? number : 0;
}

bool plainLess(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseSensitive) < 0;
}

bool numbersLess(const QString &a, const QString &b)
{
    return numberOf(a) < numberOf(b);
}

// A text that qualifies comes first when only one of the two does; otherwise
// the other comparison decides.
template <typename Qualifies, typename Otherwise>
bool firstPlaceLess(const QString &a, const QString &b, Qualifies qualifies, Otherwise otherwise)
{
    const bool aFirst = qualifies(a);
    const bool bFirst = qualifies(b);
    if (aFirst != bFirst)
        return aFirst;
    return otherwise(a, b, aFirst);
}

bool lessByRule(SortRule rule, const QString &a, const QString &b)
{
    switch (rule) {
    case SortRule::Plain:
        return plainLess(a, b);
    case SortRule::Numbers:
        return numbersLess(a, b);
    case SortRule::BeforeDash:
        return numbersLess(a.section(QLatin1Char('-'), 0, 0), b.section(QLatin1Char('-'), 0, 0));
    case SortRule::BeforeSpace:
        return numbersLess(a.section(QLatin1Char(' '), 0, 0), b.section(QLatin1Char(' '), 0, 0));
    case SortRule::SimpleFirst:
        return firstPlaceLess(
                a, b, [](const QString &t) { return t.startsWith(QLatin1String("simple"), Qt::CaseInsensitive); },
                [](const QString &x, const QString &y, bool both) {
                    return both ? plainLess(x.toLower().mid(5), y.toLower().mid(5)) : plainLess(x, y);
                });
    case SortRule::ZteditsFirst:
        return firstPlaceLess(
                a, b, [](const QString &t) { return t == QLatin1String("ZTedits"); },
                [](const QString &x, const QString &y, bool) { return plainLess(x, y); });
    case SortRule::DefaultFirst:
        return firstPlaceLess(
                a, b, [](const QString &t) { return t == QLatin1String("-DEFAULT-"); },
                [](const QString &x, const QString &y, bool) { return plainLess(x, y); });
    case SortRule::EmptyFirst:
        return firstPlaceLess(
                a, b, [](const QString &t) { return t.isEmpty(); },
                [](const QString &x, const QString &y, bool) { return numbersLess(x, y); });
    }
    return false;
}

} // namespace

ZTtreeWidgetItem::ZTtreeWidgetItem(QTreeWidget *view)
    : QTreeWidgetItem(view, 0)
{
}

ZTtreeWidgetItem::ZTtreeWidgetItem(QTreeWidgetItem *parent)
    : QTreeWidgetItem(parent, 0)
{
}

ZTtreeWidgetItem::ZTtreeWidgetItem()
    : QTreeWidgetItem(0)
{
}

ZTtreeWidgetItem::~ZTtreeWidgetItem() = default;

QColor ZTtreeWidgetItem::textColor() const
{
    const QTreeWidget *tree = treeWidget();
    switch (m_tag) {
    case 0:
        return tree ? tree->palette().color(QPalette::WindowText) : QColor(Qt::black);
    case 1:
        return tree ? tree->palette().color(QPalette::Disabled, QPalette::WindowText) : QColor(Qt::darkGray);
    case 2:
        return QColor(Qt::red);
    default:
        return QColor(Qt::black);
    }
}

bool ZTtreeWidgetItem::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *tree = treeWidget();
    int column = 0;
    if (const auto *ztTree = qobject_cast<const ZTtreeWidget *>(tree))
        column = ztTree->sortColumn();
    else if (tree)
        column = tree->sortColumn();
    const SortRule rule = ruleOf(data(column, Qt::UserRole));
    const SortRule otherRule = ruleOf(other.data(column, Qt::UserRole));
    // Choosing the rule by the left-hand item alone would let a < b and b < a
    // both hold between items of different rules.
    if (rule != otherRule)
        return rule < otherRule;
    return lessByRule(rule, text(column), other.text(column));
}
