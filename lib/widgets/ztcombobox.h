#pragma once

#include <QComboBox>
#include <QStringList>

// A combo box whose items each have a tool tip, shown over the open list and
// for the chosen item; items without a tip of their own show their text.
class ZTcomboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ZTcomboBox(QWidget *parent = nullptr);

    void setItemTips(const QStringList &tips);
    QString tipOf(int index) const;

public slots:
    void slotChangeTip(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_tips;
};
