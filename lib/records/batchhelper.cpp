#include "records/batchhelper.h"

#include "base/textchecks.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

bool isCriterion(const QString &text)
{
    return !text.isEmpty() && text != QLatin1String("*");
}

// The name of each call of an edit-check call list: the text before its "(".
QStringList callNames(const QString &calls)
{
    QStringList names;
    for (const QString &call : splitEditCheckCalls(calls))
        names.append(call.section(QLatin1Char('('), 0, 0).trimmed());
    return names;
}

bool isPageCategory(int code)
{
    return code >= 21 && code <= 23;
}

} // namespace

BatchHelper::BatchHelper()
{
    reset();
}

BatchHelper::~BatchHelper()
{
    delete currentRecord;
}

void BatchHelper::reset()
{
    replyText.clear();
    keepQueries = false;
    keptField = 0;
    keptQueries.clear();
    readingKeys = false;
    recordKeys.clear();
    taskKeys.clear();
    editCheckNames.clear();
    platesWithChecks.clear();
    platesWithoutChecks.clear();
    subjectIds.clear();
    drfKeys.clear();
    batchNames.clear();
    retrievalNames.clear();
    keysInfo.clear();
    fileBuffer.clear();
    drfDriven = false;
    batchListActive = false;
    retrievalListActive = false;
}

QByteArray BatchHelper::criteriaBody(const QString &subjects, const QString &visits, const QString &plates,
                                     const QString &levels, const QString &statuses, const QString &creations,
                                     const QString &modifications, const QString &centers)
{
    // One criterion per line: a line break inside a criterion would add lines of its own.
    for (const QString *text : {&subjects, &visits, &plates, &levels, &statuses, &creations, &modifications, &centers}) {
        if (text->contains(QLatin1Char('\n')) || text->contains(QLatin1Char('\r')))
            return QByteArray();
    }
    QByteArray body;
    const auto line = [&body](const char *keyword, const QString &text) {
        if (isCriterion(text))
            body += QByteArray(keyword) + ' ' + text.toUtf8() + "\r\n";
    };
    line("pids", subjects);
    if (!isCriterion(subjects))
        line("centers", centers);
    line("visits", visits);
    line("plates", plates);
    line("statuses", statuses);
    line("validations", levels);
    line("creations", creations);
    line("modifications", modifications);
    body += "type data\r\n";
    return body;
}

void BatchHelper::readKeys(QTextStream &stream)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.count(QLatin1Char('|')) < 2)
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        bool subjectOk = false;
        bool visitOk = false;
        bool plateOk = false;
        BatchKey key;
        key.subject = parts.at(0).trimmed().toLongLong(&subjectOk);
        key.visit = parts.at(1).trimmed().toInt(&visitOk);
        key.plate = parts.at(2).trimmed().toInt(&plateOk);
        if (!subjectOk || !visitOk || !plateOk || !plateCarriesChecks(key.plate))
            continue;
        if (drfDriven) {
            const QString text = QStringLiteral("%1|%2|%3").arg(key.subject).arg(key.visit).arg(key.plate);
            if (!drfKeys.contains(text))
                continue;
        }
        key.text = parts.value(3).trimmed();
        recordKeys.append(key);
        if (!subjectIds.contains(key.subject))
            subjectIds.append(key.subject);
    }
}

bool BatchHelper::plateCarriesChecks(int plate)
{
    if (editCheckNames.isEmpty())
        return true;
    if (platesWithChecks.contains(plate))
        return true;
    if (platesWithoutChecks.contains(plate))
        return false;
    Plate *found = studyModel ? studyModel->getPlate(plate) : nullptr;
    if (!found)
        return false;
    for (const Field *field : found->getFields()) {
        const QString texts[] = {field->getPlateEnter(), field->getFieldEnter(), field->getFieldExit(),
                                 field->getPlateExit()};
        for (const QString &text : texts) {
            for (const QString &name : callNames(text)) {
                if (!name.isEmpty() && editCheckNames.contains(name)) {
                    platesWithChecks.append(plate);
                    return true;
                }
            }
        }
    }
    platesWithoutChecks.append(plate);
    return false;
}

void BatchHelper::readRecord(QTextStream &stream)
{
    delete currentRecord;
    currentRecord = nullptr;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QChar kind = line.at(0);
        const QString text = line.mid(2);
        if (kind == QLatin1Char('d')) {
            delete currentRecord;
            currentRecord = new Record(text);
            // Status 0: the page was recorded as missed.
            if (line.size() > 2 && line.at(2) == QLatin1Char('0'))
                currentRecord->setLostRecord(new LOST_record(text));
        } else if (kind == QLatin1Char('q')) {
            if (currentRecord)
                currentRecord->addQuery(new QC_record(text));
            const QStringList fields = text.split(QLatin1Char('|'));
            if (keepQueries && fields.size() > 14 && fields.at(7).toInt() + 2 == keptField)
                keptQueries.insert(fields.at(14).toInt(), text);
        } else if (kind == QLatin1Char('r')) {
            if (currentRecord)
                currentRecord->addReason(new RSN_record(text));
        }
    }
}

Record *BatchHelper::takeRecord()
{
    return std::exchange(currentRecord, nullptr);
}

QList<int> BatchHelper::keptCodesInOrder() const
{
    QList<int> codes = keptQueries.keys();
    std::sort(codes.begin(), codes.end());
    if (studyModel && codes.size() > 1 && studyModel->qcProblemMap())
        codes = studyModel->qcProblemMap()->orderCodes(codes);
    return codes;
}

QString BatchHelper::keptQuery(bool firstSystem, int code) const
{
    if (keptQueries.isEmpty())
        return {};
    const QList<int> codes = keptCodesInOrder();
    if (firstSystem) {
        for (int candidate : codes) {
            if (isPageCategory(candidate))
                return keptQueries.value(candidate);
        }
        return {};
    }
    return keptQueries.value(code <= 0 ? codes.first() : code);
}

QString BatchHelper::keptQueryColumn(int column) const
{
    const QList<int> codes = keptCodesInOrder();
    QString result;
    for (int i = 0; i < codes.size(); ++i) {
        const QStringList fields = keptQueries.value(codes.at(i)).split(QLatin1Char('|'));
        if (column >= 0 && column < fields.size()) {
            QString value = fields.at(column);
            if (column == 0 && value == QLatin1String("0"))
                value = QStringLiteral("6");
            result += value;
        }
        if (i + 1 < codes.size())
            result += QLatin1Char('|');
    }
    return result;
}
