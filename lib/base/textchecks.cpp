#include "base/textchecks.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QString translated(const char *text)
{
    return QCoreApplication::translate("QCoreApplication", text);
}

bool isIdentifierByte(char c)
{
    return (c >= '0' && c <= '9') || c == '@' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z');
}

} // namespace

QString replaceControlChars(const QString &text)
{
    static const QRegularExpression kControls(QStringLiteral("[\\x07\\x0C\\x0A\\x0D\\x0B]"));
    QString result = text;
    result.replace(kControls, QStringLiteral(" "));
    return result;
}

bool checkShellText(QString &text, QString &message)
{
    text = replaceControlChars(text);
    QString work = text;
    work.replace(QLatin1String("\\\\"), QString());
    if (work.isEmpty())
        return true;

    static const QString kMustBeQuoted = QStringLiteral("|;&*<>");
    QChar previous = QLatin1Char('"');
    bool insideQuotes = false;
    for (const QChar c : work) {
        const bool escaped = previous == QLatin1Char('\\');
        if (c == QLatin1Char('"') && !escaped) {
            insideQuotes = !insideQuotes;
        } else if ((c == QLatin1Char('$') || c == QLatin1Char('`')) && !escaped) {
            message = translated("This character must be escaped: ") + c;
            return false;
        } else if (kMustBeQuoted.contains(c) && !insideQuotes) {
            message = translated("String containing this character must be in double quotes: ") + c;
            return false;
        }
        previous = c;
    }
    if (insideQuotes) {
        message = translated("Unmatched \"");
        return false;
    }
    return true;
}

QStringList splitEditCheckCalls(const QString &text)
{
    const QByteArray bytes = text.toUtf8().left(2047);
    const int n = int(bytes.size());
    QStringList calls;
    int i = 0;
    while (i < n) {
        while (i < n && !isIdentifierByte(bytes.at(i)))
            ++i;
        const int start = i;
        while (i < n && isIdentifierByte(bytes.at(i)))
            ++i;
        if (i < n && bytes.at(i) == '(') {
            ++i;
            bool insideQuotes = false;
            bool escaped = false;
            while (i < n) {
                const char c = bytes.at(i++);
                if (c == '\\') {
                    escaped = !escaped;
                    continue;
                }
                if (c == '"' && !escaped)
                    insideQuotes = !insideQuotes;
                else if (c == ')' && !insideQuotes)
                    break;
                escaped = false;
            }
        }
        if (i > start)
            calls << QString::fromUtf8(bytes.mid(start, i - start));
    }
    return calls;
}

QString csvQuote(const QString &text)
{
    QString out;
    appendCsvQuoted(out, text);
    return out;
}

void appendCsvQuoted(QString &out, QStringView text)
{
    if (text.isEmpty())
        return;
    bool quote = text.front().isSpace() || text.back().isSpace();
    bool quotes = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"')
            quotes = true;
        else if (u == u'\n' || u == u'\r' || u == u',')
            quote = true;
    }
    if (!quote && !quotes) {
        out += text;
        return;
    }
    out += QLatin1Char('"');
    if (quotes) {
        for (const QChar c : text) {
            if (c == QLatin1Char('"'))
                out += QLatin1Char('"');
            out += c;
        }
    } else {
        out += text;
    }
    out += QLatin1Char('"');
}

QStringList splitCsvLine(const QString &line)
{
    QStringList cells;
    QString cell;
    bool insideQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!insideQuotes) {
            if (c == QLatin1Char('"')) {
                insideQuotes = true;
            } else if (c == QLatin1Char(',')) {
                cells << cell;
                cell.clear();
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else {
                insideQuotes = false;
            }
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty())
        cells << cell;
    return cells;
}

QStringList splitQuotedWords(const QString &text)
{
    const QString s = text.trimmed();
    QStringList words;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        while (i < n && s.at(i).isSpace())
            ++i;
        if (i >= n)
            break;
        if (s.at(i) == QLatin1Char('\'')) {
            int close = -1;
            for (int j = i + 1; j < n; ++j) {
                if (s.at(j) == QLatin1Char('\'') && (j + 1 == n || s.at(j + 1).isSpace())) {
                    close = j;
                    break;
                }
            }
            if (close < 0) {
                words << s.mid(i);
                break;
            }
            const QString word = s.mid(i + 1, close - i - 1);
            if (!word.isEmpty())
                words << word;
            i = close + 1;
        } else {
            const int start = i;
            while (i < n && !s.at(i).isSpace())
                ++i;
            words << s.mid(start, i - start);
        }
    }
    return words;
}

QString htmlEscape(const QString &text)
{
    QString s = text;
    s.replace(QLatin1String("&"), QLatin1String("&amp;"));
    s.replace(QLatin1String("<"), QLatin1String("&lt;"));
    s.replace(QLatin1String(">"), QLatin1String("&gt;"));
    s.replace(QLatin1String(" "), QLatin1String("&nbsp;"));
    s.replace(QLatin1String("\""), QLatin1String("&quot;"));
    s.replace(QLatin1String("\n"), QLatin1String("<br>"));
    return s;
}

bool looksLikeHtml(const QString &text)
{
    static const char *const kStarts[] = {"<!DOC", "<!doc", "<html", "<HTML", "<table", "<TABLE",
                                          "<b", "<B", "<h", "<H", "<p", "<P"};
    for (const char *start : kStarts) {
        if (text.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

bool matchesFieldFormat(const QString &value, const QString &mask)
{
    QString pattern = mask;
    pattern.replace(QLatin1String("s"), QLatin1String("(-|\\+|\\d)"));
    pattern.replace(QLatin1String("S"), QLatin1String("(-|\\+)"));
    pattern.replace(QLatin1String("n"), QLatin1String("(\\d)"));
    pattern.replace(QLatin1String("."), QLatin1String("(\\.)"));
    const QRegularExpression expression(pattern);
    return expression.isValid() && expression.match(value).hasMatch();
}

bool isValidDateFormat(const QString &format)
{
    const QString f = format.toLower();
    if (f.size() < 6)
        return false;
    const auto groupOf = [&f](QChar letter, const QList<int> &allowed) {
        const int count = int(f.count(letter));
        if (!allowed.contains(count))
            return false;
        const int first = int(f.indexOf(letter));
        return f.mid(first, count) == QString(count, letter);
    };
    return groupOf(QLatin1Char('d'), {2}) && groupOf(QLatin1Char('m'), {2, 3}) && groupOf(QLatin1Char('y'), {2, 4});
}

bool numbersWithinRange(const QString &text, qint64 lowest, qint64 highest, int mostDigits)
{
    static const QRegularExpression kDigits(QStringLiteral("[0-9]+"));
    auto it = kDigits.globalMatch(text);
    while (it.hasNext()) {
        const QString run = it.next().captured();
        if (run.size() > mostDigits)
            return false;
        bool ok = false;
        const qint64 value = run.toLongLong(&ok);
        if (!ok || value < lowest || value > highest)
            return false;
    }
    return true;
}
