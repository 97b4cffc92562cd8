#pragma once

#include <QCoreApplication>
#include <QString>

class Record;

// A query on one field of a data record, as carried by the "q|" lines of the
// record replies and of the "putrecord" body. In memory the field is held as
// the position of its value in the data record; the line names it two less.
class QC_record
{
    Q_DECLARE_TR_FUNCTIONS(QC_record)

public:
    explicit QC_record(int fieldPosition);
    // One query line without its "q|" prefix.
    explicit QC_record(const QString &line);

    // The 22-position line. Plate, visit and subject come from the data record
    // when one is given; the site is the argument when it is 0 or more.
    // An empty text when a free text holds "|" (error then says which).
    QString toRecordLine(const Record *record, int studyNumber, int siteNumber,
                         QString *error = nullptr) const;

    int category() const { return m_category; }
    void setCategory(int code) { m_category = code; }
    int categoryIndex() const;
    QString statusLabel() const;
    QString outstandingLabel() const;
    QString refaxLabel() const;
    QString usageLabel() const;
    bool isOutstanding() const;
    // Statuses 3, 4, 5; with pendingCounts also 0.
    bool isResolved(bool pendingCounts) const;
    QString replyText(bool withoutAuthor) const;
    QString replyAuthor() const;
    void setReply(const QString &text, const QString &authorStamp);
    void setFieldValue(const QString &text);
    void rememberStatus() { savedStatus = status; }
    void undoAutoReopen();
    void markStampsForSave(const QC_record *stored);

    static QString statusText(uint status);
    // The record position of a field number of a query or reason line; 0 (no
    // field) when the text is no such number.
    static int fieldFromLine(const QString &number);
    static QString outstandingText(uint status);

    quint64 subjectId = 0;
    uint plate = 0;
    uint visit = 0;
    int field = 0;
    uint status = 0;
    int level = 1;
    int usage = 0;
    int refax = 0;
    QString detail;
    QString note;
    QString fieldDescription;
    QString fieldValue;
    QString created;
    QString modified;
    QString resolved;
    uint site = 0;
    QString report;
    QString reportPage;
    QString reply;
    bool changed = false;
    bool changed2 = false;
    bool dialogMark = false;
    // 0 none, 2 reopened as pending, 3 or 4 resolved by an edit check.
    uint autoAction = 0;
    uint savedStatus = 0;
    bool inTaskSet = false;
    bool searchMatch = false;

private:
    int m_category = 0;
};
