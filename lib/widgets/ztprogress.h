#pragma once

#include <QProgressDialog>

class QProgressBar;
class QTimer;

// A progress dialog that creeps forward on a timer while one long step runs
// whose progress cannot be measured, up to a limit.
class ZTprogress : public QProgressDialog
{
    Q_OBJECT

public:
    explicit ZTprogress(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZTprogress() override;

    // The timer advances the value up to limit + 1; 0 or less: no limit.
    void setLimit(int limit);
    void startUpdates(int milliseconds);
    void stopUpdates();
    bool isUpdating() const;

public slots:
    // One step forward. The bar is set directly, never through setValue(),
    // which pumps events in a modal dialog and could delete the dialog under
    // this slot; and the timer never reaches the maximum itself, which would
    // close the dialog as if the step had finished.
    void slotUpdateValue();
    void accept() override;
    void reject() override;
    void cancel();

private:
    QTimer *m_timer;
    QProgressBar *m_bar;
    int m_limit = 0;
};
