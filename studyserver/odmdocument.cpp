#include "odmdocument.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamWriter>

namespace {

const QString odmNamespace = QStringLiteral("http://www.cdisc.org/ns/odm/v1.3");
constexpr int descriptionLimit = 200;

QList<QByteArray> dataFields(const QByteArray &line)
{
    QByteArray text = line.mid(2);
    if (text.endsWith('|'))
        text.chop(1);
    return text.split('|');
}

QString eventOid(int visit)
{
    return QStringLiteral("SE.%1").arg(visit);
}

QString formOid(int plate)
{
    return QStringLiteral("F.%1").arg(plate, 3, 10, QLatin1Char('0'));
}

QString codeListOid(const ExportScope::Field &field)
{
    return QStringLiteral("CL.%1.%2").arg(field.plate).arg(field.alias);
}

void writeText(QXmlStreamWriter &xml, const QString &element, const QString &text)
{
    xml.writeStartElement(element);
    xml.writeStartElement(QStringLiteral("TranslatedText"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("en"));
    xml.writeCharacters(text);
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

OdmDocument::OdmDocument(const ExportScope &scope)
    : m_scope(scope)
{
}

bool OdmDocument::readRequest(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_error = QStringLiteral("Invalid ODM request");
        return false;
    }
    const QJsonObject request = document.object();
    for (const QJsonValue &event : request.value(QStringLiteral("events")).toArray()) {
        const QJsonObject pair = event.toObject();
        for (auto it = pair.constBegin(); it != pair.constEnd(); ++it)
            m_events.append({it.key().toInt(), it.value().toInt()});
    }
    const QString sites = request.value(QStringLiteral("sites")).toString();
    const QString subjects = request.value(QStringLiteral("subjects")).toString();
    if (!sites.isEmpty())
        m_sites = std::make_unique<NumberRanges>(sites == QLatin1String("all") ? QStringLiteral("*") : sites);
    if (!subjects.isEmpty())
        m_subjects = std::make_unique<NumberRanges>(subjects == QLatin1String("all") ? QStringLiteral("*") : subjects);
    m_clinical = m_sites || m_subjects;
    m_description = request.value(QStringLiteral("description")).toString().left(descriptionLimit);
    m_studyDescription = request.value(QStringLiteral("studyDescription")).toString().left(descriptionLimit);
    m_protocolName = request.value(QStringLiteral("protocolName")).toString().left(descriptionLimit);
    m_systemFields = request.value(QStringLiteral("systemFields")).toBool(true);
    m_fieldAlias = request.value(QStringLiteral("fieldAlias")).toBool(false);
    return true;
}

bool OdmDocument::eventIncluded(int visit, int plate) const
{
    if (m_events.isEmpty())
        return true;
    return m_events.contains({visit, plate});
}

QString OdmDocument::itemOid(const ExportScope::Field &field) const
{
    return QStringLiteral("I.%1.%2").arg(field.plate).arg(m_fieldAlias ? field.alias : field.name);
}

QString OdmDocument::groupOid(const ExportScope::Field &field) const
{
    return QStringLiteral("IG.%1.%2.%3").arg(field.plate).arg(field.module).arg(field.instance);
}

QString OdmDocument::dataType(const ExportScope::Field &field)
{
    if (field.type == QLatin1String("Number"))
        return field.format.contains(QLatin1Char('.')) ? QStringLiteral("float") : QStringLiteral("integer");
    if (field.type == QLatin1String("Date"))
        return QStringLiteral("date");
    if (field.type == QLatin1String("Choice") || field.type == QLatin1String("Check")
        || field.type == QLatin1String("VAS"))
        return QStringLiteral("integer");
    return QStringLiteral("text");
}

// Dates in ISO form where the field's format reads them; every other value as it is.
QString OdmDocument::isoValue(const ExportScope::Field &field, const QString &value)
{
    if (field.type != QLatin1String("Date"))
        return value;
    QString format = field.format;
    format.replace(QLatin1Char('m'), QLatin1Char('M')).replace(QLatin1Char('D'), QLatin1Char('d'))
        .replace(QLatin1Char('Y'), QLatin1Char('y'));
    const QDate date = QDate::fromString(value, format);
    return date.isValid() ? date.toString(Qt::ISODate) : value;
}

void OdmDocument::addRecord(quint64 subject, const StudyStore::StoredRecord &record)
{
    if (record.status == 0 || record.status == 7 || !eventIncluded(record.visit, record.plate)
        || !m_scope.mayRead(subject, record.visit, record.plate, record.level))
        return;
    const bool bySite = m_sites && m_sites->contains(quint64(m_scope.siteOf(subject)));
    const bool bySubject = m_subjects && m_subjects->contains(subject);
    if (!bySite && !bySubject)
        return;
    const auto plate = m_scope.plates().constFind(record.plate);
    if (plate == m_scope.plates().cend())
        return;
    const QList<QByteArray> values = dataFields(record.lines.left(record.lines.indexOf('\n')));
    const bool blindedVisible = m_scope.mayReadBlinded(subject, record.visit, record.plate);
    Form form;
    form.plate = record.plate;
    for (const ExportScope::Field &field : plate->fields) {
        const QString value = QString::fromUtf8(values.value(field.position));
        if (value.isEmpty() || (!m_systemFields && field.position <= 6) || (field.blinded && !blindedVisible))
            continue;
        form.items.append({groupOid(field), itemOid(field), isoValue(field, value)});
    }
    m_data[subject][record.visit].append(form);
}

QByteArray OdmDocument::xml() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(odmNamespace);
    xml.writeStartElement(odmNamespace, QStringLiteral("ODM"));
    const QString stamp = QDateTime::currentDateTime().toOffsetFromUtc(QDateTime::currentDateTime().offsetFromUtc())
                              .toString(Qt::ISODate);
    xml.writeAttribute(QStringLiteral("FileOID"), QStringLiteral("ZT.%1.%2").arg(m_scope.studyNumber())
                                                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))));
    xml.writeAttribute(QStringLiteral("FileType"), QStringLiteral("Snapshot"));
    xml.writeAttribute(QStringLiteral("CreationDateTime"), stamp);
    xml.writeAttribute(QStringLiteral("ODMVersion"), QStringLiteral("1.3.2"));
    xml.writeAttribute(QStringLiteral("Originator"), QStringLiteral("Quorvane local study server"));
    if (!m_description.isEmpty())
        xml.writeAttribute(QStringLiteral("Description"), m_description);

    const QString studyOid = QStringLiteral("S.%1").arg(m_scope.studyNumber());
    xml.writeStartElement(QStringLiteral("Study"));
    xml.writeAttribute(QStringLiteral("OID"), studyOid);
    xml.writeStartElement(QStringLiteral("GlobalVariables"));
    xml.writeTextElement(QStringLiteral("StudyName"), m_scope.studyName());
    xml.writeTextElement(QStringLiteral("StudyDescription"),
                         m_studyDescription.isEmpty() ? m_scope.studyName() : m_studyDescription);
    xml.writeTextElement(QStringLiteral("ProtocolName"),
                         m_protocolName.isEmpty() ? QString::number(m_scope.studyNumber()) : m_protocolName);
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("MetaDataVersion"));
    xml.writeAttribute(QStringLiteral("OID"), QStringLiteral("MDV.%1").arg(m_scope.studyNumber()));
    xml.writeAttribute(QStringLiteral("Name"), m_scope.studyName());
    QList<const ExportScope::Visit *> visits;
    for (const ExportScope::Visit &visit : m_scope.visits()) {
        QList<int> plates;
        for (int plate : visit.required + visit.optional) {
            if (m_scope.plates().contains(plate) && eventIncluded(visit.number, plate))
                plates.append(plate);
        }
        if (!plates.isEmpty())
            visits.append(&visit);
    }
    xml.writeStartElement(QStringLiteral("Protocol"));
    int order = 1;
    for (const ExportScope::Visit *visit : visits) {
        xml.writeEmptyElement(QStringLiteral("StudyEventRef"));
        xml.writeAttribute(QStringLiteral("StudyEventOID"), eventOid(visit->number));
        xml.writeAttribute(QStringLiteral("OrderNumber"), QString::number(order++));
        xml.writeAttribute(QStringLiteral("Mandatory"), visit->type == QLatin1String("O") ? QStringLiteral("No")
                                                                                          : QStringLiteral("Yes"));
    }
    xml.writeEndElement();
    for (const ExportScope::Visit *visit : visits) {
        xml.writeStartElement(QStringLiteral("StudyEventDef"));
        xml.writeAttribute(QStringLiteral("OID"), eventOid(visit->number));
        xml.writeAttribute(QStringLiteral("Name"), visit->label);
        xml.writeAttribute(QStringLiteral("Repeating"), QStringLiteral("No"));
        xml.writeAttribute(QStringLiteral("Type"), visit->type == QLatin1String("O") ? QStringLiteral("Unscheduled")
                                                                                     : QStringLiteral("Scheduled"));
        for (int plate : visit->required + visit->optional) {
            if (!m_scope.plates().contains(plate) || !eventIncluded(visit->number, plate))
                continue;
            xml.writeEmptyElement(QStringLiteral("FormRef"));
            xml.writeAttribute(QStringLiteral("FormOID"), formOid(plate));
            xml.writeAttribute(QStringLiteral("Mandatory"), visit->required.contains(plate) ? QStringLiteral("Yes")
                                                                                           : QStringLiteral("No"));
        }
        xml.writeEndElement();
    }
    for (const ExportScope::Plate &plate : m_scope.plates()) {
        xml.writeStartElement(QStringLiteral("FormDef"));
        xml.writeAttribute(QStringLiteral("OID"), formOid(plate.number));
        xml.writeAttribute(QStringLiteral("Name"), plate.description);
        xml.writeAttribute(QStringLiteral("Repeating"), QStringLiteral("No"));
        QStringList groups;
        for (const ExportScope::Field &field : plate.fields) {
            if (!groups.contains(groupOid(field)))
                groups.append(groupOid(field));
        }
        for (const QString &group : groups) {
            xml.writeEmptyElement(QStringLiteral("ItemGroupRef"));
            xml.writeAttribute(QStringLiteral("ItemGroupOID"), group);
            xml.writeAttribute(QStringLiteral("Mandatory"), QStringLiteral("No"));
        }
        xml.writeEndElement();
    }
    for (const ExportScope::Plate &plate : m_scope.plates()) {
        QString group;
        for (const ExportScope::Field &field : plate.fields) {
            if (groupOid(field) != group) {
                if (!group.isEmpty())
                    xml.writeEndElement();
                group = groupOid(field);
                xml.writeStartElement(QStringLiteral("ItemGroupDef"));
                xml.writeAttribute(QStringLiteral("OID"), group);
                xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("%1 %2").arg(field.module).arg(field.instance));
                xml.writeAttribute(QStringLiteral("Repeating"), QStringLiteral("No"));
            }
            if (!m_systemFields && field.position <= 6)
                continue;
            xml.writeEmptyElement(QStringLiteral("ItemRef"));
            xml.writeAttribute(QStringLiteral("ItemOID"), itemOid(field));
            xml.writeAttribute(QStringLiteral("Mandatory"), QStringLiteral("No"));
        }
        if (!group.isEmpty())
            xml.writeEndElement();
    }
    for (const ExportScope::Plate &plate : m_scope.plates()) {
        for (const ExportScope::Field &field : plate.fields) {
            if (!m_systemFields && field.position <= 6)
                continue;
            xml.writeStartElement(QStringLiteral("ItemDef"));
            xml.writeAttribute(QStringLiteral("OID"), itemOid(field));
            xml.writeAttribute(QStringLiteral("Name"), m_fieldAlias ? field.alias : field.name);
            xml.writeAttribute(QStringLiteral("DataType"), dataType(field));
            writeText(xml, QStringLiteral("Description"), field.description);
            if (!field.codes.isEmpty()) {
                xml.writeEmptyElement(QStringLiteral("CodeListRef"));
                xml.writeAttribute(QStringLiteral("CodeListOID"), codeListOid(field));
            }
            xml.writeEndElement();
        }
    }
    for (const ExportScope::Plate &plate : m_scope.plates()) {
        for (const ExportScope::Field &field : plate.fields) {
            if (field.codes.isEmpty() || (!m_systemFields && field.position <= 6))
                continue;
            xml.writeStartElement(QStringLiteral("CodeList"));
            xml.writeAttribute(QStringLiteral("OID"), codeListOid(field));
            xml.writeAttribute(QStringLiteral("Name"), field.name);
            xml.writeAttribute(QStringLiteral("DataType"), QStringLiteral("integer"));
            for (const auto &[code, label] : field.codes) {
                xml.writeStartElement(QStringLiteral("CodeListItem"));
                xml.writeAttribute(QStringLiteral("CodedValue"), QString::number(code));
                writeText(xml, QStringLiteral("Decode"), label);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
    }
    xml.writeEndElement(); // MetaDataVersion
    xml.writeEndElement(); // Study

    if (m_clinical) {
        QList<int> sites;
        for (auto subject = m_data.cbegin(); subject != m_data.cend(); ++subject) {
            const int site = m_scope.siteOf(subject.key());
            if (!sites.contains(site))
                sites.append(site);
        }
        std::sort(sites.begin(), sites.end());
        xml.writeStartElement(QStringLiteral("AdminData"));
        for (int site : sites) {
            xml.writeEmptyElement(QStringLiteral("Location"));
            xml.writeAttribute(QStringLiteral("OID"), QStringLiteral("LOC.%1").arg(site));
            xml.writeAttribute(QStringLiteral("Name"), QStringLiteral("Site %1").arg(site));
        }
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("ClinicalData"));
        xml.writeAttribute(QStringLiteral("StudyOID"), studyOid);
        xml.writeAttribute(QStringLiteral("MetaDataVersionOID"), QStringLiteral("MDV.%1").arg(m_scope.studyNumber()));
        for (auto subject = m_data.cbegin(); subject != m_data.cend(); ++subject) {
            xml.writeStartElement(QStringLiteral("SubjectData"));
            xml.writeAttribute(QStringLiteral("SubjectKey"), QString::number(subject.key()));
            xml.writeEmptyElement(QStringLiteral("SiteRef"));
            xml.writeAttribute(QStringLiteral("LocationOID"), QStringLiteral("LOC.%1").arg(m_scope.siteOf(subject.key())));
            for (auto visit = subject->cbegin(); visit != subject->cend(); ++visit) {
                xml.writeStartElement(QStringLiteral("StudyEventData"));
                xml.writeAttribute(QStringLiteral("StudyEventOID"), eventOid(visit.key()));
                for (const Form &form : *visit) {
                    xml.writeStartElement(QStringLiteral("FormData"));
                    xml.writeAttribute(QStringLiteral("FormOID"), formOid(form.plate));
                    QString group;
                    for (const Item &item : form.items) {
                        if (item.groupOid != group) {
                            if (!group.isEmpty())
                                xml.writeEndElement();
                            group = item.groupOid;
                            xml.writeStartElement(QStringLiteral("ItemGroupData"));
                            xml.writeAttribute(QStringLiteral("ItemGroupOID"), group);
                        }
                        xml.writeEmptyElement(QStringLiteral("ItemData"));
                        xml.writeAttribute(QStringLiteral("ItemOID"), item.itemOid);
                        xml.writeAttribute(QStringLiteral("Value"), item.value);
                    }
                    if (!group.isEmpty())
                        xml.writeEndElement();
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement(); // ODM
    xml.writeEndDocument();
    return out;
}

QByteArray OdmDocument::json() const
{
    QJsonArray subjects;
    for (auto subject = m_data.cbegin(); subject != m_data.cend(); ++subject) {
        QJsonArray events;
        for (auto visit = subject->cbegin(); visit != subject->cend(); ++visit) {
            QJsonArray forms;
            for (const Form &form : *visit) {
                QJsonObject items;
                for (const Item &item : form.items)
                    items.insert(item.itemOid, item.value);
                forms.append(QJsonObject{{QStringLiteral("formOID"), formOid(form.plate)},
                                         {QStringLiteral("items"), items}});
            }
            events.append(QJsonObject{{QStringLiteral("studyEventOID"), eventOid(visit.key())},
                                      {QStringLiteral("forms"), forms}});
        }
        subjects.append(QJsonObject{{QStringLiteral("subjectKey"), QString::number(subject.key())},
                                    {QStringLiteral("siteOID"), QStringLiteral("LOC.%1").arg(m_scope.siteOf(subject.key()))},
                                    {QStringLiteral("events"), events}});
    }
    const QJsonObject root{{QStringLiteral("odmVersion"), QStringLiteral("1.3.2")},
                           {QStringLiteral("studyOID"), QStringLiteral("S.%1").arg(m_scope.studyNumber())},
                           {QStringLiteral("studyName"), m_scope.studyName()},
                           {QStringLiteral("description"), m_description},
                           {QStringLiteral("clinicalData"), subjects}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
