#include "recordview/imgview.h"

#include "fields/edcrequest.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "menus/datamenu.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "navigation/recordtreeitem.h"
#include "net/dbevent.h"
#include "recordview/crfview.h"
#include "recordview/datawidget.h"
#include "recordview/pagerights.h"
#include "recordview/qcsave.h"
#include "recordview/triggerrecord.h"
#include "records/displaycolors.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "widgets/mesgform.h"

#include <QEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

// The record tree's columns the view reads: the key and the visit number.
constexpr int ColKey = 3;
constexpr int ColVisit = 10;

} // namespace

ImgView::ImgView(QWidget *parent)
    : QScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_stack = new QStackedWidget(viewport());
    m_stack->setFocusPolicy(Qt::NoFocus);
    m_stack->setGeometry(0, 0, 864, 1100);
    resize(864, 1100);
    setWidget(m_stack);
    applyBackground();
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_imageTimer.setSingleShot(true);
    m_saveTimer.setSingleShot(true);
    connect(&m_imageTimer, &QTimer::timeout, this, &ImgView::slotShowImage);
    connect(&m_saveTimer, &QTimer::timeout, this, &ImgView::slotShowSaveProgress);
    m_saveProgress = new MesgForm(this);
    m_saveProgress->setWindowTitle(tr("%1 - Save").arg(QStringLiteral("ZTbrowse")));
    m_saveProgress->setMessage(QStringLiteral("<br>") + tr("Saving changes. Please wait..."));
    m_saveProgress->setButtonText(tr("Cancel"));
    m_saveProgress->setButtonEnabled(false);
    m_qcSave = new QcSave(this);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ImgView::slotScrollVertical);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &ImgView::slotScrollHorizontal);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    m_messenger = [this](const QString &title, const QString &text) { showCritical(this, title, text); };
}

ImgView::~ImgView()
{
    delete m_request;
    delete m_edit.data();
}

void ImgView::setStudy(Study *study)
{
    m_study = study;
    m_lastVertical = 0;
    m_lastHorizontal = 0;
    retainPosition = false;
    m_qcSave->setStudy(study);
    setCurrentStudy(study);
    delete m_request;
    m_request = study ? new EdcRequest(study->getDB(), this) : nullptr;
    if (m_request)
        m_request->setRequester(study);
    if (study)
        connect(study, &Study::ImageAvailable, this, &ImgView::slotImageAvailable, Qt::UniqueConnection);
}

void ImgView::setDataMenu(DataMenu *menu)
{
    m_dataMenu = menu;
}

void ImgView::setLevel(int level)
{
    m_level = level;
    if (m_plateItem && m_canvas)
        m_canvas->entryLevel = level;
}

void ImgView::setMode(int mode)
{
    m_mode = mode;
    if (m_plateItem && m_canvas)
        m_canvas->entryMode = mode;
}

void ImgView::setFieldUnlock(bool reveal)
{
    m_revealBlinded = reveal;
    for (DataWidget *canvas : std::as_const(m_canvases))
        canvas->setRevealBlinded(reveal);
}

int ImgView::siteNumber() const
{
    const QTreeWidgetItem *site = m_plateItem && m_plateItem->parent() && m_plateItem->parent()->parent()
        ? m_plateItem->parent()->parent()->parent()
        : nullptr;
    return site ? site->text(ColKey).toInt() : 0;
}

// ---- showing a page --------------------------------------------------------------------

DataWidget *ImgView::canvasFor(int plate) const
{
    for (DataWidget *canvas : m_canvases) {
        if (canvas->plateNumber() == plate || (plate < 1 && !canvas->plate()))
            return canvas;
    }
    return nullptr;
}

DataWidget *ImgView::makeCanvas(int plate, bool readOnlyPage, bool hidden)
{
    auto *canvas = new DataWidget(m_study.data(), m_stack);
    canvas->canvasMode = DataWidget::RecordViewMode;
    canvas->setTriggerEntry(const_cast<TriggerRecord *>(m_triggerEntry));
    canvas->revealBlinded = m_revealBlinded;
    if (hidden)
        canvas->hide();
    m_stack->addWidget(canvas);
    m_canvases << canvas;
    // A trigger run's page is never shown: its background does not matter.
    if (!m_triggerEntry)
        connect(canvas, &DataWidget::BackgroundChanged, this, &ImgView::slotBackgroundChanged);
    connect(canvas, &DataWidget::DdeProcessed, this, &ImgView::slotDdeProcessed);
    connect(canvas, &DataWidget::FieldSelected, this, &ImgView::slotFieldSelected);
    connect(canvas, &DataWidget::FocusWidgetChanged, this, &ImgView::slotFocusWidgetChanged);
    connect(canvas, &DataWidget::DrawImageDone, this, &ImgView::slotShowImage);
    connect(canvas, qOverload<FieldWidget *>(&DataWidget::ValueChanged), this,
            qOverload<FieldWidget *>(&ImgView::slotValueChanged));
    connect(canvas, qOverload<bool>(&DataWidget::ValueChanged), this, qOverload<bool>(&ImgView::slotValueChanged));
    connect(canvas, &DataWidget::FocusOutLastField, this, &ImgView::slotFocusOutLastField);
    connect(canvas, &DataWidget::FocusOutFirstField, this, &ImgView::slotFocusOutFirstField);
    connect(canvas, &DataWidget::DeleteMissingValue, this, &ImgView::slotDeleteMissingValue);
    connect(canvas, &DataWidget::SetLastMissingValue, this, &ImgView::slotSetLastMissingValue);
    connect(canvas, &DataWidget::ResolveQueryByReason, this, &ImgView::slotResolveQueryByReason);
    canvas->entryLevel = m_level;
    canvas->entryMode = m_mode;
    canvas->setPlate(plate, m_loaded.data(), readOnlyPage);
    canvas->setGeometry(0, 0, canvas->width(), canvas->height());
    return canvas;
}

void ImgView::showPlate(int plate, RecordTreeItem *item, bool readOnlyPage, bool force, bool refresh)
{
    if (m_plateItem && item == m_plateItem && !force)
        return;
    for (QList<int> &numbers : m_signatureNumbers)
        numbers.clear();
    m_firstScroll = true;
    m_triggerEntry = nullptr;
    m_plateItem = item;
    m_loaded = item ? item->record.data() : nullptr;
    readOnly = readOnlyPage;
    m_canvas = nullptr;
    selectedFieldWidget = nullptr;
    m_newStudy = m_study ? m_study->studyNumber() : 0;
    m_newSubject = m_oldSubject = 0;
    m_newVisit = m_oldVisit = 0;
    m_newPlate = m_oldPlate = 0;
    m_keysChanged = false;
    m_fixingStudyNumber = false;
    m_illegal = m_openQueries = m_missing = m_rejected = 0;
    m_editRight = false;
    applyBackground();
    updateQueryFilter();
    if (plate >= 1 && !readOnly) {
        delete m_edit.data();
        m_edit = newEditRecord(plate);
        if (m_loaded)
            m_loaded->setWorkingCopy(m_edit.data());
        if (item) {
            m_oldPlate = m_newPlate = item->text(ColKey).toInt();
            m_oldVisit = m_newVisit = item->text(ColVisit).toInt();
            const QTreeWidgetItem *subject = item->parent() ? item->parent()->parent() : nullptr;
            m_oldSubject = m_newSubject = subject ? subject->text(ColKey).toLongLong() : 0;
        }
        if (m_loaded && m_loaded->fieldCount() > 0 && m_edit) {
            m_edit->setField(0, m_loaded->field(0));
            m_edit->setField(1, m_loaded->field(1));
            if (!m_loaded->isMissed(false) && m_study)
                m_editRight = PageRights::mayEdit(m_study->permissions(), m_loaded.data(), m_mode, m_level);
        }
        if (m_edit && m_edit->fieldCount() > 6) {
            m_edit->setFieldInt(4, m_newPlate);
            m_edit->setFieldInt(5, m_newVisit);
            m_edit->setFieldInt64(6, m_newSubject);
        }
    }
    m_missed = m_loaded && m_loaded->fieldCount() > 0 && m_loaded->isMissed(false);
    updateDataMenu(plate);

    const bool pageReadOnly = readOnly || m_missed || !m_editRight;
    DataWidget *canvas = canvasFor(plate);
    if (canvas && canvas->isWebLayout() && plate > 0 && m_study
        && canvas->studyLanguage() != m_study->currentLanguage()) {
        m_canvases.removeAll(canvas);
        m_stack->removeWidget(canvas);
        delete canvas;
        canvas = nullptr;
    }
    if (canvas) {
        canvas->setTriggerEntry(nullptr);
        canvas->entryLevel = m_level;
        canvas->entryMode = m_mode;
        const QString visitText = m_loaded && m_loaded->fieldCount() > 5 ? QString::number(m_loaded->visitNumber())
                                                                         : QString();
        canvas->refreshRecord(visitText, pageReadOnly, refresh);
        canvas->setRecord(m_loaded.data(), pageReadOnly, refresh);
    } else {
        canvas = makeCanvas(plate, pageReadOnly, true);
    }
    m_canvas = canvas;
    m_imageTimer.start(200);
    applyFieldRights(!pageReadOnly);
    canvas->missedRecord = m_missed;
    m_stack->setCurrentWidget(canvas);
    m_stack->resize(canvas->size());
    canvas->applyDataFont();
    if (m_mode == 4)
        canvas->prepareDoubleEntry();
    markReasonExemption();
    if (!readOnly && !m_missed) {
        countProblems(false);
        sendEvaluation();
    }
    clearWidgetChangeMarks();
    if (!readOnly && !canvas->changeReport().isEmpty())
        showChangeReport();
    runPlateEnterChecks();
}

void ImgView::updateDataMenu(int plate)
{
    if (!m_dataMenu)
        return;
    m_dataMenu->workMode = m_mode;
    m_dataMenu->saveLevel = m_level;
    // A page set up has no field selected yet.
    m_dataMenu->setCurrentField(nullptr, m_loaded.data(), readOnly);
    const bool pageActions = plate >= 1 && !readOnly && !m_missed;
    m_dataMenu->setPageEntriesEnabled(pageActions);
    m_dataMenu->setChangeKeysEnabled(pageActions);
    const EdcUserPerm *perm = m_study ? m_study->permissions() : nullptr;
    const bool visitAndPlate = perm && perm->allowsVisitAndPlate(quint64(m_newSubject), m_newVisit, m_newPlate);
    const bool mayMiss = !readOnly && m_loaded && (m_loaded->isNew || m_loaded->isStatus8()) && visitAndPlate;
    m_dataMenu->setPageMissedEnabled(!m_missed && mayMiss);
    m_dataMenu->setPageUnmissedEnabled(m_missed && !readOnly && visitAndPlate);
}

void ImgView::applyFieldRights(bool editable)
{
    if (!m_canvas)
        return;
    int right = 0;
    if (editable && m_study) {
        bool write = false;
        bool modifyOnly = false;
        PageRights::dataRights(m_study->permissions(), m_loaded.data(), m_mode, m_level, &write, &modifyOnly);
        right = write ? 2 : 1;
    }
    for (FieldWidget *widget : m_canvas->fieldWidgets()) {
        if (widget->accessLevel != right)
            widget->setAccessLevel(right);
    }
}

bool ImgView::isReasonExempt() const
{
    return !m_loaded || m_loaded->fieldCount() == 0 || m_loaded->isNew
        || (m_loaded->isPending() && m_loaded->validationLevel() == 0) || m_loaded->isStatus8();
}

void ImgView::markReasonExemption()
{
    if (!m_canvas)
        return;
    const bool exempt = isReasonExempt();
    for (FieldWidget *widget : m_canvas->fieldWidgets())
        widget->reasonsOff = exempt;
}

void ImgView::clearWidgetChangeMarks()
{
    if (!m_canvas)
        return;
    const QSignalBlocker blocker(this);
    for (FieldWidget *widget : m_canvas->fieldWidgets())
        widget->modified = false;
}

void ImgView::showChangeReport()
{
    m_messenger(tr("%1 - Modified Values").arg(QStringLiteral("ZTbrowse")),
                tr("The following values have been modified:<br>") + m_canvas->changeReport()
                    + tr("<br>This data record must be saved to write the new<br>modified values to the study "
                         "database."));
}

void ImgView::slotShowImage()
{
    m_imageTimer.stop();
    if (!m_canvas)
        return;
    m_stack->setCurrentWidget(m_canvas);
    if (!m_plateItem || !retainPosition) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    }
    if (isVisible() && currentFieldWidget())
        slotFocusWidgetChanged(currentFieldWidget());
    if (m_plateItem && retainPosition) {
        horizontalScrollBar()->setValue(m_lastHorizontal);
        verticalScrollBar()->setValue(m_lastVertical);
    }
}

void ImgView::retainedPosition(int *horizontal, int *vertical) const
{
    *horizontal = retainPosition ? m_lastHorizontal : 0;
    *vertical = retainPosition ? m_lastVertical : 0;
}

QList<QRect> *ImgView::blindRects() const
{
    return m_canvas ? m_canvas->blindedRects() : nullptr;
}

void ImgView::refreshFonts()
{
    if (m_canvas)
        m_canvas->applyDataFont();
}

bool ImgView::focusField(int number)
{
    return m_canvas && m_canvas->focusFirstField(number);
}

bool ImgView::moveFocusToField(int number)
{
    return m_canvas && m_canvas->focusFieldNumber(number);
}

bool ImgView::focusFieldAt(int index)
{
    return m_canvas && m_canvas->focusIndex(index);
}

// ---- scrolling, replies, background ----------------------------------------------------

bool ImgView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == verticalScrollBar())
            m_lastVertical = verticalScrollBar()->value();
        else if (watched == horizontalScrollBar())
            m_lastHorizontal = horizontalScrollBar()->value();
    }
    return QScrollArea::eventFilter(watched, event);
}

void ImgView::slotScrollVertical(int pos)
{
    if (!m_canvas || !m_canvas->isWebLayout())
        Q_EMIT ScrollVertical(pos);
}

void ImgView::slotScrollHorizontal(int pos)
{
    if (!m_canvas || !m_canvas->isWebLayout())
        Q_EMIT ScrollHorizontal(pos);
}

bool ImgView::event(QEvent *event)
{
    if (event->type() != DBEvent::EventType)
        return QScrollArea::event(event);
    const auto *reply = static_cast<const DBEvent *>(event);
    const bool router = reply->kind == QLatin1String("nimbrel/newrouterimage");
    if ((reply->kind.isEmpty() && reply->status != 200) || router) {
        m_lastError.clear();
        if (reply->status != 200 && (router || reply->status != 404))
            m_lastError = tr("%1 (error code = %2)").arg(reply->text).arg(reply->status);
        Q_EMIT RequestProcessed(reply->status);
        return true;
    }
    return false;
}

void ImgView::applyBackground()
{
    const DisplayColors &colours = displayColors();
    QColor colour = colours.scheme == 0 ? QColor(Qt::black) : QColor(252, 252, 252);
    if (m_study && m_loaded && m_loaded->fieldCount() > 0) {
        const Plate *plate = m_study->getPlate(int(m_loaded->plateNumber()));
        const QColor fill = plate ? plate->getFillColor(false) : QColor();
        if (plate && !plate->isECRF() && colours.scheme != 0 && fill.isValid()) {
            if (colours.scheme == 2) {
                colour = fill;
            } else {
                const int grey = (fill.red() + fill.green() + fill.blue()) / 3;
                colour = QColor(grey, grey, grey, fill.alpha());
            }
        }
    }
    // A palette change reaches every field of every page: only a new colour is set.
    if (m_stack->autoFillBackground() && m_stack->palette().color(QPalette::Base) == colour) {
        if (m_canvas)
            m_canvas->applyDisplayColors();
        return;
    }
    CrfView::applyAreaPalette(this, colour);
    m_stack->setPalette(palette());
    m_stack->setAutoFillBackground(true);
    m_stack->setBackgroundRole(QPalette::Base);
    if (m_canvas)
        m_canvas->applyDisplayColors();
}

void ImgView::slotBackgroundChanged()
{
    applyBackground();
    Q_EMIT BackgroundChanged();
}

void ImgView::updateQueryFilter()
{
    if (!m_loaded || m_loaded->fieldCount() == 0 || !m_study || !m_study->permissions())
        return;
    const EdcUserPerm *perm = m_study->permissions();
    const quint64 subject = m_loaded->subjectId();
    const int visit = int(m_loaded->visitNumber());
    const int plate = int(m_loaded->plateNumber());
    const int level = m_loaded->validationLevel();
    const bool access = perm->internalQueryAccess(subject, visit, plate, level);
    const bool mode1 = perm->internalQueryMode1(subject, visit, plate, level);
    const bool modify = perm->canModifyQuery(subject, visit, plate, level, m_level);
    if (m_loaded->isNew || access)
        m_loaded->queries.setUsageFilter(access, mode1);
    else
        m_loaded->queries.setUsageFilter(modify, modify);
}

void ImgView::slotLanguageChanged()
{
    if (m_canvas && m_canvas->isWebLayout())
        m_canvas->slotLanguageChanged();
}

void ImgView::slotShowSaveProgress()
{
    m_saveProgress->show();
}

void ImgView::slotImageAvailable(const QString &name)
{
    Q_UNUSED(name);
}

// The key dialog belongs to the keys subsystem; until it is there the data
// menu's key change has nothing to run.
void ImgView::slotFixKey()
{
    m_fixingStudyNumber = false;
}

#include "moc_imgview.cpp"
