#pragma once

#include "editcheck/ecschema.h"

#include <QPointer>

class Study;

// The study model as the edit-check compiler sees it: module names and, plate
// by plate, the placed fields with their record positions and attributes.
class StudySchemaSource : public EcSchemaSource
{
public:
    explicit StudySchemaSource(Study *study);

    QStringList moduleNames() const override;
    QList<EcSchemaPlate> plates() const override;

private:
    QPointer<Study> m_study;
};
