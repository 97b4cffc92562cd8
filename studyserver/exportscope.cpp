#include "exportscope.h"

#include "studyaccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray studyFile(const StudyStore &store, int study, const QString &name)
{
    StudyStore::StudyFile file;
    return store.findStudyFile(study, name, &file) ? file.data : QByteArray();
}

QList<int> numbers(const QString &text)
{
    QList<int> out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = part.trimmed().toInt(&ok);
        if (ok)
            out.append(n);
    }
    return out;
}

} // namespace

bool ExportScope::load(const StudyStore &store, int study, const QString &user)
{
    m_study = study;
    StudyStore::Study found;
    if (store.findStudy(study, &found))
        m_studyName = found.name;
    const QByteArray accessDocument = store.studyAccess(study);
    const QByteArray sites = studyFile(store, study, QStringLiteral("centers"));
    if (accessDocument.isEmpty()) {
        m_rights = std::make_unique<WriteRights>(sites);
    } else {
        StudyAccess access;
        if (!access.parse(accessDocument)) {
            m_error = access.errorString();
            return false;
        }
        m_rights = std::make_unique<WriteRights>(access, user, sites);
    }
    readSetup(studyFile(store, study, QStringLiteral("setup")));
    readVisitMap(studyFile(store, study, QStringLiteral("visitmap")));
    return m_error.isEmpty();
}

void ExportScope::readSetup(const QByteArray &setup)
{
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(setup, &error).object().value(QStringLiteral("study")).toObject();
    if (error.error != QJsonParseError::NoError && !setup.isEmpty()) {
        m_error = QStringLiteral("the study setup does not read: %1").arg(error.errorString());
        return;
    }
    QMap<QString, QString> styleTypes;
    for (const QJsonValue &style : root.value(QStringLiteral("styles")).toArray()) {
        const QJsonObject object = style.toObject();
        styleTypes.insert(object.value(QStringLiteral("styleName")).toString(),
                          object.value(QStringLiteral("type")).toString());
    }
    for (const QJsonValue &plateValue : root.value(QStringLiteral("plates")).toArray()) {
        const QJsonObject plateObject = plateValue.toObject();
        Plate plate;
        plate.number = plateObject.value(QStringLiteral("number")).toInt();
        plate.description = plateObject.value(QStringLiteral("description")).toString();
        for (const QJsonValue &refValue : plateObject.value(QStringLiteral("moduleRefs")).toArray()) {
            const QJsonObject ref = refValue.toObject();
            for (const QJsonValue &fieldValue : ref.value(QStringLiteral("fieldRefs")).toArray()) {
                const QJsonObject object = fieldValue.toObject();
                Field field;
                field.id = object.value(QStringLiteral("id")).toInt();
                field.plate = plate.number;
                field.position = object.value(QStringLiteral("number")).toInt() - 1;
                field.name = object.value(QStringLiteral("name")).toString();
                field.alias = object.value(QStringLiteral("alias")).toString(field.name);
                field.description = object.value(QStringLiteral("description")).toString();
                const QString style = object.value(QStringLiteral("styleName")).toString();
                field.type = object.value(QStringLiteral("type")).toString(styleTypes.value(style));
                field.format = object.value(QStringLiteral("format")).toString();
                field.visitDate = object.value(QStringLiteral("use")).toString() == QLatin1String("Visit Date");
                field.blinded = !object.value(QStringLiteral("blinded")).toString().isEmpty()
                    && object.value(QStringLiteral("blinded")).toString() != QLatin1String("No");
                field.module = ref.value(QStringLiteral("name")).toString();
                field.instance = ref.value(QStringLiteral("instance")).toInt(1);
                for (const QJsonValue &code : object.value(QStringLiteral("codes")).toArray()) {
                    const QJsonObject c = code.toObject();
                    if (!c.value(QStringLiteral("label")).toString().isEmpty())
                        field.codes.append({c.value(QStringLiteral("number")).toInt(),
                                            c.value(QStringLiteral("label")).toString()});
                }
                if (field.visitDate && plate.visitDatePosition < 0)
                    plate.visitDatePosition = field.position;
                plate.fields.append(field);
            }
        }
        std::sort(plate.fields.begin(), plate.fields.end(),
                  [](const Field &a, const Field &b) { return a.position < b.position; });
        m_plates.insert(plate.number, plate);
    }
}

// Visit lines: visit|type|label|date plate|date field|due|overdue|required|optional|...
void ExportScope::readVisitMap(const QByteArray &visitMap)
{
    for (const QByteArray &rawLine : visitMap.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() < 9 || f.at(1) == QLatin1String("C"))
            continue;
        const QString numbersText = f.at(0);
        QList<int> visitNumbers;
        const qsizetype tilde = numbersText.indexOf(QLatin1Char('~'));
        if (tilde > 0) {
            for (int v = numbersText.left(tilde).toInt(); v <= numbersText.mid(tilde + 1).toInt(); ++v)
                visitNumbers.append(v);
        } else {
            visitNumbers = numbers(numbersText);
        }
        for (int number : visitNumbers) {
            Visit visit;
            visit.number = number;
            visit.type = f.at(1);
            visit.label = QString(f.at(2)).replace(QLatin1String("%S"), QString::number(number));
            visit.datePlate = f.at(3).toInt();
            visit.due = f.at(5).toInt();
            visit.overdue = f.at(6).toInt();
            visit.required = numbers(f.at(7));
            visit.optional = numbers(f.at(8));
            m_visits.append(visit);
        }
    }
}

bool ExportScope::mayRead(quint64 subject, int visit, int plate, int level) const
{
    return m_rights && m_rights->mayRead(subject, visit, plate, level);
}

bool ExportScope::mayReadBlinded(quint64 subject, int visit, int plate) const
{
    return m_rights && m_rights->mayReadBlinded(subject, visit, plate);
}

int ExportScope::siteOf(quint64 subject) const
{
    return m_rights ? m_rights->siteOf(subject) : 0;
}

bool ExportScope::isTestSubject(quint64 subject) const
{
    return m_rights && m_rights->testSites().contains(siteOf(subject));
}

const ExportScope::Field *ExportScope::fieldById(int id) const
{
    for (const Plate &plate : m_plates) {
        for (const Field &field : plate.fields) {
            if (field.id == id)
                return &field;
        }
    }
    return nullptr;
}

const ExportScope::Visit *ExportScope::visit(int number) const
{
    for (const Visit &visit : m_visits) {
        if (visit.number == number)
            return &visit;
    }
    return nullptr;
}
