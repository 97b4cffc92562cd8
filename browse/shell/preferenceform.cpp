#include "shell/preferenceform.h"

#include "base/processstate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "widgets/colorpick.h"
#include "widgets/toolbaricons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

enum Scope { CurrentRecord = 0, Session = 1, Locked = 2 };

const char *const kAttributeNames[PreferenceForm::AttributeCount] = {
    "ExpandVisits", "OpenFirstPage", "AdvanceField", "OpenTaskPage", "WarnTraverse", "RetainPosition",
    "OpenDashboard", "DefaultView", "ShowDatePicker", "AutoAlignText", "ShowMetaPanel", "eCRFColor",
    "UseSubjectAlias", "Language", "ShowDocumentPanel", "AutoOpenImage", "ScreenSplit", "ShowVisit",
    "ShowPlate", "ShowSite", "RecordListNavigation", "QueryUsage", "QueryType", "ShowFieldName",
    "ShowCodedField", "ShowDateField", "MissedCode", "ShowFieldColor", "ExpandText", "ReviewOnLoaded",
    "ReviewOnSaved", "BackgroundColor", "BackgroundType", "AutoLogout", "NewReportTab",
};

// The bit of the first lock word that locks each attribute (0: none there).
int lockBit(int attribute)
{
    using P = PreferenceForm;
    switch (attribute) {
    case P::OpenFirstPage: return 0x1;
    case P::AdvanceField: return 0x2;
    case P::OpenTaskPage: return 0x4;
    case P::WarnTraverse: return 0x8;
    case P::RetainPosition: return 0x10;
    case P::AutoOpenImage: return 0x20;
    case P::ScreenSplit: return 0x40;
    case P::ShowVisit: return 0x80;
    case P::ShowPlate: return 0x100;
    case P::ShowSite: return 0x200;
    case P::QueryUsage: return 0x400;
    case P::QueryType: return 0x800;
    case P::ShowFieldName: return 0x1000;
    case P::ShowCodedField: return 0x2000;
    case P::ShowDateField: return 0x4000;
    case P::ShowFieldColor: return 0x8000;
    case P::ExpandText: return 0x10000;
    case P::BackgroundColor: return 0x20000;
    case P::BackgroundType: return 0x40000;
    case P::ExpandVisits: return 0x80000;
    case P::ReviewOnLoaded: return 0x100000;
    case P::ReviewOnSaved: return 0x200000;
    case P::RecordListNavigation: return 0x400000;
    case P::AutoLogout: return 0x800000;
    case P::OpenDashboard: return 0x1000000;
    case P::NewReportTab: return 0x2000000;
    case P::ShowDatePicker: return 0x4000000;
    case P::AutoAlignText: return 0x8000000;
    case P::ECrfColor: return 0x10000000;
    case P::ShowMetaPanel: return 0x20000000;
    case P::DefaultView: return 0x40000000;
    case P::MissedCode: return int(0x80000000u);
    default: return 0;
    }
}

int lock2Bit(int attribute)
{
    using P = PreferenceForm;
    switch (attribute) {
    case P::UseSubjectAlias: return 0x1;
    case P::ShowDocumentPanel: return 0x2;
    case P::Language: return 0x4;
    default: return 0;
    }
}

// A Yes/No attribute: its bit in the first or second word.
struct YesNoBit
{
    int attribute;
    bool secondWord;
    int bit;
};

const YesNoBit kYesNoBits[] = {
    { PreferenceForm::ExpandVisits, false, 0x40000000 },
    { PreferenceForm::OpenFirstPage, false, 0x40 },
    { PreferenceForm::AdvanceField, false, 0x200 },
    { PreferenceForm::OpenTaskPage, false, 0x400000 },
    { PreferenceForm::WarnTraverse, true, 0x200000 },
    { PreferenceForm::RetainPosition, false, 0x8000 },
    { PreferenceForm::ShowDatePicker, true, 0x100 },
    { PreferenceForm::AutoAlignText, true, 0x200 },
    { PreferenceForm::ShowMetaPanel, true, 0x400 },
    { PreferenceForm::UseSubjectAlias, true, 0x80000 },
    { PreferenceForm::ShowDocumentPanel, true, 0x100000 },
    { PreferenceForm::RecordListNavigation, false, int(0x80000000u) },
    { PreferenceForm::ShowFieldColor, false, 0x100000 },
    { PreferenceForm::ExpandText, false, 0x200000 },
    { PreferenceForm::ReviewOnLoaded, true, 0x1 },
    { PreferenceForm::ReviewOnSaved, true, 0x2 },
    { PreferenceForm::NewReportTab, true, 0x10 },
};

const YesNoBit *yesNoBit(int attribute)
{
    for (const YesNoBit &entry : kYesNoBits) {
        if (entry.attribute == attribute)
            return &entry;
    }
    return nullptr;
}

// Display-method bits of the first word, in the order of the six radios.
const int kSplitBits[] = { 0x1, 0x2, 0x4000000, 0x4, 0x8000000, 0x10000 };
const char *const kSplitNames[] = { "Toggle", "DataLeft", "DataRight", "DataTop", "DataBottom", "StickyToggle" };

struct ViewName
{
    int id;
    const char *name;
};

// The default views by identifier, with the attribute value of each.
const ViewName kViews[] = {
    { 11, "Dashboard" }, { 1, "Schedule" }, { 6, "Image" }, { 2, "Data" }, { 3, "Queries" },
    { 4, "Reasons" }, { 7, "Reports" }, { 8, "Status" }, { 9, "List" }, { 10, "Batch Edits" },
};

// The tools that open each view (8 and 11 as the main window decides them).
bool viewPermitted(const EdcUserPerm *permissions, int viewId)
{
    if (!permissions)
        return false;
    auto any = [permissions](std::initializer_list<int> tools) {
        for (int tool : tools) {
            if (permissions->grantsBrowseTool(tool))
                return true;
        }
        return false;
    };
    switch (viewId) {
    case 1: return any({ 2 });
    case 2: return any({ 3, 8, 27, 28, 31 });
    case 3: return any({ 4 });
    case 4: return any({ 6 });
    case 6: return any({ 7, 21, 22, 25 });
    case 7: return any({ 9, 19 });
    case 8: return any({ 10 });
    case 9: return any({ 11, 20, 24 });
    case 10: return any({ 29 });
    case 11: return any({ 30 });
    default: return false;
    }
}

bool isYes(const QString &value)
{
    return value.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

bool isYesOrNo(const QString &value)
{
    return isYes(value) || value.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0;
}

// The index of a value among names, compared without letter case; -1 when none.
int indexOfName(const QString &value, std::initializer_list<const char *> names)
{
    int i = 0;
    for (const char *name : names) {
        if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return -1;
}

QFont computeFieldFont()
{
    const QFont application = QApplication::font();
    const int base = application.pointSize() > 0 ? application.pointSize() : 9;
    QFont font = application;
    int chosen = base;
    for (int size = 18; size > base; --size) {
        font.setPointSize(size);
        if (QFontMetrics(font).height() < 22) {
            chosen = size;
            break;
        }
    }
    font.setPointSize(qMax(chosen, base));
    return font;
}

} // namespace

QString PreferenceForm::attributeName(int attribute)
{
    return attribute >= 0 && attribute < AttributeCount ? QString::fromLatin1(kAttributeNames[attribute]) : QString();
}

PreferenceForm::PreferenceForm(QWidget *parent)
    : QDialog(parent), m_recordValues(AttributeCount), m_locks(AttributeCount, false)
{
    setupUi(this);
    m_colorPick = new ColorPick(m_dataBox);
    m_colorPick->setObjectName(QStringLiteral("m_pick"));
    m_dataGrid->addWidget(m_colorPick, 9, 0, 1, 3);
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    setWindowTitle(QStringLiteral("ZTbrowse") + tr(" - Preferences"));
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);

    m_missedSpecifyRb->setChecked(true);
    m_nameRb->setChecked(true);
    m_dateDefaultRb->setChecked(true);
    m_codeRb->setChecked(true);
    m_visitBothRb->setChecked(true);
    m_plateBothRb->setChecked(true);
    m_siteBothRb->setChecked(true);
    m_binderRb->setChecked(true);
    m_blackRb->setChecked(true);
    m_externalRb->setChecked(true);
    m_clarificationRb->setChecked(true);
    m_dataTopRb->setChecked(true);
    m_imputeCb->setEnabled(false);
    m_timeoutSb->setValue(1);

    // The groups that keep their one choice themselves, by their slots.
    for (QAbstractButton *radio : QList<QAbstractButton *> {
                 m_visitBothRb, m_visitNumberRb, m_visitLabelRb, m_plateBothRb, m_plateNumberRb, m_plateLabelRb,
                 m_siteBothRb, m_siteNumberRb, m_siteLabelRb, m_binderRb, m_recordListRb, m_externalRb,
                 m_internalRb, m_clarificationRb, m_correctionRb, m_blackRb, m_whiteRb, m_colorRb })
        radio->setAutoExclusive(false);
    // The others are plain exclusive groups within their box.
    for (const QList<QAbstractButton *> &group : QList<QList<QAbstractButton *>> {
                 { m_nameRb, m_aliasRb },
                 { m_codeRb, m_labelRb, m_subLabelRb },
                 { m_dateDefaultRb, m_calendarRb, m_julianRb },
                 { m_missedDefaultRb, m_missedSpecifyRb } }) {
        auto *buttons = new QButtonGroup(this);
        for (QAbstractButton *radio : group) {
            radio->setAutoExclusive(false);
            buttons->addButton(radio);
        }
    }

    auto alignWidth = [](QWidget *target, QWidget *sample) { target->setMinimumWidth(sample->sizeHint().width()); };
    alignWidth(m_dateDefaultRb, m_descriptionCb);
    alignWidth(m_missedDefaultRb, m_descriptionCb);
    alignWidth(m_codeRb, m_descriptionCb);
    alignWidth(m_missedSpecifyRb, m_calendarRb);
    alignWidth(m_nameRb, m_calendarRb);
    alignWidth(m_aliasRb, m_julianRb);
    alignWidth(m_visitBothRb, m_siteBothRb);
    alignWidth(m_plateBothRb, m_siteBothRb);
    alignWidth(m_binderRb, m_siteBothRb);
    alignWidth(m_languageLbl, m_viewLbl);

    QPalette barPalette = m_dataLbl->palette();
    barPalette.setColor(QPalette::Window, QColor(104, 128, 164));
    barPalette.setColor(QPalette::WindowText, Qt::white);
    m_sections = {
        { m_dataExpandBtn, m_dataCollapseBtn, m_dataBox }, { m_imageExpandBtn, m_imageCollapseBtn, m_imageBox },
        { m_recordExpandBtn, m_recordCollapseBtn, m_recordBox }, { m_qcExpandBtn, m_qcCollapseBtn, m_qcBox },
        { m_listViewExpandBtn, m_listViewCollapseBtn, m_listViewBox },
        { m_faxViewExpandBtn, m_faxViewCollapseBtn, m_faxViewBox },
        { m_rptViewExpandBtn, m_rptViewCollapseBtn, m_rptViewBox },
        { m_screenExpandBtn, m_screenCollapseBtn, m_screenBox },
    };
    for (QLabel *title : { m_dataLbl, m_imageLbl, m_recordLbl, m_qcLbl, m_listViewLbl, m_faxViewLbl, m_rptViewLbl,
                           m_screenLbl }) {
        title->setAutoFillBackground(true);
        title->setPalette(barPalette);
    }
    connectControls();
    for (const Section &section : std::as_const(m_sections)) {
        section.expand->hide();
        section.expand->installEventFilter(this);
        section.collapse->installEventFilter(this);
    }
    m_timeoutSb->installEventFilter(this);
    m_crfTypeCb->addItem(tr("Default"));
    m_crfTypeCb->setCurrentIndex(0);
    setMaximumSize(sizeHint() + QSize(230 - 80, 20));
    m_fieldFont = computeFieldFont();
    computePreferences(false);
}

PreferenceForm::~PreferenceForm() = default;

void PreferenceForm::connectControls()
{
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &PreferenceForm::slotOk);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &PreferenceForm::reject);
    connect(m_toggleRb, &QAbstractButton::toggled, this, &PreferenceForm::slotToggleImage);
    connect(m_stickyRb, &QAbstractButton::toggled, this, &PreferenceForm::slotStickyToggle);
    connect(m_dataLeftRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSplitHorizontal);
    connect(m_dataRightRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSplitHorizontal);
    connect(m_dataTopRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSplitVertical);
    connect(m_dataBottomRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSplitVertical);
    connect(m_whiteRb, &QAbstractButton::toggled, this, &PreferenceForm::slotBgWhite);
    connect(m_blackRb, &QAbstractButton::toggled, this, &PreferenceForm::slotBgBlack);
    connect(m_colorRb, &QAbstractButton::toggled, this, &PreferenceForm::slotBgColor);
    connect(m_externalRb, &QAbstractButton::toggled, this, &PreferenceForm::slotQcExternal);
    connect(m_internalRb, &QAbstractButton::toggled, this, &PreferenceForm::slotQcInternal);
    connect(m_clarificationRb, &QAbstractButton::toggled, this, &PreferenceForm::slotQcQA);
    connect(m_correctionRb, &QAbstractButton::toggled, this, &PreferenceForm::slotQcRefax);
    connect(m_visitBothRb, &QAbstractButton::toggled, this, &PreferenceForm::slotVisitBoth);
    connect(m_visitNumberRb, &QAbstractButton::toggled, this, &PreferenceForm::slotVisitNumber);
    connect(m_visitLabelRb, &QAbstractButton::toggled, this, &PreferenceForm::slotVisitLabel);
    connect(m_plateBothRb, &QAbstractButton::toggled, this, &PreferenceForm::slotPageBoth);
    connect(m_plateNumberRb, &QAbstractButton::toggled, this, &PreferenceForm::slotPageNumber);
    connect(m_plateLabelRb, &QAbstractButton::toggled, this, &PreferenceForm::slotPageLabel);
    connect(m_siteBothRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSiteBoth);
    connect(m_siteNumberRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSiteNumber);
    connect(m_siteLabelRb, &QAbstractButton::toggled, this, &PreferenceForm::slotSiteLabel);
    connect(m_dateDefaultRb, &QAbstractButton::toggled, this, &PreferenceForm::slotDefaultDate);
    connect(m_binderRb, &QAbstractButton::toggled, this, &PreferenceForm::slotDVtree);
    connect(m_recordListRb, &QAbstractButton::toggled, this, &PreferenceForm::slotDVlist);
    connect(m_missedSpecifyRb, &QAbstractButton::toggled, m_missedLe, &QWidget::setEnabled);
    connect(m_descriptionCb, &QAbstractButton::toggled, this, &PreferenceForm::slotEnableField);
    connect(m_dataExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowData);
    connect(m_dataCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideData);
    connect(m_imageExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowImage);
    connect(m_imageCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideImage);
    connect(m_recordExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowRecord);
    connect(m_recordCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideRecord);
    connect(m_qcExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowQc);
    connect(m_qcCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideQc);
    connect(m_listViewExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowListView);
    connect(m_listViewCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideListView);
    connect(m_faxViewExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowFaxView);
    connect(m_faxViewCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideFaxView);
    connect(m_rptViewExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowRptView);
    connect(m_rptViewCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideRptView);
    connect(m_screenExpandBtn, &QToolButton::clicked, this, &PreferenceForm::slotShowScreen);
    connect(m_screenCollapseBtn, &QToolButton::clicked, this, &PreferenceForm::slotHideScreen);
}

// ---- the form's own behaviour ----------------------------------------------------

QSize PreferenceForm::sizeHint() const
{
    return QDialog::sizeHint() + QSize(80, 0);
}

void PreferenceForm::setSectionShown(const Section &section, bool shown)
{
    const int height = section.box->sizeHint().height();
    setMinimumHeight(qMax(0, minimumHeight() + (shown ? height : -height)));
    section.expand->setVisible(!shown);
    section.collapse->setVisible(shown);
    section.box->setVisible(shown);
    resize(minimumWidth(), minimumHeight() + 20);
}

int PreferenceForm::exec()
{
    if (m_firstOpening) {
        m_firstOpening = false;
        for (int index : { 2, 3, 1, 4, 5 })
            setSectionShown(m_sections.at(index), false);
        setMinimumHeight(minimumHeight() + 40);
        resize(minimumSize() + QSize(0, 20));
    }
    return QDialog::exec();
}

bool PreferenceForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_timeoutSb) {
        const QString text = m_timeoutSb->cleanText();
        m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!text.isEmpty() && text.toInt() > 0);
        return QDialog::eventFilter(watched, event);
    }
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button && event->type() == QEvent::Paint) {
        bool collapse = false;
        bool known = false;
        for (const Section &section : std::as_const(m_sections)) {
            if (section.collapse == button || section.expand == button) {
                collapse = section.collapse == button;
                known = true;
            }
        }
        if (known) {
            QPainter painter(button);
            painter.fillRect(button->rect(), QColor(104, 128, 164));
            painter.setRenderHint(QPainter::Antialiasing);
            const int side = button->height() + 4;
            const QRectF square = collapse ? QRectF(-2, -1, side, side) : QRectF(-1, -2, side, side);
            paintArrowIcon(&painter, square, QColor(252, 252, 252), collapse);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreferenceForm::keepOneChosen(QAbstractButton *sender, bool on, const QList<QAbstractButton *> &group)
{
    if (on) {
        for (QAbstractButton *other : group) {
            if (other != sender && other->isChecked()) {
                const QSignalBlocker blocker(other);
                other->setChecked(false);
            }
        }
        return;
    }
    for (QAbstractButton *other : group) {
        if (other->isChecked())
            return;
    }
    const QSignalBlocker blocker(sender);
    sender->setChecked(true);
}

void PreferenceForm::updateAutoOpen()
{
    const bool toggles = m_toggleRb->isChecked() || m_stickyRb->isChecked();
    if (toggles)
        m_autoOpenCb->setChecked(false);
    m_autoOpenCb->setEnabled(!toggles && !isLocked(AutoOpenImage));
}

void PreferenceForm::slotToggleImage(bool)
{
    updateAutoOpen();
}

void PreferenceForm::slotStickyToggle(bool)
{
    updateAutoOpen();
}

void PreferenceForm::slotSplitHorizontal(bool on)
{
    if (on)
        updateAutoOpen();
}

void PreferenceForm::slotSplitVertical(bool on)
{
    if (on)
        updateAutoOpen();
}

void PreferenceForm::slotBgWhite(bool on)
{
    keepOneChosen(m_whiteRb, on, { m_blackRb, m_whiteRb, m_colorRb });
}

void PreferenceForm::slotBgBlack(bool on)
{
    keepOneChosen(m_blackRb, on, { m_blackRb, m_whiteRb, m_colorRb });
}

void PreferenceForm::slotBgColor(bool on)
{
    keepOneChosen(m_colorRb, on, { m_blackRb, m_whiteRb, m_colorRb });
}

void PreferenceForm::slotQcInternal(bool on)
{
    keepOneChosen(m_internalRb, on, { m_externalRb, m_internalRb });
}

void PreferenceForm::slotQcExternal(bool on)
{
    keepOneChosen(m_externalRb, on, { m_externalRb, m_internalRb });
}

void PreferenceForm::slotQcRefax(bool on)
{
    keepOneChosen(m_correctionRb, on, { m_clarificationRb, m_correctionRb });
}

void PreferenceForm::slotQcQA(bool on)
{
    keepOneChosen(m_clarificationRb, on, { m_clarificationRb, m_correctionRb });
}

void PreferenceForm::slotVisitNumber(bool on)
{
    keepOneChosen(m_visitNumberRb, on, { m_visitBothRb, m_visitNumberRb, m_visitLabelRb });
}

void PreferenceForm::slotVisitLabel(bool on)
{
    keepOneChosen(m_visitLabelRb, on, { m_visitBothRb, m_visitNumberRb, m_visitLabelRb });
}

void PreferenceForm::slotVisitBoth(bool on)
{
    keepOneChosen(m_visitBothRb, on, { m_visitBothRb, m_visitNumberRb, m_visitLabelRb });
}

void PreferenceForm::slotPageNumber(bool on)
{
    keepOneChosen(m_plateNumberRb, on, { m_plateBothRb, m_plateNumberRb, m_plateLabelRb });
}

void PreferenceForm::slotPageLabel(bool on)
{
    keepOneChosen(m_plateLabelRb, on, { m_plateBothRb, m_plateNumberRb, m_plateLabelRb });
}

void PreferenceForm::slotPageBoth(bool on)
{
    keepOneChosen(m_plateBothRb, on, { m_plateBothRb, m_plateNumberRb, m_plateLabelRb });
}

void PreferenceForm::slotSiteNumber(bool on)
{
    keepOneChosen(m_siteNumberRb, on, { m_siteBothRb, m_siteNumberRb, m_siteLabelRb });
}

void PreferenceForm::slotSiteLabel(bool on)
{
    keepOneChosen(m_siteLabelRb, on, { m_siteBothRb, m_siteNumberRb, m_siteLabelRb });
}

void PreferenceForm::slotSiteBoth(bool on)
{
    keepOneChosen(m_siteBothRb, on, { m_siteBothRb, m_siteNumberRb, m_siteLabelRb });
}

void PreferenceForm::slotDVtree(bool on)
{
    keepOneChosen(m_binderRb, on, { m_binderRb, m_recordListRb });
}

void PreferenceForm::slotDVlist(bool on)
{
    keepOneChosen(m_recordListRb, on, { m_binderRb, m_recordListRb });
}

void PreferenceForm::slotDefaultDate(bool on)
{
    m_imputeCb->setChecked(false);
    m_imputeCb->setEnabled(!on && !isLocked(ShowDateField));
}

void PreferenceForm::slotEnableField(bool on)
{
    const bool available = !on && !isLocked(ShowFieldName);
    for (QWidget *control : { static_cast<QWidget *>(m_nameRb), static_cast<QWidget *>(m_aliasRb),
                              static_cast<QWidget *>(m_numberNameCb) })
        control->setEnabled(available);
}

void PreferenceForm::slotShowData() { setSectionShown(m_sections.at(0), true); }
void PreferenceForm::slotHideData() { setSectionShown(m_sections.at(0), false); }
void PreferenceForm::slotShowImage() { setSectionShown(m_sections.at(1), true); }
void PreferenceForm::slotHideImage() { setSectionShown(m_sections.at(1), false); }
void PreferenceForm::slotShowRecord() { setSectionShown(m_sections.at(2), true); }
void PreferenceForm::slotHideRecord() { setSectionShown(m_sections.at(2), false); }
void PreferenceForm::slotShowQc() { setSectionShown(m_sections.at(3), true); }
void PreferenceForm::slotHideQc() { setSectionShown(m_sections.at(3), false); }
void PreferenceForm::slotShowListView() { setSectionShown(m_sections.at(4), true); }
void PreferenceForm::slotHideListView() { setSectionShown(m_sections.at(4), false); }
void PreferenceForm::slotShowFaxView() { setSectionShown(m_sections.at(5), true); }
void PreferenceForm::slotHideFaxView() { setSectionShown(m_sections.at(5), false); }
void PreferenceForm::slotShowRptView() { setSectionShown(m_sections.at(6), true); }
void PreferenceForm::slotHideRptView() { setSectionShown(m_sections.at(6), false); }
void PreferenceForm::slotShowScreen() { setSectionShown(m_sections.at(7), true); }
void PreferenceForm::slotHideScreen() { setSectionShown(m_sections.at(7), false); }

void PreferenceForm::slotCancel()
{
    reject();
}

void PreferenceForm::slotOk()
{
    m_lastError.clear();
    for (int i = 0; i < AttributeCount; ++i) {
        if (i != Language)
            m_recordValues[i].clear();
    }
    computePreferences(false);
    if (m_colorPick->color() != m_confirmedColor) {
        m_confirmedColor = m_colorPick->color();
        m_colorPick->setColor(m_confirmedColor);
        emit PreferECrfBgChanged(m_confirmedColor);
    }
    m_confirmedMissedCode = m_missedDefaultRb->isChecked() ? QStringLiteral("*") : m_missedLe->text().trimmed();
    m_description = m_descriptionCb->isChecked();
    emit ShowFieldDescChanged(m_description);
    emit MissedCodeChanged(m_confirmedMissedCode);
    m_recordValues[MissedCode] = m_confirmedMissedCode;
    const QString chosenLanguage = m_languageCb->currentText();
    if (chosenLanguage.compare(m_recordValues.at(Language), Qt::CaseInsensitive) != 0) {
        m_recordValues[Language] = chosenLanguage;
        if (m_study)
            m_study->setLanguage(chosenLanguage);
        setCurrentLanguage(chosenLanguage);
        emit LanguageChanged();
    }
    accept();
}

void PreferenceForm::reject()
{
    if (m_confirmedMissedCode == QLatin1String("*")) {
        m_missedDefaultRb->setChecked(true);
    } else {
        m_missedSpecifyRb->setChecked(true);
        m_missedLe->setEnabled(true);
        m_missedLe->setText(m_confirmedMissedCode);
    }
    m_colorPick->setColor(m_confirmedColor);
    setLanguage(m_recordValues.at(Language));
    QDialog::reject();
}

// ---- reading ------------------------------------------------------------------------

QString PreferenceForm::backgroundType(bool withRecordScope) const
{
    if (withRecordScope && !m_recordValues.at(BackgroundType).isEmpty()) {
        const QString value = m_recordValues.at(BackgroundType);
        return m_crfTypeCb->count() > 0 && value == m_crfTypeCb->itemText(0) ? QString() : value;
    }
    return m_crfTypeCb->currentIndex() <= 0 ? QString() : m_crfTypeCb->currentText();
}

int PreferenceForm::defaultView() const
{
    const int index = m_viewCb->currentIndex();
    return index >= 0 && index < m_viewIds.size() ? m_viewIds.at(index) : 2;
}

QString PreferenceForm::defaultViewName() const
{
    const int id = defaultView();
    for (const ViewName &view : kViews) {
        if (view.id == id && id != 1)
            return QString::fromLatin1(view.name);
    }
    return QString();
}

QString PreferenceForm::eCrfColor()
{
    m_confirmedColor = m_colorPick->color();
    return m_confirmedColor;
}

QString PreferenceForm::eCrfColorList() const
{
    return m_colorPick->customColors();
}

QString PreferenceForm::language() const
{
    return m_languageCb->currentText();
}

bool PreferenceForm::isDescriptionShown() const
{
    return m_description;
}

void PreferenceForm::setDescriptionShown(bool on)
{
    m_description = on;
    m_descriptionCb->setChecked(on);
}

QFont PreferenceForm::fieldFont() const
{
    return m_fieldFont;
}

QString PreferenceForm::getPreference(const QString &attribute) const
{
    int which = -1;
    for (int i = 0; i < AttributeCount; ++i) {
        if (attribute.compare(QLatin1String(kAttributeNames[i]), Qt::CaseInsensitive) == 0)
            which = i;
    }
    if (which < 0)
        return QString();
    if (which == Language || which == MissedCode)
        return which == MissedCode && m_recordValues.at(which).contains(QLatin1Char('|')) ? QString()
                                                                                           : m_recordValues.at(which);
    if (!m_recordValues.at(which).isEmpty())
        return m_recordValues.at(which);
    const int p1 = m_preference;
    const int p2 = m_preference2;
    if (const YesNoBit *bit = yesNoBit(which))
        return ((bit->secondWord ? p2 : p1) & bit->bit) ? QStringLiteral("Yes") : QStringLiteral("No");
    auto numberLabel = [](int word, int number, int label) {
        return (word & number) ? QStringLiteral("Number") : (word & label) ? QStringLiteral("Label")
                                                                            : QStringLiteral("NumberLabel");
    };
    switch (which) {
    case AutoOpenImage: return (p1 & 0x20) ? QStringLiteral("Yes") : QStringLiteral("No");
    case OpenDashboard: return (p2 & 0x8) ? QStringLiteral("Yes") : QStringLiteral("No");
    case ScreenSplit:
        for (int i : { 1, 2, 3, 4, 5 }) {
            if (p1 & kSplitBits[i])
                return QString::fromLatin1(kSplitNames[i]);
        }
        return QStringLiteral("Toggle");
    case ShowVisit: return numberLabel(p1, 0x800, 0x1000);
    case ShowPlate: return numberLabel(p1, 0x2000, 0x4000);
    case ShowSite: return numberLabel(p1, 0x10000000, 0x20000000);
    case QueryUsage: return (p1 & 0x80) ? QStringLiteral("Internal") : QStringLiteral("External");
    case QueryType: return (p1 & 0x100) ? QStringLiteral("Correction") : QStringLiteral("Clarification");
    case ShowFieldName:
        if (m_description)
            return QStringLiteral("Description");
        if (p1 & 0x20000)
            return (p1 & 0x40000) ? QStringLiteral("NumberUnique") : QStringLiteral("Unique");
        return (p1 & 0x40000) ? QStringLiteral("NumberGeneric") : QStringLiteral("Generic");
    case ShowCodedField:
        return (p1 & 0x80000) ? QStringLiteral("Label") : (p1 & 0x400) ? QStringLiteral("SubLabel")
                                                                         : QStringLiteral("Code");
    case ShowDateField: {
        const bool impute = p1 & 0x2000000;
        if (p1 & 0x800000)
            return impute ? QStringLiteral("CalendarImpute") : QStringLiteral("Calendar");
        if (p1 & 0x1000000)
            return impute ? QStringLiteral("JulianImpute") : QStringLiteral("Julian");
        return QStringLiteral("Default");
    }
    case BackgroundColor:
        return (p1 & 0x10) ? QStringLiteral("Black") : (p1 & 0x8) ? QStringLiteral("White") : QStringLiteral("Color");
    case BackgroundType: {
        const QString type = backgroundType(false);
        return type.isEmpty() ? QStringLiteral("Default") : type;
    }
    case AutoLogout: return QString::number(m_timeout);
    case ECrfColor: return m_colorPick->color();
    case DefaultView: return defaultViewName();
    default: return QString();
    }
}

// ---- the words ------------------------------------------------------------------------

PreferenceForm::Effective PreferenceForm::computeWords(bool withRecordScope) const
{
    Effective words;
    words.timeout = m_timeoutSb->value();
    words.crfType = backgroundType(withRecordScope);
    words.eCrfColor = m_colorPick->color();
    words.description = m_descriptionCb->isChecked();
    auto record = [&](int attribute) { return withRecordScope ? m_recordValues.at(attribute) : QString(); };

    int &p1 = words.preference;
    int &p2 = words.preference2;
    for (const YesNoBit &bit : kYesNoBits) {
        const QString value = record(bit.attribute);
        bool on = false;
        if (!value.isEmpty()) {
            on = isYes(value);
        } else {
            switch (bit.attribute) {
            case ExpandVisits: on = m_expandVisitsCb->isChecked(); break;
            case OpenFirstPage: on = m_firstPageCb->isChecked(); break;
            case AdvanceField: on = m_advanceCb->isChecked(); break;
            case OpenTaskPage: on = m_taskPageCb->isChecked(); break;
            case WarnTraverse: on = m_warnTraverseCb->isChecked(); break;
            case RetainPosition: on = m_retainCb->isChecked(); break;
            case ShowDatePicker: on = m_datePickerCb->isChecked(); break;
            case AutoAlignText: on = m_alignCb->isChecked(); break;
            case ShowMetaPanel: on = m_metaPanelCb->isChecked(); break;
            case UseSubjectAlias: on = m_aliasCb->isChecked(); break;
            case ShowDocumentPanel: on = m_docPanelCb->isChecked(); break;
            case RecordListNavigation: on = m_recordListRb->isChecked(); break;
            case ShowFieldColor: on = m_fieldColorCb->isChecked(); break;
            case ExpandText: on = m_expandTextCb->isChecked(); break;
            case ReviewOnLoaded: on = m_reviewLoadedCb->isChecked(); break;
            case ReviewOnSaved: on = m_reviewSavedCb->isChecked(); break;
            case NewReportTab: on = m_newTabCb->isChecked(); break;
            default: break;
            }
        }
        if (on)
            (bit.secondWord ? p2 : p1) |= bit.bit;
    }

    // Display method first: automatic opening depends on it.
    int split = 0;
    const QString splitValue = record(ScreenSplit);
    if (!splitValue.isEmpty()) {
        const int index = indexOfName(splitValue, { "Toggle", "DataLeft", "DataRight", "DataTop", "DataBottom",
                                                    "StickyToggle" });
        split = kSplitBits[index < 0 ? 0 : index];
    } else {
        const QAbstractButton *radios[] = { m_toggleRb, m_dataLeftRb, m_dataRightRb, m_dataTopRb, m_dataBottomRb,
                                            m_stickyRb };
        split = kSplitBits[0];
        for (int i = 0; i < 6; ++i) {
            if (radios[i]->isChecked())
                split = kSplitBits[i];
        }
    }
    p1 |= split;
    const bool toggles = split == 0x1 || split == 0x10000;
    const QString autoOpen = record(AutoOpenImage);
    if (!toggles && (autoOpen.isEmpty() ? m_autoOpenCb->isChecked() : isYes(autoOpen)))
        p1 |= 0x20;

    auto choose = [&](int attribute, std::initializer_list<const char *> names, std::initializer_list<int> bits,
                      std::initializer_list<const QAbstractButton *> radios) {
        const QString value = record(attribute);
        const QList<int> bitList = bits;
        if (!value.isEmpty()) {
            const int index = indexOfName(value, names);
            if (index >= 0)
                p1 |= bitList.at(index);
            return;
        }
        int i = 0;
        for (const QAbstractButton *radio : radios) {
            if (radio->isChecked())
                p1 |= bitList.at(i);
            ++i;
        }
    };
    choose(ShowVisit, { "NumberLabel", "Number", "Label" }, { 0, 0x800, 0x1000 },
           { m_visitBothRb, m_visitNumberRb, m_visitLabelRb });
    choose(ShowPlate, { "NumberLabel", "Number", "Label" }, { 0, 0x2000, 0x4000 },
           { m_plateBothRb, m_plateNumberRb, m_plateLabelRb });
    choose(ShowSite, { "NumberLabel", "Number", "Label" }, { 0, 0x10000000, 0x20000000 },
           { m_siteBothRb, m_siteNumberRb, m_siteLabelRb });
    choose(QueryUsage, { "External", "Internal" }, { 0, 0x80 }, { m_externalRb, m_internalRb });
    choose(QueryType, { "Clarification", "Correction" }, { 0, 0x100 }, { m_clarificationRb, m_correctionRb });
    choose(ShowCodedField, { "Code", "Label", "SubLabel" }, { 0, 0x80000, 0x400 }, { m_codeRb, m_labelRb, m_subLabelRb });
    choose(BackgroundColor, { "Color", "White", "Black" }, { 0, 0x8, 0x10 }, { m_colorRb, m_whiteRb, m_blackRb });

    const QString fieldName = record(ShowFieldName);
    if (!fieldName.isEmpty()) {
        const int index = indexOfName(fieldName, { "NumberAlias", "NumberUnique", "NumberName", "NumberGeneric",
                                                   "Alias", "Unique" });
        const int bits[] = { 0x60000, 0x60000, 0x40000, 0x40000, 0x20000, 0x20000 };
        if (index >= 0)
            p1 |= bits[index];
    } else {
        if (m_aliasRb->isChecked())
            p1 |= 0x20000;
        if (m_numberNameCb->isChecked())
            p1 |= 0x40000;
    }

    const QString dateValue = record(ShowDateField);
    if (!dateValue.isEmpty()) {
        const int index = indexOfName(dateValue, { "CalendarImpute", "JulianImpute", "Calendar", "Julian" });
        const int bits[] = { 0x2800000, 0x3000000, 0x800000, 0x1000000 };
        if (index >= 0)
            p1 |= bits[index];
    } else {
        if (m_calendarRb->isChecked())
            p1 |= 0x800000;
        if (m_julianRb->isChecked())
            p1 |= 0x1000000;
        if (m_imputeCb->isChecked() && !m_dateDefaultRb->isChecked())
            p1 |= 0x2000000;
    }

    const QString dashboard = record(OpenDashboard);
    if (dashboard.isEmpty() ? defaultView() == 11 : isYes(dashboard))
        p2 |= 0x8;

    const QString minutes = record(AutoLogout);
    if (!minutes.isEmpty())
        words.timeout = int(minutes.toDouble());

    for (int attribute = 0; attribute < AttributeCount; ++attribute) {
        if (attribute == OpenDashboard || attribute == MissedCode)
            continue;
        if (isLocked(attribute))
            words.preferLock |= lockBit(attribute);
        if (isLocked(attribute))
            words.preferLock2 |= lock2Bit(attribute);
    }
    if (isLocked(OpenDashboard))
        words.preferLock |= lockBit(DefaultView);
    if (toggles)
        words.preferLock |= lockBit(AutoOpenImage);
    words.preferLock2 |= m_preferLock2 & 0x7;
    return words;
}

void PreferenceForm::computePreferences(bool withRecordScope)
{
    applyWords(computeWords(withRecordScope));
}

void PreferenceForm::applyWords(const Effective &words)
{
    m_preference = words.preference;
    m_preference2 = words.preference2;
    m_preferLock = words.preferLock;
    m_preferLock2 = words.preferLock2;
    m_timeout = words.timeout;
}

void PreferenceForm::applyWordsToControls(int p1, int p2)
{
    m_expandVisitsCb->setChecked(p1 & 0x40000000);
    m_firstPageCb->setChecked(p1 & 0x40);
    m_advanceCb->setChecked(p1 & 0x200);
    m_taskPageCb->setChecked(p1 & 0x400000);
    m_warnTraverseCb->setChecked(p2 & 0x200000);
    m_retainCb->setChecked(p1 & 0x8000);
    m_datePickerCb->setChecked(p2 & 0x100);
    m_alignCb->setChecked(p2 & 0x200);
    m_metaPanelCb->setChecked(p2 & 0x400);
    m_aliasCb->setChecked(p2 & 0x80000);
    m_docPanelCb->setChecked(p2 & 0x100000);
    m_fieldColorCb->setChecked(p1 & 0x100000);
    m_expandTextCb->setChecked(p1 & 0x200000);
    m_reviewLoadedCb->setChecked(p2 & 0x1);
    m_reviewSavedCb->setChecked(p2 & 0x2);
    m_newTabCb->setChecked(p2 & 0x10);

    QAbstractButton *splits[] = { m_toggleRb, m_dataLeftRb, m_dataRightRb, m_dataTopRb, m_dataBottomRb, m_stickyRb };
    for (int i = 5; i >= 0; --i) {
        if (p1 & kSplitBits[i]) {
            splits[i]->setChecked(true);
            break;
        }
    }
    updateAutoOpen();
    if (m_autoOpenCb->isEnabled())
        m_autoOpenCb->setChecked(p1 & 0x20);

    auto choose = [](int word, int number, int label, QAbstractButton *both, QAbstractButton *byNumber,
                     QAbstractButton *byLabel) {
        (word & number ? byNumber : word & label ? byLabel : both)->setChecked(true);
    };
    choose(p1, 0x800, 0x1000, m_visitBothRb, m_visitNumberRb, m_visitLabelRb);
    choose(p1, 0x2000, 0x4000, m_plateBothRb, m_plateNumberRb, m_plateLabelRb);
    choose(p1, 0x10000000, 0x20000000, m_siteBothRb, m_siteNumberRb, m_siteLabelRb);
    (p1 & int(0x80000000u) ? m_recordListRb : m_binderRb)->setChecked(true);
    (p1 & 0x80 ? m_internalRb : m_externalRb)->setChecked(true);
    (p1 & 0x100 ? m_correctionRb : m_clarificationRb)->setChecked(true);
    (p1 & 0x20000 ? m_aliasRb : m_nameRb)->setChecked(true);
    m_numberNameCb->setChecked(p1 & 0x40000);
    (p1 & 0x80000 ? m_labelRb : p1 & 0x400 ? m_subLabelRb : m_codeRb)->setChecked(true);
    (p1 & 0x800000 ? m_calendarRb : p1 & 0x1000000 ? m_julianRb : m_dateDefaultRb)->setChecked(true);
    slotDefaultDate(m_dateDefaultRb->isChecked());
    if (!m_dateDefaultRb->isChecked())
        m_imputeCb->setChecked(p1 & 0x2000000);
    (p1 & 0x10 ? m_blackRb : p1 & 0x8 ? m_whiteRb : m_colorRb)->setChecked(true);
}

// ---- locks --------------------------------------------------------------------------

QList<QWidget *> PreferenceForm::lockedControls(int attribute) const
{
    switch (attribute) {
    case ExpandVisits: return { m_expandVisitsCb };
    case OpenFirstPage: return { m_firstPageCb };
    case AdvanceField: return { m_advanceCb };
    case OpenTaskPage: return { m_taskPageCb };
    case WarnTraverse: return { m_warnTraverseCb };
    case RetainPosition: return { m_retainCb };
    case OpenDashboard:
    case DefaultView: return { m_viewCb };
    case ShowDatePicker: return { m_datePickerCb };
    case AutoAlignText: return { m_alignCb };
    case ShowMetaPanel: return { m_metaPanelCb };
    case ECrfColor: return { m_colorPick };
    case UseSubjectAlias: return { m_aliasCb };
    case Language: return { m_languageCb };
    case ShowDocumentPanel: return { m_docPanelCb };
    case AutoOpenImage: return { m_autoOpenCb };
    case ScreenSplit: return { m_toggleRb, m_dataLeftRb, m_dataRightRb, m_dataTopRb, m_dataBottomRb, m_stickyRb };
    case ShowVisit: return { m_visitBothRb, m_visitNumberRb, m_visitLabelRb };
    case ShowPlate: return { m_plateBothRb, m_plateNumberRb, m_plateLabelRb };
    case ShowSite: return { m_siteBothRb, m_siteNumberRb, m_siteLabelRb };
    case RecordListNavigation: return { m_binderRb, m_recordListRb };
    case QueryUsage: return { m_externalRb, m_internalRb };
    case QueryType: return { m_clarificationRb, m_correctionRb };
    case ShowFieldName: return { m_descriptionCb, m_nameRb, m_aliasRb, m_numberNameCb };
    case ShowCodedField: return { m_codeRb, m_labelRb, m_subLabelRb };
    case ShowDateField: return { m_dateDefaultRb, m_calendarRb, m_julianRb, m_imputeCb };
    case MissedCode: return { m_missedFm };
    case ShowFieldColor: return { m_fieldColorCb };
    case ExpandText: return { m_expandTextCb };
    case ReviewOnLoaded: return { m_reviewLoadedCb };
    case ReviewOnSaved: return { m_reviewSavedCb };
    case BackgroundColor: return { m_blackRb, m_whiteRb, m_colorRb };
    case BackgroundType: return { m_crfTypeCb };
    case AutoLogout: return { m_timeoutSb };
    case NewReportTab: return { m_newTabCb };
    default: return {};
    }
}

bool PreferenceForm::isLocked(int attribute) const
{
    return attribute >= 0 && attribute < m_locks.size() && m_locks.at(attribute);
}

void PreferenceForm::setLocked(int attribute, bool locked)
{
    if (attribute == OpenDashboard)
        attribute = DefaultView;
    m_locks[attribute] = locked;
    if (attribute == DefaultView)
        m_locks[OpenDashboard] = false;
    for (QWidget *control : lockedControls(attribute))
        control->setEnabled(!locked);
    // The dependent controls keep their own rules when the lock is lifted.
    if (!locked && attribute == ShowFieldName)
        slotEnableField(m_descriptionCb->isChecked());
    if (!locked && attribute == ShowDateField)
        m_imputeCb->setEnabled(!m_dateDefaultRb->isChecked());
    if (attribute == AutoOpenImage || attribute == ScreenSplit)
        updateAutoOpen();
    if (!locked && attribute == MissedCode)
        m_missedLe->setEnabled(m_missedSpecifyRb->isChecked());
}

void PreferenceForm::applyLocks(int lockWord)
{
    for (int attribute = 0; attribute < AttributeCount; ++attribute) {
        if (attribute == OpenDashboard || attribute == UseSubjectAlias || attribute == ShowDocumentPanel
            || attribute == Language)
            continue;
        bool locked = lockBit(attribute) && (lockWord & lockBit(attribute));
        if (attribute == DefaultView)
            locked = locked || (lockWord & lockBit(OpenDashboard));
        setLocked(attribute, locked);
    }
}

// ---- writing --------------------------------------------------------------------------

void PreferenceForm::setPreferences(int preference, int preference2, int preferLock, int minutes, int sessionDays,
                                    const QString &crfType)
{
    m_preference = preference;
    m_preference2 = preference2;
    m_preferLock = preferLock;
    m_sessionDays = sessionDays;
    m_timeout = minutes > 0 ? minutes : 10;
    m_timeoutSb->setValue(m_timeout);
    applyWordsToControls(preference, preference2);
    for (int attribute : { UseSubjectAlias, ShowDocumentPanel, Language })
        setLocked(attribute, false);
    m_preferLock2 = 0;
    if (crfType.isEmpty()) {
        m_crfTypeCb->setCurrentIndex(0);
    } else {
        const int index = m_crfTypeCb->findText(crfType);
        if (index >= 0)
            m_crfTypeCb->setCurrentIndex(index);
    }
    applyLocks(preferLock);
    m_languageCb->setEnabled(true);
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
    if (preference2 & 0x8)
        chooseView(11);
    m_aliasCb->setFocus();
}

bool PreferenceForm::isDashboardOffered() const
{
    return m_viewIds.contains(11);
}

void PreferenceForm::chooseView(int viewId)
{
    const int index = m_viewIds.indexOf(viewId);
    m_viewCb->setCurrentIndex(index >= 0 ? index : 0);
}

bool PreferenceForm::setYesNo(int attribute, const QString &value, int scope)
{
    if (!isYesOrNo(value))
        return false;
    if (scope == CurrentRecord) {
        m_recordValues[attribute] = isYes(value) ? QStringLiteral("Yes") : QStringLiteral("No");
        return true;
    }
    m_recordValues[attribute].clear();
    const bool on = isYes(value);
    switch (attribute) {
    case ExpandVisits: m_expandVisitsCb->setChecked(on); break;
    case OpenFirstPage: m_firstPageCb->setChecked(on); break;
    case AdvanceField: m_advanceCb->setChecked(on); break;
    case OpenTaskPage: m_taskPageCb->setChecked(on); break;
    case WarnTraverse: m_warnTraverseCb->setChecked(on); break;
    case RetainPosition: m_retainCb->setChecked(on); break;
    case ShowDatePicker: m_datePickerCb->setChecked(on); break;
    case AutoAlignText: m_alignCb->setChecked(on); break;
    case ShowMetaPanel: m_metaPanelCb->setChecked(on); break;
    case UseSubjectAlias: m_aliasCb->setChecked(on); break;
    case ShowDocumentPanel: m_docPanelCb->setChecked(on); break;
    case RecordListNavigation: (on ? m_recordListRb : m_binderRb)->setChecked(true); break;
    case ShowFieldColor: m_fieldColorCb->setChecked(on); break;
    case ExpandText: m_expandTextCb->setChecked(on); break;
    case ReviewOnLoaded: m_reviewLoadedCb->setChecked(on); break;
    case ReviewOnSaved: m_reviewSavedCb->setChecked(on); break;
    case NewReportTab: m_newTabCb->setChecked(on); break;
    case AutoOpenImage: m_autoOpenCb->setChecked(on && !(m_toggleRb->isChecked() || m_stickyRb->isChecked())); break;
    case OpenDashboard:
        if (on)
            chooseView(isDashboardOffered() ? 11 : (m_viewIds.isEmpty() ? 2 : m_viewIds.first()));
        break;
    default: break;
    }
    setLocked(attribute, scope == Locked);
    return true;
}

bool PreferenceForm::setOneAttribute(int attribute, const QString &value, int scope)
{
    if (yesNoBit(attribute) || attribute == AutoOpenImage || attribute == OpenDashboard) {
        if (attribute == UseSubjectAlias && !isYesOrNo(value))
            return true;
        return setYesNo(attribute, value, scope);
    }
    auto storeOrApply = [&](const QString &canonical, const std::function<void()> &apply) {
        if (scope == CurrentRecord) {
            m_recordValues[attribute] = canonical;
            return;
        }
        m_recordValues[attribute].clear();
        apply();
        setLocked(attribute, scope == Locked);
    };
    switch (attribute) {
    case ScreenSplit: {
        const int index = indexOfName(value, { "Toggle", "DataLeft", "DataRight", "DataTop", "DataBottom",
                                               "StickyToggle" });
        if (index < 0)
            return false;
        QAbstractButton *radios[] = { m_toggleRb, m_dataLeftRb, m_dataRightRb, m_dataTopRb, m_dataBottomRb,
                                      m_stickyRb };
        storeOrApply(QString::fromLatin1(kSplitNames[index]), [&] { radios[index]->setChecked(true); });
        return true;
    }
    case ShowVisit:
    case ShowPlate:
    case ShowSite: {
        const int index = indexOfName(value, { "NumberLabel", "Number", "Label" });
        if (index < 0)
            return false;
        QAbstractButton *visit[] = { m_visitBothRb, m_visitNumberRb, m_visitLabelRb };
        QAbstractButton *plate[] = { m_plateBothRb, m_plateNumberRb, m_plateLabelRb };
        QAbstractButton *site[] = { m_siteBothRb, m_siteNumberRb, m_siteLabelRb };
        QAbstractButton **radios = attribute == ShowVisit ? visit : attribute == ShowPlate ? plate : site;
        const char *names[] = { "NumberLabel", "Number", "Label" };
        storeOrApply(QString::fromLatin1(names[index]), [&] { radios[index]->setChecked(true); });
        return true;
    }
    case QueryUsage:
    case QueryType: {
        const int index = attribute == QueryUsage ? indexOfName(value, { "External", "Internal" })
                                                  : indexOfName(value, { "Clarification", "Correction" });
        if (index < 0)
            return false;
        QAbstractButton *usage[] = { m_externalRb, m_internalRb };
        QAbstractButton *type[] = { m_clarificationRb, m_correctionRb };
        const char *usageNames[] = { "External", "Internal" };
        const char *typeNames[] = { "Clarification", "Correction" };
        storeOrApply(QString::fromLatin1(attribute == QueryUsage ? usageNames[index] : typeNames[index]),
                     [&] { (attribute == QueryUsage ? usage : type)[index]->setChecked(true); });
        return true;
    }
    case ShowFieldName: {
        const int index = indexOfName(value, { "Description", "Name", "Generic", "Alias", "Unique", "NumberName",
                                               "NumberGeneric", "NumberAlias", "NumberUnique" });
        if (index < 0)
            return false;
        const char *names[] = { "Description", "Name", "Generic", "Alias", "Unique", "NumberName", "NumberGeneric",
                                "NumberAlias", "NumberUnique" };
        storeOrApply(QString::fromLatin1(names[index]), [&] {
            m_descriptionCb->setChecked(index == 0);
            if (index == 0)
                return;
            const bool alias = index == 3 || index == 4 || index == 7 || index == 8;
            (alias ? m_aliasRb : m_nameRb)->setChecked(true);
            m_numberNameCb->setChecked(index >= 5);
        });
        return true;
    }
    case ShowCodedField: {
        const int index = indexOfName(value, { "Code", "Label", "SubLabel" });
        if (index < 0)
            return false;
        QAbstractButton *radios[] = { m_codeRb, m_labelRb, m_subLabelRb };
        const char *names[] = { "Code", "Label", "SubLabel" };
        storeOrApply(QString::fromLatin1(names[index]), [&] { radios[index]->setChecked(true); });
        return true;
    }
    case ShowDateField: {
        const int index = indexOfName(value, { "Default", "Calendar", "Julian", "CalendarImpute", "JulianImpute" });
        if (index < 0)
            return false;
        const char *names[] = { "Default", "Calendar", "Julian", "CalendarImpute", "JulianImpute" };
        storeOrApply(QString::fromLatin1(names[index]), [&] {
            QAbstractButton *radios[] = { m_dateDefaultRb, m_calendarRb, m_julianRb, m_calendarRb, m_julianRb };
            radios[index]->setChecked(true);
            slotDefaultDate(index == 0);
            m_imputeCb->setChecked(index >= 3);
        });
        return true;
    }
    case BackgroundColor: {
        const int index = indexOfName(value, { "Black", "White", "Color" });
        if (index < 0)
            return false;
        QAbstractButton *radios[] = { m_blackRb, m_whiteRb, m_colorRb };
        const char *names[] = { "Black", "White", "Color" };
        storeOrApply(QString::fromLatin1(names[index]), [&] { radios[index]->setChecked(true); });
        return true;
    }
    case BackgroundType: {
        int index = 0;
        if (value.compare(QLatin1String("Default"), Qt::CaseInsensitive) != 0) {
            QString shown = value;
            if (m_study && m_study->crfTypeMap().contains(value))
                shown = m_study->crfTypeMap().value(value);
            index = m_crfTypeCb->findText(shown, Qt::MatchFixedString);
            if (index < 0)
                return false;
        }
        storeOrApply(m_crfTypeCb->itemText(index), [&] { m_crfTypeCb->setCurrentIndex(index); });
        return true;
    }
    case AutoLogout: {
        bool isNumber = false;
        const int minutes = int(value.trimmed().toDouble(&isNumber));
        if (!isNumber || minutes < 1)
            return false;
        storeOrApply(QString::number(minutes), [&] {
            if (m_timeoutSb->maximum() < minutes)
                m_timeoutSb->setMaximum(minutes);
            m_timeoutSb->setValue(minutes);
        });
        return true;
    }
    case DefaultView: {
        int viewId = -1;
        for (const ViewName &view : kViews) {
            if (view.id != 1 && value.compare(QLatin1String(view.name), Qt::CaseInsensitive) == 0)
                viewId = view.id;
        }
        if (viewId < 0)
            return false;
        chooseView(m_viewIds.contains(viewId) ? viewId : (m_viewIds.isEmpty() ? 2 : m_viewIds.first()));
        m_recordValues[attribute] = defaultViewName();
        if (scope != CurrentRecord)
            setLocked(DefaultView, scope == Locked);
        return true;
    }
    case ECrfColor: {
        if (!QColor::isValidColorName(value))
            return false;
        m_colorPick->setColor(value);
        m_confirmedColor = m_colorPick->color();
        m_recordValues[attribute] = value;
        if (scope != CurrentRecord)
            setLocked(ECrfColor, scope == Locked);
        return true;
    }
    case MissedCode: {
        const QString code = value.contains(QLatin1Char('|')) ? QString() : value;
        m_recordValues[attribute] = code;
        if (code == QLatin1String("*")) {
            m_missedDefaultRb->setChecked(true);
            m_missedLe->setEnabled(false);
        } else {
            m_missedSpecifyRb->setChecked(true);
            m_missedLe->setEnabled(true);
            m_missedLe->setText(code);
        }
        setLocked(MissedCode, scope == Locked);
        m_confirmedMissedCode = code;
        emit MissedCodeChanged(code);
        emit ShowFieldDescChanged(m_description);
        return true;
    }
    case Language: {
        if (value.compare(m_recordValues.at(Language), Qt::CaseInsensitive) == 0)
            return true;
        m_recordValues[Language] = value;
        const int index = [&] {
            for (int i = 0; i < m_languageCb->count(); ++i) {
                if (m_languageCb->itemText(i).compare(value, Qt::CaseInsensitive) == 0)
                    return i;
            }
            return -1;
        }();
        if (index >= 0) {
            m_languageCb->setCurrentIndex(index);
            m_recordValues[Language] = m_languageCb->itemText(index);
        }
        setCurrentLanguage(m_recordValues.at(Language));
        m_locks[Language] = scope != Session;
        m_languageCb->setEnabled(scope == Session);
        if (scope == Session)
            m_preferLock2 &= ~0x4;
        else
            m_preferLock2 |= 0x4;
        emit LanguageChanged();
        return true;
    }
    default:
        return false;
    }
}

bool PreferenceForm::setPreference(const QString &attribute, const QString &value, int scope)
{
    if (attribute.isEmpty() || value.isEmpty()) {
        m_lastError = tr("Preference attribute and value are required.");
        return false;
    }
    if (scope < CurrentRecord || scope > Locked) {
        m_lastError = tr("Invalid preference scope specified.");
        return false;
    }
    m_lastError.clear();
    const Effective before = computeWords(true);
    int which = -1;
    for (int i = 0; i < AttributeCount; ++i) {
        if (attribute.compare(QLatin1String(kAttributeNames[i]), Qt::CaseInsensitive) == 0)
            which = i;
    }
    if (which < 0) {
        m_lastError = tr("Invalid preference attribute: %1").arg(attribute);
        return false;
    }
    if (!setOneAttribute(which, value, scope)) {
        m_lastError = tr("Invalid preference %1: %2").arg(attribute, value);
        return false;
    }
    const Effective after = computeWords(true);
    applyWords(computeWords(false));
    announce(before, after, true);
    return true;
}

void PreferenceForm::announce(const Effective &before, const Effective &after, bool fromSetPreference)
{
    if (before.preferLock2 != after.preferLock2 && !fromSetPreference)
        emit PreferLock2Changed(after.preferLock2);
    if (before.preferLock != after.preferLock)
        emit PreferLockChanged(after.preferLock);
    if (before.preference != after.preference)
        emit PreferChanged(after.preference);
    if (before.preference2 != after.preference2)
        emit Prefer2Changed(after.preference2);
    if (before.crfType != after.crfType)
        emit PreferBkgdChanged(after.crfType, fromSetPreference);
    if (before.timeout != after.timeout)
        emit AutoLogoutChanged(after.timeout, fromSetPreference);
    if (fromSetPreference && before.eCrfColor != after.eCrfColor)
        emit PreferECrfBgChanged(after.eCrfColor);
    if (fromSetPreference && before.description != after.description)
        emit ShowFieldDescChanged(after.description);
}

void PreferenceForm::clearCurrentPreferences()
{
    const Effective before = computeWords(true);
    m_lastError.clear();
    for (int i = 0; i < AttributeCount; ++i) {
        if (i != Language)
            m_recordValues[i].clear();
    }
    const Effective after = computeWords(false);
    applyWords(after);
    announce(before, after, false);
}

// ---- filling when a study opens -------------------------------------------------------

void PreferenceForm::setStudy(Study *study)
{
    m_study = study;
    m_viewTexts.clear();
    m_viewIds.clear();
    m_viewCb->clear();
    m_languageCb->clear();
    if (!study) {
        m_viewTexts = { tr("Data") };
        m_viewIds = { 2 };
        m_viewCb->addItems(m_viewTexts);
        return;
    }
    m_recordValues[Language] = study->currentLanguage();
    m_languageCb->addItems(study->getLanguages());
    setLanguage(m_recordValues.at(Language));
    const EdcUserPerm *permissions = study->permissions();
    const char *const texts[] = { QT_TR_NOOP("Dashboard"), QT_TR_NOOP("Schedule"), QT_TR_NOOP("Image"),
                                  QT_TR_NOOP("Data"), QT_TR_NOOP("Queries"), QT_TR_NOOP("Reasons"),
                                  QT_TR_NOOP("Reports"), QT_TR_NOOP("Status"), QT_TR_NOOP("List"),
                                  QT_TR_NOOP("Batch Edits") };
    for (int i = 0; i < int(std::size(kViews)); ++i) {
        if (viewPermitted(permissions, kViews[i].id)) {
            m_viewTexts.append(tr(texts[i]));
            m_viewIds.append(kViews[i].id);
        }
    }
    m_viewCb->addItems(m_viewTexts);
    m_viewCb->setCurrentIndex(m_viewIds.size() >= 2 && m_viewIds.first() == 6 ? 1 : 0);
}

void PreferenceForm::setLanguage(const QString &name)
{
    if (m_languageCb->count() == 0)
        return;
    if (name.isEmpty()) {
        m_languageCb->setCurrentIndex(0);
        m_recordValues[Language] = m_languageCb->itemText(0);
        return;
    }
    for (int i = 0; i < m_languageCb->count(); ++i) {
        if (m_languageCb->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_languageCb->setCurrentIndex(i);
            m_recordValues[Language] = m_languageCb->itemText(i);
            return;
        }
    }
}

void PreferenceForm::setCrfTypes(const QStringList &types)
{
    m_crfTypeCb->clear();
    if (types.isEmpty())
        m_crfTypeCb->addItem(tr("Default"));
    else
        m_crfTypeCb->addItems(types);
    m_crfTypeCb->setCurrentIndex(0);
}

void PreferenceForm::setMaxTimeout(int minutes)
{
    m_timeoutSb->setMaximum(qMax(1, minutes));
}

void PreferenceForm::setECrfColor(const QString &colour)
{
    if (QColor::isValidColorName(colour))
        m_colorPick->setColor(colour);
    m_confirmedColor = m_colorPick->color();
}

void PreferenceForm::setECrfColorList(const QString &colours)
{
    m_colorPick->setCustomColors(colours);
}

void PreferenceForm::setDefaultView(int viewId)
{
    chooseView(viewId);
}

#include "moc_preferenceform.cpp"
