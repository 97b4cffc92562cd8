#pragma once

#include <QLabel>

class ZTlineWidget;

// The format overlay of a line editor while its field does not hold the focus:
// the format as a hint on an empty field, otherwise the value's characters
// spread over the form's character boxes.
class ZTlineView : public QLabel
{
    Q_OBJECT

public:
    explicit ZTlineView(ZTlineWidget *line);

    ZTlineWidget *line = nullptr;
    QString formatText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintHint(QPainter &painter);
    void paintSpread(QPainter &painter);
};
