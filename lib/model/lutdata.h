#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTextStream;

// One lookup table: data lines whose first column is a short code and whose
// further columns say what it stands for, with column names, labels, search
// and result columns, and a narrowing filter shared by everything that shows it.
class LutData : public QObject
{
    Q_OBJECT

public:
    explicit LutData(const QString &name, QObject *parent = nullptr);

    void clear();
    // Reads lookup-table text; data lines go to target, or to the table's rows.
    void read(QTextStream &stream, QStringList *target = nullptr);

    QString name() const { return m_name; }
    const QStringList &rows() const { return m_rows; }
    int columnCount() const;
    int rowCount() const;
    // The text of a visible row's column; the last column runs to the end of the line.
    QString cell(int row, int column) const;
    QString columnName(int index) const;
    QString columnLabel(int index) const;
    int acronymWidth() const { return m_acronymWidth; }
    const QList<int> &searchColumns() const { return m_searchColumns; }
    const QList<int> &resultColumns() const { return m_resultColumns; }
    int columnMode() const { return m_columnMode; }
    bool isFiltered() const { return m_filtered; }

    // Narrows the visible rows: mode 0 every word, 1 any word, 2 the whole text
    // equals a column. Returns the new row count.
    int filter(const QList<int> &columns, const QString &searchText, int mode);
    void resetFilter();
    // The result text of the first row whose search column equals the value.
    QString lookup(const QString &value) const;

    QPointer<QObject> owner;

private:
    QString columnText(const QString &row, int column) const;
    void applyColumnSpec(const QString &spec);
    QList<int> &currentList() { return m_currentIsA ? m_filterA : m_filterB; }
    const QList<int> &currentList() const { return m_currentIsA ? m_filterA : m_filterB; }
    QList<int> &otherList() { return m_currentIsA ? m_filterB : m_filterA; }

    QString m_name;
    QStringList m_rows;
    QStringList m_columnNames;
    QStringList m_columnLabels;
    QList<int> m_searchColumns;
    QList<int> m_resultColumns;
    QList<int> m_filterA;
    QList<int> m_filterB;
    bool m_currentIsA = true;
    bool m_filtered = false;
    int m_acronymWidth = 8;
    int m_columnMode = 0;
};
