#pragma once

#include <QHeaderView>
#include <QRect>

// The horizontal header of the query category count view: it can draw an
// "All" check box in the "Query Category" heading, which shows the categories
// without queries too.
class ProbHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit ProbHeaderView(QWidget *parent = nullptr);
    ~ProbHeaderView() override;

    void setToggleShown(bool shown);
    bool toggleShown() const { return m_toggleShown; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }
    QRect toggleRect() const { return m_toggleRect; }

Q_SIGNALS:
    void Toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_toggleRect;
    bool m_checked = true;
    bool m_toggleShown = false;
};
