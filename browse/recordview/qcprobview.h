#pragma once

#include "model/study.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTableView>

class ProbDataList;
class ProbDataModel;
class ProbHeaderView;
struct ProbRow;

// The query categories with their numbers of pending, outstanding and
// resolved queries, a check box per row, sortable by any column; a double
// click on a count asks for the matching queries.
class QcProbView : public QTableView
{
    Q_OBJECT

public:
    explicit QcProbView(QWidget *parent = nullptr);
    ~QcProbView() override;

    void setStudy(Study *study);
    void setCounts(const QMap<int, QString> &counts);
    void setShowAll(bool showAll);
    void setShowAllToggle(bool shown, bool checked);
    void setRowHeight(int height);
    void reset() override;
    QList<int> checkedCodes() const;
    QString checkedCodesText() const;
    void setCheckedCodes(const QList<int> &codes);
    bool allChecked() const;
    int visibleRowCount() const;
    ProbRow *categoryAt(int row) const;
    QString labelAt(int row) const;
    int countAt(int row) const;
    int visibleColumnsWidth() const;
    ProbHeaderView *probHeader() const { return m_header; }

    // The codes as a text of ranges: 1, 2, 3, 5, 9, 10 give "1~3,5,9~10".
    static QString codesText(QList<int> codes);

Q_SIGNALS:
    void ProbCodeSelected(int code, const QString &status);
    void ProbCodeSelectionChanged();
    void AllQcToggled();

public Q_SLOTS:
    void slotSelectAll();
    void slotDeselectAll();
    void slotSortByColumn(int column);
    void slotSetShowAll(bool show_all);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sizeRows();
    void toggleRow(int row);
    void shiftPress(int row);
    void afterRowsChanged(bool emitSignal);

    QPointer<Study> m_study;
    ProbHeaderView *m_header = nullptr;
    ProbDataModel *m_model = nullptr;
    ProbDataList *m_list = nullptr;
    QList<int> m_range;
    int m_rowHeight = 0;
    int m_sortColumn = 2;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
