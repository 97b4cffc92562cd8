#include "audit/recordlogbase.h"

#include "audit/recordlog.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/fieldcodings.h"
#include "model/plate.h"
#include "model/study.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace {

// Display columns of an audit line, as the rules read them.
enum Column {
    DateTime = 0, User = 1, Type = 2, SubjectText = 3, VisitText = 4, PlateText = 5, FieldText = 6,
    Description = 7, Change = 8, OldValue = 9, NewValue = 10, OldLabel = 11, NewLabel = 12, Usage = 13,
    Code = 14, StatusText = 15, LevelText = 16
};

const char *const missedReasons[] = {"Subject missed visit", "Exam or test not performed", "Data not available",
                                     "Subject refused to continue", "Subject moved away",
                                     "Subject lost to follow-up", "Subject deceased",
                                     "Terminated - study illness", "Terminated - other illness", "Other reason"};

bool isNonNegativeInteger(const QString &text, int *value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok && *value >= 0 && !text.startsWith(QLatin1Char('+'));
}

bool isCodedField(const Field *field)
{
    return field && (field->getType() == 5 || field->getType() == 6);
}

QString paddedField(const QString &fieldText)
{
    return fieldText.rightJustified(4, QLatin1Char('0'));
}

QString changeCode(int change)
{
    return QString::number(change).rightJustified(2, QLatin1Char('0'));
}

} // namespace

struct RecordLogBase::Derivation
{
    int lastField = -1;
    QString pendingKeyChange;
    bool keyChange = false;
    int lastNumber = 0; // L: the last field number of the plate
};

RecordLogBase::RecordLogBase(QObject *parent)
    : AuditBase(parent)
{
    historyTitles << tr("Field") << tr("Timestamp") << tr("Description") << tr("Date and Time") << tr("User")
                  << tr("Verb") << tr("Category") << tr("Old Use") << tr("New Use") << tr("What") << tr("Type")
                  << tr("Detail");
}

void RecordLogBase::load(qint64 subjectId, int visitNumber, int plateNumber, QByteArray *body)
{
    const QByteArray bytes = body ? *body : QByteArray();
    QTextStream stream(bytes, QIODevice::ReadOnly);
    loadStream(subjectId, visitNumber, plateNumber, &stream);
}

void RecordLogBase::clearHistory()
{
    subject = -1;
    visit = -1;
    plate = 0;
    historyLines.clear();
}

void RecordLogBase::loadStream(qint64 subjectId, int visitNumber, int plateNumber, QTextStream *stream)
{
    clearHistory();
    subject = subjectId;
    visit = visitNumber;
    plate = plateNumber;
    AuditBase::clear();
    readAudit(*stream, false);
    plateDef = m_study ? m_study->getPlate(plateNumber) : nullptr;

    Derivation state;
    if (plateDef) {
        const QList<Field *> fields = plateDef->getFields();
        state.lastNumber = fields.isEmpty() ? 0 : fields.last()->getNumber(true) + 1;
    }
    queryUse.clear();
    for (int i = 0; i < lines().size(); ++i)
        derive(i, state);
    AuditBase::clear();
    sortHistory();
}

// Field number ascending; within a field the later timestamp first.
void RecordLogBase::sortHistory()
{
    std::sort(historyLines.begin(), historyLines.end(), [](const QString &a, const QString &b) {
        const QString a0 = a.section(QLatin1Char('|'), 0, 0);
        const QString b0 = b.section(QLatin1Char('|'), 0, 0);
        if (a0 != b0)
            return a0 < b0;
        return a.section(QLatin1Char('|'), 1, 1) > b.section(QLatin1Char('|'), 1, 1);
    });
}

QStringList RecordLogBase::columns(int index) const
{
    return lineText(line(index), false).split(QLatin1Char('|'));
}

Field *RecordLogBase::plateField(int fieldNumber) const
{
    return plateDef ? plateDef->getField(fieldNumber - 1) : nullptr;
}

bool RecordLogBase::isBlankValue(const QString &value, int fieldNumber) const
{
    if (value.isEmpty())
        return true;
    const Field *field = plateField(fieldNumber);
    int number = 0;
    return isCodedField(field) && isNonNegativeInteger(value, &number) && number == field->getBoxCode(0);
}

bool RecordLogBase::showsCodeLabel(const QString &value, int fieldNumber) const
{
    int number = 0;
    return value.isEmpty() || !isCodedField(plateField(fieldNumber)) || isNonNegativeInteger(value, &number);
}

QString RecordLogBase::normalizeNumberText(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    if (text.isEmpty() || !ok)
        return text;
    QString result = text;
    bool negative = false;
    if (result.startsWith(QLatin1Char('.'))) {
        result.prepend(QLatin1Char('0'));
    } else if (result.startsWith(QLatin1Char('+'))) {
        result.remove(0, 1);
    } else if (result.startsWith(QLatin1Char('-'))) {
        result.remove(0, 1);
        negative = true;
    }
    while (result.size() > 1 && result.startsWith(QLatin1Char('0')) && result.at(1) != QLatin1Char('.'))
        result.remove(0, 1);
    if (negative && result != QLatin1String("0"))
        result.prepend(QLatin1Char('-'));
    if (result.contains(QLatin1Char('.'))) {
        while (result.endsWith(QLatin1Char('0')) && result.indexOf(QLatin1Char('.')) < result.size() - 2)
            result.chop(1);
    }
    if (result == QLatin1String("-0.0"))
        result = QStringLiteral("0.0");
    return result;
}

QString RecordLogBase::statusText(QString text)
{
    if (text.contains(QLatin1String("lost")))
        return text.replace(QLatin1String("lost"), tr("missed"));
    if (text.contains(QLatin1String("clean")))
        return text.replace(QLatin1String("clean"), QStringLiteral("final"));
    if (text.contains(QLatin1String("error")))
        return text.replace(QLatin1String("error"), QStringLiteral("pending"));
    if (text.contains(QLatin1String("dirty")))
        return text.replace(QLatin1String("dirty"), QStringLiteral("incomplete"));
    return text;
}

QString RecordLogBase::missingValueText(const QString &value) const
{
    if (m_study && isMissingValueCode(m_study->missingValueMap(), value))
        return QStringLiteral("%1:%2").arg(value, m_study->missingValueMap().value(value));
    return value;
}

QString RecordLogBase::exchangeQueryUse(const QString &category, const QString &use)
{
    const auto held = queryUse.constFind(category);
    const QString before = held == queryUse.cend() ? QString() : *held;
    if (held == queryUse.cend() || before != use)
        queryUse.insert(category, use);
    return before;
}

void RecordLogBase::addSyntheticLine(const QString &fieldText, const QString &dateTime, const QString &user,
                                     const QString &description, const QString &verb, const QString &value)
{
    historyLines << QStringLiteral("%1|%2 0 0|%3|%4|%5|%6||||%7||%8|")
                        .arg(paddedField(fieldText), dateTime, description, dateTime, user, verb,
                             QStringLiteral("data"), value);
}

void RecordLogBase::addClearedLine(const QString &fieldText, const QString &dateTime, const QString &user,
                                   const QString &description, QString value)
{
    if (fieldText.toInt() > 7)
        value = missingValueText(value);
    addSyntheticLine(fieldText, dateTime, user, description, QStringLiteral("cleared"), value);
}

void RecordLogBase::addEnteredLine(const QString &fieldText, const QString &dateTime, const QString &user,
                                   const QString &description, const QString &value)
{
    addSyntheticLine(fieldText, dateTime, user, description, QStringLiteral("entered"), value);
}

// The last value each field held before a deletion, shown as cleared at the deletion.
void RecordLogBase::addClearedFieldLines(const QString &user, const QString &dateTime, int start, int first,
                                         int last)
{
    for (int b = first; b <= last; ++b) {
        for (int j = start; j >= 0; --j) {
            const QStringList c = columns(j);
            const QString type = c.value(Type);
            if (c.value(FieldText).toInt() == b
                && (type == QLatin1String("new data") || type == QLatin1String("change data"))) {
                const QString value = c.value(NewValue);
                QString label = c.value(NewLabel);
                if (b == 1)
                    label = statusText(label);
                if (b == 2 && !value.isEmpty())
                    label = levelLabel(value.toInt());
                if (!isBlankValue(value, b))
                    addClearedLine(c.value(FieldText), dateTime, user, c.value(Description),
                                   !label.isEmpty() && showsCodeLabel(value, b) ? label : value);
                break;
            }
            if (type == QLatin1String("delete data") || type == QLatin1String("unset missed"))
                break;
        }
    }
}

void RecordLogBase::addRecordFieldLines(bool entered, int index)
{
    const QStringList c = columns(index);
    const QString dateTime = c.value(DateTime);
    const QString user = c.value(User);
    const QString description = c.value(Description);
    auto add = [&](int field, const QString &label, const QString &value) {
        if (entered)
            addEnteredLine(QString::number(field), dateTime, user, label, value);
        else
            addClearedLine(QString::number(field), dateTime, user, label, value);
    };
    add(1, tr("Quorvane Record Status"), entered ? c.value(StatusText) : tr("missed"));
    add(2, tr("Quorvane Validation Level"), c.value(LevelText));
    add(3, tr("Quorvane Image Name"), QStringLiteral("0000/0000000"));
    add(5, tr("Quorvane Plate Number"), c.value(PlateText));
    add(6, description.isEmpty() ? tr("Quorvane Sequence Number") : description, c.value(VisitText));
    add(7, description.isEmpty() ? tr("Subject Number") : description, c.value(SubjectText));
}

void RecordLogBase::addKeyFieldLines(int index, const QString &user, const QString &dateTime)
{
    const AuditLine *audit = line(index);
    addEnteredLine(QStringLiteral("5"), dateTime, user, tr("Quorvane Plate Number"), QString::number(audit->plate));

    const Field *visitField = plateDef ? plateDef->getField(5) : nullptr;
    QString visitValue = QString::number(audit->visit);
    if (isCodedField(visitField)) {
        const int boxes = visitField->getCodings().count();
        for (int box = 0; box < boxes; ++box) {
            if (visitField->getBoxCode(box) == audit->visit) {
                visitValue = visitField->getCodeLabel(box, true);
                break;
            }
        }
    }
    addEnteredLine(QStringLiteral("6"), dateTime, user,
                   visitField ? visitField->getExpandedDescription(true) : tr("Quorvane Sequence Number"),
                   visitValue);
    const Field *subjectField = plateDef ? plateDef->getField(6) : nullptr;
    addEnteredLine(QStringLiteral("7"), dateTime, user,
                   subjectField ? subjectField->getExpandedDescription(true) : tr("Subject Number"),
                   QString::number(audit->subjectId));
}

void RecordLogBase::derive(int index, Derivation &state)
{
    const AuditLine *audit = line(index);
    const QStringList c = columns(index);
    const QString dateTime = c.value(DateTime);
    const QString user = c.value(User);
    const QString fieldText = c.value(FieldText);
    const int n = fieldText.toInt();
    const QString description = c.value(Description);
    int change = c.value(Change).toInt();
    const QString oldValue = c.value(OldValue);
    const QString newValue = c.value(NewValue);
    QString oldLabel = c.value(OldLabel);
    QString newLabel = c.value(NewLabel);
    QString usage = c.value(Usage);
    QString code = c.value(Code);
    auto sameTimeAfter = [&](int j) { return j < lines().size() && line(j)->dateTimeText() == dateTime; };

    // 1. Type.
    QString type = c.value(Type);
    bool imageDeleted = false;
    if (type == QLatin1String("set missed") || type == QLatin1String("new image"))
        type = QStringLiteral("new data");
    else if (type == QLatin1String("unset missed"))
        type = QStringLiteral("delete data");
    else if (type == QLatin1String("delete image")) {
        type = QStringLiteral("delete data");
        imageDeleted = true;
    }
    QString action = type.section(QLatin1Char(' '), 0, 0);
    const QString object = type.section(QLatin1Char(' '), 1, 1);
    const bool isData = object == QLatin1String("data");
    const bool isReason = object == QLatin1String("reason");
    const bool isQuery = !isData && !isReason;

    // 2. A reason deleted on field 5 without a deleted record clears the record's fields.
    if (isReason && action == QLatin1String("delete") && fieldText == QLatin1String("5")) {
        bool recordDeleted = false;
        for (int j = index + 1; sameTimeAfter(j); ++j)
            recordDeleted = recordDeleted || line(j)->verb() == QLatin1String("delete data");
        if (!recordDeleted)
            addClearedFieldLines(user, dateTime, index - 1, 1, state.lastNumber);
    }

    // 3. The reason of a key change.
    bool keysChangedReason = false;
    bool recordDeletedSameTime = false;
    bool skipPendingKeyChange = false;
    if (isReason && action == QLatin1String("delete") && !usage.isEmpty() && audit->field == 7
        && audit->status == 7 && audit->level >= 1) {
        const QString keysChanged =
            QStringLiteral("Keys changed from [%1,%2,%3]").arg(audit->subjectId).arg(audit->visit).arg(audit->plate);
        keysChangedReason = usage.startsWith(keysChanged);
        for (int j = index + 1; sameTimeAfter(j); ++j) {
            if (line(j)->verb() == QLatin1String("delete data")) {
                recordDeletedSameTime = true;
                break;
            }
        }
        if (keysChangedReason) {
            if (line(index + 1) && line(index + 1)->verb() == QLatin1String("change data")) {
                state.pendingKeyChange = line(index + 1)->dateTimeText();
                state.keyChange = true;
            }
            skipPendingKeyChange = true;
        }
    }

    // 4. The data changes of a key change read as new values.
    if (!skipPendingKeyChange && !state.pendingKeyChange.isEmpty()) {
        if (isData && action == QLatin1String("change") && dateTime == state.pendingKeyChange) {
            action = QStringLiteral("new");
            if (state.keyChange) {
                addKeyFieldLines(index, user, dateTime);
                state.keyChange = false;
            }
        } else {
            state.pendingKeyChange.clear();
            state.keyChange = false;
        }
    }

    // 5. Missed pages.
    const bool missedLevel = isData && audit->level > 0;
    const bool setMissed = missedLevel && audit->status == 0 && action == QLatin1String("new");
    const bool changeOfMissed = missedLevel && audit->status == 0 && action == QLatin1String("change");
    const bool unsetMissed = missedLevel && audit->status == 7 && audit->receivedCode == QLatin1String("1");

    // 6. Queries the system raises for missing pages and visits are not changes of the record.
    if (isQuery
        && (code == QCoreApplication::translate("QCoreApplication", "Missing Page")
            || code == QCoreApplication::translate("QCoreApplication", "Overdue Visit")
            || code == QCoreApplication::translate("QCoreApplication", "EC Missing Page")))
        return;

    // 7. Status and level labels.
    if (isData && n == 1) {
        oldLabel = statusText(oldLabel);
        newLabel = statusText(newLabel);
    } else if (isData && n == 2) {
        if (!oldValue.isEmpty())
            oldLabel = levelLabel(oldValue.toInt());
        if (!newValue.isEmpty())
            newLabel = levelLabel(newValue.toInt());
    }

    // 8. Query uses are remembered per field.
    if (state.lastField < 0)
        state.lastField = n;
    if (n != state.lastField) {
        queryUse.clear();
        state.lastField = n;
    }

    // 9. Verb.
    QString verb;
    QString value;
    bool valueSet = false;
    bool dataDone = false;
    if (action == QLatin1String("new")) {
        if (!isData) {
            if (newValue.isEmpty())
                return;
            verb = QStringLiteral("created");
        } else if (setMissed) {
            addRecordFieldLines(true, index);
            if (n != 7)
                return;
            verb = QStringLiteral("set missed");
            const int reason = code.toInt();
            value = reason >= 1 && reason <= 10 ? QString::fromLatin1(missedReasons[reason - 1]) : code;
            if (!usage.isEmpty())
                value += tr("\" with Detail \"%1").arg(usage);
            valueSet = true;
        } else {
            if (isBlankValue(newValue, n))
                return;
            verb = QStringLiteral("entered");
        }
    } else if (action == QLatin1String("change")) {
        if (oldValue == newValue)
            return;
        if (isData) {
            const Field *field = plateField(n);
            const int fieldType = field ? field->getType() : 0;
            if ((fieldType == 1 || fieldType == 4 || fieldType == 5 || fieldType == 6)
                && normalizeNumberText(oldValue) == normalizeNumberText(newValue))
                return;
            if (isBlankValue(oldValue, n) && isBlankValue(newValue, n))
                return;
        }
        verb = QStringLiteral("modified");
    } else {
        verb = QStringLiteral("cleared");
        if (isData || keysChangedReason) {
            if (unsetMissed) {
                addRecordFieldLines(false, index);
                verb = QStringLiteral("unset missed");
                dataDone = true;
            } else if (!imageDeleted && !recordDeletedSameTime) {
                addClearedFieldLines(user, dateTime, index - 1, 1, state.lastNumber);
            }
        }
        if (!isData)
            change = 1;
    }

    // 10. Only the plate's fields.
    if (n < 1 || n > state.lastNumber)
        return;

    QString kind;
    QString item;
    QString oldUse;
    QString resolution;
    if (isReason) {
        // 11.
        value = usage;
        usage.clear();
        code.clear();
        kind = QStringLiteral("reason");
        if (change == 1) {
            if (oldValue != newValue && verb != QLatin1String("created")) {
                const QString status = newValue;
                verb = status == QLatin1String("1")   ? QStringLiteral("approved")
                    : status == QLatin1String("2") ? QStringLiteral("rejected")
                    : status == QLatin1String("3") ? QStringLiteral("pending approval")
                                                   : QStringLiteral("cleared");
            }
        } else if (change == 10) {
            if (verb == QLatin1String("created"))
                return;
        } else {
            return;
        }
    } else if (isQuery) {
        // 12.
        value = newValue;
        kind = QStringLiteral("query");
        oldUse = exchangeQueryUse(code, usage);
        auto textItem = [&](const char *name) {
            if (value.isEmpty()) {
                verb = QStringLiteral("cleared");
                value = oldValue;
            }
            item = QString::fromLatin1(name);
        };
        switch (change) {
        case 1: {
            if (verb == QLatin1String("created"))
                return;
            if (verb == QLatin1String("cleared"))
                break;
            const int now = newValue.toInt();
            const int before = oldValue.toInt();
            if (now == before)
                return;
            if (now > 6 || now < 0) {
                verb = QStringLiteral("cleared");
            } else if (now == 0) {
                verb = QStringLiteral("pending solution");
            } else if (now >= 3 && now <= 5) {
                verb = QStringLiteral("resolved");
                resolution = now == 3 ? tr("NA") : (now == 4 ? tr("irrelevant") : tr("corrected"));
            } else {
                const bool wasOpen = before == 1 || before == 2 || before == 6;
                const bool wasResolved = before >= 3 && before <= 5;
                if (wasOpen)
                    return;
                if (!wasResolved)
                    verb = QStringLiteral("no longer resolved");
            }
            break;
        }
        case 12:
            textItem("Reply");
            break;
        case 15:
            if (RecordLog::multipleQueries() || verb != QLatin1String("modified"))
                return;
            if (oldLabel.isEmpty())
                oldLabel = categoryLabel(oldValue);
            value = tr("category \"%1\" to \"%2\"").arg(oldLabel, code);
            item = QStringLiteral("Category");
            break;
        case 16:
            value = newLabel;
            item = QStringLiteral("Refax");
            break;
        case 17:
            textItem("Detail");
            break;
        case 18:
            textItem("Note");
            break;
        default:
            return;
        }
    } else {
        // 13.
        usage.clear();
        code.clear();
        kind = QStringLiteral("data");
        if (!setMissed || !valueSet) {
            value = isBlankValue(newValue, n) ? QString() : newValue;
            if (unsetMissed || dataDone) {
                verb = QStringLiteral("unset missed");
            } else if (value.isEmpty()) {
                verb = QStringLiteral("cleared");
                value = oldLabel.isEmpty() ? oldValue : oldLabel;
                if (value.isEmpty())
                    return;
            } else {
                if (verb == QLatin1String("modified") && !changeOfMissed && isBlankValue(oldValue, n))
                    verb = QStringLiteral("entered");
                if (!newLabel.isEmpty() && showsCodeLabel(newValue, n))
                    value = newLabel;
            }
        }
        if (n > 7)
            value = missingValueText(value);
    }

    // 14.
    const QString itemCode = isQuery ? code : (isReason ? QStringLiteral("1") : QStringLiteral("0"));
    const QString changeText = isData ? QStringLiteral("0") : changeCode(change);
    historyLines << QStringList{paddedField(fieldText), dateTime + QLatin1Char(' ') + itemCode + QLatin1Char(' ') + changeText,
                                description, dateTime, user, verb, code, oldUse, usage, kind, item, value,
                                resolution}
                        .join(QLatin1Char('|'));
}

#include "moc_recordlogbase.cpp"
