#pragma once

#include "ui_preferenceform.h"

#include "fields/fieldpreferences.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>

class ColorPick;
class QAbstractButton;
class QToolButton;
class Study;

// The preferences dialog and the holder of the user's preference record for
// the open study: the controls keep the user's values, a disabled control is
// a locked setting, and beside them a store of texts holds what edit checks
// set for the current record only. The record is read as two preference words,
// a lock word and a few values, and stored by the main window.
class PreferenceForm : public QDialog, public Ui_PreferenceForm, public FieldPreferences
{
    Q_OBJECT

public:
    // The attributes that edit checks read and set by name, in table order.
    enum Attribute {
        ExpandVisits, OpenFirstPage, AdvanceField, OpenTaskPage, WarnTraverse, RetainPosition, OpenDashboard,
        DefaultView, ShowDatePicker, AutoAlignText, ShowMetaPanel, ECrfColor, UseSubjectAlias, Language,
        ShowDocumentPanel, AutoOpenImage, ScreenSplit, ShowVisit, ShowPlate, ShowSite, RecordListNavigation,
        QueryUsage, QueryType, ShowFieldName, ShowCodedField, ShowDateField, MissedCode, ShowFieldColor,
        ExpandText, ReviewOnLoaded, ReviewOnSaved, BackgroundColor, BackgroundType, AutoLogout, NewReportTab,
        AttributeCount
    };
    static QString attributeName(int attribute);

    explicit PreferenceForm(QWidget *parent = nullptr);
    ~PreferenceForm() override;

    // ---- reading ----
    QString getPreference(const QString &attribute) const;
    int preference() const { return m_preference; }
    int preference2() const { return m_preference2; }
    int preferLock() const { return m_preferLock; }
    int preferLock2() const { return m_preferLock2; }
    int timeout() const { return m_timeout; }
    int sessionDays() const { return m_sessionDays; }
    QString backgroundType(bool withRecordScope) const;
    int defaultView() const;
    QString defaultViewName() const;
    QString eCrfColor();
    QString eCrfColorList() const;
    QString language() const;
    QString missedCode() const { return m_confirmedMissedCode; }
    bool isDescriptionShown() const;
    QFont fieldFont() const override;
    QString preferenceError() const { return m_lastError; }
    // The views the default-view selector offers, by identifier.
    QList<int> offeredViews() const { return m_viewIds; }

    // ---- writing ----
    void setPreferences(int preference, int preference2, int preferLock, int minutes, int sessionDays,
                        const QString &crfType);
    bool setPreference(const QString &attribute, const QString &value, int scope);
    void computePreferences(bool withRecordScope);
    void clearCurrentPreferences() override;
    void setDescriptionShown(bool on);

    // ---- filling when a study opens ----
    void setStudy(Study *study);
    void setLanguage(const QString &language);
    void setCrfTypes(const QStringList &types);
    void setMaxTimeout(int minutes);
    void setECrfColor(const QString &colour);
    void setECrfColorList(const QString &colours);
    void setDefaultView(int viewId);

    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void LanguageChanged();
    void PreferChanged(int new_pref);
    void Prefer2Changed(int new_pref2);
    void PreferLockChanged(int new_pref_lock);
    void PreferLock2Changed(int new_pref_lock2);
    void PreferBkgdChanged(const QString &new_bg_type, bool emit_sig);
    void AutoLogoutChanged(int new_timeout, bool is_session);
    void PreferECrfBgChanged(const QString &bg);
    void MissedCodeChanged(const QString &code);
    void ShowFieldDescChanged(bool b);

public Q_SLOTS:
    void slotToggleImage(bool on);
    void slotStickyToggle(bool on);
    void slotSplitHorizontal(bool on);
    void slotSplitVertical(bool on);
    void slotBgWhite(bool on);
    void slotBgBlack(bool on);
    void slotBgColor(bool on);
    void slotQcInternal(bool on);
    void slotQcExternal(bool on);
    void slotQcRefax(bool on);
    void slotQcQA(bool on);
    void slotCancel();
    void slotOk();
    void slotVisitNumber(bool on);
    void slotVisitLabel(bool on);
    void slotVisitBoth(bool on);
    void slotPageNumber(bool on);
    void slotPageLabel(bool on);
    void slotPageBoth(bool on);
    void slotSiteNumber(bool on);
    void slotSiteLabel(bool on);
    void slotSiteBoth(bool on);
    void slotDVtree(bool on);
    void slotDVlist(bool on);
    void slotDefaultDate(bool on);
    void slotEnableField(bool on);
    void slotShowData();
    void slotHideData();
    void slotShowImage();
    void slotHideImage();
    void slotShowRecord();
    void slotHideRecord();
    void slotShowQc();
    void slotHideQc();
    void slotShowListView();
    void slotHideListView();
    void slotShowFaxView();
    void slotHideFaxView();
    void slotShowScreen();
    void slotHideScreen();
    void slotShowRptView();
    void slotHideRptView();
    int exec() override;
    void reject() override;

private:
    struct Effective
    {
        int preference = 0;
        int preference2 = 0;
        int preferLock = 0;
        int preferLock2 = 0;
        int timeout = 0;
        QString crfType;
        QString eCrfColor;
        bool description = false;
    };

    struct Section
    {
        QToolButton *expand;
        QToolButton *collapse;
        QWidget *box;
    };

    void connectControls();
    void setSectionShown(const Section &section, bool shown);
    // The record from the controls (and, when asked, the record-scope values).
    Effective computeWords(bool withRecordScope) const;
    void applyWords(const Effective &words);
    void applyWordsToControls(int preference, int preference2);
    void applyLocks(int preferLock);
    void setLocked(int attribute, bool locked);
    bool isLocked(int attribute) const;
    QList<QWidget *> lockedControls(int attribute) const;
    bool setOneAttribute(int attribute, const QString &value, int scope);
    bool setYesNo(int attribute, const QString &value, int scope);
    bool isDashboardOffered() const;
    void chooseView(int viewId);
    // One choice of a group that keeps exactly one choice.
    void keepOneChosen(QAbstractButton *sender, bool on, const QList<QAbstractButton *> &group);
    void updateAutoOpen();
    void announce(const Effective &before, const Effective &after, bool fromSetPreference);

    ColorPick *m_colorPick = nullptr;
    QPointer<Study> m_study;
    QStringList m_viewTexts;
    QList<int> m_viewIds;
    QString m_confirmedColor = QStringLiteral("#EAEAE1");
    QString m_confirmedMissedCode = QStringLiteral("*");
    bool m_firstOpening = true;
    bool m_description = false;

    int m_preference = 0x500174;
    int m_preference2 = 0x110;
    int m_preferLock = 0;
    int m_preferLock2 = 0;
    int m_timeout = 10;
    int m_sessionDays = 15;
    QStringList m_recordValues;
    QList<bool> m_locks;
    QString m_lastError;
    QFont m_fieldFont;
    QList<Section> m_sections;
};
