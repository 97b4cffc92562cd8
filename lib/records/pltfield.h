#pragma once

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class FieldData;
class Plate;
class Study;

// The column layout of one plate as exports and listings see a record: the
// record's meta columns (status, level, image, keys, stamps) around the
// plate's fields, each column a FieldData with name, alias, title and type.
// The pseudo plates 0 (new records), 510 (reasons), 511 (queries) and 999
// (missed records) have layouts of their own.
class PltField : public QObject
{
    Q_OBJECT

public:
    explicit PltField(int plateNumber, QObject *parent = nullptr);
    ~PltField() override;

    // Builds the columns; nothing when the plate is null or of another number.
    void build(Study *study, Plate *plate);
    int plateNumber() const { return m_plateNumber; }
    Plate *plate() const;
    int columnCount() const { return int(m_columns.size()); }
    FieldData *column(int position) const;
    // The first column whose alias (byAlias) or name equals the text exactly; -1 when none.
    int indexOf(const QString &text, bool byAlias) const;

private:
    struct ColumnSpec
    {
        const char *alias;
        const char *name;
        const char *title;
        int type;
        int width = 0;
        const char *legal = "";
    };
    FieldData *addColumn(const QString &alias, const QString &name, const char *title, int type);
    void addColumns(const QList<ColumnSpec> &columns);
    void buildQueryColumns(const QString &tail);
    void buildReasonColumns(const QString &tail);
    void buildMissedColumns();
    void buildPlateColumns(const QString &tail);

    int m_plateNumber;
    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QList<FieldData *> m_columns;
};
