#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class FieldWidget;
class QVBoxLayout;
class WebField;
class WebScreen;

// The body of one section of the web-style page: its field rows and tables
// in a vertical layout, shown or collapsed by its bar.
class WebFrame : public QFrame
{
    Q_OBJECT

public:
    WebFrame(WebScreen *bar, QWidget *parent);

    void setWide(bool on);
    void addField(WebField *row);
    // A table of the section: laid out, not a row.
    void addWidget(QWidget *widget);
    void setShown(bool show);
    // A section with one screen only, or holding the current field, cannot be collapsed.
    bool isLocked() const;
    // Gives the rows their rectangles on the page from (x, y); nextY receives
    // the top of what follows.
    int layoutFieldRects(int x, int y, int *nextY);
    WebScreen *screen() const;

    QList<WebField *> rows;
    QVBoxLayout *layout = nullptr;
    int screenCount = 1;
    bool wide = false;
    // A value of the section changed while it was collapsed.
    bool changed = false;
    bool shown = true;

public Q_SLOTS:
    void slotValueChanged(FieldWidget *w);

private:
    QPointer<WebScreen> m_screen;
};
