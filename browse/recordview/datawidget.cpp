#include "recordview/datawidget.h"

#include "fields/fieldfocus.h"
#include "fields/fieldpreferences.h"
#include "fields/fieldtriggers.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/webfield.h"
#include "fields/webframe.h"
#include "fields/webtable.h"
#include "fields/ztlinewidget.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/record.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QToolTip>

bool DataWidget::fitPending = false;
bool DataWidget::colorBackgrounds = false;
int DataWidget::pendingFocusIndex = -1;

namespace {

bool ecFocusMovedFlag = false;

QRect unionOfBoxes(const Field *field)
{
    QRect all;
    for (const QRect &box : field->rects())
        all = all.united(box);
    return all;
}

} // namespace

DataWidget::DataWidget(Study *study, QWidget *parent)
    : QWidget(parent), m_study(study)
{
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::TabFocus);
    resize(884, 1100);
    imageTimer.setSingleShot(true);
    installEventFilter(this);
    if (study) {
        connect(study, &Study::ImageAvailable, this, &DataWidget::slotImageAvailable);
        connect(study, &Study::CRFTypeChanged, this, &DataWidget::slotCRFTypeChanged);
    }
    connect(&imageTimer, &QTimer::timeout, this, &DataWidget::slotImageTimeout);
    colorBackgrounds = displayColors().scheme == 2;
}

DataWidget::~DataWidget()
{
    if (currentDataWidget() == this)
        setCurrentFieldOwner(nullptr, nullptr, 1);
    if (m_ownsBlindedRects)
        delete m_blindedRects;
    clearFieldGroups(&rowGroups);
}

void DataWidget::setEcFocusMoved(bool on)
{
    ecFocusMovedFlag = on;
}

bool DataWidget::ecFocusMoved()
{
    return ecFocusMovedFlag;
}

bool DataWidget::hasPendingFocus()
{
    return pendingFocusIndex >= 0;
}

int DataWidget::plateNumber() const
{
    return m_plate ? m_plate->number() : 0;
}

FieldWidget *DataWidget::fieldWidgetAt(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields.at(index) : nullptr;
}

FieldWidget *DataWidget::fieldWidgetFor(const Field *field) const
{
    for (FieldWidget *widget : m_fields) {
        if (field && widget->field == field)
            return widget;
    }
    return nullptr;
}

FieldWidget *DataWidget::fieldWidgetForNumber(int recordFieldNumber, int *index) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        FieldWidget *widget = m_fields.at(i);
        if (widget->field && widget->field->getNumber(true) == recordFieldNumber) {
            if (index)
                *index = i;
            return widget;
        }
    }
    if (index)
        *index = -1;
    return nullptr;
}

// ---- building --------------------------------------------------------------------------

void DataWidget::setPlate(int plateNumber, Record *record, bool readOnly)
{
    m_record = record;
    pendingFocusIndex = -1;
    if (plateNumber == 0 || !record) {
        setFocusPolicy(Qt::NoFocus);
        imageName.clear();
    } else {
        if (!m_blindedRects) {
            m_blindedRects = new QList<QRect>;
            m_ownsBlindedRects = true;
        }
        m_plate = m_study ? m_study->getPlate(plateNumber) : nullptr;
        if (m_study)
            m_language = m_study->currentLanguage();
        if (m_plate && m_plate->isECRF()) {
            buildWebLayout(readOnly);
            imageName.clear();
        } else {
            if (m_triggerEntry) {
                imageName.clear();
            } else {
                QString visitText = record->field(5);
                if (!visitText.isEmpty())
                    visitText = QString::number(record->visitNumber());
                imageName = backgroundNameFor(plateNumber, visitText);
            }
            buildFieldWidgets(readOnly);
        }
    }
    resetFieldFocusState();
    setCurrentFieldOwner(m_record.data(), this, 1);
    setReasonMode(entryLevel);
    setEntryMode(entryMode);
    loadPageImage();
}

QString DataWidget::backgroundNameFor(int plateNumber, const QString &visitText) const
{
    if (!m_study)
        return QString();
    return m_study->crfBackgroundName(plateNumber, visitText, m_study->crfType(), colorBackgrounds);
}

void DataWidget::buildFieldWidgets(bool readOnly)
{
    currentIndex = 0;
    currentEditor = nullptr;
    if (!m_plate)
        return;
    // Created from the bottom of the page upwards, so that a widget nearer the
    // top lies above the ones below it; among equal tops the later field first.
    QList<Field *> creation;
    for (Field *field : m_plate->getFields()) {
        const QRect box = unionOfBoxes(field);
        if (!box.isValid())
            continue;
        int at = 0;
        while (at < creation.size() && unionOfBoxes(creation.at(at)).top() > box.top())
            ++at;
        creation.insert(at, field);
    }
    for (Field *field : std::as_const(creation)) {
        FieldWidget *widget = createFieldWidget(field);
        if (!widget)
            continue;
        widget->setUnblinded(revealBlinded);
        widget->resetValue(true, true);
        const int number = field->getNumber(true);
        int at = 0;
        while (at < m_fields.size() && m_fields.at(at)->field->getNumber(true) <= number)
            ++at;
        m_fields.insert(at, widget);
    }
    for (FieldWidget *widget : std::as_const(m_fields))
        connectFieldWidget(widget);
    setRecord(m_record.data(), readOnly, true);
}

FieldWidget *DataWidget::createFieldWidget(Field *field)
{
    const int number = field->getNumber(true);
    const int plateNo = m_plate->number();
    const QString name = QStringLiteral("plt%1_%2")
                             .arg(plateNo, 3, 10, QLatin1Char('0'))
                             .arg(number, 3, 10, QLatin1Char('0'));
    const QRect box = unionOfBoxes(field);
    const bool controlPlate = plateNo == 501 && m_plate->isControlNumberPlate();
    int type = 0;
    switch (field->getType()) {
    case 1:
        type = controlPlate && number == 8 ? FieldWidget::DateLine : FieldWidget::NumberLine;
        break;
    case 2:
        if (plateNo == 501 && number == 6)
            type = FieldWidget::NumberLine;
        else
            type = int(field->getStore()) == field->getDisplay() ? FieldWidget::StringLine : FieldWidget::TextBox;
        break;
    case 3:
        type = FieldWidget::DateLine;
        break;
    case 4:
        type = FieldWidget::Scale;
        break;
    case 5:
        type = field->rects().size() == 1 ? FieldWidget::ComboBox : FieldWidget::ChoiceBoxes;
        break;
    case 6:
        type = FieldWidget::CheckBox;
        break;
    case 7:
        type = FieldWidget::TimeLine;
        break;
    default:
        return nullptr;
    }
    const QList<QRect> &boxes = field->rects();
    if (type == FieldWidget::ChoiceBoxes && (boxes.isEmpty() || !boxes.first().isValid()))
        return nullptr;
    auto *widget = new FieldWidget(type, this, name, false);
    widget->field = field;
    switch (type) {
    case FieldWidget::TextBox:
        widget->setTextGeometry(box);
        break;
    case FieldWidget::CheckBox:
        widget->setCheckGeometry(box);
        break;
    case FieldWidget::ComboBox:
        widget->setComboGeometry(boxes.first());
        break;
    case FieldWidget::Scale:
        widget->setVasGeometry(box);
        if (widget->vasEditor)
            widget->vasEditor->setRange(field->getLeftValue(), field->getRightValue(), field->getPrecision());
        break;
    case FieldWidget::ChoiceBoxes:
        for (int i = 0; i < boxes.size() && boxes.at(i).isValid(); ++i) {
            widget->addChoiceBox(i, boxes.at(i));
            if (field->getBlinded() == 1 && m_blindedRects)
                m_blindedRects->append(boxes.at(i));
        }
        break;
    default:
        widget->setLineGeometry(box);
        break;
    }
    if (type == FieldWidget::NumberLine || type == FieldWidget::StringLine || type == FieldWidget::DateLine
        || type == FieldWidget::TextBox || type == FieldWidget::TimeLine)
        widget->setupInputMask();
    if (!widget->isKeyField())
        widget->setEditable(true);
    const bool blinded = field->getBlinded() == 1;
    widget->setBlinded(blinded);
    if (blinded && type != FieldWidget::ChoiceBoxes && m_blindedRects)
        m_blindedRects->append(box);
    return widget;
}

void DataWidget::connectFieldWidget(FieldWidget *widget)
{
    connect(widget, &FieldWidget::ValueChanged, this, qOverload<FieldWidget *>(&DataWidget::ValueChanged));
    connect(widget, &FieldWidget::DeleteMissingValue, this, &DataWidget::DeleteMissingValue);
    connect(widget, &FieldWidget::SetLastMissingValue, this, &DataWidget::SetLastMissingValue);
    connect(widget, &FieldWidget::ResolveQueryByReason, this, &DataWidget::ResolveQueryByReason);
    connect(widget, &FieldWidget::MoveFocus, this, &DataWidget::slotMoveFocus);
}

void DataWidget::setRevealBlinded(bool reveal)
{
    revealBlinded = reveal;
    const bool blindedPage = webLayout || (canvasMode != PageOnlyMode && m_blindedRects && !m_blindedRects->isEmpty());
    for (FieldWidget *widget : std::as_const(m_fields)) {
        if (blindedPage && widget->editorState() && widget->isInputEnabled() != reveal)
            widget->setUnblinded(reveal);
        widget->unmasked = reveal;
    }
}

void DataWidget::setBlindedRects(QList<QRect> *rects)
{
    if (canvasMode != PageOnlyMode)
        return;
    if (m_ownsBlindedRects)
        delete m_blindedRects;
    m_ownsBlindedRects = false;
    m_blindedRects = rects;
}

void DataWidget::setPageFor(int plateNumber, int visitNumber)
{
    if (webLayout || canvasMode == PageOnlyMode || imageName.isEmpty())
        return;
    imageName = backgroundNameFor(plateNumber, QString::number(visitNumber));
    loadPageImage();
}

void DataWidget::storeCurrentValues()
{
    for (FieldWidget *widget : std::as_const(m_fields))
        widget->storeCurrentValue();
}

void DataWidget::finishFieldChange(FieldWidget *widget, bool clearPending, bool notifyWidget)
{
    if (!widget)
        return;
    if (clearPending) {
        widget->pendingChange = false;
        widget->ecPendingChange = false;
    }
    if (notifyWidget)
        widget->setModified(false);
    if (clearPending || notifyWidget)
        Q_EMIT ValueChanged(true);
}

bool DataWidget::setFieldChanged(int fieldNumber, bool direct, bool changed)
{
    FieldWidget *widget = fieldWidgetForNumber(fieldNumber);
    if (!widget)
        return false;
    if (direct) {
        widget->modified = changed;
        if (!changed)
            widget->pendingChange = false;
    } else {
        widget->setModified(changed);
    }
    Q_EMIT ValueChanged(widget);
    return true;
}

void DataWidget::keyFieldChanged(FieldWidget *widget)
{
    if (widget && widget->isKeyField() && canvasMode == ImageReviewMode)
        Q_EMIT ValueChanged(widget);
}

void DataWidget::applyDataFont()
{
    FieldPreferences *preferences = preferenceForm();
    const QFont font = preferences ? preferences->fieldFont() : QFont();
    for (FieldWidget *widget : std::as_const(m_fields)) {
        if (widget->widgetType == FieldWidget::Scale || widget->widgetType == FieldWidget::ChoiceBoxes
            || widget->widgetType == FieldWidget::CheckBox)
            continue;
        QWidget *editor = widget->editorWidget();
        if (!editor || editor->font() == font)
            break;
        editor->setFont(font);
    }
}

void DataWidget::applyDisplayColors()
{
    colorBackgrounds = displayColors().scheme == 2;
    slotCRFTypeChanged();
    for (FieldWidget *widget : std::as_const(m_fields)) {
        const bool wasEnabled = widget->isEnabled();
        if (!wasEnabled)
            widget->setEnabled(true);
        widget->setColorState(widget->colorState(), true);
        if (!wasEnabled)
            widget->setEnabled(false);
    }
    if (webLayout) {
        for (WebField *row : std::as_const(webRows))
            row->updateColors();
        for (WebTable *table : std::as_const(webTables))
            table->update();
    }
    update();
}

// ---- the page image --------------------------------------------------------------------

void DataWidget::requestColors(QColor *foreground, QColor *background) const
{
    const DisplayColors &colours = displayColors();
    if (colours.scheme == 2) {
        *foreground = QColor();
        *background = QColor();
        return;
    }
    *foreground = colours.isDark() ? colours.colors[5] : QColor(Qt::black);
    *background = colours.scheme == 1 ? QColor(252, 252, 252) : QColor(Qt::black);
}

void DataWidget::updateColourImageFlag(bool colourImage)
{
    DisplayColors &colours = displayColors();
    if (bool(colours.colourImage) != colourImage) {
        colours.colourImage = colourImage ? 1 : 0;
        Q_EMIT BackgroundChanged();
    }
}

void DataWidget::loadPageImage()
{
    imageMissing = true;
    if (imageName.isEmpty() || !m_study) {
        update();
        return;
    }
    QColor foreground;
    QColor background;
    requestColors(&foreground, &background);
    const QPixmap pixmap = m_study->getCrfPixmap(imageName, foreground, background);
    if (pixmap.isNull()) {
        imageTimer.start(200);
        return;
    }
    if (canvasMode == PageOnlyMode && fitPending && !pixmap.isNull()) {
        const int w = pixmap.width();
        if (w < pixmap.height())
            pageZoom = w > 864 ? 864.0 / w : 1.0;
        fitPending = false;
        widthRatio = qMax(1.0, w / 864.0);
    }
    update();
    Q_EMIT DrawImageDone();
    if (canvasMode == PageOnlyMode) {
        Q_EMIT CRFisAvailable(true);
        return;
    }
    if (!pixmap.isNull())
        updateColourImageFlag(pixmap.depth() > 1);
}

void DataWidget::slotImageAvailable(QString name)
{
    if (name != imageName || !imageMissing || !m_study)
        return;
    applyDisplayColors();
    imageTimer.stop();
    Q_EMIT DrawImageDone();
    QColor foreground;
    QColor background;
    requestColors(&foreground, &background);
    const QPixmap pixmap = m_study->getCrfPixmap(imageName, foreground, background);
    if (canvasMode == PageOnlyMode) {
        Q_EMIT CRFisAvailable(!pixmap.isNull());
        return;
    }
    if (!pixmap.isNull())
        updateColourImageFlag(pixmap.depth() > 1);
}

void DataWidget::slotImageTimeout()
{
    if (canvasMode == PageOnlyMode)
        Q_EMIT CRFisAvailable(false);
    const DisplayColors &colours = displayColors();
    if (colours.isDark() && colours.colourImage)
        Q_EMIT BackgroundChanged();
    repaint();
}

void DataWidget::slotCRFTypeChanged()
{
    if (!isVisible() || canvasMode == PageOnlyMode || imageName.isEmpty() || !m_record)
        return;
    QString visitText = m_record->field(5);
    if (!visitText.isEmpty())
        visitText = QString::number(m_record->visitNumber());
    if (!webLayout)
        imageName = backgroundNameFor(int(m_record->plateNumber()), visitText);
    loadPageImage();
}

// ---- events ------------------------------------------------------------------------------

bool DataWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && webLayout && helpRect.isValid()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (helpRect.adjusted(-10, -10, 10, 10).contains(pos)) {
                helpHovered = helpRect.contains(pos);
                applyDisplayColors();
            }
        } else if (event->type() == QEvent::ToolTip) {
            const QPoint pos = static_cast<QHelpEvent *>(event)->pos();
            if (!helpRect.contains(pos))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

int DataWidget::hitTest(const QPoint &pos) const
{
    const QRect probe = webLayout ? QRect(pos, QSize(1, 1))
                                  : QRect(QPoint(qMax(0, pos.x() - 5), qMax(0, pos.y() - 5)), QSize(10, 10));
    for (int i = 0; i < m_fields.size(); ++i) {
        FieldWidget *widget = m_fields.at(i);
        QRect frame = widget->geometry();
        if (widget->widgetType == FieldWidget::TextBox)
            frame = widget->textEditorRect(false);
        if (webLayout)
            frame = QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
        if (!frame.intersects(probe))
            continue;
        if (isEligible(widget))
            return i;
        if (!webLayout)
            return -1;
    }
    return -1;
}

void DataWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    QWidget *child = childAt(pos);
    if (child && !child->isEnabled())
        return;
    if (webLayout && child && child->objectName() == QLatin1String("m_hLb")) {
        QWidget::mousePressEvent(event);
        return;
    }
    int hit = -1;
    if (child && child->focusPolicy() != Qt::NoFocus) {
        if (child->parentWidget() == this || webLayout)
            currentEditor = child;
    } else {
        hit = hitTest(pos);
        if (hit >= 0) {
            currentIndex = hit;
            currentEditor = m_fields.at(hit)->editorWidget();
        }
    }
    if (!child && hit < 0) {
        FieldWidget *current = currentFieldWidget();
        int at = m_fields.indexOf(current);
        if (current && at >= 0 && current->editorWidget() != currentEditor) {
            currentIndex = at;
            currentEditor = current->editorWidget();
        }
        if (!currentEditor && !m_fields.isEmpty())
            currentEditor = fieldWidgetAt(currentIndex) ? fieldWidgetAt(currentIndex)->editorWidget() : nullptr;
    }
    if (currentEditor) {
        if (hit >= 0) {
            setFocusTransitionState(0);
            setFieldEnterArmed(true);
            if (!changeCurrentField(m_fields.at(hit), 1, true))
                return;
        }
        FieldWidget *before = currentFieldWidget();
        currentEditor->setFocus(Qt::OtherFocusReason);
        if (!currentFieldWidget())
            changeCurrentField(fieldWidgetAt(currentIndex), 0, false);
        Q_EMIT FocusWidgetChanged(fieldWidgetAt(currentIndex));
        if (currentFieldWidget() != before && !runEnterEditChecks(currentFieldWidget(), true))
            return;
    }
    QWidget::mousePressEvent(event);
    update();
}

void DataWidget::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (!currentEditor) {
        FieldWidget *widget = fieldWidgetAt(currentIndex);
        currentEditor = widget ? widget->editorWidget() : nullptr;
    }
    if (!currentEditor)
        return;
    currentEditor->setFocus(Qt::OtherFocusReason);
    FieldWidget *widget = fieldWidgetAt(currentIndex);
    if (!currentFieldWidget() && widget) {
        setFieldEnterArmed(true);
        changeCurrentField(widget, 0, false);
        runEnterEditChecks(widget, true);
    }
    Q_EMIT FocusWidgetChanged(widget);
}

#include "moc_datawidget.cpp"
