#include "records/lost_record.h"

#include "records/record.h"
#include "records/recordcodetexts.h"
#include "records/recordlinewriter.h"

#include <QCoreApplication>
#include <QStringList>

LOST_record::LOST_record() = default;

LOST_record::LOST_record(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char('|'));
    status = parts.value(0).toInt();
    level = parts.value(1).toUInt();
    reasonCode = parts.value(7).toUInt();
    detail = parts.value(8);
    created = parts.value(9);
    modified = parts.value(10);
}

QString LOST_record::toRecordLine(const Record *record, int studyNumber, QString *error) const
{
    if (!record) {
        if (error)
            *error = tr("A missed record needs the keys of its data record.");
        return QString();
    }
    RecordLineWriter out;
    out.addNumber(status);
    out.addUnsigned(level);
    out.addText(QStringLiteral("0000/0000000"), QString());
    out.addNumber(studyNumber);
    out.addUnsigned(record->plateNumber());
    out.addUnsigned(record->visitNumber());
    out.addUnsigned(record->subjectId());
    out.addUnsigned(reasonCode);
    out.addText(detail, tr("Missed Record Detail"));
    out.addText(created, tr("Missed Record Created"));
    out.addText(modified, tr("Missed Record Modified"));
    if (error)
        *error = out.errorString();
    return out.line();
}

QString LOST_record::reasonText() const
{
    if (reasonCode >= 1 && reasonCode <= 10)
        return QCoreApplication::translate("QCoreApplication", "Missed: %1")
            .arg(RecordCodeTexts::missedReason(int(reasonCode)));
    return QCoreApplication::translate("QCoreApplication", "Missed: code %1").arg(reasonCode);
}

QString LOST_record::detailText() const
{
    if (detail.isEmpty())
        return QCoreApplication::translate("QCoreApplication", "Detail: (none)");
    return QCoreApplication::translate("QCoreApplication", "Detail: %1").arg(detail);
}

void LOST_record::markStampsForSave(const LOST_record *stored)
{
    const auto mark = [](const QString &own, const QString &kept) {
        return own.isEmpty() || own != kept ? QStringLiteral("*") : own;
    };
    created = mark(created, stored ? stored->created : QString());
    modified = mark(modified, stored ? stored->modified : QString());
}

#include "moc_lost_record.cpp"
