#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class FieldData;
class Plate;
class Study;

// The export columns of one plate: the record's status, level, image and key columns
// around the plate's fields and its trailing status and stamps, each with an upper-case
// name, a lower-case alias, a title and a type. The pseudo plates 0 (new records),
// 510 (reasons), 511 (queries) and 999 (missed records) have layouts of their own.
class PltField : public QObject
{
    Q_OBJECT

public:
    explicit PltField(int plateNumber, QObject *parent = nullptr);
    ~PltField() override;

    // Builds the columns when the plate carries the layout's number.
    void build(Study *study, Plate *plate);
    int plateNumber() const { return m_plateNumber; }
    Plate *plate() const;
    Study *study() const;

    int columnCount() const { return int(m_columns.size()); }
    FieldData *column(int position) const;
    // The first column whose alias (byAlias) or name equals the text exactly; -1 when none.
    int indexOf(const QString &text, bool byAlias) const;

private:
    void add(int type, const QString &alias, const QString &name, const char *title);
    void buildQueries();
    void buildReasons();
    void buildMissed();
    void buildStudyPlate();

    int m_plateNumber;
    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QList<FieldData *> m_columns;
};
