#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class BusyForm;
}

// A small frameless, translucent wait indicator with a turning ring and, when
// cancelable, a title bar whose close glyph (or Escape) cancels the wait. The
// owner creates it once without a parent and shows and closes it per wait.
class BusyForm : public QDialog
{
    Q_OBJECT

public:
    explicit BusyForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~BusyForm() override;

    void setTitle(const QString &text);
    void setCancelable(bool on);
    // The key slotClose(const QString &) compares with.
    void setKey(const QString &key);

    double angle() const { return m_angle; }
    bool isTurning() const { return m_timer.isActive(); }

signals:
    void Canceled();

public slots:
    // Centred over the active window; show() returns at once.
    int exec() override;
    void show();
    bool close();
    // Turns the ring by one degree. It only asks for a repaint: pumping events
    // here would let the form's owner delete it in the middle of the slot.
    void slotUpdate();
    // Closes when the key is exactly the one waited for; no signal.
    void slotClose(const QString &key);
    // Closes and emits Canceled().
    void slotClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTurning();
    void paintTitleBar(QPainter *painter) const;
    void paintRing(QPainter *painter) const;

    std::unique_ptr<Ui::BusyForm> ui;
    QString m_key;
    QTimer m_timer;
    double m_angle = 360;
    bool m_hover = false;
    bool m_cancelable = true;
};
