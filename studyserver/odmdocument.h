#pragma once

#include "exportscope.h"
#include "numberranges.h"
#include "studystore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

// A CDISC ODM 1.3.2 document of a study: its definition (visits as study events, plates
// as forms, module instances as item groups, fields as items with their code lists) and,
// when sites or subjects are asked for, the records as clinical data. The request is the
// "odm" command's JSON object; the document is XML, or the same content as JSON.
class OdmDocument
{
public:
    explicit OdmDocument(const ExportScope &scope);

    bool readRequest(const QByteArray &json);
    QString errorString() const { return m_error; }
    bool wantsClinicalData() const { return m_clinical; }
    void addRecord(quint64 subject, const StudyStore::StoredRecord &record);

    QByteArray xml() const;
    QByteArray json() const;

private:
    struct Item
    {
        QString groupOid;
        QString itemOid;
        QString value;
    };
    struct Form
    {
        int plate = 0;
        QList<Item> items;
    };

    bool eventIncluded(int visit, int plate) const;
    QString itemOid(const ExportScope::Field &field) const;
    QString groupOid(const ExportScope::Field &field) const;
    static QString dataType(const ExportScope::Field &field);
    static QString isoValue(const ExportScope::Field &field, const QString &value);

    const ExportScope &m_scope;
    QList<QPair<int, int>> m_events; // visit, plate; empty: all
    std::unique_ptr<NumberRanges> m_sites;
    std::unique_ptr<NumberRanges> m_subjects;
    bool m_clinical = false;
    QString m_description;
    QString m_studyDescription;
    QString m_protocolName;
    bool m_systemFields = true;
    bool m_fieldAlias = false;
    // subject -> visit -> forms
    QMap<quint64, QMap<int, QList<Form>>> m_data;
    QString m_error;
};
