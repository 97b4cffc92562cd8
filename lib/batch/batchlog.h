#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class FieldData;
class Record;

// The log of a batch run: one entry per record, the field whose checks run,
// and what the edit checks said and did. Entries are kept as text lines in
// order, each line its kind followed by "|"-joined parts. Edit checks write
// thousands of entries per second, so an entry is kept in its parts when it
// is written and turned into its line only when the lines are read.
class BatchLog : public QObject
{
    Q_OBJECT

public:
    explicit BatchLog(QObject *parent = nullptr);

    void beginRecord(const Record *record);
    void endRecord(const QString &message);
    bool beginField(const FieldData *field);
    void endElement();
    void addMessage(const QString &type, const QString &text);
    void addSourceMessage(const QString &mark1, const QString &mark2, const QString &text);
    void beginEditCheck(int eventKind, const QString &callText);
    void endEditCheck();
    void logQueryAdd(int problem, int usage, int refax, int status, bool done, const QString &alias,
                     const QString &detail, const QString &note, bool flag);
    void logQueryEdit(int problem, int usage, int refax, int status, bool done, const QString &alias,
                      const QString &detail, const QString &note, const QString &reply, bool flag);
    void logReason(int kind, const QString &alias, const QString &text, bool flag);
    void logDataChange(int kind, const QString &alias, const QString &oldValue, const QString &newValue);

    // Missing-page queries, which name the page by its keys rather than a field.
    void logMissingPageQuery(int problem, int usage, int refax, int status, bool done, quint64 subject, int visit,
                             int plate, const QString &detail, const QString &note);
    void logMissingPageQueryDelete(bool done, quint64 subject, int visit, int plate);

    const QStringList &lines() const
    {
        formatPending();
        return m_lines;
    }
    // The messages ("M" entries) alone, as "type|text".
    QStringList messages() const;

private:
    enum EntryKind : quint8 { RecordEntry, RecordEnd, RecordError, FieldEntry, ElementEnd, MessageEntry,
                              EditCheckEntry, EditCheckEnd, QueryAddEntry, QueryEditEntry, ReasonEntry,
                              DataChangeEntry, FormattedEntry };
    // An entry in its parts. The entries of every edit check run need a number
    // and a text at most; the seldom larger ones keep their parts aside.
    struct PendingEntry
    {
        EntryKind kind;
        int number;
        QString text;
        qsizetype details;
    };
    struct EntryDetails
    {
        int numbers[6];
        QString texts[4];
    };

    // Entries written seldom are kept as their line at once.
    void add(const QString &kind, const QStringList &parts);
    PendingEntry &append(EntryKind kind);
    EntryDetails &appendDetailed(EntryKind kind);
    void formatPending() const;
    QString format(const PendingEntry &entry) const;
    static QString line(const QString &kind, const QStringList &parts);

    mutable QList<PendingEntry> m_pending;
    mutable QList<EntryDetails> m_details;
    mutable QStringList m_lines;
    bool m_recordOpen = false;
};
