#include "fields/zttextcell.h"

#include "fields/celleditorset.h"
#include "fields/fieldeditorkeys.h"
#include "model/field.h"
#include "records/fielddata.h"
#include "widgets/zteditmenu.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>

ZTtextCell::ZTtextCell(QWidget *parent)
    : QTextEdit(parent)
{
    setMinimumSize(80, 48);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(2);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    QTextOption option = document()->defaultTextOption();
    option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
    document()->setDefaultTextOption(option);
    document()->setDocumentMargin(3);
    viewport()->installEventFilter(this);
    connect(this, &QWidget::customContextMenuRequested, this, &ZTtextCell::slotCustomContextMenuRequested);
    connect(this, &QTextEdit::textChanged, this, &ZTtextCell::slotValueChanged);
}

void ZTtextCell::setFieldData(FieldData *value)
{
    data = value;
    colorState = data ? data->colorState : 0;
    applyCellColors(this, colorState);
    if (!data)
        return;
    const int width = data->field ? int(data->field->getStore()) : data->storeWidth;
    capacity = qMax(int(data->value.size()), width);
    connect(this, &QTextEdit::textChanged, this, &ZTtextCell::slotCheckLength, Qt::UniqueConnection);
}

bool ZTtextCell::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isForbiddenFieldText(key->text())) {
            QApplication::beep();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (data && data->listFlag) {
                Q_EMIT ReturnKeyPressed(this);
                return true;
            }
            break;
        default:
            if (isFixedCellValue(data) || isReadOnly())
                return true;
            break;
        }
    }
    return QTextEdit::event(event);
}

// Every paste and drop comes through here: a text with a "|" or a display
// blank is refused whole, as typing them is.
void ZTtextCell::insertFromMimeData(const QMimeData *source)
{
    if (!source || isForbiddenFieldText(source->text())) {
        QApplication::beep();
        return;
    }
    if (isFixedCellValue(data) || isReadOnly())
        return;
    QTextEdit::insertFromMimeData(source);
}

bool ZTtextCell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT TextDoubleClicked();
        return true;
    }
    return QTextEdit::eventFilter(watched, event);
}

void ZTtextCell::slotCustomContextMenuRequested()
{
    if (menu)
        menu->popup(QCursor::pos());
}

void ZTtextCell::slotValueChanged()
{
    if (!data)
        return;
    data->value = toPlainText();
    Q_EMIT data->FieldDataChanged();
}

void ZTtextCell::slotCheckLength()
{
    const QString text = toPlainText();
    if (capacity <= 0 || text.size() <= capacity)
        return;
    const int position = textCursor().position();
    {
        const QSignalBlocker quiet(this);
        setPlainText(text.left(capacity));
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(capacity, position));
    setTextCursor(cursor);
    slotValueChanged();
    QApplication::beep();
}

#include "moc_zttextcell.cpp"
