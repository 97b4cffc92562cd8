#include "fields/webtable.h"

#include "fields/blankcell.h"
#include "fields/fieldwidget.h"
#include "fields/requiredmark.h"
#include "fields/webfield.h"
#include "model/plate.h"
#include "model/table.h"
#include "records/displaycolors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

int countBreakTags(const QString &text)
{
    return int(text.count(QLatin1String("<br>"), Qt::CaseInsensitive)
               + text.count(QLatin1String("<p>"), Qt::CaseInsensitive));
}

Qt::Alignment alignmentOf(const QString &word)
{
    if (word == QLatin1String("right"))
        return Qt::AlignRight;
    if (word == QLatin1String("center"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

QLabel *headerLabel(QWidget *parent, const QString &name, const QString &text, Qt::Alignment alignment, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    QFont font = label->font();
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    label->setFont(font);
    return label;
}

void setWindowColour(QWidget *widget, const QColor &colour)
{
    QPalette shade = widget->palette();
    shade.setColor(QPalette::Window, colour);
    widget->setPalette(shade);
}

} // namespace

WebTable::WebTable(Table *definition, Plate *plate, QWidget *parent)
    : QFrame(parent), m_table(definition), m_plate(plate)
{
    name = definition ? definition->name() : QString();
    tableWidth = plate && plate->isLandscape() ? 1100 : 860;
    setFixedWidth(tableWidth);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    mainLayout = new QVBoxLayout(this);
    mainLayout->setObjectName(QStringLiteral("m_vLyt"));
    mainLayout->setContentsMargins(1, 1, 1, 1);
    mainLayout->setSpacing(0);
    topGapLabel = new QLabel(this);
    topGapLabel->setObjectName(QStringLiteral("m_tLb"));
    topGapLabel->setFixedHeight(8);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("m_dLb"));
    titleLabel->setMinimumHeight(30);
    titleLabel->setWordWrap(true);
    titleLabel->setIndent(5);
    titleLabel->setTextFormat(Qt::RichText);
    titleLabel->setOpenExternalLinks(true);
    titleLabel->setAutoFillBackground(true);
    titleLabel->setBackgroundRole(QPalette::Window);
    mainLayout->addWidget(topGapLabel);
    mainLayout->addWidget(titleLabel);
    topGapHeight = topGapLabel->height();
    titleHeight = titleLabel->height();
    installEventFilter(this);
    titleLabel->installEventFilter(this);
}

void WebTable::configureFrom(Table *definition)
{
    vertical = definition->isVertical();
    setFields(definition->fields());
    setColumnWidths(definition->getColumnWidths());
    setColumnAligns(definition->getColumnAligns());
    setRowHeaderWidth(definition->rowHeaderWidth());
    setRowHeaderAlign(definition->rowHeaderAlign());
    buildGrid(definition->getCornerText(true), definition->getColumnHeaders(true), definition->getRowHeaders(true));
    setBorders(definition->hasRowBorder(), definition->hasColumnBorder());
    setShowLabels(definition->showLabels());
    setCustomTexts(definition->getCustomTexts(true));
    setTitle(definition->getTitle(true));
    titleColor = QColor(definition->titleColor());
    cornerColor = QColor(definition->cornerColor());
    rowHeaderColors << QColor();
    for (const QString &colour : definition->rowHeaderColors())
        rowHeaderColors << QColor(colour);
    columnHeaderColors << QColor();
    for (const QString &colour : definition->columnHeaderColors())
        columnHeaderColors << QColor(colour);
    for (const QString &colour : definition->fieldColors())
        fieldColors << QColor(colour);
}

void WebTable::setFields(const QList<int> &numbers)
{
    fields = numbers;
    cellFields = QList<WebField *>(numbers.size(), nullptr);
}

void WebTable::setColumnWidths(const QList<int> &widths)
{
    columnWidths = widths;
    const bool allPositive = std::all_of(widths.cbegin(), widths.cend(), [](int w) { return w > 0; });
    // One column always takes the width left over.
    if (!columnWidths.isEmpty() && allPositive)
        columnWidths.last() = 0;
}

void WebTable::setBorders(bool rows, bool columns)
{
    rowBorder = rows;
    columnBorder = columns;
}

int WebTable::explicitWidthCount() const
{
    return int(std::count_if(columnWidths.cbegin(), columnWidths.cend(), [](int w) { return w > 0; }));
}

bool WebTable::hasExplicitWidths() const
{
    return explicitWidthCount() > 0 || (hasHeaderColumn && rowHeaderWidth > 0);
}

Qt::Alignment WebTable::columnAlignment(int column) const
{
    return alignmentOf(columnAligns.value(column));
}

Qt::Alignment WebTable::rowHeaderAlignment() const
{
    return alignmentOf(rowHeaderAlign);
}

int WebTable::columnWidth(int column, bool explicitWidths) const
{
    const int percent = columnWidths.value(column, 0);
    if (percent >= 1)
        return percentWidth(percentBase, percent);
    return explicitWidths ? autoColumnWidth : equalColumnWidth;
}

int WebTable::cellIndex(int row, int column) const
{
    return vertical ? row + column * rows() : column + row * columns();
}

void WebTable::cellOf(int index, int *row, int *column) const
{
    if (vertical) {
        *row = rows() > 0 ? index % rows() : 0;
        *column = rows() > 0 ? index / rows() : 0;
    } else {
        *row = columns() > 0 ? index / columns() : 0;
        *column = columns() > 0 ? index % columns() : 0;
    }
}

QList<QFrame *> WebTable::addRow(int cellCount)
{
    const int k = int(rowFrames.size());
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("rFm_%1").arg(k));
    frame->setMinimumSize(0, k <= 1 ? 30 : 34);
    frame->setBackgroundRole(QPalette::Window);
    frame->setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QStringLiteral("hLyt_%1").arg(k));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 1);
    QList<QFrame *> made;
    for (int i = 0; i < cellCount; ++i) {
        auto *cellFrame = new QFrame(frame);
        cellFrame->setObjectName(QStringLiteral("cFm_%1_%2").arg(k).arg(i));
        cellFrame->setAutoFillBackground(true);
        cellFrame->installEventFilter(this);
        if (i >= 2 && hasHeaderRow && !hasHeaderColumn) {
            auto *gap = new QFrame(frame);
            gap->setFixedWidth(2);
            gap->setAutoFillBackground(true);
            layout->addWidget(gap);
        }
        layout->addWidget(cellFrame);
        cells << cellFrame;
        made << cellFrame;
    }
    mainLayout->addWidget(frame);
    rowFrames << frame;
    rowHeights << qMax(frame->height(), 34);
    rowVisible << true;
    frame->installEventFilter(this);
    return made;
}

QFrame *WebTable::cellFrame(int row, int column) const
{
    if (row < 0 || row >= rows() || column < 0 || column >= columns())
        return nullptr;
    return cells.value((row + 1) * (columns() + 1) + column + 1, nullptr);
}

void WebTable::buildGrid(const QString &cornerText, const QStringList &columnHeaders, const QStringList &rowHeaders)
{
    const int usable = tableWidth == 1100 ? 1094 : 854;
    const QFontMetrics metrics(font());
    const int lineSpacing = metrics.lineSpacing();
    const int columnCount = int(columnHeaders.size());
    int headerWidth = cornerText.isEmpty() ? 0 : qMax(0, metrics.horizontalAdvance(cornerText));
    hasHeaderRow = headerWidth > 0
        || std::any_of(columnHeaders.cbegin(), columnHeaders.cend(), [](const QString &h) { return !h.isEmpty(); });
    for (const QString &header : rowHeaders) {
        if (!header.isEmpty())
            headerWidth = qMax(headerWidth, metrics.horizontalAdvance(header));
    }
    columnVisible = QList<bool>(columnCount + 1, true);
    hasHeaderColumn = headerWidth > 0;
    int explicitWidths = explicitWidthCount();
    const int automatic = int(std::count_if(columnWidths.cbegin(), columnWidths.cend(), [](int w) { return w <= 0; }));
    if (rowHeaderWidth < 1 && headerWidth > 0)
        headerWidth = columnCount < 6 ? 170 : qMin(headerWidth + 12, 170);
    if (rowHeaderWidth >= 1 && headerWidth > 0)
        ++explicitWidths;
    if (explicitWidths < 1) {
        const int left = usable - headerWidth;
        equalColumnWidth = columnCount > 0 ? left / columnCount : left;
        const int rest = left - columnCount * equalColumnWidth - 2;
        if (headerWidth > 0 && rest > 0)
            headerWidth += rest;
    }
    percentBase = usable - (rowHeaderWidth < 1 ? headerWidth : 0) - 20 * automatic;
    int taken = rowHeaderWidth >= 1 && headerWidth > 0 ? percentWidth(percentBase, rowHeaderWidth) : 0;
    for (const int percent : std::as_const(columnWidths)) {
        if (percent > 0)
            taken += percentWidth(percentBase, percent);
    }
    if (percentBase < taken)
        percentBase = 2 * percentBase - taken;
    if (rowHeaderWidth >= 1 && headerWidth > 0)
        headerWidth = percentWidth(percentBase, rowHeaderWidth);
    autoColumnWidth = usable - headerWidth;
    for (const int percent : std::as_const(columnWidths)) {
        if (percent > 0)
            autoColumnWidth -= percentWidth(percentBase, percent);
    }
    if (automatic > 0)
        autoColumnWidth = (autoColumnWidth + 6) / automatic;
    m_explicitWidths = explicitWidths >= 1;

    // The header row.
    const QList<QFrame *> header = addRow(columnCount + 1);
    QFrame *corner = header.first();
    auto *cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setObjectName(corner->objectName() + QStringLiteral("_cLyt"));
    cornerLayout->setContentsMargins(0, 0, 0, 0);
    cornerLayout->setSpacing(0);
    cornerLabel = headerLabel(corner, QStringLiteral("m_cLb"), cornerText, rowHeaderAlignment(), true);
    cornerLabel->setMinimumHeight(30);
    cornerLabel->setIndent(4);
    cornerLayout->addWidget(cornerLabel);
    allHeaderLabels << cornerLabel;
    headerLabels << cornerLabel;
    cornerLabel->setFixedWidth(headerWidth);
    corner->setFixedWidth(headerWidth);
    columnWidthsUsed << headerWidth;
    if (!cornerText.isEmpty())
        rowHeights[0]
            = qMax(rowHeights[0], cornerLabel->sizeHint().height() + countBreakTags(cornerText) * lineSpacing);
    if (!hasHeaderColumn) {
        columnVisible[0] = false;
        corner->hide();
    }
    for (int c = 0; c < columnCount; ++c) {
        QFrame *cell = header.at(c + 1);
        const int width = columnWidth(c, m_explicitWidths);
        cell->setFixedWidth(width);
        auto *grid = new QGridLayout(cell);
        grid->setObjectName(cell->objectName() + QStringLiteral("_lyt"));
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        const QStringList parts = columnHeaders.at(c).split(QLatin1Char('\\'), Qt::KeepEmptyParts);
        int partHeight = 0;
        for (int j = 0; j < parts.size(); ++j) {
            QLabel *label = headerLabel(cell, QStringLiteral("%1_%2_lb").arg(cell->objectName()).arg(j), parts.at(j),
                                        columnAlignment(c), true);
            label->setMinimumHeight(30);
            label->setFixedWidth(width / int(parts.size()));
            label->setIndent(columnAlignment(c) == Qt::AlignRight ? 4 : 2);
            grid->addWidget(label, 0, j);
            columnHeaderLabels << label;
            allHeaderLabels << label;
            if (j == 0) {
                label->installEventFilter(this);
                columnFirstLabels << label;
            }
            partHeight = qMax(label->sizeHint().height(), label->height()) + countBreakTags(parts.at(j)) * lineSpacing
                + 2;
        }
        rowHeights[0] = qMax(rowHeights[0], partHeight);
        columnWidthsUsed << width;
    }
    if (!hasHeaderRow) {
        rowFrames.first()->hide();
        rowVisible[0] = false;
    }

    // The data rows.
    for (int r = 0; r < rowHeaders.size(); ++r) {
        const QList<QFrame *> row = addRow(columnCount + 1);
        QFrame *headerCell = row.first();
        auto *layout = new QHBoxLayout(headerCell);
        layout->setObjectName(headerCell->objectName() + QStringLiteral("_rLyt"));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        QLabel *label = headerLabel(headerCell, headerCell->objectName() + QStringLiteral("_rLb"), rowHeaders.at(r),
                                    rowHeaderAlignment(), false);
        label->setMinimumHeight(34);
        label->setIndent(8);
        layout->addWidget(label);
        allHeaderLabels << label;
        headerLabels << label;
        rowHeaderLabels << label;
        label->installEventFilter(this);
        label->setFixedWidth(headerWidth);
        headerCell->setFixedWidth(headerWidth);
        rowHeights[r + 1] = qMax(rowHeights[r + 1], qMax(label->sizeHint().height(), label->height())
                                                        + countBreakTags(rowHeaders.at(r)) * lineSpacing);
        for (int c = 0; c < columnCount; ++c) {
            QFrame *cell = row.at(c + 1);
            cell->setMinimumHeight(34);
            cell->setFixedWidth(columnWidth(c, m_explicitWidths));
            auto *grid = new QGridLayout(cell);
            grid->setObjectName(cell->objectName() + QStringLiteral("_Lyt"));
            grid->setContentsMargins(2, 0, 0, 0);
            grid->setSpacing(0);
        }
    }
    m_explicitWidths = hasExplicitWidths();
}

void WebTable::placeField(int fieldNumber, WebField *cell, bool last)
{
    const int index = int(fields.indexOf(fieldNumber));
    if (index >= 0 && rows() >= 1 && columns() >= 1 && cell) {
        cellFields[index] = cell;
        int row = 0;
        int column = 0;
        cellOf(index, &row, &column);
        const int placedHeight = cell->height() + 2;
        if (QFrame *frame = cellFrame(row, column)) {
            const int width = columnWidthsUsed.value(column + 1);
            const QString word = columnAligns.value(column, QStringLiteral("left"));
            cell->setTable(this);
            cell->setParent(frame);
            auto *grid = static_cast<QGridLayout *>(frame->layout());
            const int content = cell->contentWidth();
            const int free = width - content - 4;
            const int minimumHeight = cell->editorFrame->minimumHeight();
            if (free < 8 || word == QLatin1String("left")) {
                cell->mainLine->setFixedWidth(width - 4);
                grid->addWidget(cell, 0, 0);
            } else if (word == QLatin1String("center")) {
                auto *gap = new QLabel(frame);
                gap->setFixedSize(free / 2, minimumHeight);
                grid->addWidget(gap, 0, 0);
                cell->mainLine->setFixedWidth(width - free / 2 - 2);
                grid->addWidget(cell, 0, 1);
            } else {
                const int count = content > 0 ? width / content + 1 : 1;
                for (int k = 0; k < count; ++k) {
                    auto *gap = new QLabel(frame);
                    gap->setFixedSize(free / count, minimumHeight);
                    grid->addWidget(gap, 0, k);
                }
                cell->mainLine->setFixedWidth(width - count * (free / count) - 2);
                grid->addWidget(cell, 0, count);
            }
            // A row in a cell is as wide as its main line.
            cell->setFixedWidth(cell->mainLine->width());
            grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
            cell->show();
            FieldGroup *entry = cell->group();
            if (firstField() == cell && entry && !entry->isFirstVisible(fieldNumber))
                topGapLabel->hide();
            rowHeights[row + 1] = qMax(rowHeights[row + 1], placedHeight);
        }
    }
    if (!last)
        return;
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const QString text = customTexts.value(cellIndex(r, c));
            if (!text.isEmpty())
                placeCustomText(r, c, text);
        }
    }
}

void WebTable::placeCustomText(int row, int column, const QString &text)
{
    if (row >= rows() || column >= columns() || text.isEmpty())
        return;
    if (cellFields.value(cellIndex(row, column), nullptr))
        return;
    QFrame *frame = cellFrame(row, column);
    if (!frame)
        return;
    const int width = columnWidthsUsed.value(column + 1);
    auto *blank = new BlankCell(frame);
    blank->setContentsMargins(0, 0, 0, 0);
    blank->setOpenExternalLinks(true);
    blank->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    blank->setFrameShape(QFrame::NoFrame);
    blank->setLineWidth(0);
    blank->document()->setTextWidth(width - 4);
    blank->setFixedWidth(width - 4);
    blank->setHtml(text);
    QTextCursor cursor(blank->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat alignment;
    alignment.setAlignment(columnAlignment(column));
    cursor.mergeBlockFormat(alignment);
    rowHeights[row + 1] = qMax(rowHeights[row + 1], int(blank->document()->size().height()));
    blank->setFixedHeight(rowHeights[row + 1]);
    auto *grid = static_cast<QGridLayout *>(frame->layout());
    grid->addWidget(blank, 0, 0);
    grid->addItem(new QSpacerItem(10, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    customTextCells << blank;
}

void WebTable::setTitle(const QString &text)
{
    title = text;
    titleLabel->setText(text);
    if (text.isEmpty()) {
        titleLabel->hide();
        titleHeight = 0;
        return;
    }
    QTextDocument document;
    document.setDefaultFont(titleLabel->font());
    document.setTextWidth(tableWidth);
    document.setHtml(text);
    int height = int(document.size().height());
    const int lines = document.lineCount();
    if (lines == document.blockCount() && lines > 1 && document.lastBlock().text().isEmpty())
        height -= height / lines + height % lines;
    titleLabel->show();
    titleHeight = qMax(height + 10, 30);
    titleLabel->setFixedHeight(titleHeight);
}

int WebTable::columnWidthOf(int fieldNumber) const
{
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            if (fields.value(cellIndex(r, c)) == fieldNumber)
                return columnWidthsUsed.value(c + 1, 0);
        }
    }
    return 0;
}

bool WebTable::showLabelOf(int fieldNumber) const
{
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            if (fields.value(cellIndex(r, c)) == fieldNumber)
                return showLabels.value(c, false);
        }
    }
    return false;
}

int WebTable::rowHeightOf(const WebField *cell) const
{
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            if (cell && cellFields.value(cellIndex(r, c), nullptr) == cell)
                return rowHeights.value(r + 1, 0);
        }
    }
    return 0;
}

WebField *WebTable::firstField() const
{
    for (WebField *cell : cellFields) {
        if (cell)
            return cell;
    }
    return nullptr;
}

WebField *WebTable::lastField() const
{
    for (auto it = cellFields.crbegin(); it != cellFields.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

// ---- painting, colours and updates ------------------------------------------------------------

bool WebTable::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return QFrame::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    auto *label = qobject_cast<QLabel *>(watched);
    if (widget && (!label || label == titleLabel))
        drawLines(widget);
    else if (label)
        drawRequiredMarks(label);
    return QFrame::eventFilter(watched, event);
}

void WebTable::drawLines(QWidget *watched)
{
    const DisplayColors &colors = displayColors();
    QPen pen(colors.isLightScheme() ? QColor(117, 129, 138) : (colors.isDark() ? colors.colors[5] : QColor(Qt::black)));
    pen.setWidthF(0.5);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::BevelJoin);
    QPainter painter(watched);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(pen);
    const QRect area = watched->rect();
    if (watched == this) {
        QRect outline = area.adjusted(0, 0, -1, -1);
        if (topGapLabel->isVisible())
            outline.setTop(outline.top() + topGapLabel->height());
        painter.drawRect(outline);
        return;
    }
    if (watched == titleLabel) {
        painter.drawLine(area.x(), area.y() + area.height() - 1, area.x() + area.width(), area.y() + area.height() - 1);
        return;
    }
    const QString objectName = watched->objectName();
    if (objectName.startsWith(QLatin1String("rFm_"))) {
        const int k = int(rowFrames.indexOf(static_cast<QFrame *>(watched)));
        if (k >= 0 && k < rows() && (k == 0 || rowBorder))
            painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
        return;
    }
    if (!objectName.startsWith(QLatin1String("cFm_")))
        return;
    const int k = int(rowFrames.indexOf(static_cast<QFrame *>(watched->parentWidget())));
    const int perRow = columns() + 1;
    const int q = int(cells.indexOf(static_cast<QFrame *>(watched)));
    if (q < 0 || perRow <= 0)
        return;
    if ((k == 0 || columnBorder) && q % perRow > 0 && (columnVisible.value(0) || q % perRow > 1))
        painter.drawLine(area.left(), area.top(), area.left(), area.bottom());
    const int parts = watched->layout() ? watched->layout()->count() : 0;
    if (q <= perRow && parts > 1) {
        for (int j = 1; j < parts; ++j) {
            const int x = area.x() + j * (area.width() / parts);
            painter.drawLine(x, area.top(), x, area.bottom());
        }
    }
}

bool WebTable::allShowRequired(const QList<WebField *> &placed) const
{
    if (placed.isEmpty())
        return false;
    return std::all_of(placed.cbegin(), placed.cend(),
                       [](const WebField *cell) { return cell->showsRequiredMark(true); });
}

void WebTable::drawRequiredMarks(QLabel *label)
{
    QList<WebField *> placed;
    const QString objectName = label->objectName();
    if (objectName.endsWith(QLatin1String("_rLb"))) {
        const int r = int(rowHeaderLabels.indexOf(label));
        if (r < 0 || !hasHeaderColumn)
            return;
        for (int c = 0; c < columns(); ++c) {
            if (WebField *cell = cellFields.value(cellIndex(r, c), nullptr))
                placed << cell;
        }
    } else if (objectName.endsWith(QLatin1String("_lb")) && !hasHeaderColumn) {
        const int c = int(columnFirstLabels.indexOf(label));
        if (c < 0 || !hasHeaderRow)
            return;
        for (int r = 0; r < rows(); ++r) {
            if (WebField *cell = cellFields.value(cellIndex(r, c), nullptr))
                placed << cell;
        }
    } else {
        return;
    }
    if (!allShowRequired(placed))
        return;
    QPainter painter(label);
    drawRequiredMark(&painter, label->rect().x() + 2, label->rect().y() + 1, 6);
}

void WebTable::applyColors()
{
    const DisplayColors &colors = displayColors();
    const bool translucent = m_firstFieldRef && m_firstFieldRef->fieldWidget && m_firstFieldRef->rowNumber() % 2 == 0;
    QColor base = colors.pageShade(!translucent);
    const QColor text = colors.isDark() ? colors.colors[5] : QColor(Qt::black);
    const bool designColours = colors.isLightScheme();
    const auto designOr = [&](const QColor &colour) { return designColours ? colour : base; };

    setWindowColour(titleLabel, titleColor.isValid() && designColours ? titleColor : base);
    QPalette titleText = titleLabel->palette();
    titleText.setColor(QPalette::WindowText, text);
    titleLabel->setPalette(titleText);
    for (QFrame *frame : std::as_const(rowFrames))
        setWindowColour(frame, base);
    const int perRow = columns() + 1;
    for (int i = 0; i < rowFrames.size(); ++i) {
        const QColor colour = i == 0 ? cornerColor : rowHeaderColors.value(i);
        if (colour.isValid() && cells.value(i * perRow))
            setWindowColour(cells.at(i * perRow), designOr(colour));
    }
    for (int i = 1; i <= columns(); ++i) {
        const QColor colour = columnHeaderColors.value(i);
        if (colour.isValid() && cells.value(i))
            setWindowColour(cells.at(i), designOr(colour));
    }
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const QColor colour = fieldColors.value(cellIndex(r, c));
            if (colour.isValid())
                if (QFrame *frame = cellFrame(r, c))
                    setWindowColour(frame, designOr(colour));
        }
    }
    for (QLabel *label : std::as_const(allHeaderLabels)) {
        QPalette shade = label->palette();
        shade.setColor(QPalette::WindowText, text);
        label->setPalette(shade);
    }
    base.setAlpha(0);
    for (BlankCell *blank : std::as_const(customTextCells)) {
        QPalette shade = blank->palette();
        shade.setColor(QPalette::Text, text);
        shade.setColor(QPalette::Base, base);
        blank->setPalette(shade);
    }
    update();
}

int WebTable::updateRowVisibility()
{
    int shown = 0;
    for (int r = 0; r < rows(); ++r) {
        bool any = false;
        for (int c = 0; c < columns() && !any; ++c) {
            const WebField *cell = cellFields.value(cellIndex(r, c), nullptr);
            any = cell && !cell->isHidden();
        }
        rowFrames.at(r + 1)->setVisible(any);
        rowVisible[r + 1] = any;
        if (any)
            ++shown;
    }
    setVisible(shown > 0);
    return shown;
}

int WebTable::layoutHeight()
{
    int height = topGapHeight + titleHeight + 1;
    if (updateRowVisibility() <= 0)
        return 0;
    for (int k = 0; k < rowHeights.size(); ++k) {
        if (rowVisible.value(k))
            height += rowHeights.at(k);
    }
    if (extraHeight > 0)
        height += extraHeight;
    return height;
}

void WebTable::setFieldRects(int x, int y)
{
    if (topGapHeight > 0)
        y += topGapLabel->height();
    if (titleHeight > 0)
        y += titleLabel->height();
    for (int k = 0; k < rowHeights.size(); ++k) {
        if (!rowVisible.value(k))
            continue;
        const int height = rowHeights.at(k);
        if (k > 0) {
            int left = x;
            for (int i = 0; i < columnVisible.size(); ++i) {
                if (!columnVisible.at(i))
                    continue;
                const int width = columnWidthsUsed.value(i);
                if (i > 0) {
                    WebField *cell = cellFields.value(cellIndex(k - 1, i - 1), nullptr);
                    if (cell && cell->fieldWidget)
                        cell->fieldWidget->setWebGeometry(QRect(left, y, width, height));
                }
                left += width;
            }
        }
        y += height;
    }
}

void WebTable::refreshNumbering()
{
    m_firstFieldRef = firstField();
    if (m_firstFieldRef) {
        rowNumber = m_firstFieldRef->rowNumber();
        bool first = true;
        for (WebField *cell : std::as_const(cellFields)) {
            if (!cell)
                continue;
            if (!first)
                cell->setRowNumber(rowNumber);
            first = false;
        }
    }
    applyColors();
}

void WebTable::retranslate()
{
    if (!m_table)
        return;
    const QString corner = m_table->getCornerText(true);
    const QStringList rowHeaders = m_table->getRowHeaders(true);
    const QStringList columnHeaders = m_table->getColumnHeaders(true);
    customTexts = m_table->getCustomTexts(true);
    title = m_table->getTitle(true);
    if (!corner.isEmpty() && cornerLabel)
        cornerLabel->setText(corner);
    if (!title.isEmpty())
        titleLabel->setText(title);
    if (hasHeaderColumn) {
        for (int i = 1; i < headerLabels.size() && i - 1 < rowHeaders.size(); ++i)
            headerLabels.at(i)->setText(rowHeaders.at(i - 1));
    }
    if (hasHeaderRow) {
        QStringList parts;
        for (const QString &header : columnHeaders)
            parts += header.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
        for (int i = 0; i < columnHeaderLabels.size() && i < parts.size(); ++i)
            columnHeaderLabels.at(i)->setText(parts.at(i));
    }
    if (customTexts.isEmpty())
        return;
    int next = 0;
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const int index = cellIndex(r, c);
            if (cellFields.value(index, nullptr) || customTexts.value(index).isEmpty())
                continue;
            if (next < customTextCells.size())
                customTextCells.at(next++)->setHtml(customTexts.value(index));
        }
    }
}

#include "moc_webtable.cpp"
