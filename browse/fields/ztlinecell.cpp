#include "fields/ztlinecell.h"

#include "fields/celleditorset.h"
#include "fields/fieldeditorkeys.h"
#include "model/field.h"
#include "records/fielddata.h"
#include "widgets/zteditmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

namespace {

// Refuses an edit that adds a "|" or a display blank to the cell: dropping
// text reaches the line without a key press. The cell's value before the edit
// is its field data's, so a loaded value is left as it is.
class ForbiddenTextValidator : public QValidator
{
public:
    explicit ForbiddenTextValidator(ZTlineCell *cell)
        : QValidator(cell), m_cell(cell)
    {
    }

    State validate(QString &input, int &) const override
    {
        const QString before = m_cell->data ? m_cell->data->value : QString();
        return forbiddenCount(input) > forbiddenCount(before) ? Invalid : Acceptable;
    }

private:
    static int forbiddenCount(const QString &text)
    {
        return int(text.count(QLatin1Char('|')) + text.count(QChar(0x00A0)));
    }

    const ZTlineCell *m_cell;
};

} // namespace

ZTlineCell::ZTlineCell(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false);
    setMinimumSize(16, 24);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setTextMargins(3, 0, 3, 0);
    connect(this, &QWidget::customContextMenuRequested, this, &ZTlineCell::slotCustomContextMenuRequested);
    connect(this, &QLineEdit::textChanged, this, &ZTlineCell::slotValueChanged);
    setValidator(new ForbiddenTextValidator(this));
}

void ZTlineCell::setFieldData(FieldData *value)
{
    data = value;
    colorState = data ? data->colorState : 0;
    applyCellColors(this, colorState);
    if (!data)
        return;
    const int width = data->field ? int(data->field->getStore()) : data->storeWidth;
    setMaxLength(2 * qMax(int(data->value.size()), width));
}

bool ZTlineCell::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isForbiddenFieldText(key->text())
            || (key->matches(QKeySequence::Paste) && isForbiddenFieldText(QApplication::clipboard()->text()))) {
            QApplication::beep();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        default:
            if (isFixedCellValue(data) || isReadOnly())
                return true;
            break;
        }
    }
    return QLineEdit::event(event);
}

void ZTlineCell::focusInEvent(QFocusEvent *event)
{
    deselect();
    QLineEdit::focusInEvent(event);
}

void ZTlineCell::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    const QRect outer(0, 0, width() - 1, height() - 1);
    painter.drawRect(outer);
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

void ZTlineCell::slotCustomContextMenuRequested()
{
    if (menu)
        menu->popup(QCursor::pos());
}

void ZTlineCell::slotValueChanged()
{
    if (!data)
        return;
    data->value = text();
    Q_EMIT data->FieldDataChanged();
}

#include "moc_ztlinecell.cpp"
