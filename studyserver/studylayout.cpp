#include "studylayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

QList<int> numberList(const QString &text)
{
    QList<int> numbers;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    return numbers;
}

} // namespace

void StudyLayout::readSetup(const QByteArray &setup)
{
    m_datePositions.clear();
    const QJsonObject study = QJsonDocument::fromJson(setup).object().value(QStringLiteral("study")).toObject();
    for (const QJsonValue &plateValue : study.value(QStringLiteral("plates")).toArray()) {
        const QJsonObject plate = plateValue.toObject();
        const int number = plate.value(QStringLiteral("number")).toInt();
        for (const QJsonValue &refValue : plate.value(QStringLiteral("moduleRefs")).toArray()) {
            for (const QJsonValue &fieldValue : refValue.toObject().value(QStringLiteral("fieldRefs")).toArray()) {
                const QJsonObject field = fieldValue.toObject();
                // A plate field's number is its position in the record line plus 1.
                if (field.value(QStringLiteral("use")).toString() == QLatin1String("Visit Date")
                    && !m_datePositions.contains(number))
                    m_datePositions.insert(number, field.value(QStringLiteral("number")).toInt() - 1);
            }
        }
    }
}

void StudyLayout::readVisitMap(const QByteArray &visitMap)
{
    m_visits.clear();
    for (const QByteArray &rawLine : visitMap.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('|'));
        const QString type = fields.value(1);
        if (fields.size() < 4 || type == QLatin1String("C"))
            continue;
        const QString numbers = fields.at(0);
        const QStringList bounds = numbers.split(QRegularExpression(QStringLiteral("[~-]")));
        const int low = bounds.value(0).toInt();
        const int high = bounds.size() > 1 ? bounds.at(1).toInt() : low;
        for (int number = low; number <= high && number - low < 1000; ++number) {
            Visit visit;
            visit.number = number;
            visit.type = type;
            visit.label = fields.at(2);
            visit.label.replace(QLatin1String("%S"), QString::number(number));
            visit.datePlate = fields.value(3).toInt();
            visit.due = fields.value(5).toInt();
            visit.overdue = fields.value(6).toInt();
            visit.requiredPlates = numberList(fields.value(7));
            m_visits.append(visit);
        }
    }
}

void StudyLayout::readSites(const QByteArray &centers)
{
    m_ranges.clear();
    for (const QByteArray &rawLine : centers.split('\n')) {
        const QStringList fields = QString::fromUtf8(rawLine).split(QLatin1Char('|'));
        if (fields.size() < 11)
            continue;
        const int site = fields.at(0).toInt();
        for (int i = 10; i < fields.size(); ++i) {
            const QStringList bounds = fields.at(i).simplified().split(QLatin1Char(' '));
            bool lowOk = false;
            bool highOk = false;
            const quint64 low = bounds.value(0).toULongLong(&lowOk);
            const quint64 high = bounds.value(1).toULongLong(&highOk);
            if (bounds.size() == 2 && lowOk && highOk)
                m_ranges.append({site, low, high});
        }
    }
}

const StudyLayout::Visit *StudyLayout::visit(int number) const
{
    for (const Visit &candidate : m_visits) {
        if (candidate.number == number)
            return &candidate;
    }
    return nullptr;
}

int StudyLayout::siteOf(quint64 subject) const
{
    for (const SubjectRange &range : m_ranges) {
        if (subject >= range.low && subject <= range.high)
            return range.site;
    }
    return 0;
}

QStringList recordValues(const QByteArray &lines)
{
    for (const QByteArray &line : lines.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith("d|"))
            continue;
        QStringList values = QString::fromUtf8(trimmed.mid(2)).split(QLatin1Char('|'));
        if (trimmed.endsWith('|'))
            values.removeLast();
        return values;
    }
    return {};
}

QList<QStringList> recordQueries(const QByteArray &lines)
{
    QList<QStringList> queries;
    for (const QByteArray &line : lines.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("q|"))
            queries.append(QString::fromUtf8(trimmed.mid(2)).split(QLatin1Char('|')));
    }
    return queries;
}

bool NumberSet::parse(const QString &text)
{
    m_ranges.clear();
    m_all = text.trimmed().isEmpty() || text.trimmed() == QLatin1String("*");
    if (m_all)
        return true;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList bounds = part.trimmed().split(QRegularExpression(QStringLiteral("[~-]")));
        bool lowOk = false;
        bool highOk = true;
        const qint64 low = bounds.value(0).trimmed().toLongLong(&lowOk);
        const qint64 high = bounds.size() > 1 ? bounds.at(1).trimmed().toLongLong(&highOk) : low;
        if (!lowOk || !highOk || bounds.size() > 2)
            return false;
        m_ranges.append({low, high});
    }
    return true;
}

bool NumberSet::contains(qint64 value) const
{
    if (m_all)
        return true;
    for (const auto &range : m_ranges) {
        if (value >= range.first && value <= range.second)
            return true;
    }
    return false;
}
