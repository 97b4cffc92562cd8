#include "menus/querymenu.h"

#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/record.h"

QueryMenu::QueryMenu(QObject *parent)
    : NoteListMenu(parent)
{
    buildMenus();
}

void QueryMenu::buildMenus()
{
    using E = MenuEntry<QueryMenu>;
    buildFileMenu();
    buildViewMenu();
    connect(m_viewMenu, &QMenu::triggered, this, &QueryMenu::slotQueryView);

    fillDayTexts();
    m_showMode = QueryShowOutstanding;
    m_showMenu = buildMenu<QueryMenu>(this, QT_TR_NOOP(" &Show "), m_showActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "Task Queries"), E::Separator | E::Checkable },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&All Queries"), E::Checkable, &QueryMenu::slotShowAllQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Outstanding Queries"), E::Checkable, &QueryMenu::slotShowOutstanding },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Resolved Queries"), E::Checkable, &QueryMenu::slotShowResolved },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Pending Queries"), E::Separator | E::Checkable,
          &QueryMenu::slotShowPending },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Query Category"), 0, nullptr, &QueryMenu::m_categoryMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Data Correction Queries"), E::Checkable,
          &QueryMenu::slotShowCorrection },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Data &Clarification Queries"), E::Separator | E::Checkable,
          &QueryMenu::slotShowClarification },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Outstanding Queries Modified in the Pas&t"), 0, nullptr,
          &QueryMenu::m_recentMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Outstanding Queries Modified More Tha&n"), E::Separator, nullptr,
          &QueryMenu::m_olderMenu },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Search Queries..."), 0, &QueryMenu::slotFindQuery },
    });
    connect(m_showActions.at(ShowTask), &QAction::triggered, this, &NoteListMenu::slotShowSelected);
    connect(m_categoryMenu, &QMenu::triggered, this, &QueryMenu::slotShowCategory);
    fillDayMenu(m_recentMenu, m_recentActions, m_dayTexts);
    fillDayMenu(m_olderMenu, m_olderActions, m_dayAgoTexts);
    connect(m_recentMenu, &QMenu::triggered, this, &QueryMenu::slotShowCreatedLess);
    connect(m_olderMenu, &QMenu::triggered, this, &QueryMenu::slotShowCreatedMore);
    connect(m_showMenu, &QMenu::aboutToShow, this, &QueryMenu::slotAboutToShow);

    m_queryMenu = buildMenu<QueryMenu>(this, QT_TR_NOOP(" &Query "), m_queryActions, {
        { QT_TRANSLATE_NOOP("QCoreApplication", "&GoTo Data Field"), 0, &QueryMenu::slotQueryGoToField },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Reply to Query"), E::Hidden, &QueryMenu::slotQueryReplyQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Edit Query"), E::Hidden, &QueryMenu::slotQueryEditQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "Resolve &Query"), E::Hidden, &QueryMenu::slotQueryResolveQuery },
        { QT_TRANSLATE_NOOP("QCoreApplication", "&Delete Query"), E::Hidden, &QueryMenu::slotQueryDeleteQuery },
    });

    buildWindowMenu();
    buildHelpMenu(HelpWithoutPageHelp);
    setTaskSetEnabled(false);
    for (QMenu *menu : { m_fileMenu, m_viewMenu, m_showMenu, m_queryMenu, m_helpMenu })
        m_popupMenu->addMenu(menu);
    hideHideList();
    setShortcutsActive(true);
}

QList<QMenu *> QueryMenu::barMenus() const
{
    return { m_fileMenu, m_viewMenu, m_showMenu, m_queryMenu, m_windowMenu, m_helpMenu };
}

void QueryMenu::addMenusTo(QMenuBar *bar)
{
    for (QMenu *menu : barMenus()) {
        QAction *entry = bar->addMenu(menu);
        if (menu == m_showMenu)
            m_showBarAction = entry;
    }
}

Record *QueryMenu::liveRecord() const
{
    return qobject_cast<Record *>(m_record.data());
}

void QueryMenu::setStudy(QObject *study)
{
    NoteListMenu::setStudy(study);
    m_categoryActions.clear();
    m_categoryCodes.clear();
    m_categoryMenu->clear();
    const Study *bound = qobject_cast<Study *>(study);
    if (!bound || !bound->qcProblemMap())
        return;
    const QStringList labels = bound->qcProblemMap()->getLabels(true);
    const QList<qint32> codes = bound->qcProblemMap()->getCodes(true);
    for (qint32 code : codes)
        m_categoryCodes.append(code);
    for (int i = 0; i < qMin(labels.size(), codes.size()); ++i) {
        QAction *entry = m_categoryMenu->addAction(literalMenuText(labels.at(i)));
        entry->setCheckable(true);
        entry->setData(i);
        m_categoryActions.append(entry);
    }
}

int QueryMenu::showIndex() const
{
    if (m_showMode >= olderBase())
        return ShowOlder;
    if (m_showMode >= recentBase())
        return ShowRecent;
    return m_showMode;
}

void QueryMenu::setShowMode(int mode)
{
    // The category filter is chosen only from its submenu, with its code.
    storeShowMode(mode, mode >= QueryShowAll && mode <= QueryShowClarification && mode != QueryShowCategory,
                  QueryShowAll);
}

void QueryMenu::setSearchEnabled(bool on)
{
    setEntryEnabled(m_showActions, ShowSearch, on);
}

void QueryMenu::setQueryEntries(bool reply, bool goTo, bool change)
{
    if (m_queryActions.size() != 5)
        return;
    m_queryActions.at(QueryGoTo)->setEnabled(goTo);
    m_queryActions.at(QueryReply)->setEnabled(reply);
    for (int entry : { QueryEdit, QueryResolve, QueryDelete })
        m_queryActions.at(entry)->setEnabled(change);
}

void QueryMenu::setQueryEntriesEnabled(bool on)
{
    for (QAction *entry : std::as_const(m_queryActions))
        entry->setEnabled(on);
}

void QueryMenu::setCurrentField(FieldWidget *field, QObject *record)
{
    m_currentField = field;
    m_record = record;
}

void QueryMenu::slotQueryView(QAction *id)
{
    switchView(id, -1);
}

void QueryMenu::showBy(int mode)
{
    m_showMode = mode;
    emit ShowQuery(EDC_QueryShowMenu(mode));
}

void QueryMenu::slotShowAllQuery()
{
    showBy(QueryShowAll);
}

void QueryMenu::slotShowOutstanding()
{
    showBy(QueryShowOutstanding);
}

void QueryMenu::slotShowResolved()
{
    showBy(QueryShowResolved);
}

void QueryMenu::slotShowPending()
{
    showBy(QueryShowPending);
}

void QueryMenu::slotShowCorrection()
{
    showBy(QueryShowCorrection);
}

void QueryMenu::slotShowClarification()
{
    showBy(QueryShowClarification);
}

void QueryMenu::slotShowCategory(QAction *id)
{
    const int index = indexOfEntry(id, m_categoryActions);
    for (int i = 0; i < m_categoryActions.size(); ++i)
        m_categoryActions.at(i)->setChecked(i == index);
    if (index < 0 || index >= m_categoryCodes.size())
        return;
    m_showMode = QueryShowCategory;
    m_categoryCode = m_categoryCodes.at(index);
    emit ShowCategory(m_categoryCode);
}

void QueryMenu::slotShowCreatedLess(QAction *id)
{
    const int index = indexOfEntry(id, m_recentActions);
    if (index < 0)
        return;
    id->setChecked(true);
    m_showMode = recentBase() + index;
    emit ShowQuery(QueryShowModifiedRecently);
}

void QueryMenu::slotShowCreatedMore(QAction *id)
{
    const int index = indexOfEntry(id, m_olderActions);
    if (index < 0)
        return;
    id->setChecked(true);
    m_showMode = olderBase() + index;
    emit ShowQuery(QueryShowModifiedLongAgo);
}

void QueryMenu::slotAboutToShow()
{
    checkShowEntries({ ShowRecent, ShowOlder }, m_recentActions, m_olderActions);
    for (int i = 0; i < m_categoryActions.size(); ++i) {
        m_categoryActions.at(i)->setChecked(m_showMode == QueryShowCategory && m_categoryCode > 0
                                            && i < m_categoryCodes.size() && m_categoryCodes.at(i) == m_categoryCode);
    }
}

void QueryMenu::slotFindQuery()
{
    emit FindQuery();
}

void QueryMenu::slotQueryGoToField()
{
    emit QueryGoToField();
}

void QueryMenu::slotQueryReplyQuery()
{
    emit QueryReplyQuery(m_currentField, liveRecord());
}

void QueryMenu::slotQueryEditQuery()
{
    emit QueryEditQuery(m_currentField, liveRecord());
}

void QueryMenu::slotQueryResolveQuery()
{
    emit QueryResolveQuery(m_currentField, liveRecord());
}

void QueryMenu::slotQueryDeleteQuery()
{
    emit QueryDeleteQuery(m_currentField, liveRecord());
}

#include "moc_querymenu.cpp"
