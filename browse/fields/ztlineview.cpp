#include "fields/ztlineview.h"

#include "fields/fieldwidget.h"
#include "fields/ztlinewidget.h"
#include "model/field.h"
#include "model/study.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

bool isSubjectIdField(const FieldWidget *owner)
{
    return owner && owner->field && owner->field->getNumber(true) == 6;
}

int boundingWidth(const QFontMetrics &metrics, QChar c)
{
    return metrics.boundingRect(c).width();
}

} // namespace

ZTlineView::ZTlineView(ZTlineWidget *lineEditor)
    : QLabel(lineEditor), line(lineEditor)
{
    installEventFilter(this);
}

bool ZTlineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::ToolTip && line) {
        FieldWidget *owner = line->owner;
        if (isSubjectIdField(owner) && owner->field->study()) {
            auto *help = static_cast<QHelpEvent *>(event);
            const qlonglong subject = owner->value().toLongLong();
            QString tip;
            if (subject > 0)
                tip = owner->field->study()->subjectAlias(quint64(subject));
            else
                tip = tr("Select Plate-Change Barcode/Keys to change subject ID.");
            QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
    }
    return QLabel::eventFilter(watched, event);
}

void ZTlineView::paintEvent(QPaintEvent *)
{
    if (!line || !line->owner)
        return;
    QPainter painter(this);
    if (line->owner->isBlank()) {
        if (!formatText.isEmpty())
            paintHint(painter);
        return;
    }
    paintSpread(painter);
}

void ZTlineView::paintHint(QPainter &painter)
{
    painter.fillRect(rect(), palette().window());
    QColor hint = palette().color(QPalette::Text);
    hint.setAlpha(96);
    painter.setPen(hint);
    QFont font = QApplication::font();
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.drawText(rect().adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, formatText);
}

void ZTlineView::paintSpread(QPainter &painter)
{
    FieldWidget *owner = line->owner;
    QFont font = line->font();
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int display = owner->field ? owner->field->getDisplay() : 0;
    QString format = owner->field ? owner->field->getFormat() : QString();
    QString value = line->text();
    const int cellMinimum = boundingWidth(metrics, QLatin1Char('9'));
    const bool highResolution = devicePixelRatioF() > 1.0;

    if (isSubjectIdField(owner) && !value.isEmpty() && owner->field->study()) {
        value = owner->field->study()->subjectAliasText(value);
        QString widest = value;
        widest.replace(QLatin1Char('1'), QLatin1Char('9'));
        const int needed = qMax(metrics.boundingRect(widest).width() + 8,
                                (cellMinimum + 4) * int(value.size()));
        if (needed != owner->width()) {
            const int width = qMax(needed, owner->fieldRect.width());
            owner->resize(width, owner->height());
            line->resize(width - 4, line->height());
            if (owner->webLayout)
                Q_EMIT owner->ResizeWidth(width);
        }
    }

    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Text));
    bool filledWithNines = false;
    if (format.isEmpty()) {
        const bool numeric = owner->widgetType == FieldWidget::NumberLine
            || owner->widgetType == FieldWidget::TimeLine;
        format = QString(display, numeric ? QLatin1Char('9') : QLatin1Char('M'));
        filledWithNines = numeric;
    }
    int cells = int(value.size());
    if (!(highResolution && isSubjectIdField(owner)))
        cells = qMax(cells, int(format.size()));
    QList<int> widths;
    int sum = 0;
    for (int i = 0; i < cells; ++i) {
        const QChar c = i < value.size() ? value.at(i) : (i < format.size() ? format.at(i) : QLatin1Char(' '));
        const int w = qMax(cellMinimum, boundingWidth(metrics, c) + 1);
        widths.append(w);
        sum += w;
    }
    if (cells == 0)
        return;
    const QRect area = rect();
    if (highResolution) {
        const qreal gap = qMax<qreal>(0.0, qreal(area.width() - sum) / (cells + 1));
        qreal x = area.x() + gap;
        for (int i = 0; i < cells; ++i) {
            if (i < value.size())
                painter.drawText(QRectF(x, area.y(), widths.at(i), area.height()), Qt::AlignCenter,
                                 QString(value.at(i)));
            x += widths.at(i) + gap;
        }
        return;
    }
    const int g = (area.width() - sum) / (cells + 1);
    const double f = (area.width() - sum) / (cells + 1.0) + (filledWithNines ? 0.0 : 0.4);
    const int step = qMax(0, int(f));
    int x = area.x() + qMax(0, g);
    if (g >= 1 && qMax(0, g) == step)
        x += step / 2;
    for (int i = 0; i < cells; ++i) {
        if (i < value.size())
            painter.drawText(QRect(x, area.y(), widths.at(i), area.height()), Qt::AlignCenter, QString(value.at(i)));
        x += widths.at(i) + step;
    }
}

#include "moc_ztlineview.cpp"
