#include "workbook/stylespecparser.h"

#include "workbook/parserexception.h"
#include "workbook/xlsxtext.h"

#include <QFile>

namespace {

constexpr int EndOfFile = -1;

bool isWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string placed(const QByteArray &message, int line)
{
    const QByteArray prefix = line == EndOfFile ? QByteArray("End of file,") : "Line " + QByteArray::number(line) + ", ";
    return (prefix + message).toStdString();
}

[[noreturn]] void syntaxError(const QByteArray &message, int line)
{
    throw SyntaxException(placed(message, line));
}

[[noreturn]] void semanticsError(const QByteArray &message, int line)
{
    throw SemanticsException(placed("invalid semantics: " + message, line));
}

struct Keyword
{
    const char *text;
    StyleTokenKind kind;
};

const Keyword keywords[] = {
    {"font", StyleTokenKind::Font},         {"size", StyleTokenKind::Size},
    {"color", StyleTokenKind::Color},       {"colour", StyleTokenKind::Color},
    {"bold", StyleTokenKind::Bold},         {"italics", StyleTokenKind::Italics},
    {"family", StyleTokenKind::Family},     {"border", StyleTokenKind::Border},
    {"top", StyleTokenKind::Top},           {"left", StyleTokenKind::Left},
    {"bottom", StyleTokenKind::Bottom},     {"right", StyleTokenKind::Right},
    {"alignment", StyleTokenKind::Alignment}, {"vertical", StyleTokenKind::Vertical},
    {"horizontal", StyleTokenKind::Horizontal}, {"wrap", StyleTokenKind::Wrap},
    {"fill", StyleTokenKind::Fill},
};

bool isValueKeyword(StyleTokenKind k, std::initializer_list<StyleTokenKind> kinds)
{
    for (StyleTokenKind x : kinds) {
        if (x == k)
            return true;
    }
    return false;
}

bool isHexText(const QByteArray &v)
{
    for (char c : v) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A palette index is a decimal number from 0 to 65, leading zeros allowed.
bool isPaletteIndex(const QByteArray &v)
{
    if (v.isEmpty() || !IsWholeNumber(v))
        return false;
    int first = 0;
    while (first < v.size() - 1 && v[first] == '0')
        ++first;
    return v.size() - first <= 2 && DecimalValue(v.mid(first)) <= 65;
}

bool isOneOf(const QByteArray &value, std::initializer_list<const char *> words)
{
    for (const char *w : words) {
        if (EqualsNoCase(value, w))
            return true;
    }
    return false;
}

} // namespace

StyleSpecParser::StyleSpecParser(QTextStream &input)
    : m_text(input.readAll().toUtf8())
{
}

StyleSpecParser::StyleSpecParser(const QByteArray &text) : m_text(text) {}

void StyleSpecParser::setFile(const QString &path)
{
    m_path = path;
    m_fromFile = true;
}

void StyleSpecParser::parse()
{
    readTokens();
    checkSyntax();
    buildStyles();
}

std::vector<std::unique_ptr<StyleDef>> StyleSpecParser::takeStyles()
{
    return std::move(m_styles);
}

void StyleSpecParser::readTokens()
{
    m_tokens.clear();
    int line = 1;
    if (m_fromFile) {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            throw ParserException(("Error opening " + m_path).toStdString());
        readBytes(file.readAll(), line);
    } else {
        readBytes(m_text, line);
    }
}

void StyleSpecParser::readBytes(const QByteArray &bytes, int &line)
{
    QByteArray chunk;
    for (char c : bytes) {
        if (!isWhite(c)) {
            chunk.append(c);
            continue;
        }
        if (!chunk.isEmpty()) {
            splitChunk(chunk, line);
            chunk.clear();
        }
        if (c == '\n' || c == '\r')
            ++line;
    }
    if (!chunk.isEmpty())
        splitChunk(chunk, line);
}

void StyleSpecParser::splitChunk(QByteArray chunk, int line)
{
    while (!chunk.isEmpty()) {
        int sep = -1;
        for (int i = 0; i < chunk.size(); ++i) {
            const char c = chunk[i];
            if (c == '{' || c == '}' || c == ':' || c == ';') {
                sep = i;
                break;
            }
        }
        if (sep < 0) {
            classify(chunk, line);
            return;
        }
        if (sep > 0)
            classify(chunk.left(sep), line);
        classify(chunk.mid(sep, 1), line);
        chunk = chunk.mid(sep + 1);
    }
}

void StyleSpecParser::classify(const QByteArray &piece, int line)
{
    StyleTokenKind kind = StyleTokenKind::Word;
    if (EqualsNoCase(piece, "style"))
        kind = StyleTokenKind::Style;
    else if (piece == ";")
        kind = StyleTokenKind::Semicolon;
    else if (piece == "{")
        kind = StyleTokenKind::OpenBrace;
    else if (piece == "}")
        kind = StyleTokenKind::CloseBrace;
    else if (!m_tokens.isEmpty()
             && (m_tokens.last().kind == StyleTokenKind::Colon || m_tokens.last().kind == StyleTokenKind::Word))
        kind = StyleTokenKind::Word;
    else if (piece == ":")
        kind = StyleTokenKind::Colon;
    else {
        for (const Keyword &k : keywords) {
            if (EqualsNoCase(piece, k.text)) {
                kind = k.kind;
                break;
            }
        }
    }
    m_tokens.append(StyleToken{kind, piece, line});
}

void StyleSpecParser::checkSyntax()
{
    m_pos = 0;
    while (!atEnd())
        checkStyle();
}

void StyleSpecParser::checkStyle()
{
    if (current().kind != StyleTokenKind::Style)
        syntaxError("syntax error: to begin a style, put 'style' before the style name", current().line);
    const StyleToken &style = current();
    ++m_pos;
    if (atEnd())
        syntaxError("syntax error: style must be followed by a style name", EndOfFile);
    if (current().kind != StyleTokenKind::Word)
        syntaxError("syntax error: style must be followed by a style name", style.line);
    while (!atEnd() && current().kind == StyleTokenKind::Word)
        ++m_pos;
    expectOpenBrace();
    checkStyleBlock();
}

void StyleSpecParser::expectOpenBrace()
{
    const QByteArray before = m_tokens[m_pos - 1].text;
    if (atEnd())
        syntaxError("syntax error: missing opening { after " + before, EndOfFile);
    if (current().kind != StyleTokenKind::OpenBrace)
        syntaxError("syntax error: missing opening { after " + before, current().line);
    ++m_pos;
}

void StyleSpecParser::checkStyleBlock()
{
    for (;;) {
        if (atEnd())
            syntaxError("syntax error: missing closing }", EndOfFile);
        const StyleToken &token = current();
        if (token.kind == StyleTokenKind::CloseBrace) {
            ++m_pos;
            return;
        }
        ++m_pos;
        switch (token.kind) {
        case StyleTokenKind::Font:
            expectOpenBrace();
            checkFontBlock();
            break;
        case StyleTokenKind::Border:
            expectOpenBrace();
            checkBorderBlock(token);
            break;
        case StyleTokenKind::Fill:
            expectOpenBrace();
            checkOptionBlock(token, true);
            break;
        case StyleTokenKind::Alignment:
            expectOpenBrace();
            checkOptionBlock(token, false);
            break;
        default:
            syntaxError("syntax error: invalid style specification " + token.text, token.line);
        }
    }
}

void StyleSpecParser::checkFontBlock()
{
    for (;;) {
        if (atEnd())
            syntaxError("syntax error: missing closing }", EndOfFile);
        const StyleToken &token = current();
        if (token.kind == StyleTokenKind::CloseBrace) {
            ++m_pos;
            return;
        }
        ++m_pos;
        if (isValueKeyword(token.kind, {StyleTokenKind::Size, StyleTokenKind::Color, StyleTokenKind::Bold,
                                        StyleTokenKind::Italics})) {
            checkValueClause(token);
        } else if (token.kind == StyleTokenKind::Family) {
            const QByteArray invalid = "syntax error: invalid font option '" + token.text + "'";
            if (atEnd())
                syntaxError(invalid, EndOfFile);
            if (current().kind != StyleTokenKind::Colon)
                syntaxError(invalid, token.line);
            ++m_pos;
            const QByteArray missing = "syntax error: missing a value at " + token.text + ": ";
            if (atEnd())
                syntaxError(missing, EndOfFile);
            if (current().kind != StyleTokenKind::Word)
                syntaxError(missing, token.line);
            for (;;) {
                if (atEnd())
                    syntaxError("syntax error, invalid font family specifications", EndOfFile);
                const StyleToken &word = current();
                ++m_pos;
                if (word.kind == StyleTokenKind::Semicolon)
                    break;
                if (word.kind != StyleTokenKind::Word)
                    syntaxError("syntax error, invalid font family specifications", word.line);
            }
        } else {
            syntaxError("syntax error: invalid font option '" + token.text + "'", token.line);
        }
    }
}

void StyleSpecParser::checkOptionBlock(const StyleToken &keyword, bool fill)
{
    const int braceLine = m_tokens[m_pos - 1].line;
    for (;;) {
        if (atEnd())
            syntaxError("syntax error: missing closing }", EndOfFile);
        const StyleToken &token = current();
        if (token.kind == StyleTokenKind::CloseBrace) {
            ++m_pos;
            return;
        }
        const bool valid = fill ? token.kind == StyleTokenKind::Color
                                : isValueKeyword(token.kind, {StyleTokenKind::Vertical, StyleTokenKind::Horizontal,
                                                              StyleTokenKind::Wrap});
        if (!valid)
            syntaxError("syntax error: following " + keyword.text + " there must be valid " + keyword.text
                            + " specifications or a }",
                        braceLine);
        ++m_pos;
        checkValueClause(token);
    }
}

void StyleSpecParser::checkBorderBlock(const StyleToken &keyword)
{
    for (;;) {
        if (atEnd())
            syntaxError("syntax error: missing closing }", EndOfFile);
        const StyleToken &token = current();
        if (token.kind == StyleTokenKind::CloseBrace) {
            ++m_pos;
            return;
        }
        if (!isValueKeyword(token.kind, {StyleTokenKind::Top, StyleTokenKind::Left, StyleTokenKind::Bottom,
                                         StyleTokenKind::Right}))
            syntaxError("syntax error: following " + keyword.text + " there must be valid " + keyword.text
                            + " specifications or a }",
                        keyword.line);
        ++m_pos;
        checkValueClause(token);
    }
}

void StyleSpecParser::checkValueClause(const StyleToken &keyword)
{
    auto expect = [&](StyleTokenKind kind, const QByteArray &message) {
        if (atEnd())
            syntaxError(message, EndOfFile);
        if (current().kind != kind)
            syntaxError(message, keyword.line);
        ++m_pos;
    };
    expect(StyleTokenKind::Colon, "syntax error: missing a colon after " + keyword.text);
    expect(StyleTokenKind::Word, "syntax error: missing a value at " + keyword.text + ": ");
    expect(StyleTokenKind::Semicolon,
           "syntax error: missing a semicolon at " + keyword.text + ": " + m_tokens[m_pos - 1].text);
}

void StyleSpecParser::buildStyles()
{
    std::unique_ptr<StyleDef> style;
    bool colorToFont = false;
    auto joinWords = [&](int &i) {
        QByteArray joined;
        while (i < m_tokens.size() && m_tokens[i].kind == StyleTokenKind::Word) {
            if (!joined.isEmpty())
                joined.append(' ');
            joined.append(m_tokens[i].text);
            ++i;
        }
        return joined;
    };
    auto triState = [](const StyleToken &value) {
        if (!IsBooleanWord(value.text))
            semanticsError(value.text + " is not a boolean", value.line);
        return IsTrueWord(value.text) ? TriTrue : TriFalse;
    };

    for (int i = 0; i < m_tokens.size();) {
        const StyleToken &token = m_tokens[i];
        switch (token.kind) {
        case StyleTokenKind::Style: {
            if (style)
                m_styles.push_back(std::move(style));
            style = std::make_unique<StyleDef>();
            ++i;
            style->name = joinWords(i);
            continue;
        }
        case StyleTokenKind::Font:
            if (style->font)
                semanticsError("font already defined", token.line);
            style->font = std::make_unique<FontDef>();
            colorToFont = true;
            break;
        case StyleTokenKind::Fill:
            if (style->fill)
                semanticsError("fill already defined", token.line);
            style->fill = std::make_unique<FillDef>();
            colorToFont = false;
            break;
        case StyleTokenKind::Alignment:
            if (style->alignment)
                semanticsError("alignment already defined", token.line);
            style->alignment = std::make_unique<AlignmentDef>();
            break;
        case StyleTokenKind::Border:
            if (style->border)
                semanticsError("border already defined", token.line);
            style->border = std::make_unique<BorderDef>();
            break;
        case StyleTokenKind::Family: {
            int j = i + 2;
            style->font->family = joinWords(j);
            i = j;
            continue;
        }
        case StyleTokenKind::Size:
        case StyleTokenKind::Color:
        case StyleTokenKind::Bold:
        case StyleTokenKind::Italics:
        case StyleTokenKind::Top:
        case StyleTokenKind::Left:
        case StyleTokenKind::Bottom:
        case StyleTokenKind::Right:
        case StyleTokenKind::Wrap:
        case StyleTokenKind::Vertical:
        case StyleTokenKind::Horizontal: {
            const StyleToken &value = m_tokens[i + 2];
            const QByteArray &v = value.text;
            switch (token.kind) {
            case StyleTokenKind::Size: {
                QByteArray digits = v;
                while (digits.size() > 1 && digits.startsWith('0'))
                    digits.remove(0, 1);
                if (!IsPositiveWhole(v) || digits.size() > 3 || DecimalValue(digits) > 409)
                    semanticsError("'" + v + "' is not a valid font size", value.line);
                style->font->size = DecimalValue(digits);
                break;
            }
            case StyleTokenKind::Color: {
                QByteArray attribute;
                if (v.size() == 6 && isHexText(v))
                    attribute = "rgb=\"FF" + v + "\"";
                else if (isPaletteIndex(v))
                    attribute = "indexed=\"" + v + "\"";
                else
                    semanticsError("'" + v + "' is not a valid color", value.line);
                (colorToFont ? style->font->color : style->fill->color) = attribute;
                break;
            }
            case StyleTokenKind::Bold: style->font->bold = triState(value); break;
            case StyleTokenKind::Italics: style->font->italics = triState(value); break;
            case StyleTokenKind::Top: style->border->top = triState(value); break;
            case StyleTokenKind::Left: style->border->left = triState(value); break;
            case StyleTokenKind::Bottom: style->border->bottom = triState(value); break;
            case StyleTokenKind::Right: style->border->right = triState(value); break;
            case StyleTokenKind::Wrap: style->alignment->wrap = triState(value); break;
            case StyleTokenKind::Vertical:
                if (!isOneOf(v, {"top", "center", "bottom", "justify", "distributed"}))
                    semanticsError("'" + v + "' is not a valid vertical value", value.line);
                style->alignment->vertical = v;
                break;
            default:
                if (!isOneOf(v, {"general", "left", "center", "right", "fill", "justify", "across", "selection",
                                 "distributed"}))
                    semanticsError("'" + v + "' is not a valid horizontal value", value.line);
                style->alignment->horizontal = v;
                break;
            }
            i += 4;
            continue;
        }
        default:
            break;
        }
        ++i;
    }
    if (style)
        m_styles.push_back(std::move(style));
}
