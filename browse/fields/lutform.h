#pragma once

#include "net/lutsetting.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class LutData;
class LutTable;
class QPushButton;
class Study;
class ZTeventLoop;
class ZTsqlite;

namespace Ui {
class LutForm;
}

// The lookup-table dialog: the user searches and filters one of the study's
// lookup tables and picks an entry. Its other operations answer questions
// about a table without showing it. A table is fetched from the server once
// ("getlut") into the study's lookup-table map and served from there.
class LutForm : public QDialog
{
    Q_OBJECT

public:
    explicit LutForm(QWidget *parent = nullptr);
    ~LutForm() override;

    void setStudy(Study *study);
    void setSettingsDatabase(ZTsqlite *database);

    // The picked value, empty when the user cancels or the table has no
    // entries. presetLength: > 0 searches the value's first characters as one
    // term, < 0 the whole value as one term, 0 the value's words.
    QString lookup(const QString &table, const QString &value, int presetLength);
    QString lookupValue(const QString &table, const QString &key, const QString &defaultValue);
    QString codeForText(const QString &table, const QString &text);
    int entryCount(const QString &table);
    bool hadEntries(const QString &table) const;

    int exec() override;
    void reject() override;

    // The view of the table shown last (for the record views and tests).
    LutTable *currentView() const { return m_view; }

Q_SIGNALS:
    void RequestProcessed(int code);
    void RequestError(const QString &errstr);
    void RunLongJob(bool is_start);

public Q_SLOTS:
    void slotOk();
    void slotCancel();
    void slotFind();
    void slotFindNext();
    void slotEnableFind();
    void slotRequestError(const QString &errstr);
    void slotSaveSelTableState();
    void slotUpdateSelTable();
    void slotUpdateSearchField(int row, int col);
    void slotDoFilter();
    void slotResetFilter();
    void slotShowAllFields();
    void slotRefresh();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LutData *table() const;
    // The text to find when a search can run (the table state saved first), else empty.
    QString findText();
    bool requestTable(const QString &name);
    void readTable(const QByteArray &text);
    void showTable(const QString &name, bool reload);
    // Fetches the table when the study has none of that name, then shows it.
    void prepareTable(const QString &name);
    void noteEntries(const QString &name);
    void fillSelectionTable();
    void setTabOrder();
    int matchingMode() const;
    void checkMatchingMode(int mode);
    bool search(const QString &text, int row, int column, bool withPrompt, bool backwards);
    bool searchFrom(const QStringList &terms, const QString &text, int row, int column, bool backwards);
    bool cellMatches(const QString &cell, const QStringList &terms, const QString &text, int mode) const;
    void finishReply(int status);
    void endLongJob();

    std::unique_ptr<Ui::LutForm> ui;
    QPointer<Study> m_study;
    QPointer<ZTsqlite> m_settings;
    LutTable *m_view = nullptr;
    ZTeventLoop *m_waitLoop = nullptr;
    LutSetting m_matching;
    QString m_tableName;
    QString m_errorText;
    int m_presetMode = -1;
    // The checked rows of the selection table, one per column of the table.
    QList<bool> m_checkedColumns;
    QList<int> m_searchColumns;
    QHash<QString, bool> m_hadEntries;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_allFieldsButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_longJob = false;
};
