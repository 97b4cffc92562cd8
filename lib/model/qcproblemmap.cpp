#include "model/qcproblemmap.h"

#include "base/rangelist.h"

#include <QTextStream>

#include <algorithm>

namespace {

struct BuiltIn
{
    qint32 code;
    const char *label;
    qint32 autoResolve;
};

// Row 0 only keeps the rows aligned with the codes; it is never an entry.
const BuiltIn kBuiltIns[] = {
    {0, "", 0},
    {1, QT_TRANSLATE_NOOP("QCoreApplication", "Missing"), 1},
    {2, QT_TRANSLATE_NOOP("QCoreApplication", "Illegal"), 1},
    {3, QT_TRANSLATE_NOOP("QCoreApplication", "Inconsistent"), 1},
    {4, QT_TRANSLATE_NOOP("QCoreApplication", "Illegible"), 1},
    {5, QT_TRANSLATE_NOOP("QCoreApplication", "Fax Noise"), 1},
    {6, QT_TRANSLATE_NOOP("QCoreApplication", "Other"), 1},
    {21, QT_TRANSLATE_NOOP("QCoreApplication", "Missing Page"), 0},
    {22, QT_TRANSLATE_NOOP("QCoreApplication", "Overdue Visit"), 0},
    {23, QT_TRANSLATE_NOOP("QCoreApplication", "EC Missing Page"), 0},
};
constexpr int kBuiltInRows = int(sizeof(kBuiltIns) / sizeof(kBuiltIns[0]));
constexpr int kLabelLength = 20;

int builtInRow(qint32 code)
{
    for (int row = 1; row < kBuiltInRows; ++row) {
        if (kBuiltIns[row].code == code)
            return row;
    }
    return -1;
}

} // namespace

QCProblemMap::QCProblemMap()
{
    for (const BuiltIn &builtIn : kBuiltIns)
        m_builtInLabels.append(QCoreApplication::translate("QCoreApplication", builtIn.label));
    resetToDefaults();
}

QCProblemMap::~QCProblemMap()
{
    qDeleteAll(m_entries);
}

bool QCProblemMap::isPredefinedCode(qint32 code)
{
    return builtInRow(code) > 0;
}

void QCProblemMap::resetToDefaults()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    for (int row = 1; row < kBuiltInRows; ++row) {
        auto *entry = new QCProblemEntry;
        entry->code = kBuiltIns[row].code;
        entry->label = QString::fromLatin1(kBuiltIns[row].label);
        entry->autoResolve = kBuiltIns[row].autoResolve;
        m_entries.append(entry);
    }
}

void QCProblemMap::addMessage(const QString &text)
{
    if (!m_messages.isEmpty())
        m_messages.append(QLatin1Char('\n'));
    m_messages.append(text);
}

void QCProblemMap::read(QTextStream &stream)
{
    m_messages.clear();
    QString raw;
    while (stream.readLineInto(&raw)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QChar bar = QLatin1Char('|');
        const QString code = line.section(bar, 0, 0).trimmed();
        const QString label = line.section(bar, 1, 1).trimmed();
        const QString autoResolve = line.section(bar, 2, 2).trimmed();
        const QString sort = line.section(bar, 3).trimmed();
        if (addLine(code, label, autoResolve, sort))
            continue;
        if (m_messages.isEmpty())
            m_messages = tr("Error: invalid record, ignore line:");
        m_messages.append(QLatin1Char('\n') + QString(7, QLatin1Char(' ')) + line);
    }
}

const QCProblemEntry *QCProblemMap::entry(qint32 code) const
{
    for (const QCProblemEntry *held : m_entries) {
        if (held->code == code)
            return held;
    }
    return nullptr;
}

bool QCProblemMap::addLine(const QString &codeText, const QString &labelText, const QString &autoResolveText,
                           const QString &sortText)
{
    const QString label = labelText.simplified().left(kLabelLength);

    bool ok = false;
    const qint32 code = codeText.toInt(&ok);
    if (!ok || code == 0 || (!isPredefinedCode(code) && !isUserCode(code))) {
        addMessage(tr("Error: invalid problem code '%1', ignore line:").arg(codeText));
        return false;
    }
    if (label.isEmpty()) {
        addMessage(tr("Error: problem label is empty, ignore line:"));
        return false;
    }
    if (code >= 30) {
        for (const QCProblemEntry *held : std::as_const(m_entries)) {
            if (held->label.compare(label, Qt::CaseInsensitive) == 0) {
                addMessage(tr("Error: duplicate problem label '%1', ignore line:").arg(label));
                return false;
            }
        }
    }

    qint32 autoResolve = 0;
    if (!autoResolveText.isEmpty()) {
        autoResolve = autoResolveText.toInt(&ok);
        if (!ok || (autoResolve != 0 && autoResolve != 1)) {
            addMessage(tr("Warning: invalid auto-resolve code '%1', converted to '%2'").arg(autoResolveText, QStringLiteral("0")));
            autoResolve = 0;
        }
    }
    qint32 sortCode = 0;
    if (!sortText.isEmpty()) {
        sortCode = sortText.toInt(&ok);
        if (!ok) {
            addMessage(tr("Warning: invalid sort code '%1', converted to '0'").arg(sortText));
            sortCode = 0;
        }
    }

    for (QCProblemEntry *held : std::as_const(m_entries)) {
        if (held->code != code)
            continue;
        if (code >= 30) {
            addMessage(tr("Error: duplicate problem code '%1', ignore line:").arg(codeText));
            return false;
        }
        if (codeForLabel(labelText) != code)
            addMessage(tr("Warning: label '%1' does not match Quorvane problem code '%2', use pre-defined label")
                           .arg(labelText, QString::number(code)));
        held->sortCode = sortCode;
        return true;
    }
    return addEntry(code, label, autoResolve, sortCode);
}

bool QCProblemMap::addEntry(qint32 code, const QString &label, qint32 autoResolve, qint32 sortCode)
{
    if (code == 0 || (!isPredefinedCode(code) && !isUserCode(code)) || entry(code) || label.isEmpty())
        return false;
    QString cleaned = label.simplified();
    cleaned.replace(QLatin1Char('|'), QLatin1Char('?'));
    cleaned.truncate(kLabelLength);
    for (const QCProblemEntry *held : std::as_const(m_entries)) {
        if (held->label.compare(cleaned, Qt::CaseInsensitive) == 0)
            return false;
    }
    auto *added = new QCProblemEntry{code, label, autoResolve, sortCode};
    auto position = std::find_if(m_entries.begin(), m_entries.end(),
                                 [code](const QCProblemEntry *held) { return held->code > code; });
    m_entries.insert(position, added);
    return true;
}

QString QCProblemMap::getLabel(qint32 code) const
{
    const QCProblemEntry *held = entry(code);
    if (!held)
        return QString();
    const int row = builtInRow(code);
    return row > 0 ? m_builtInLabels.at(row) : held->label;
}

qint32 QCProblemMap::codeForLabel(const QString &label) const
{
    for (int row = 0; row < kBuiltInRows; ++row) {
        if (m_builtInLabels.at(row).compare(label, Qt::CaseInsensitive) == 0)
            return kBuiltIns[row].code;
    }
    for (const QCProblemEntry *held : m_entries) {
        if (held->label.compare(label, Qt::CaseInsensitive) == 0)
            return held->code;
    }
    return 0;
}

bool QCProblemMap::hasCode(qint32 code) const
{
    return entry(code) != nullptr;
}

bool QCProblemMap::hasUserCodes() const
{
    for (const QCProblemEntry *held : m_entries) {
        if (isUserCode(held->code))
            return true;
    }
    return false;
}

bool QCProblemMap::isAutoResolve(qint32 code) const
{
    if (code == 0)
        return false;
    if (isPredefinedCode(code))
        return true;
    if (isUserCode(code)) {
        const QCProblemEntry *held = entry(code);
        return held && held->autoResolve == 1;
    }
    return false;
}

QList<qint32> QCProblemMap::getCodes(bool includeSystem) const
{
    QList<const QCProblemEntry *> ordered(m_entries.cbegin(), m_entries.cend());
    std::stable_sort(ordered.begin(), ordered.end(), [](const QCProblemEntry *a, const QCProblemEntry *b) {
        return a->sortCode != b->sortCode ? a->sortCode < b->sortCode : a->code < b->code;
    });
    QList<qint32> codes;
    for (const QCProblemEntry *held : std::as_const(ordered)) {
        if (includeSystem || !QCProblemMap::isSystemCode(held->code))
            codes.append(held->code);
    }
    return codes;
}

QStringList QCProblemMap::getLabels(bool includeSystem) const
{
    QStringList labels;
    const QList<qint32> codes = getCodes(includeSystem);
    for (qint32 code : codes)
        labels.append(getLabel(code));
    return labels;
}

QString QCProblemMap::getCodesText(bool includeSystem) const
{
    return codesToText(getCodes(includeSystem));
}

QList<qint32> QCProblemMap::getCodesByCode(bool includeSystem) const
{
    QList<qint32> codes;
    for (const QCProblemEntry *held : m_entries) {
        if (includeSystem || !QCProblemMap::isSystemCode(held->code))
            codes.append(held->code);
    }
    return codes;
}

QString QCProblemMap::getCodesByCodeText(bool includeSystem) const
{
    return codesToText(getCodesByCode(includeSystem));
}

QList<qint32> QCProblemMap::getCodesExcept(const QList<qint32> &codes) const
{
    QList<qint32> result = getCodes(false);
    for (qint32 code : codes)
        result.removeOne(code);
    return result;
}

QList<qint32> QCProblemMap::orderCodes(const QList<qint32> &codes) const
{
    if (codes.size() <= 1)
        return codes;
    QList<qint32> result;
    const QList<qint32> listOrder = getCodes(false);
    for (qint32 code : listOrder) {
        if (codes.contains(code))
            result.append(code);
    }
    for (qint32 code : codes) {
        if (!result.contains(code))
            result.prepend(code);
    }
    return result;
}

QString QCProblemMap::describeCodes(const QString &rangeText) const
{
    RangeList ranges;
    if (rangeText.isEmpty() || !ranges.parse(rangeText))
        return QString();
    QStringList items;
    for (const auto &range : ranges.ranges()) {
        if (range.high > 2147483647u)
            continue;
        const qint32 high = qMin(qint32(range.high), 99);
        for (qint32 code = qint32(range.low); code <= high; ++code) {
            const QString name = hasCode(code) ? getLabel(code)
                                               : QCoreApplication::translate("QCoreApplication", "Query Category Code");
            items.append(QStringLiteral("%1(%2)").arg(name, QString::number(code)));
        }
    }
    return items.join(QStringLiteral(", "));
}

QString QCProblemMap::codesToText(const QList<qint32> &codes)
{
    if (codes.isEmpty())
        return QString();
    QString text = QString::number(codes.first());
    qint32 runLast = codes.first();
    int runLength = 1;
    const auto closeRun = [&]() {
        if (runLength >= 2)
            text += QLatin1Char('~') + QString::number(runLast);
    };
    for (int i = 1; i < codes.size(); ++i) {
        const qint32 code = codes.at(i);
        if (code == runLast)
            continue;
        if (code == runLast + 1) {
            runLast = code;
            ++runLength;
            continue;
        }
        closeRun();
        text += QLatin1Char(',') + QString::number(code);
        runLast = code;
        runLength = 1;
    }
    closeRun();
    return text;
}
