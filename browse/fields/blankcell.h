#pragma once

#include <QTextBrowser>

// A data cell of an eCRF table that holds a custom text instead of a field.
class BlankCell : public QTextBrowser
{
    Q_OBJECT

public:
    explicit BlankCell(QWidget *parent = nullptr) : QTextBrowser(parent) {}

    QSize sizeHint() const override { return QSize(16, 16); }
};
