#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

#include "base/rangelist.h"

class EdcUserPerm;
class QTextStream;

// One site of the study's sites file: number, contact texts, attributes and
// the ranges of subject ids that belong to it.
class SiteRecord
{

public:
    explicit SiteRecord(int number = 0);

    // Reads one line of the sites file; false when it is not a site line (fewer
    // than ten "|"). The permissions limit visibleSubjects; null means no limit.
    bool parseLine(const QString &line, const EdcUserPerm *permissions = nullptr);
    // Reads the next line of the stream with parseLine.
    bool parse(QTextStream &stream, const EdcUserPerm *permissions = nullptr);
    // Reads the ";"-separated "key:value" attributes of column 5.
    void parseAttributes(const QString &text);

    bool hasSubject(quint64 subject) const { return subjects.contains(subject); }
    QString getPropertyText(int index) const;
    // The protocol version in force at a "yyyy/MM/dd" date; empty or "today"
    // means the current date.
    QString protocolAt(const QString &date) const;

    int number = 0;
    QString contact;
    QString name;
    QString address;
    QString fax;
    QString phone;
    QString investigator;
    QString column8;
    QString replyTo;
    QString country;
    QString beginDate;
    QString endDate;
    qint32 enrollTarget = -1;
    // Five pairs of version and effective date once attributes were read.
    QList<QPair<QString, QString>> protocols;
    bool testSite = false;
    bool errorMonitor = false;
    IdRangeList subjects;
    IdRangeList visibleSubjects;
};
