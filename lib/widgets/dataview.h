#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

class QTableWidgetItem;

namespace Ui {
class DataView;
}

// The small panel with the queries, reasons or messages of what the user is
// looking at: one entry at a time as rich text, or all as a table, with add,
// edit, delete and reply buttons. The owner gives it HTML texts (outside text
// in them escaped) each with a code, and learns which entry is current and
// which button was pressed.
class DataView : public QWidget
{
    Q_OBJECT

public:
    explicit DataView(QWidget *parent = nullptr);
    ~DataView() override;

    void setTitle(const QString &name);
    void setListControlsVisible(bool on);
    // Each text: "<b>Label:</b> title<br>details".
    void setList(const QStringList &texts, const QList<int> &codes);
    void showMessages(const QString &message, const QString &tip);
    int currentCode() const;
    // The first entry with the code becomes current (the first entry when none
    // has it); -1 for an empty list.
    int selectCode(int code);
    void clear();
    int position() const { return m_position; }

signals:
    void ReplyRequest();
    void AddRequest();
    void DelRequest();
    void EditRequest();
    void CodeChanged(int code);

public slots:
    void slotPrevData();
    void slotNextData();
    void slotCurrentIndexChanged(int index);
    void slotEnableReasonMenu(bool bReply, bool bEdit, bool bDel);
    void slotEnableQueryMenu(bool bAdd, bool bEdit, bool bReply, bool bDel);
    void on_btnView_clicked();
    void on_tableWidget_itemClicked(QTableWidgetItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load(const QStringList &texts, const QList<int> &codes, int position, bool announce);
    void showEntryOfCode(int code, bool announce);
    void updateButtons();
    bool statusToolTipApplies(const QPoint &viewportPosition) const;
    void paintViewButton();

    std::unique_ptr<Ui::DataView> ui;
    QStringList m_texts;
    QList<int> m_codes;
    int m_position = 0;
    bool m_queryMode = false;
    bool m_queryAdd = false, m_queryEdit = false, m_queryReply = false, m_queryDelete = false;
    bool m_reasonMode = false;
    bool m_reasonAdd = false, m_reasonEdit = false, m_reasonDelete = false;
};
