#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <vector>

class EdcUserPerm;
class FieldData;
class Field;
class Plate;
class Study;

// The field states of one plate while edit checks run without a window: one
// FieldData per field of the plate, standing in for the field widgets.
class PageData : public QObject
{
    Q_OBJECT

public:
    PageData(int plateNumber, QObject *parent = nullptr);
    ~PageData() override;

    void setup(Study *study, Plate *plate);
    FieldData *fieldData(int fieldNumber) const;
    const QList<FieldData *> &fields() const { return m_fields; }
    // The edit-check call lists of the field at an index of fields(), by event
    // kind (plate enter, field enter, field exit, plate exit), read at set-up.
    const QString &callList(int index, int kind) const { return m_lists[size_t(index)][size_t(kind)]; }
    int plateNumber() const { return m_plateNumber; }
    Plate *plate() const;

    static int fieldDataType(const Field *field);

private:
    int m_plateNumber = 0;
    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QList<FieldData *> m_fields;
    std::vector<std::array<QString, 4>> m_lists;
    EdcUserPerm *m_permissions = nullptr;
};
