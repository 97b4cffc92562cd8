#pragma once

#include <QObject>

// The application-wide key filter that keeps the vertical bar out of typed,
// pasted and input-method text, unless the receiving widget allows it through
// its "ZT_allow_pipe" property.
class PipeKeyFilter : public QObject
{
    Q_OBJECT

public:
    explicit PipeKeyFilter(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
