#include "widgets/colorpick.h"

#include "ui_colorpick.h"
#include "widgets/buttonfaces.h"
#include "widgets/glyphpen.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>

namespace {

const char *const fixedColours[24] = {
        "#FDEDEC", "#F5EEF8", "#F4ECF7", "#EAF2F8", "#EBF5FB", "#E8F8F5", "#E9F7EF", "#EAEAE1",
        "#FDF2E9", "#FBEEE6", "#F2F3F4", "#EBEDEF", "#F2D7D5", "#EBDEF0", "#E8DAEF", "#D4E6F1",
        "#D6EAF8", "#D1F2EB", "#D4EFDF", "#E6E6DC", "#FAE5D3", "#F6DDCC", "#E5E7E9", "#D6DBDF"};

const int firstCustom = 24;
const int lastCustom = 35;

// Whether the mouse button is down on one of the painted buttons.
bool buttonPressed = false;

const QColor separatorColour(189, 195, 199);

} // namespace

ColorPick::ColorPick(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::ColorPick>())
{
    ui->setupUi(this);
    for (const char *name : fixedColours)
        m_palette.append(QLatin1String(name));
    while (m_palette.size() <= lastCustom)
        m_palette.append(QString());

    QTableWidget *table = ui->colorTbl;
    QFont font = table->font();
    font.setPointSize(qMax(1, font.pointSize() - 3));
    table->setFont(font);
    table->setRowCount(3);
    table->setColumnCount(12);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    for (int row = 0; row < 3; ++row) {
        table->setRowHeight(row, 24);
        for (int column = 0; column < 12; ++column) {
            if (row == 0)
                table->setColumnWidth(column, 24);
            auto *item = new QTableWidgetItem(QString::number(row * 12 + column));
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            table->setItem(row, column, item);
        }
    }
    m_dialog = new QColorDialog(QColor(m_previous), this);

    connect(ui->addBtn, &QToolButton::clicked, this, &ColorPick::slotAddColor);
    connect(ui->revertBtn, &QToolButton::clicked, this, &ColorPick::slotRestore);
    connect(table, &QTableWidget::cellClicked, this, &ColorPick::slotSelectColor);
    for (QObject *watched : {static_cast<QObject *>(this), static_cast<QObject *>(ui->selLb),
                             static_cast<QObject *>(ui->revertBtn), static_cast<QObject *>(ui->addBtn),
                             static_cast<QObject *>(table->viewport())})
        watched->installEventFilter(this);
    showColor(m_previous);
}

ColorPick::~ColorPick() = default;

QString ColorPick::color() const
{
    return ui->selLb->palette().color(QPalette::Window).name();
}

void ColorPick::showColor(const QString &name)
{
    QColor colour(name);
    if (!colour.isValid())
        colour = QColor(m_previous);
    QPalette palette = ui->selLb->palette();
    palette.setColor(QPalette::Window, colour);
    const int grey = int(255 - (colour.red() + colour.green() + colour.blue()) / 3.0);
    palette.setColor(QPalette::WindowText, QColor(grey, grey, grey));
    ui->selLb->setPalette(palette);
    ui->selLb->setText(colour.name().toUpper());
}

int ColorPick::nextCustomSlot()
{
    int slot = -1;
    for (int at = m_cursor; at <= lastCustom; ++at) {
        if (m_palette.at(at).isEmpty()) {
            slot = at;
            break;
        }
    }
    if (slot < 0)
        slot = m_cursor + 1 > lastCustom ? firstCustom : m_cursor + 1;
    m_cursor = slot;
    return slot;
}

void ColorPick::slotAddColor()
{
    const QPointer<ColorPick> self(this);
    const int answer = m_dialog->exec();
    if (!self || answer != QDialog::Accepted)
        return;
    const QString name = m_dialog->selectedColor().name();
    m_palette[nextCustomSlot()] = name;
    ui->colorTbl->viewport()->update();
    showColor(name);
}

void ColorPick::slotRestore()
{
    showColor(m_previous);
}

void ColorPick::slotSelectColor(int r, int c)
{
    const QTableWidgetItem *item = ui->colorTbl->item(r, c);
    if (!item)
        return;
    const QString entry = m_palette.value(item->text().toInt());
    if (!entry.isEmpty())
        showColor(entry);
}

void ColorPick::setColor(const QString &name)
{
    if (!QColor(name).isValid())
        return;
    m_previous = name;
    showColor(name);
    for (const QString &entry : std::as_const(m_palette)) {
        if (entry.isEmpty())
            break;
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return;
    }
    m_palette[nextCustomSlot()] = name;
    ui->colorTbl->viewport()->update();
}

QString ColorPick::customColors() const
{
    QString list;
    for (int slot = firstCustom; slot <= lastCustom && !m_palette.at(slot).isEmpty(); ++slot)
        list += m_palette.at(slot) + QLatin1Char('|');
    return list;
}

void ColorPick::setCustomColors(const QString &list)
{
    m_cursor = firstCustom;
    for (const QString &part : list.split(QLatin1Char('|'))) {
        if (m_cursor > lastCustom)
            break;
        if (part.isEmpty() || !QColor(part).isValid())
            continue;
        m_palette[m_cursor++] = part;
    }
    ui->colorTbl->viewport()->update();
}

void ColorPick::paintSwatches()
{
    QTableWidget *table = ui->colorTbl;
    QPainter painter(table->viewport());
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QRect cell(table->columnViewportPosition(column), table->rowViewportPosition(row),
                             table->columnWidth(column), table->rowHeight(row));
            const QRect inner(cell.x() + 3, cell.y() + 3, cell.width() - 4, cell.height() - 4);
            const QColor colour(m_palette.value(row * 12 + column));
            if (!colour.isValid())
                continue;
            if (colour == QColor(Qt::white)) {
                // White stays visible as an outline.
                painter.setPen(glyphPen(QColor(127, 127, 127, 77), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(inner);
            } else {
                painter.fillRect(inner, colour);
            }
        }
    }
    const int y = table->viewport()->rect().top() + 2 * table->rowHeight(0) + 1;
    painter.setPen(glyphPen(separatorColour, 1));
    painter.drawLine(3, y, table->viewport()->width() - 3, y);
}

bool ColorPick::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == ui->colorTbl->viewport() && type == QEvent::Paint) {
        paintSwatches();
        return true;
    }
    if (watched == ui->addBtn || watched == ui->revertBtn) {
        auto *button = static_cast<QToolButton *>(watched);
        if (type == QEvent::Paint) {
            QPainter painter(button);
            if (button == ui->addBtn)
                paintPlusBox(button, &painter, buttonPressed);
            else
                paintRefreshBox(button, &painter, buttonPressed);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            buttonPressed = type == QEvent::MouseButtonPress;
            button->update();
        }
    } else if (watched == ui->selLb && type == QEvent::Paint) {
        QPainter painter(ui->selLb);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(glyphPen(Qt::white, 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ui->selLb->rect());
    } else if (watched == this && type == QEvent::Paint) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(glyphPen(separatorColour, 0.5));
        const QRect r = rect();
        painter.drawLine(r.x(), r.y() + 1, r.x() + 476, r.y() + 1);
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_colorpick.cpp"
