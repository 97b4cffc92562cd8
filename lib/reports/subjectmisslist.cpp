#include "reports/subjectmisslist.h"

SubjectMissList::SubjectMissList(QObject *parent)
    : QObject(parent)
{
}

#include "moc_subjectmisslist.cpp"
