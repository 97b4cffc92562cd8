#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// One record of an export reply split at "|" without copying its text: the values that a
// "|" follows, each with the position in the plate record it came from. Module rows are
// built from a plate record's values and a few texts of their own.
class ExportRecord
{
public:
    ExportRecord() = default;
    ExportRecord(const ExportRecord &) = delete;
    ExportRecord &operator=(const ExportRecord &) = delete;

    // The values of a line given without its "d|"; a last value without "|" is dropped.
    // The record keeps its own copy of the text, in storage it reuses from line to line.
    void read(QStringView line);
    // A whole reply line as bytes: decoded from UTF-8 (plain ASCII without a decoder) and
    // split in one pass, its values read from position skip on ("d|" is 2).
    void readLine(QByteArrayView bytes, qsizetype skip);
    // The whole line of readLine().
    QStringView line() const { return m_line; }
    // A row of count empty values without sources.
    void reset(int count);

    int size() const { return int(m_values.size()); }
    QStringView value(int i) const;
    QString text(int i) const { return value(i).toString(); }
    int source(int i) const;
    void set(int i, QStringView value, int source);
    // Keeps its own copy of the text.
    void setText(int i, const QString &text, int source);

    int status() const;
    int level() const { return number(1); }
    int plate() const { return number(4); }
    int visit() const { return number(5); }
    qint64 subject() const;
    int number(int i) const;
    // The second-to-last and last values: the creation and modification stamps.
    QStringView created() const { return value(size() - 2); }
    QStringView modified() const { return value(size() - 1); }
    // The values joined by "|".
    QString joined() const;

private:
    void split(qsizetype skip);

    struct Value
    {
        QStringView text;
        int source = -1;
    };
    QString m_line;
    QStringList m_owned;
    mutable int m_status = -1; // read on first use, -1 until then
    mutable bool m_statusRead = false;
    std::vector<Value> m_values;
};
