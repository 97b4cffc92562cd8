#include "placeholders/placeholderpage.h"

#include "menus/menuset.h"
#include "model/study.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(MenuSet *menu, const QString &capability, QWidget *parent)
    : QWidget(parent), m_menu(menu), m_tabAllowed(12, false)
{
    m_notice = tr("%1 is not built yet.").arg(capability);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(m_notice, this);
    label->setObjectName(QStringLiteral("placeholderNotice"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    if (menu) {
        connect(menu, &MenuSet::GotoEdcTab, this, &PlaceholderPage::GotoEdcTab);
        connect(menu, &MenuSet::CloseStudy, this, &PlaceholderPage::CloseStudy);
        connect(menu, &MenuSet::LogoutTool, this, &PlaceholderPage::LogoutTool);
    }
}

QString PlaceholderPage::notice() const
{
    return m_notice;
}

void PlaceholderPage::setStudy(Study *study)
{
    m_study = study;
    if (m_menu)
        m_menu->setStudy(study);
}

Study *PlaceholderPage::study() const
{
    return m_study.data();
}

void PlaceholderPage::setTabAllowed(int tabId, bool allowed)
{
    if (tabId >= 0 && tabId < m_tabAllowed.size())
        m_tabAllowed[tabId] = allowed;
}

bool PlaceholderPage::isTabAllowed(int tabId) const
{
    return tabId >= 0 && tabId < m_tabAllowed.size() && m_tabAllowed.at(tabId);
}

bool PlaceholderPage::isViewEntryVisible(int tabId) const
{
    return m_menu && m_menu->isViewEntryVisible(tabId);
}

void PlaceholderPage::setViewEntryVisible(int tabId, bool visible)
{
    if (m_menu)
        m_menu->setViewEntryVisible(tabId, visible);
}

#include "moc_placeholderpage.cpp"
