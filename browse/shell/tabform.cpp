#include "shell/tabform.h"

#include "base/processstate.h"
#include "login/loginform.h"
#include "menus/batchmenu.h"
#include "menus/datamenu.h"
#include "menus/edcmenu.h"
#include "menus/faxmenu.h"
#include "menus/historymenu.h"
#include "menus/listmenu.h"
#include "menus/patientmenu.h"
#include "menus/querymenu.h"
#include "menus/reportmenu.h"
#include "menus/rsnmenu.h"
#include "menus/statusmenu.h"
#include "menus/studymenu.h"
#include "placeholders/batcheditform.h"
#include "recordview/dataform.h"
#include "placeholders/faxform.h"
#include "placeholders/historyform.h"
#include "placeholders/listform.h"
#include "placeholders/patientform.h"
#include "placeholders/queryform.h"
#include "placeholders/reportform.h"
#include "placeholders/rsnform.h"
#include "placeholders/statusform.h"
#include "placeholders/studyform.h"
#include "widgets/toolbaricons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kLabelColor(47, 79, 79);
const QColor kUnderlineColor(243, 125, 75);

} // namespace

TabForm::TabForm(EdcMenu *menus, QWidget *parent)
    : QWidget(parent), m_menus(menus)
{
    setupUi(this);

    // The pages are made without a parent; the stack takes them.
    m_studyPage = new StudyForm(menus->studyMenu());
    m_subjectPage = new PatientForm(menus->patientMenu());
    m_imagePage = new FaxForm(menus->faxMenu(), nullptr);
    m_dataPage = new DataForm(menus->dataMenu(), nullptr);
    m_queryPage = new QueryForm(menus->queryMenu());
    m_reasonPage = new RsnForm(menus->rsnMenu());
    m_reportPage = new ReportForm(menus->reportMenu());
    m_statusPage = new StatusForm(menus->statusMenu());
    m_listPage = new ListForm(menus->listMenu(), nullptr);
    m_batchPage = new BatchEditForm(menus->batchMenu());
    m_historyPage = new HistoryForm(menus->historyMenu());
    for (QWidget *page : QList<QWidget *> { m_studyPage, m_subjectPage, m_dataPage, m_queryPage, m_reasonPage,
                                            m_historyPage, m_imagePage, m_reportPage, m_statusPage, m_listPage,
                                            m_batchPage })
        tabStack->addWidget(page);

    m_labels = { m_dashVw, m_dataVw, m_faxVw, m_qcVw, m_rsnVw, m_rptVw, m_schVw, m_staVw, m_listVw, m_batchVw };
    m_currentLabel = m_dashVw;
    QPalette barPalette = m_viewFm->palette();
    barPalette.setColor(QPalette::Window, Qt::black);
    m_viewFm->setPalette(barPalette);
    m_viewFm->setAutoFillBackground(true);
    QPalette labelPalette = m_dashVw->palette();
    labelPalette.setColor(QPalette::Window, kLabelColor);
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    for (QLabel *label : std::as_const(m_labels)) {
        label->setAutoFillBackground(true);
        label->setPalette(labelPalette);
        label->installEventFilter(this);
    }
    m_Lsp->setAutoFillBackground(false);
    m_Rsp->setAutoFillBackground(false);
    m_viewFm->installEventFilter(this);
    m_Rsp->installEventFilter(this);
}

TabForm::~TabForm() = default;

QWidget *TabForm::page(int tabId) const
{
    return tabId >= 0 && tabId < tabStack->count() ? tabStack->widget(tabId) : nullptr;
}

int TabForm::currentTab() const
{
    return tabStack->currentIndex();
}

void TabForm::setCurrentTab(int tabId)
{
    if (tabId < 0 || tabId >= PageCount)
        return;
    slotAboutToChange(tabId);
}

QLabel *TabForm::tabLabel(int tabId) const
{
    switch (tabId) {
    case 1: return m_schVw;
    case 2: return m_dataVw;
    case 3: return m_qcVw;
    case 4: return m_rsnVw;
    case 6: return m_faxVw;
    case 7: return m_rptVw;
    case 8: return m_staVw;
    case 9: return m_listVw;
    case 10: return m_batchVw;
    case 11: return m_dashVw;
    default: return nullptr;
    }
}

int TabForm::tabOfLabel(const QObject *label) const
{
    for (int tabId = 1; tabId <= 11; ++tabId) {
        if (tabLabel(tabId) && tabLabel(tabId) == label)
            return tabId;
    }
    return -1;
}

void TabForm::setTabVisible(int tabId, bool visible)
{
    if (QLabel *label = tabLabel(tabId))
        label->setVisible(visible);
}

void TabForm::setTabBarVisible(bool visible)
{
    m_viewFm->setVisible(visible);
}

void TabForm::closeMedia()
{
    // Media playback arrives with the document and media pages; nothing is open yet.
}

void TabForm::setLoginForm(LoginForm *login)
{
    m_login = login;
}

bool TabForm::filterSecurityIndicator(QEvent *event)
{
    if (!m_login)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        m_login->slotEncryptInfo(m_Rsp, true);
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        m_padlockHover = event->type() == QEvent::Enter;
        m_Rsp->update();
        break;
    case QEvent::Paint: {
        m_Rsp->removeEventFilter(this);
        QCoreApplication::sendEvent(m_Rsp, event);
        m_Rsp->installEventFilter(this);
        QPainter painter(m_Rsp);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area = m_Rsp->rect();
        paintPadlock(&painter, QRect(area.x() + area.width() - 20, area.y() + 8, 14, 14),
                     m_padlockHover ? QColor(0, 250, 0) : QColor(0, 230, 0), true);
        return true;
    }
    default:
        break;
    }
    return false;
}

void TabForm::slotAboutToChange(int index)
{
    QLabel *previous = m_currentLabel;
    tabStack->setCurrentIndex(index);
    switch (index) {
    case 8:
        m_currentLabel = currentViewKind() ? m_dashVw : m_staVw;
        break;
    case 0:
    case 5:
        // The study home and history pages have no label: the underline stays.
        break;
    default:
        if (QLabel *label = tabLabel(index))
            m_currentLabel = label;
        break;
    }
    if (previous)
        previous->update();
    if (m_currentLabel)
        m_currentLabel->update();
}

void TabForm::paintBarEnds()
{
    QPainter painter(m_viewFm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_currentLabel ? m_currentLabel->palette().color(QPalette::Window) : kLabelColor);

    const QRect left = m_Lsp->geometry();
    const int x = left.x(), y = left.y(), w = left.width(), h = left.height();
    painter.drawPolygon(QPolygon({ QPoint(x + w - h, y + h), QPoint(x + w + 1, y + h), QPoint(x + w + 1, y),
                                   QPoint(x + w, y) }));

    const int x0 = m_viewFm->width() - m_Rsp->width();
    const int h2 = m_Rsp->height();
    const int top = 0;
    painter.drawPolygon(QPolygon({ QPoint(x0 - 1, top + h2), QPoint(x0 + h2 + 1, top + h2), QPoint(x0, top),
                                   QPoint(x0 - 1, top) }));
}

void TabForm::paintUnderline(QLabel *label)
{
    QPainter painter(label);
    const QRect area = label->rect();
    painter.fillRect(QRect(area.x() + 4, area.bottom() + 1 - 4, area.width() - 8, 3), kUnderlineColor);
}

bool TabForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewFm) {
        if (event->type() == QEvent::Paint)
            paintBarEnds();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_Rsp)
        return filterSecurityIndicator(event) || QWidget::eventFilter(watched, event);
    const int tabId = tabOfLabel(watched);
    if (tabId < 0)
        return QWidget::eventFilter(watched, event);
    auto *label = static_cast<QLabel *>(watched);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave: {
        QFont font = label->font();
        font.setWeight(event->type() == QEvent::Enter ? QFont::Bold : QFont::Normal);
        label->setFont(font);
        label->update();
        break;
    }
    case QEvent::Paint:
        if (label == m_currentLabel) {
            // Let the label draw its text first, then the bar over it.
            label->removeEventFilter(this);
            QCoreApplication::sendEvent(label, event);
            label->installEventFilter(this);
            paintUnderline(label);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (label != m_currentLabel) {
            if (tabId == 1 && currentTab() == 2)
                m_dataPage->slotSwitchToScheduleView();
            else
                emit OpenEdcTab(tabId);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_tabform.cpp"
