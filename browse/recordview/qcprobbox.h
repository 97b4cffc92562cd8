#pragma once

#include <QComboBox>
#include <QList>
#include <QStringList>

class QCProblemMap;
class QListWidget;

// A combo box for choosing one query category: the study's categories
// without the system ones, or a given list of codes; items can be disabled
// (grey, not selectable).
class QcProbBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QcProbBox(QWidget *parent = nullptr);
    ~QcProbBox() override;

    void setProblemMap(QCProblemMap *map);
    void rebuildForKeys(qint64 subject, int visit, int plate);
    void setCodes(const QList<int> &codes);
    void setAvailableCodes(const QList<int> &codes);
    void setCurrentCode(int code);
    int currentCode();
    QList<int> codes() const { return m_codes; }

Q_SIGNALS:
    void ProbCodeChanged(int code);

public Q_SLOTS:
    virtual void setCurrentIndex(int index);
    void slotProbCodeChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showPopup() override;
    void hidePopup() override;

private:
    void fill(const QList<int> &codes, const QStringList &labels);
    bool isItemEnabled(int index) const;

    QListWidget *m_list = nullptr;
    QCProblemMap *m_map = nullptr;
    QList<int> m_codes;
    QStringList m_labels;
    qint64 m_lastSubject = 0;
    int m_lastVisit = 0;
    int m_lastPlate = 0;
    int m_defaultCode = 0;
    int m_currentCode = 0;
};
