#include "model/translation.h"

#include "base/rangelist.h"

namespace {

// Cuts the body into the fields of one record starting at pos: "|" separates
// fields, and the last field ends at the next line feed.
QStringList splitRecord(const QString &body, qsizetype &pos, int fieldCount)
{
    QStringList fields;
    while (pos < body.size()) {
        if (fields.size() == fieldCount - 1) {
            const qsizetype end = body.indexOf(QLatin1Char('\n'), pos);
            if (end < 0) {
                pos = body.size();
                return fields;
            }
            fields.append(body.mid(pos, end - pos).trimmed());
            pos = end + 1;
            return fields;
        }
        const qsizetype bar = body.indexOf(QLatin1Char('|'), pos);
        if (bar < 0) {
            pos = body.size();
            return fields;
        }
        fields.append(body.mid(pos, bar - pos));
        pos = bar + 1;
    }
    return fields;
}

} // namespace

Translation::Translation(QObject *parent)
    : QObject(parent)
{
}

void Translation::clear()
{
    m_table.clear();
    m_languages.clear();
    m_error.clear();
}

bool Translation::load(const QByteArray &bytes, bool scopedKeys)
{
    const bool firstLoad = m_languages.isEmpty();
    clear();
    const QString data = QString::fromUtf8(bytes);
    qsizetype pos = 0;
    QString header;
    bool found = false;
    while (pos <= data.size() && !found) {
        qsizetype end = data.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = data.size();
        const QString line = data.mid(pos, end - pos).trimmed();
        pos = end + 1;
        if (line.startsWith(QLatin1Char('#')))
            continue;
        header = line;
        found = true;
    }
    const QStringList columns = header.split(QLatin1Char('|'));
    if (!found || columns.isEmpty() || columns.first().isEmpty()) {
        m_error = tr("Invalid language header.");
        if (firstLoad || m_languages.isEmpty())
            m_languages = QStringList {QStringLiteral("default"), QStringLiteral("Uses")};
        return false;
    }
    const bool hasUses = columns.size() > 1 && columns.at(1).compare(QLatin1String("Uses"), Qt::CaseInsensitive) == 0;
    m_languages.append(columns.first());
    if (!hasUses)
        m_languages.append(QStringLiteral("Uses"));
    for (int i = 1; i < columns.size(); ++i)
        m_languages.append(columns.at(i));

    const QString body = pos < data.size() ? data.mid(pos) : QString();
    qsizetype at = 0;
    while (at < body.size()) {
        QStringList fields = splitRecord(body, at, int(columns.size()));
        if (fields.isEmpty() || (hasUses && fields.size() < 2))
            continue;
        const QString source = fields.takeFirst();
        if (source.isEmpty())
            continue;
        if (!hasUses)
            fields.prepend(QString());
        const QString key = scopedKeys ? makeKey(source, fields.first()) : source;
        addEntry(key, fields, scopedKeys);
    }
    return true;
}

bool Translation::addEntry(const QString &key, const QStringList &fields, bool replace)
{
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty() || trimmed.count(QLatin1Char('|')) >= 2)
        return false;
    for (const QString &field : fields) {
        if (field.contains(QLatin1Char('|')))
            return false;
    }
    if (replace && m_table.contains(trimmed)) {
        *m_table.find(trimmed) = fields;
        return true;
    }
    m_table.insert(trimmed, fields);
    return true;
}

QString Translation::makeKey(const QString &source, const QString &scope)
{
    if (scope.trimmed().isEmpty())
        return source.trimmed();
    return source.trimmed() + QLatin1Char('|') + scope.trimmed();
}

QString Translation::plateRangeOfScope(const QString &scope)
{
    QString text = scope.toUpper();
    text.remove(QLatin1Char(' '));
    if (!text.contains(QLatin1String("PLATE")) || !text.contains(QLatin1Char(':'))
        || text.contains(QLatin1String(":*")) || text.contains(QLatin1String(":ALL")))
        return QString();
    QString range = text.mid(text.indexOf(QLatin1Char(':')) + 1);
    qsizetype end = 0;
    while (end < range.size()) {
        const QChar c = range.at(end);
        if (!c.isDigit() && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char('~'))
            break;
        ++end;
    }
    return range.left(end);
}

QString Translation::translateAt(const QString &text, const QString &key, int column) const
{
    if (column < 2 || column >= m_languages.size())
        return text;
    const QString trimmed = text.trimmed();
    const QString head = key.section(QLatin1Char(':'), 0, 0).trimmed();
    // values() lists the latest entry of a key first.
    const QList<QStringList> entries = m_table.values(trimmed);
    for (const QStringList &entry : entries) {
        const QString scope = entry.size() >= 2 ? entry.first() : QString();
        if (!scope.isEmpty() && !scope.contains(head))
            continue;
        const QString translation = entry.value(column - 1);
        if (translation.isEmpty())
            return trimmed;
        if (scope.isEmpty())
            return translation;
        if (scope.toUpper().contains(key.toUpper()))
            return translation;
        QString compactScope = scope;
        compactScope.remove(QLatin1Char(' '));
        QString compactKey = key;
        compactKey.remove(QLatin1Char(' '));
        if (compactScope.contains(QLatin1String("PLATE")) && compactKey.startsWith(QLatin1String("PLATE"))) {
            const QString upper = compactScope.toUpper();
            if (!upper.contains(QLatin1Char(':')) || upper.contains(QLatin1String(":*"))
                || upper.contains(QLatin1String(":ALL")))
                return translation;
            const int plate = compactKey.section(QLatin1Char(':'), 1).toInt();
            const QString range = plateRangeOfScope(scope);
            if (range.isEmpty())
                return translation;
            RangeList plates;
            if (!plates.parse(range))
                return trimmed;
            return plates.contains(quint32(plate)) ? translation : trimmed;
        }
        return trimmed;
    }
    return trimmed;
}

int Translation::languageIndex(const QString &name) const
{
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

QString Translation::translate(const QString &text, const QString &key, const QString &language) const
{
    return translateAt(text, key, languageIndex(language));
}

QStringList Translation::languages() const
{
    QStringList list = m_languages;
    if (list.size() > 1 && list.at(1).compare(QLatin1String("Uses"), Qt::CaseInsensitive) == 0)
        list.removeAt(1);
    if (list.isEmpty())
        list.append(QStringLiteral("default"));
    return list;
}

#include "moc_translation.cpp"
