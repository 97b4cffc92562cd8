#include "export/recordvariables.h"

#include <QCoreApplication>

#include "export/exportrecord.h"
#include "export/fielddate.h"
#include "export/zteval.h"
#include "model/codemaps.h"
#include "model/field.h"
#include "model/study.h"
#include "records/fielddata.h"

void RecordVariables::clear()
{
    m_names.clear();
    m_columns.clear();
    m_kinds.clear();
}

bool RecordVariables::prepare(ZTeval &eval, const QString &text, int columnCount,
                              const std::function<FieldData *(int)> &columnAt, bool numberedNames, QString *message)
{
    if (text.isEmpty()) {
        *message = QCoreApplication::translate("ZTeval", "No expression specified");
        return false;
    }
    if (!eval.check(text.toUtf8())) {
        *message = QCoreApplication::translate("ZTeval", "Expression: ") + eval.errorText();
        return false;
    }
    QString unmatched;
    if (!bind(eval, columnCount, columnAt, numberedNames, &unmatched)) {
        *message = QCoreApplication::translate("ZTeval", "Expression: field '%1' not found").arg(unmatched);
        return false;
    }
    return true;
}

int RecordVariables::kindOf(const FieldData *column)
{
    const Field *field = column->field;
    switch (column->type) {
    case FieldData::NumberType: {
        if (!field || field->getNumber(true) == 6)
            return Integer;
        const QString format = field->getFormat();
        if (format.isEmpty() || format.contains(QLatin1Char('.')))
            return Real;
        return format.contains(QLatin1Char(':')) ? Text : Integer;
    }
    case FieldData::StringType:
    case FieldData::LongStringType:
        return Text;
    case FieldData::VasType:
        return field && field->getPrecision() != 0 ? Real : Integer;
    case FieldData::DateType:
    case FieldData::ChoiceType:
    case FieldData::CheckType:
    case FieldData::SingleBoxChoiceType:
        return Integer;
    default:
        return Text;
    }
}

bool RecordVariables::bind(const ZTeval &eval, int columnCount, const std::function<FieldData *(int)> &columnAt,
                           bool numberedNames, QString *unmatched)
{
    clear();
    for (const QByteArray &name : eval.variableNames()) {
        const QString text = QString::fromUtf8(name);
        const bool numbered = numberedNames && text.contains(QLatin1Char(':'));
        int found = -1;
        for (int pass = 0; pass < 2 && found < 0; ++pass) {
            for (int i = 0; i < columnCount && found < 0; ++i) {
                const FieldData *column = columnAt(i);
                if (!column)
                    continue;
                const QString label = pass == 0 ? column->name : column->alias;
                const QString candidate = numbered ? QStringLiteral("$(%1:%2)").arg(column->number + 1).arg(label)
                                                   : QStringLiteral("$(%1)").arg(label);
                if (candidate == text)
                    found = i;
            }
        }
        if (found < 0) {
            *unmatched = text;
            return false;
        }
        m_names.append(name);
        m_columns.append(found);
        m_kinds.append(kindOf(columnAt(found)));
    }
    return true;
}

namespace {

// An empty value, or a missing-value code, in a column read as a number: no comparison holds.
bool isMissing(QStringView value, const Study *study)
{
    return value.isEmpty() || (study && isMissingValueCode(study->missingValueMap(), value.toString()));
}

} // namespace

void RecordVariables::load(ZTeval &eval, const ExportRecord &record, const Study *study,
                           const std::function<const FieldData *(int, const ExportRecord &)> &columnFor) const
{
    // The data fields of a missed page hold nothing, whatever code stands in them.
    const bool missedPage = record.value(0) == QLatin1String("0");
    for (int i = 0; i < m_names.size(); ++i) {
        const QByteArray &name = m_names.at(i);
        const int index = m_columns.at(i);
        const QStringView value = record.value(index);
        const int kind = m_kinds.at(i);
        if (missedPage && index >= 7) {
            eval.setMissing(name);
            continue;
        }
        if (kind == Text) {
            eval.setString(name, value.toUtf8());
            continue;
        }
        if (isMissing(value, study)) {
            eval.setMissing(name);
            continue;
        }
        const FieldData *column = columnFor(index, record);
        bool ok = false;
        if (kind == Real) {
            const double real = value.toDouble(&ok);
            ok ? eval.setReal(name, real) : eval.setString(name, value.toUtf8());
            continue;
        }
        if (column && column->type == FieldData::DateType) {
            const Field *field = column->field;
            const qint64 day = field ? FieldDate::dayNumber(value.toString(), field->getFormat(),
                                                            int(field->getYearCutoff()))
                                     : 0;
            day >= 1 ? eval.setLong(name, day) : eval.setString(name, value.toUtf8());
            continue;
        }
        const qint64 number = value.toLongLong(&ok);
        if (ok && index == 6 && study && study->usesSubjectAlias())
            eval.setString(name, study->subjectAlias(quint64(number)).toUtf8());
        else if (ok)
            eval.setLong(name, number);
        else
            eval.setString(name, value.toUtf8());
    }
}
