#include "records/rsn_record.h"

#include "records/qc_record.h"
#include "records/record.h"
#include "records/recordcodetexts.h"
#include "records/recordlinewriter.h"

#include <QStringList>

RSN_record::RSN_record(int fieldPosition)
    : field(fieldPosition)
{
}

RSN_record::RSN_record(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char('|'));
    status = parts.value(0).toUInt();
    if (status == 7)
        status = 4;
    level = int(parts.value(1).toUInt());
    plate = parts.value(4).toUInt();
    visit = parts.value(5).toUInt();
    subjectId = parts.value(6).toULongLong();
    field = QC_record::fieldFromLine(parts.value(7));
    code = parts.value(8);
    text = parts.value(9);
    created = parts.value(10);
    modified = parts.value(11);
}

QString RSN_record::toRecordLine(const Record *record, int studyNumber, QString *error) const
{
    if (field < 2) {
        if (error)
            *error = tr("The reason names no field.");
        return QString();
    }
    RecordLineWriter out;
    out.addUnsigned(status == 4 ? 7 : status);
    out.addUnsigned(uint(level));
    QC_record::addKeyFields(out, studyNumber, record, plate, visit, subjectId, field);
    out.addText(code, "RSN_record", QT_TRANSLATE_NOOP("RSN_record", "Reason Code"));
    out.addText(text, "RSN_record", QT_TRANSLATE_NOOP("RSN_record", "Reason Text"));
    out.addText(created, "RSN_record", QT_TRANSLATE_NOOP("RSN_record", "Reason Created"));
    out.addText(modified, "RSN_record", QT_TRANSLATE_NOOP("RSN_record", "Reason Modified"));
    if (error)
        *error = out.errorString();
    return out.line();
}

void RSN_record::setKeys(quint64 subject, uint plateNumber, uint visitNumber)
{
    subjectId = subject;
    plate = plateNumber;
    visit = visitNumber;
}

QString RSN_record::statusLabel() const
{
    switch (status) {
    case 1:
        return QCoreApplication::translate("QCoreApplication", "Approved");
    case 2:
        return QCoreApplication::translate("QCoreApplication", "Rejected");
    case 4:
        return RecordCodeTexts::pendingDelete();
    default:
        return QCoreApplication::translate("QCoreApplication", "Pending");
    }
}

uint RSN_record::normalizedStatus() const
{
    return status == 1 || status == 2 || status == 4 ? status : 3;
}

void RSN_record::markChanges(const RSN_record *stored)
{
    const auto mark = [](const QString &own, const QString &kept) {
        return own.isEmpty() || own != kept ? QStringLiteral("*") : own;
    };
    created = mark(created, stored ? stored->created : QString());
    modified = mark(modified, stored ? stored->modified : QString());
}
