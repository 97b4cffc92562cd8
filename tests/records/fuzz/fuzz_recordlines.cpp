// libFuzzer target for the readers of record reply lines: "d|" data and missed
// records, "q|" queries, "r|" reasons, "i|" other page images. Besides looking
// for crashes it checks that what a reader took in is written back in a form
// that reads the same, and that a written line never gains or loses a field.
#include "records/lost_record.h"
#include "records/qc_record.h"
#include "records/record.h"
#include "records/rsn_record.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkData(Record &record, const QString &line)
{
    QString error;
    const QString written = record.toLine(&error);
    require(error.isEmpty());
    if (line.contains(QLatin1Char('\r')))
        return;
    Record again(written + QLatin1Char('|'));
    if (record.fieldCount() > 0)
        require(again.values == record.values);
}

void checkQuery(const QString &line)
{
    QC_record query(line);
    QString error;
    const QString written = query.toRecordLine(nullptr, 7, -1, &error);
    require(error.isEmpty() == !written.isEmpty());
    if (written.isEmpty())
        return;
    require(written.count(QLatin1Char('|')) == 21);
    QC_record again(written);
    require(again.toRecordLine(nullptr, 7, -1) == written);
    query.markStampsForSave(&again);
    query.replyText(true);
    query.replyAuthor();
}

void checkReason(const QString &line)
{
    RSN_record reason(line);
    require(reason.status != 7);
    const QString written = reason.toRecordLine(nullptr, 7);
    if (written.isEmpty())
        return;
    require(written.count(QLatin1Char('|')) == 11);
    RSN_record again(written);
    require(again.toRecordLine(nullptr, 7) == written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    std::unique_ptr<Record> record;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString body = line.mid(2);
        if (line.startsWith(QLatin1String("d|"))) {
            auto read = std::make_unique<Record>(body);
            checkData(*read, line);
            if (read->fieldCount() > 0 && read->status() == 0) {
                auto *entry = new LOST_record(body);
                read->setLostRecord(entry);
                const QString written = entry->toRecordLine(read.get(), 7);
                require(written.isEmpty() || written.count(QLatin1Char('|')) == 10);
                read->isMissed(false);
            }
            record = std::move(read);
        } else if (line.startsWith(QLatin1String("q|"))) {
            checkQuery(body);
            if (record)
                record->addQuery(new QC_record(body));
        } else if (line.startsWith(QLatin1String("r|"))) {
            checkReason(body);
            if (record)
                record->addReason(new RSN_record(body));
        } else if (line.startsWith(QLatin1String("i|")) && record) {
            const QString imageId = line.section(QLatin1Char('|'), 3, 3);
            if (!record->imageIdSet().contains(imageId))
                record->imageIdSet().insert(imageId, new Record(body));
        }
    }
    if (record) {
        QList<QC_record *> queries;
        record->collectQueries(queries);
        record->countOpenQueries();
        record->imageCount();
        Record copy(record->toLine() + QLatin1Char('|'));
        record->setWorkingCopy(&copy);
        record->differsFromWorkingCopy();
        record->adoptQueriesAndReasons(&copy);
    }
    return 0;
}
