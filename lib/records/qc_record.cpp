#include "records/qc_record.h"

#include "records/record.h"
#include "records/recordcodetexts.h"
#include "records/recordlinewriter.h"

#include <QStringList>

#include <limits>

namespace {

const int categoryOrder[] = {0, 1, 2, 3, 4, 5, 6, 21, 22, 23};

const char *const statusTexts[] = {
    QT_TRANSLATE_NOOP("QCoreApplication", "Pending"),
    QT_TRANSLATE_NOOP("QCoreApplication", "New"),
    QT_TRANSLATE_NOOP("QCoreApplication", "New, in report not sent"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Resolved NA"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Resolved irrelevant"),
    QT_TRANSLATE_NOOP("QCoreApplication", "Resolved corrected"),
    QT_TRANSLATE_NOOP("QCoreApplication", "New, in report and sent"),
};

QString translated(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

// The first n characters, one fewer when the cut would split a character
// written as a surrogate pair.
QString leftWhole(const QString &text, qsizetype n)
{
    if (text.size() > n && n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Parts are read as views of the line: only the texts kept become strings of their own.
using LineParts = QList<QStringView>;

QString piece(const LineParts &parts, int index)
{
    if (index >= parts.size())
        return QString();
    const QStringView part = parts.at(index);
    return part.isEmpty() ? QString(QLatin1String("")) : part.toString();
}

uint unsignedAt(const LineParts &parts, int index)
{
    return parts.value(index).toUInt();
}

// Numbers the line writes unsigned are read the same way, so that a line read
// and written back reads the same again.
int intAt(const LineParts &parts, int index)
{
    return int(parts.value(index).toUInt());
}

// A stamp or reply position the server is to fill keeps "*".
QString changedMark(const QString &own, const QString &stored)
{
    return own.isEmpty() || own != stored ? QStringLiteral("*") : own;
}

QString labelOf(int code, const char *zero, const char *one, const char *two)
{
    switch (code) {
    case 0:
        return translated(zero);
    case 1:
        return translated(one);
    case 2:
        return translated(two);
    case 3:
        return QString();
    default:
        return QStringLiteral("None");
    }
}

} // namespace

QC_record::QC_record(int fieldPosition)
    : field(fieldPosition)
{
}

QC_record::QC_record(const QString &line)
{
    const LineParts parts = QStringView(line).split(QLatin1Char('|'));
    status = unsignedAt(parts, 0);
    level = intAt(parts, 1);
    plate = unsignedAt(parts, 4);
    visit = unsignedAt(parts, 5);
    subjectId = piece(parts, 6).toULongLong();
    field = QC_record::fieldFromLine(piece(parts, 7));
    site = unsignedAt(parts, 8);
    report = piece(parts, 9);
    reportPage = piece(parts, 10);
    reply = piece(parts, 11);
    fieldDescription = piece(parts, 12);
    fieldValue = piece(parts, 13);
    m_category = intAt(parts, 14);
    refax = intAt(parts, 15);
    detail = piece(parts, 16);
    note = piece(parts, 17);
    created = piece(parts, 18);
    modified = piece(parts, 19);
    resolved = piece(parts, 20);
    usage = intAt(parts, 21);
}

void QC_record::addKeyFields(RecordLineWriter &out, int studyNumber, const Record *record, uint plateNumber,
                             uint visitNumber, quint64 subject, int fieldPosition)
{
    out.addText(QStringLiteral("0000/0000000"), QString());
    out.addNumber(studyNumber);
    if (record) {
        out.addUnsigned(record->plateNumber());
        out.addUnsigned(record->visitNumber());
        out.addUnsigned(record->subjectId());
    } else {
        out.addUnsigned(plateNumber);
        out.addUnsigned(visitNumber);
        out.addUnsigned(subject);
    }
    out.addUnsigned(uint(fieldPosition - 2));
}

QString QC_record::toRecordLine(const Record *record, int studyNumber, int siteNumber, QString *error) const
{
    if (field < 2) {
        if (error)
            *error = tr("The query names no field.");
        return QString();
    }
    RecordLineWriter out;
    out.addUnsigned(status);
    out.addUnsigned(uint(level));
    QC_record::addKeyFields(out, studyNumber, record, plate, visit, subjectId, field);
    if (siteNumber >= 0)
        out.addNumber(siteNumber);
    else
        out.addUnsigned(site);
    out.addText(report, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Report Number"));
    out.addText(reportPage, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Report Page Number"));
    out.addText(reply, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Reply Text"));
    out.addText(fieldDescription, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Field Description"));
    out.addText(fieldValue, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Field Value"));
    out.addUnsigned(uint(m_category));
    out.addUnsigned(uint(refax));
    out.addText(detail, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Detail"));
    out.addText(note, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Note"));
    out.addText(created, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Created"));
    out.addText(modified, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Modified"));
    out.addText(resolved, "QC_record", QT_TRANSLATE_NOOP("QC_record", "Query Resolved"));
    out.addUnsigned(uint(usage));
    if (error)
        *error = out.errorString();
    return out.line();
}

int QC_record::categoryIndex() const
{
    for (int i = 0; i < int(std::size(categoryOrder)); ++i) {
        if (categoryOrder[i] == m_category)
            return i;
    }
    return 0;
}

QString QC_record::statusText(uint code)
{
    if (code <= 6)
        return translated(statusTexts[code]);
    if (code == 7)
        return RecordCodeTexts::pendingDelete();
    if (code == 8)
        return translated("Unknown");
    if (code == 9)
        return QString();
    return QStringLiteral("Unknown");
}

QString QC_record::outstandingText(uint code)
{
    if (code == 1 || code == 2 || code == 6)
        return translated("Outstanding");
    return statusText(code);
}

QString QC_record::statusLabel() const
{
    return statusText(status);
}

QString QC_record::outstandingLabel() const
{
    return outstandingText(status);
}

QString QC_record::refaxLabel() const
{
    return labelOf(refax, QT_TRANSLATE_NOOP("QCoreApplication", "None"), QT_TRANSLATE_NOOP("QCoreApplication", "Q/A"),
                   QT_TRANSLATE_NOOP("QCoreApplication", "Refax"));
}

QString QC_record::usageLabel() const
{
    return labelOf(usage, QT_TRANSLATE_NOOP("QCoreApplication", "None"),
                   QT_TRANSLATE_NOOP("QCoreApplication", "External"),
                   QT_TRANSLATE_NOOP("QCoreApplication", "Internal"));
}

bool QC_record::isOutstanding() const
{
    return status == 1 || status == 2 || status == 6;
}

bool QC_record::isResolved(bool pendingCounts) const
{
    return (status >= 3 && status <= 5) || (pendingCounts && status == 0);
}

QString QC_record::replyText(bool withoutAuthor) const
{
    if (!withoutAuthor || reply.isEmpty())
        return reply;
    // The author stamp is three words: user, date and time.
    int at = 0;
    for (int word = 0; word < 3; ++word) {
        at = int(reply.indexOf(QLatin1Char(' '), at));
        if (at < 0)
            return QString();
        ++at;
    }
    return reply.mid(at);
}

QString QC_record::replyAuthor() const
{
    const QString text = replyText(true);
    return reply.left(reply.size() - text.size()).simplified();
}

void QC_record::setReply(const QString &text, const QString &authorStamp)
{
    reply = leftWhole(authorStamp.isEmpty() ? text : authorStamp + QLatin1Char(' ') + text, 500);
}

void QC_record::setFieldValue(const QString &text)
{
    fieldValue = leftWhole(text, 150);
    fieldValue.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

void QC_record::undoAutoReopen()
{
    if (autoAction != 2 || status != 0)
        return;
    autoAction = 0;
    modified = created;
    resolved.clear();
    status = savedStatus;
}

void QC_record::markStampsForSave(const QC_record *stored)
{
    created = changedMark(created, stored ? stored->created : QString());
    modified = changedMark(modified, stored ? stored->modified : QString());
    if (!resolved.isEmpty() && (!stored || resolved != stored->resolved))
        resolved = QStringLiteral("*");

    const QString author = replyAuthor();
    const QString text = replyText(true);
    if (author.isEmpty() || text.isEmpty())
        return;
    if (!stored || stored->replyAuthor() != author || stored->replyText(true) != text)
        reply = QStringLiteral("* ") + text;
}

int QC_record::fieldFromLine(const QString &number)
{
    bool ok = false;
    const uint value = number.toUInt(&ok);
    // A field number beyond any record stands for none.
    return ok && value <= uint(std::numeric_limits<int>::max() - 2) ? int(value) + 2 : 0;
}
