// The input restrictions of a field widget's editor, built from the field's
// format: Qt input masks for the line editors, a number validator for Number
// and Time fields without a format, and the capacity of the multi-line editor.
#include "fields/fieldwidget.h"

#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "records/valuefitting.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The blank of the masks built here: a no-break space, which only the editor shows.
const QString kMaskBlank = QStringLiteral(";") + QChar(0x00A0);

bool isMaskMeta(QChar c)
{
    static const QString meta = QStringLiteral(" AaNnXx90Dd#HhBb><!;\\[]{}");
    return meta.contains(c);
}

QString withCase(const QString &mask, uint mapping)
{
    if (mapping == 1)
        return QLatin1Char('>') + mask;
    if (mapping == 2)
        return QLatin1Char('<') + mask;
    return mask;
}

bool startsWithSign(const QString &format)
{
    return format.startsWith(QLatin1Char('s')) || format.startsWith(QLatin1Char('S'));
}

// Mixed: digits placed among literal characters, like "nn/nn/nnnn".
bool isMixedNumberFormat(const QString &format)
{
    if (startsWithSign(format) || !format.contains(QLatin1Char('n')))
        return false;
    bool allDigitPlaces = true;
    bool literal = false;
    for (const QChar c : format) {
        if (c != QLatin1Char('n'))
            allDigitPlaces = false;
        if (!c.isDigit() && c != QLatin1Char('n') && c != QLatin1Char('.'))
            literal = true;
    }
    return !allDigitPlaces && literal;
}

bool isControlNumberDateField(const Field *field)
{
    const Plate *plate = field->plate();
    return field->getNumber(true) == 8 && plate && plate->number() == 501 && plate->isControlNumberPlate();
}

} // namespace

void FieldWidget::setupInputMask()
{
    if (!field)
        return;
    QString format = field->getFormat();
    if (widgetType == TimeLine)
        format = timeFormatAsNumber(format);
    if (widgetType == TextBox) {
        if (field->getStore() != 0)
            setupTextCapacity(format);
        return;
    }
    if (!lineEditor)
        return;
    if (field->getNumber(true) == 6)
        format.remove(QLatin1Char('-'));
    switch (widgetType) {
    case NumberLine:
    case TimeLine:
        setupNumberMask(format);
        break;
    case StringLine:
        setupStringMask(format);
        break;
    case DateLine:
        setupDateMask(format);
        break;
    default:
        return;
    }
    blankText = lineEditor->text();
    if (blankText == format)
        blankText.clear();
    maskEmptyText = blankText;
}

void FieldWidget::setupNumberMask(QString format)
{
    const int store = int(field->getStore());
    const int width = store != 0 ? store : field->getDisplay();
    if (isKeyField()) {
        if (format.isEmpty()) {
            if (width != 0)
                format = QString(width, QLatin1Char('n'));
        } else {
            format.replace(QLatin1Char('s'), QLatin1Char('n'));
            format.replace(QLatin1Char('S'), QLatin1Char('n'));
        }
    }
    if (format.isEmpty()) {
        static const QRegularExpression number(QStringLiteral("[+-]?\\d*\\.?\\d*"));
        lineEditor->setValidator(new QRegularExpressionValidator(number, lineEditor));
        if (width != 0)
            lineEditor->setMaxLength(width);
        return;
    }
    const bool mixed = isMixedNumberFormat(format);
    const qsizetype firstDigit = format.indexOf(QLatin1Char('n'));
    QString mask;
    qsizetype from = 0;
    if (startsWithSign(format)) {
        mask = QStringLiteral("#");
        from = 1;
    }
    for (qsizetype j = from; j < format.size(); ++j) {
        const QChar c = format.at(j);
        const bool afterDigits = mixed && j > firstDigit;
        if (c == QLatin1Char('n')) {
            mask += QLatin1Char('9');
        } else if (c == QLatin1Char('.')) {
            mask += afterDigits ? QLatin1Char('X') : QLatin1Char('.');
        } else if (c.isDigit()) {
            reapplyMask = true;
            if (afterDigits)
                mask += QLatin1Char('9');
            else
                mask += (c == QLatin1Char('9') || c == QLatin1Char('0')) ? QStringLiteral("\\") + c : QString(c);
        } else if (afterDigits) {
            mask += QLatin1Char('X');
        } else if (isMaskMeta(c)) {
            mask += QLatin1Char('\\') + QString(c);
            reapplyMask = true;
        } else {
            mask += c;
        }
    }
    if (mixed) {
        mask += kMaskBlank;
        lineEditor->fillMark = true;
        lineEditor->fillChar = QLatin1Char('n');
        if (widgetType == NumberLine)
            widgetType = StringLine;
        reapplyMask = true;
    }
    if (field->isFixedVisitField()) {
        lineEditor->setToolTip(tr("Value must be %1").arg(field->getFixedVisitNumber()));
        return;
    }
    inputMask = mask;
    lineEditor->setInputMask(mask);
}

void FieldWidget::setupStringMask(QString format)
{
    const uint mapping = field->getMapping();
    const int store = int(field->getStore());
    if (format.isEmpty()) {
        if (store != 0)
            lineEditor->setMaxLength(store);
        return;
    }
    format = mapCase(format, mapping);
    const qsizetype firstFree = format.indexOf(QLatin1Char('^'));
    if (firstFree >= 0) {
        bool changed = false;
        for (qsizetype i = firstFree + 1; i < format.size(); ++i) {
            if (format.at(i) != QLatin1Char('^')) {
                format[i] = QLatin1Char('^');
                changed = true;
            }
        }
        if (changed && !lineEditor->fillMark) {
            lineEditor->fillMark = true;
            lineEditor->fillChar = QLatin1Char('^');
        }
    }
    if (format.count(QLatin1Char('^')) == 1 && format.endsWith(QLatin1Char('^')) && store > format.size())
        format = format.leftJustified(store, QLatin1Char('^'));
    QString mask;
    for (const QChar c : std::as_const(format)) {
        if (c == QLatin1Char('^')) {
            mask += QLatin1Char('x');
            reapplyMask = true;
        } else if (isMaskMeta(c)) {
            mask += QLatin1Char('\\') + QString(c);
            reapplyMask = true;
        } else {
            mask += c;
        }
    }
    inputMask = withCase(mask, mapping) + kMaskBlank;
    lineEditor->setInputMask(inputMask);
}

void FieldWidget::setupDateMask(QString format)
{
    if (isControlNumberDateField(field))
        format = QStringLiteral("yymmdd");
    if (format.isEmpty())
        return;
    QString mask;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('y') || lower == QLatin1Char('d')) {
            mask += QLatin1Char('9');
            ++i;
        } else if (lower == QLatin1Char('m')) {
            if (i + 2 < format.size() && format.at(i + 2).toLower() == QLatin1Char('m')) {
                mask += QStringLiteral("NNN");
                i += 3;
            } else {
                mask += QStringLiteral("99");
                i += 2;
            }
        } else if (c == QLatin1Char('0') || c == QLatin1Char('9')) {
            mask += QLatin1Char('\\') + QString(c);
            ++i;
        } else {
            mask += c;
            ++i;
        }
    }
    inputMask = withCase(mask, field->getMapping());
    lineEditor->setInputMask(inputMask);
}

void FieldWidget::setupTextCapacity(const QString &formatText)
{
    if (!textEditor)
        return;
    const int store = int(field->getStore());
    if (store > 0) {
        const QFontMetrics metrics(textEditor->font());
        const int characterWidth = qMax(1, metrics.horizontalAdvance(QLatin1Char('D')));
        const QRect box = textEditor->boxRect;
        const int columns = qMax(1, box.width() / characterWidth);
        int lines = store / columns;
        if (store * 10 / columns > lines * 10)
            ++lines;
        const int spacing = metrics.lineSpacing();
        int height = spacing * lines;
        const int current = textEditor->expandedRect.height();
        if (current < height)
            height += spacing;
        height = qMax(height, current);
        if (height <= spacing)
            height = 2 * spacing;
        textEditor->expandedRect = QRect(box.x(), box.y(), box.width(), height + 4);
        textEditor->maxLength = store;
        connect(textEditor, &QTextEdit::textChanged, textEditor, &ZTtextWidget::slotCheckLength,
                Qt::UniqueConnection);
    }
    if (!formatText.isEmpty() && !formatText.startsWith(QLatin1Char('^'))) {
        const QString format = mapCase(formatText, field->getMapping());
        const qsizetype firstFree = format.indexOf(QLatin1Char('^'));
        blankText = firstFree < 0 ? format : format.left(firstFree);
        textEditor->formatTemplate = format.leftJustified(store, QLatin1Char('^'));
    }
}
