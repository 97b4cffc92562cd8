#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "base/rangelist.h"

class Plate;
class Record;
class Study;

// One entry of the page map: a set of plates and visits with a label pattern,
// or ("S" for the plates) a label of its own for a set of visits.
class PageRecord : public QObject
{
    Q_OBJECT

public:
    PageRecord(Study *study, const QString &line);

    // The entry's label with plate, visit, subject and field values put in, trimmed.
    QString formatLabel(Plate *plate, int visit, const QString &defaultText, const Record *record,
                        bool showBlinded, qint64 subjectId);
    // The visit label with its visit placeholders filled in.
    QString formatVisitLabel(int visit) const;
    // Absolute field numbers referenced by the untranslated pattern, each once.
    void referencedFields(QList<int> &fields) const;

    QPointer<Study> study;
    QString plateText;
    QString visitText;
    QString label;
    QString line;
    bool valid = false;
    QString defaultText;
    RangeList plates;
    RangeList visits;
    QString visitLabel;
    bool isVisitLabel = false;

private:
    QString translated(const QString &text) const;
};
