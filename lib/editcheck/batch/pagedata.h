#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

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
    int plateNumber() const { return m_plateNumber; }
    Plate *plate() const;

    static int fieldDataType(const Field *field);

private:
    int m_plateNumber = 0;
    QPointer<Study> m_study;
    QPointer<Plate> m_plate;
    QList<FieldData *> m_fields;
    EdcUserPerm *m_permissions = nullptr;
};
