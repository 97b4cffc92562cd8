#pragma once

#include <QLabel>
#include <QPointer>
#include <QRect>

class WebFrame;

// The bar of one section (screen) of the web-style page: a tab with the
// screen's title that collapses and expands its section.
class WebScreen : public QLabel
{
    Q_OBJECT

public:
    WebScreen(int id, const QString &title, QWidget *parent);

    void setWide(bool on);
    void setFrame(WebFrame *body);
    WebFrame *frame() const;

    int id = 0;
    QString title;
    // The clickable tab.
    QRect titleRect;
    bool expanded = true;
    bool wide = false;

Q_SIGNALS:
    void ShowScreen(int id, bool is_show);

public Q_SLOTS:
    void slotShowScreen();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool isBodyLocked() const;

    QPointer<WebFrame> m_frame;
};
