#include "model/pagemap.h"

#include "model/plate.h"
#include "model/readtextfile.h"
#include "model/study.h"

#include <QTextStream>

PageMap::PageMap() = default;

PageMap::~PageMap()
{
    clear();
}

void PageMap::setStudy(Study *study)
{
    m_study = study;
}

Study *PageMap::getStudy() const
{
    return m_study.data();
}

void PageMap::clear()
{
    qDeleteAll(*this);
    QList<PageRecord *>::clear();
}

void PageMap::read(QTextStream &stream)
{
    int lineNumber = 0;
    QString line;
    while (stream.readLineInto(&line)) {
        if (lineNumber++ == 0 && !line.contains(QLatin1Char('|'))) {
            headerLine = line;
            continue;
        }
        auto *entry = new PageRecord(m_study.data(), line);
        if (entry->valid)
            append(entry);
        else
            delete entry;
    }
}

bool PageMap::readFile(const QString &path)
{
    return readTextFile(path, [this](QTextStream &stream) { read(stream); });
}

PageRecord *PageMap::findRecord(int plate, int visit) const
{
    for (PageRecord *entry : *this) {
        if (!entry->isVisitLabel && entry->plates.contains(quint32(plate)) && entry->visits.contains(quint32(visit)))
            return entry;
    }
    return nullptr;
}

QString PageMap::getPageLabel(Plate *plate, int visit, const QString &defaultText, const Record *record,
                              bool showBlinded, qint64 subjectId)
{
    if (!plate)
        return QString();
    QString label;
    if (PageRecord *entry = findRecord(plate->number(), visit))
        label = entry->formatLabel(plate, visit, defaultText, record, showBlinded, subjectId);
    return label.isEmpty() ? plate->getDescription(true) : label;
}

QString PageMap::getLabelForVisit(int visit) const
{
    for (const PageRecord *entry : *this) {
        if (entry->isVisitLabel && entry->visits.contains(quint32(visit)))
            return entry->formatVisitLabel(visit);
    }
    return QString();
}

bool PageMap::labelFields(int plate, int visit, QList<int> &fields) const
{
    if (const PageRecord *entry = findRecord(plate, visit))
        entry->referencedFields(fields);
    return !fields.isEmpty();
}

bool PageMap::getLabelField(int plate, int visit, int &field) const
{
    QList<int> fields;
    if (!labelFields(plate, visit, fields))
        return false;
    field = fields.first();
    for (int number : std::as_const(fields)) {
        if (number > 5) {
            field = number;
            break;
        }
    }
    return true;
}

#include "moc_pagemap.cpp"
