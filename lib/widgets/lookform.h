#pragma once

#include <QDialog>

#include <memory>

class QPushButton;
class QTableWidgetItem;

namespace Ui {
class LookForm;
}

// The picker of a value from a list of "number - name" entries (or plain
// names): a plate, a visit, a site, a level, a field, a status or a role. The
// chosen value is announced by ValueSelected(); with multi-select the numbers
// of all selected rows are joined with ",".
class LookForm : public QDialog
{
    Q_OBJECT

public:
    explicit LookForm(QWidget *parent = nullptr, bool multiSelect = false);
    ~LookForm() override;

    // An entry is split at its first " - " into number and name; a line
    // without it, or any line when plain, is a name alone. The first entry
    // decides whether the number column is shown.
    void addEntry(const QString &line, bool resize = true, bool plain = false);
    void setEntries(const QStringList &lines, bool sort = false, bool plain = false);
    void clearEntries();
    void setColumnTitles(const QStringList &titles);
    void setHeaderToolTip(const QString &text);
    void setMultiSelect(bool on);
    // The current row as "number - name" (or the name alone).
    QString currentValue();
    // The selected rows' numbers without leading zeros (or names), joined with ",".
    QString selectedValues() const;

    // False: applying a single entry whose number is a range or list keeps the dialog open.
    bool closeOnRange = true;

signals:
    void ValueSelected(const QString &value);

public slots:
    int exec() override;
    void show();
    void slotApply();
    void slotClose();
    void slotItemDoubleClicked(QTableWidgetItem *item);
    void slotSortByColumn(int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sortBy(int column);
    void resizeToContents();
    void makeFirstRowCurrent();
    bool numberShown() const;

    std::unique_ptr<Ui::LookForm> ui;
    QPushButton *m_okBtn;
    QPushButton *m_cancelBtn;
    int m_entryCount = 0;
    bool m_descending = false;
    bool m_multiSelect;
    bool m_range = false;
};
