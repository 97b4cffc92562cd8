#pragma once

#include "menus/notelistmenu.h"
#include "menus/showmodes.h"

class FieldWidget;
class Record;

// The menus of the queries page (tab 3).
class QueryMenu : public NoteListMenu
{
    Q_OBJECT

public:
    enum ShowEntry {
        ShowTask, ShowAll, ShowOutstanding, ShowResolved, ShowPending, ShowCategoryEntry, ShowCorrection,
        ShowClarification, ShowRecent, ShowOlder, ShowSearch
    };
    enum QueryEntry { QueryGoTo, QueryReply, QueryEdit, QueryResolve, QueryDelete };

    explicit QueryMenu(QObject *parent);

    QList<QMenu *> barMenus() const override;
    void addMenusTo(QMenuBar *bar) override;
    QAction *showBarAction() const { return m_showBarAction; }
    QMenu *queryMenu() const { return m_queryMenu; }
    QMenu *categoryMenu() const { return m_categoryMenu; }
    QMenu *recentMenu() const { return m_recentMenu; }
    QMenu *olderMenu() const { return m_olderMenu; }
    const QList<QAction *> &queryActions() const { return m_queryActions; }
    const QList<QAction *> &categoryActions() const { return m_categoryActions; }
    const QList<int> &categoryCodes() const { return m_categoryCodes; }
    const QList<QAction *> &recentActions() const { return m_recentActions; }
    const QList<QAction *> &olderActions() const { return m_olderActions; }
    int categoryCode() const { return m_categoryCode; }

    void setStudy(QObject *study) override;
    int showIndex() const;
    void setShowMode(int mode);
    void setSearchEnabled(bool on);
    void setQueryEntries(bool reply, bool goTo, bool change);
    void setQueryEntriesEnabled(bool on);
    void setCurrentField(FieldWidget *field, QObject *record);

Q_SIGNALS:
    void ShowQuery(EDC_QueryShowMenu mode);
    void ShowCategory(int code);
    void FindQuery();
    void QueryGoToField();
    void QueryReplyQuery(FieldWidget *w, Record *rec);
    void QueryEditQuery(FieldWidget *w, Record *rec);
    void QueryResolveQuery(FieldWidget *w, Record *rec);
    void QueryDeleteQuery(FieldWidget *w, Record *rec);

public Q_SLOTS:
    void slotQueryView(QAction *id);
    void slotShowAllQuery();
    void slotShowOutstanding();
    void slotShowResolved();
    void slotShowPending();
    void slotShowCategory(QAction *id);
    void slotShowCorrection();
    void slotShowClarification();
    void slotShowCreatedLess(QAction *id);
    void slotShowCreatedMore(QAction *id);
    void slotAboutToShow();
    void slotFindQuery();
    void slotQueryGoToField();
    void slotQueryReplyQuery();
    void slotQueryEditQuery();
    void slotQueryResolveQuery();
    void slotQueryDeleteQuery();

private:
    void buildMenus();
    void showBy(int mode);
    Record *liveRecord() const;

    QPointer<QAction> m_showBarAction;
    QMenu *m_categoryMenu = nullptr;
    QList<QAction *> m_categoryActions;
    QList<int> m_categoryCodes;
    int m_categoryCode = 0;
    QMenu *m_recentMenu = nullptr;
    QList<QAction *> m_recentActions;
    QMenu *m_olderMenu = nullptr;
    QList<QAction *> m_olderActions;
    QMenu *m_queryMenu = nullptr;
    QList<QAction *> m_queryActions;
    FieldWidget *m_currentField = nullptr;
    QPointer<QObject> m_record;
};
