#pragma once

#include <QTextEdit>

class FieldData;
class ZTeditMenu;

// The table-cell editor of long String values.
class ZTtextCell : public QTextEdit
{
    Q_OBJECT

public:
    explicit ZTtextCell(QWidget *parent);

    void setFieldData(FieldData *value);

    // The longest text the cell takes.
    int capacity = 0;
    int colorState = 0;
    FieldData *data = nullptr;
    ZTeditMenu *menu = nullptr;

Q_SIGNALS:
    void TextDoubleClicked();
    void ReturnKeyPressed(QWidget *editor);

public Q_SLOTS:
    void slotCustomContextMenuRequested();
    void slotValueChanged();
    void slotCheckLength();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};
