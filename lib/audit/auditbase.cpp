#include "audit/auditbase.h"

#include "model/qcproblemmap.h"
#include "model/study.h"

#include <QTextStream>

AuditBase::AuditBase(QObject *parent)
    : QObject(parent)
{
    m_titles << tr("Date and Time") << tr("User Name") << tr("Type") << tr("Subject") << tr("Visit") << tr("Plate")
             << tr("Data Field") << tr("Data Field Description") << tr("What Changed") << tr("Old Value")
             << tr("New Value") << tr("Old Code Label") << tr("New Code Label") << tr("Query Usage/Reason Text")
             << tr("Query Category/Reason Code") << tr("Status") << tr("Level");
}

AuditBase::~AuditBase()
{
    clear();
}

void AuditBase::setStudy(Study *study)
{
    m_study = study;
}

void AuditBase::readAudit(QTextStream &stream, bool keepFieldLines)
{
    QString text;
    while (stream.readLineInto(&text)) {
        text = text.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        AuditLine *parsed = parseLine(text);
        m_lines.append(parsed);
        if (keepFieldLines) {
            auto it = m_fieldLines.find(parsed->field);
            if (it == m_fieldLines.end())
                m_fieldLines.insert(parsed->field, text.toUtf8());
            else
                *it += "\r\n" + text.toUtf8();
        }
    }
    attachReasons();
}

// A data line learns the code and text of the reason given for its field at the same time.
void AuditBase::attachReasons()
{
    for (int start = 0; start < m_lines.size();) {
        int end = start + 1;
        while (end < m_lines.size() && m_lines[end]->date == m_lines[start]->date
               && m_lines[end]->time == m_lines[start]->time)
            ++end;
        for (int i = start; i < end; ++i) {
            AuditLine *dataLine = m_lines[i];
            if (dataLine->kind() != 1)
                continue;
            for (int j = i + 1; j < end; ++j) {
                const AuditLine *reason = m_lines[j];
                if (reason->kind() == 3 && reason->field == dataLine->field) {
                    dataLine->code = reason->code;
                    dataLine->text = reason->text;
                    break;
                }
            }
        }
        start = end;
    }
}

AuditLine *AuditBase::parseLine(const QString &text)
{
    const QStringList f = text.split(QLatin1Char('|'));
    auto *line = new AuditLine;
    line->action = f.value(0);
    line->date = f.value(1);
    line->time = f.value(2);
    line->user = f.value(3);
    line->subjectId = f.value(4).toLongLong();
    line->visit = f.value(5).toInt();
    line->plate = f.value(6).toInt();
    line->type = f.value(7).toInt();
    line->attribute = f.value(8).toInt();
    line->status = f.value(9).toInt();
    line->level = f.value(10).toInt();
    line->unnamed = f.value(11).toInt();
    line->code = f.value(12);
    line->receivedCode = line->code;
    line->text = f.value(13);
    line->oldValue = f.value(14);
    line->newValue = f.value(15);
    line->field = f.value(16).toInt();
    line->fieldDescription = f.value(17);
    line->oldLabel = f.value(18);
    line->newLabel = f.value(19);
    if (line->type == 0) {
        if (line->field == 3 && line->fieldDescription.isEmpty())
            line->fieldDescription = QStringLiteral("Quorvane Image Name");
        if (line->field == 0 && line->level > 0) {
            if (line->status == 0 && line->action == QLatin1String("N")) {
                line->field = 7;
            } else if (line->status == 0 && line->action == QLatin1String("C")) {
                line->field = 2;
                line->newValue = QString::number(line->level);
            } else if (line->status == 7 && !line->receivedCode.isEmpty()) {
                line->field = 7;
            }
        }
    }
    return line;
}

void AuditBase::clear()
{
    qDeleteAll(m_lines);
    m_lines.clear();
    m_fieldLines.clear();
}

const AuditLine *AuditBase::line(int index) const
{
    return index >= 0 && index < m_lines.size() ? m_lines[index] : nullptr;
}

// The study keeps no workflow names for levels yet, so levels show as numbers.
QString AuditBase::levelLabel(int level) const
{
    return QString::number(level);
}

QString AuditBase::categoryLabel(const AuditLine *line) const
{
    if (!line || line->kind() != 2)
        return line ? line->code : QString();
    if (line->date.isEmpty() || line->time.isEmpty())
        return QString();
    return categoryLabel(line->code);
}

QString AuditBase::categoryLabel(const QString &codeText) const
{
    if (!m_study || !m_study->qcProblemMap())
        return codeText;
    const qint32 code = codeText.toInt();
    if (m_study->qcProblemMap()->hasCode(code))
        return m_study->qcProblemMap()->getLabel(code);
    return tr("Query Category Code %1").arg(code);
}

QString AuditBase::lineText(const AuditLine *line, bool attributeLabels) const
{
    if (!line)
        return QString();
    QStringList texts;
    for (int column = 0; column <= 16; ++column) {
        QString text = line->data(column, column == 8 ? attributeLabels : true).toString();
        if (column == 3)
            text = m_study ? m_study->subjectAlias(quint64(line->subjectId)) : QString::number(line->subjectId);
        else if (column == 14 && line->kind() == 2)
            text = categoryLabel(line);
        else if (column == 16)
            text = levelLabel(line->level);
        texts << text;
    }
    return texts.join(QLatin1Char('|'));
}

Study *AuditBase::study() const
{
    return m_study.data();
}

#include "moc_auditbase.cpp"
