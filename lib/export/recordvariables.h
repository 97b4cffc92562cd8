#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class ExportRecord;
class FieldData;
class Study;
class ZTeval;

// What a record-selection evaluator knows of its expression: each variable the expression
// uses, the column it names and the kind its values are read as; and how a record's
// values are loaded into those variables.
class RecordVariables
{
public:
    enum Kind { Integer = 0, Real = 1, Text = 2 };

    void clear();
    // Matches every variable of a checked expression to a column; false with the name
    // of the first that matches none.
    bool bind(const ZTeval &eval, int columnCount, const std::function<FieldData *(int)> &columnAt,
              bool numberedNames, QString *unmatched);
    // The whole preparation of a selection expression: not empty, checked, every variable
    // bound; false with the message for the user.
    bool prepare(ZTeval &eval, const QString &text, int columnCount, const std::function<FieldData *(int)> &columnAt,
                 bool numberedNames, QString *message);
    // Loads the record's values; the column of variable i is given per record.
    void load(ZTeval &eval, const ExportRecord &record, const Study *study,
              const std::function<const FieldData *(int column, const ExportRecord &)> &columnFor) const;

    // The kind a column's values are read as.
    static int kindOf(const FieldData *column);

    int count() const { return int(m_names.size()); }
    int columnOf(int i) const { return m_columns.at(i); }

private:
    QList<QByteArray> m_names;
    QList<int> m_columns;
    QList<int> m_kinds;
};
