#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "model/pagerecord.h"

class Plate;
class Record;
class Study;
class QTextStream;

// The labels of the pages of a subject's binder and the visits' own labels.
// Owns its entries.
class PageMap : public QObject, public QList<PageRecord *>
{
    Q_OBJECT

public:
    PageMap();
    ~PageMap() override;

    void setStudy(Study *study);
    Study *getStudy() const;

    // Appends the valid entries of the stream; the map is not emptied first.
    void read(QTextStream &stream);
    bool readFile(const QString &path);
    // Deletes every entry.
    void clear();

    PageRecord *findRecord(int plate, int visit) const;
    // The page label, or the plate's description when no entry gives one.
    QString getPageLabel(Plate *plate, int visit, const QString &defaultText, const Record *record,
                         bool showBlinded, qint64 subjectId);
    QString getLabelForVisit(int visit) const;
    bool labelFields(int plate, int visit, QList<int> &fields) const;
    bool getLabelField(int plate, int visit, int &field) const;

    QString headerLine;

private:
    QPointer<Study> m_study;
};
