#include "reports/reportinfolist.h"

#include "model/study.h"

ReportInfoList::ReportInfoList(QObject *parent)
    : QObject(parent)
{
}

void ReportInfoList::setStudy(Study *study)
{
    m_study = study;
}

Study *ReportInfoList::study() const
{
    return m_study.data();
}

#include "moc_reportinfolist.cpp"
