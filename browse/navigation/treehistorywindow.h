#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

// What the record tree needs of the History window that shows the change
// history of the current page or field.
class TreeHistoryWindow
{
public:
    virtual ~TreeHistoryWindow() = default;

    virtual bool hasKeys(qint64 subject, int visit, int plate) const = 0;
    virtual void showFieldHistory(int field, int kind, const QString &filter) = 0;
    virtual void clearHistory() = 0;
    virtual void setKeys(qint64 subject, int visit, int plate, int field) = 0;
    virtual void loadHistory(const QByteArray &bytes, int kind, const QString &filter, bool reset) = 0;
    virtual void setFieldMode(bool field) = 0;
    virtual void placeWindow(const QRect &rect) = 0;
    virtual bool isFirstShow() const = 0;
    virtual void setFirstShow(bool on) = 0;
    virtual bool isWindowVisible() const = 0;
    virtual void resizeWindow(int width, int height) = 0;
    virtual void setTitle(const QString &title) = 0;
    virtual void showWindow(bool activate) = 0;
    virtual void hideFieldRows(int field) = 0;
    virtual void markFieldRows(int field) = 0;
    // The client's remembered rectangle of the window; invalid when none.
    virtual QRect savedGeometry() const = 0;
};
