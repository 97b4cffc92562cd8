#pragma once

#include <QObject>
#include <QPointer>

class Study;

// The report catalogue: the reports a user may run in a study, described by the
// study's report-info texts.
class ReportInfoList : public QObject
{
    Q_OBJECT
public:
    explicit ReportInfoList(QObject *parent = nullptr);

    void setStudy(Study *study);
    Study *study() const;

private:
    QPointer<Study> m_study;
};
