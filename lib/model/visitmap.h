#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "model/visitrecord.h"

class EdcUserPerm;
class QTextStream;
struct VisitCycle;

// The study's visits in file order, grouped into numbered cycles, filtered by
// the user's permissions while read. The map owns its records and cycles.
class VisitMap : public QObject, public QList<VisitRecord *>
{
    Q_OBJECT

public:
    VisitMap();
    ~VisitMap() override;

    void setPermissions(EdcUserPerm *permissions);
    EdcUserPerm *getPermissions() const;

    // Reads visit map lines; the map is not emptied first.
    void read(QTextStream &stream);
    bool readFile(const QString &path);
    // Forgets every record, cycle and list, so that a new read starts afresh.
    void clear();

    VisitRecord *getVisit(int visit) const;
    QString getVisitLabel(int visit) const;
    bool hasPlate(int visit, int plate) const;
    bool isMissedVisitPlate(int visit, int plate) const;
    bool hasMissedVisitPlate(int visit) const;
    int firstVisitOfPlate(int plate) const;
    QStringList visitLookupListForPlate(int plate) const;
    int nextListedVisit(int visit) const;
    bool hasTildeRanges() const;
    // "visit text - label" per visit line; the labels translated when the flag
    // text is not empty.
    QStringList getVisitLookupList(const QString &translate = QString()) const;

    const QList<int> &firstVisits() const { return m_firstVisits; }
    const QList<int> &allVisits() const { return m_allVisits; }
    const QStringList &lookupEntries() const { return m_lookupEntries; }
    const QMap<int, VisitCycle *> &cycles() const { return m_cycles; }
    bool hasCycleLines() const { return m_hasCycleLines; }

private:
    VisitCycle *storeCycle(const QString &line);
    void dropEmptyCycles();
    void normaliseCycleReference();

    QList<int> m_firstVisits;
    QList<int> m_allVisits;
    QPointer<EdcUserPerm> m_permissions;
    QStringList m_lookupEntries;
    // The two halves of each lookup entry, kept apart so that a visit text
    // holding "-" (a range) never mixes with its label.
    QStringList m_lookupVisitTexts;
    QStringList m_lookupLabels;
    bool m_hasCycleLines = false;
    QMap<int, VisitCycle *> m_cycles;
};
