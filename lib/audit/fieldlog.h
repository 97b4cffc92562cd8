#pragma once

#include <QObject>
#include <QStringList>

// The history of one field of a record: entries of a date and time and a sentence that
// says who changed what, newest first after an empty header entry.
class FieldLog : public QObject
{
    Q_OBJECT
public:
    explicit FieldLog(int fieldNumber, QObject *parent = nullptr);

    void build(const QStringList *lines, int first, int last, const QString &kindFilter);
    int entryCount() const { return int(entries.size()); }
    QString entryColumn(int index, int column) const;
    // One table row per entry, oldest first; the counter shades every second row.
    QString htmlRows(int *rowCounter) const;
    static QString queryItemText(const QString &item, const QString &value);

    int fieldNumber = 0;
    QString description;
    QString name;
    QString alias;
    QString prompt;
    QStringList entries;
};
