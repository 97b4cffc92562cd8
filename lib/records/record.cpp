#include "records/record.h"

#include "base/processstate.h"
#include "model/plate.h"
#include "records/fieldqclist.h"
#include "records/keytexts.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/recordlinewriter.h"
#include "records/rsn_record.h"

#include <QCoreApplication>

Record::Record() = default;

Record::Record(int count)
    : countBuilt(true)
{
    values.resize(qMax(count, 0));
    queries.setUsageFilter(true, true);
}

Record::Record(const QString &line)
{
    // Only text followed by "|" is a value; a line opening with "|" has none.
    qsizetype start = 0;
    qsizetype at = line.indexOf(QLatin1Char('|'));
    while (at > 0) {
        values.append(line.mid(start, at - start));
        start = at + 1;
        at = line.indexOf(QLatin1Char('|'), start);
    }
    if (values.size() == 8 && values.at(0) == QLatin1String("0") && values.at(1) == QLatin1String("0"))
        m_extraText = values.takeLast();
}

Record::~Record()
{
    delete m_lostRecord;
    m_lostRecord = nullptr;
    queries.clear();
    clearReasons();
    while (!m_otherImages.isEmpty()) {
        const auto first = m_otherImages.begin();
        Record *image = first.value();
        m_otherImages.erase(first);
        delete image;
    }
}

QString Record::field(int position) const
{
    return values.value(position);
}

void Record::setField(int position, const QString &text)
{
    if (position >= 0 && position < values.size())
        values[position] = text;
}

void Record::setFieldInt(int position, int value)
{
    setField(position, QString::number(value));
}

void Record::setFieldUInt(int position, uint value)
{
    setField(position, QString::number(value));
}

void Record::setFieldInt64(int position, qint64 value)
{
    setField(position, QString::number(value));
}

QString Record::toLine() const
{
    return values.join(QLatin1Char('|'));
}

QString Record::toLine(QString *error) const
{
    RecordLineWriter out;
    for (int i = 0; i < values.size(); ++i)
        out.addText(values.at(i), QCoreApplication::translate("Record", "The value at position %1").arg(i));
    if (error)
        *error = out.errorString();
    return out.line();
}

int Record::status() const
{
    return field(0).toInt();
}

int Record::validationLevel() const
{
    return values.size() < 2 ? 0 : field(1).toInt();
}

QString Record::imageId() const
{
    return field(2);
}

uint Record::plateNumber() const
{
    return field(4).toUInt();
}

uint Record::visitNumber() const
{
    return field(5).toUInt();
}

quint64 Record::subjectId() const
{
    return field(6).toULongLong();
}

QString Record::penultimateField() const
{
    return values.size() < 2 ? QString() : values.at(values.size() - 2);
}

QString Record::lastField() const
{
    return values.isEmpty() ? QString() : values.last();
}

int Record::imageCount() const
{
    int count = isImageId(imageId()) ? 1 : 0;
    for (auto it = m_otherImages.cbegin(); it != m_otherImages.cend(); ++it)
        count += isImageId(it.key()) ? 1 : 0;
    return count;
}

bool Record::isMissed(bool ignoreEntry) const
{
    if (status() != 0)
        return false;
    return ignoreEntry || !m_lostRecord || m_lostRecord->status != 7;
}

bool Record::isBelowStatus4() const
{
    const int code = status();
    return code >= 0 && code <= 3;
}

bool Record::isMissed(const Record *record, bool alsoSaved)
{
    return record && record->fieldCount() > 0 && record->isMissed(alsoSaved);
}

void Record::setLostRecord(LOST_record *entry)
{
    if (m_lostRecord && m_lostRecord != entry && entry)
        delete m_lostRecord;
    m_lostRecord = entry;
    if (!values.isEmpty())
        values[0] = QStringLiteral("0");
}

LOST_record *Record::lostRecord(bool ownOnly) const
{
    if (!ownOnly) {
        if (const Record *copy = m_workingCopy.data()) {
            if (copy->m_lostRecord)
                return copy->m_lostRecord;
        }
    }
    return m_lostRecord;
}

void Record::setWorkingCopy(Record *copy)
{
    m_workingCopy = copy;
    queries.setLinkedMap(copy ? &copy->queries : nullptr);
}

bool Record::differsFromWorkingCopy()
{
    Record *copy = m_workingCopy.data();
    if (!copy || copy->values.size() != values.size())
        return true;
    for (qsizetype i = 0; i + 2 < values.size(); ++i) {
        if (values.at(i) != copy->values.at(i))
            return true;
    }
    if (!values.isEmpty())
        copy->values.last() = values.last();
    return false;
}

bool Record::dataDiffersFromWorkingCopy() const
{
    const Record *copy = m_workingCopy.data();
    if (!copy || copy->values.size() != values.size())
        return true;
    for (qsizetype i = 7; i + 3 < values.size(); ++i) {
        if (values.at(i) != copy->values.at(i))
            return true;
    }
    return false;
}

void Record::markStampsForSave(const Record *stored, Plate *plate)
{
    const int code = status();
    const qsizetype n = values.size();
    bool creationMarked = true;
    if (n >= 2) {
        QString &creation = values[n - 2];
        QString &modification = values[n - 1];
        if (stored) {
            const QString storedCreation = stored->penultimateField();
            creationMarked = creation.isEmpty() || creation != storedCreation;
            if (creationMarked)
                creation = QStringLiteral("*");
            if (modification.isEmpty() || modification != stored->lastField())
                modification = QStringLiteral("*");
        } else {
            creation = QStringLiteral("*");
            modification = QStringLiteral("*");
        }
    }

    if (!plate || code < 1 || code > 3)
        return;
    QList<int> creationFields;
    QList<int> modificationFields;
    QList<int> languageFields;
    plate->getTimestampFields(creationFields, modificationFields, languageFields);
    if (!creationMarked) {
        creationFields.clear();
        languageFields.clear();
    }
    stampLocalFields(creationFields, modificationFields, languageFields);
}

void Record::setPositions(const QList<int> &positions, const QString &text)
{
    for (int position : positions)
        setField(position, text);
}

void Record::setPositions(const QList<int> &positions, const QStringList &texts)
{
    for (int i = 0; i < positions.size(); ++i)
        setField(positions.at(i), texts.value(i));
}

void Record::setNumbers(const QList<int> &positions, const QList<int> &numbers)
{
    for (int i = 0; i < positions.size(); ++i) {
        if (i < numbers.size())
            setFieldInt(positions.at(i), numbers.at(i));
        else
            setField(positions.at(i), QString());
    }
}

void Record::stampLocalFields(const QList<int> &creation, const QList<int> &modification,
                              const QList<int> &language)
{
    const QString stamp = timestampText(true);
    setPositions(creation, stamp);
    setPositions(modification, stamp);
    setPositions(language, currentLanguage());
}

void Record::stampLocalTimeFields(const QList<int> &creation, const QList<int> &modification)
{
    stampLocalFields(creation, modification, QList<int>());
}

void Record::applyValueLists(const QList<int> &positions1, const QStringList &texts1, const QList<int> &positions2,
                             const QStringList &texts2, const QList<int> &positions3, const QStringList &texts3,
                             const QList<int> &positions4, const QStringList &texts4,
                             const QList<int> &positions5, const QList<int> &numbers5)
{
    setPositions(positions1, texts1);
    setPositions(positions2, texts2);
    setPositions(positions3, texts3);
    setPositions(positions4, texts4);
    setNumbers(positions5, numbers5);
}

void Record::applySignature(const QList<int> &positions1, const QStringList &texts1, const QList<int> &positions2,
                            const QStringList &texts2, const QList<int> &positions3, const QStringList &texts3,
                            const QList<int> &positions4, const QStringList &texts4,
                            const QList<int> &positions5, const QList<int> &numbers5,
                            const QList<int> &timePositions)
{
    applyValueLists(positions1, texts1, positions2, texts2, positions3, texts3, positions4, texts4, positions5,
                    numbers5);
    setPositions(timePositions, timestampText(true));
}

void Record::clearValueLists(const QList<int> &positions1, const QList<int> &positions2,
                             const QList<int> &positions3, const QList<int> &positions4,
                             const QList<int> &positions5, const QList<int> &numbers5)
{
    setPositions(positions1, QString());
    setPositions(positions2, QString());
    setPositions(positions3, QString());
    setPositions(positions4, QString());
    setNumbers(positions5, numbers5);
}

void Record::clearSignature(const QList<int> &positions1, const QList<int> &positions2,
                            const QList<int> &positions3, const QList<int> &positions4,
                            const QList<int> &positions5, const QList<int> &numbers5,
                            const QList<int> &lastPositions)
{
    clearValueLists(positions1, positions2, positions3, positions4, positions5, numbers5);
    setPositions(lastPositions, QString());
}

void Record::addQuery(QC_record *query)
{
    if (query)
        queries.addQuery(query);
}

void Record::clearQueries()
{
    queries.clear();
}

void Record::clearQueriesOfField(int field)
{
    if (FieldQcList *list = queries.fieldList(field, false))
        list->deleteAll();
}

void Record::removeQuery(int field, int category)
{
    QC_record *query = queries.find(field, category);
    if (query && queries.take(query))
        delete query;
}

bool Record::removeQueryLike(const QC_record *query)
{
    if (!query)
        return false;
    removeQuery(query->field, query->category());
    return true;
}

int Record::collectQueries(QList<QC_record *> &list) const
{
    list = queries.allQueries(true);
    return int(list.size());
}

void Record::listQueries(QList<QC_record *> &list) const
{
    list = queries.allQueries(false);
}

void Record::queriesOfField(QList<QC_record *> &list, int field) const
{
    list = queries.queriesOfField(field, false);
}

QC_record *Record::firstQuery(int field) const
{
    return queries.queriesOfField(field, false).value(0);
}

QC_record *Record::queryOfField(int field) const
{
    return queries.ownQueriesOfField(field).value(0);
}

QC_record *Record::findQuery(int field, int category) const
{
    return queries.find(field, category);
}

int Record::countOutstandingQueries(int field, bool allCategories) const
{
    return queries.countOutstanding(field, allCategories);
}

int Record::countPendingQueries(int field) const
{
    return queries.countPending(field);
}

int Record::countResolvedQueries(int field) const
{
    return queries.countResolved(field);
}

int Record::countOpenQueries() const
{
    int count = 0;
    for (const QC_record *query : queries.allQueries(false)) {
        const int category = query->category();
        if (query->isOutstanding() && category != 21 && category != 22 && category != 23
            && queries.passesStrictFilter(query, false))
            ++count;
    }
    return count;
}

void Record::addReason(RSN_record *reason)
{
    if (!reason || reasons.contains(reason))
        return;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        if (reasons.at(i)->field == reason->field) {
            delete reasons.takeAt(i);
            break;
        }
    }
    reasons.append(reason);
}

bool Record::removeReasonLike(const RSN_record *reason)
{
    if (!reason)
        return false;
    for (qsizetype i = 0; i < reasons.size(); ++i) {
        if (reasons.at(i)->field == reason->field) {
            delete reasons.takeAt(i);
            return true;
        }
    }
    return false;
}

void Record::clearReasons()
{
    while (!reasons.isEmpty())
        delete reasons.takeFirst();
}

int Record::mergedReasons(QList<RSN_record *> &list) const
{
    list.clear();
    const Record *copy = m_workingCopy.data();
    if (copy)
        list = copy->reasons;
    for (RSN_record *reason : reasons) {
        const bool shadowed = copy && std::any_of(copy->reasons.cbegin(), copy->reasons.cend(),
                                                  [reason](const RSN_record *r) { return r->field == reason->field; });
        if (!shadowed)
            list.append(reason);
    }
    return int(list.size());
}

RSN_record *Record::findReason(int field, bool ownOnly) const
{
    QList<RSN_record *> list;
    if (ownOnly)
        list = reasons;
    else
        mergedReasons(list);
    for (RSN_record *reason : std::as_const(list)) {
        if (reason->field == field)
            return reason;
    }
    return nullptr;
}

void Record::adoptQueriesAndReasons(Record *other)
{
    for (QC_record *query : queries.allQueries(false)) {
        query->changed = false;
        query->changed2 = false;
    }
    for (RSN_record *reason : std::as_const(reasons)) {
        reason->changed = false;
        reason->changed2 = false;
    }
    if (other && other != this) {
        for (QC_record *query : other->queries.allQueries(true)) {
            QC_record *held = queries.find(query->field, query->category());
            if (held == query) {
                other->queries.take(query);
            } else if (!held && query->status != 7) {
                QC_record *entry = other->queries.find(query->field, query->category());
                if (entry && other->queries.take(entry))
                    queries.addQuery(entry);
            }
        }
        other->queries.clear();

        while (!other->reasons.isEmpty()) {
            RSN_record *reason = other->reasons.takeFirst();
            RSN_record *own = findReason(reason->field, true);
            if (!own) {
                reasons.append(reason);
                continue;
            }
            if (own != reason) {
                delete reason;
                if (own->status == 4) {
                    reasons.removeOne(own);
                    delete own;
                }
            }
        }
    }
    isNew = false;
}

#include "moc_record.cpp"
