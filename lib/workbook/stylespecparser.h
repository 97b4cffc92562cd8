#pragma once

#include "workbook/styledef.h"

#include <QByteArray>
#include <QList>
#include <QTextStream>
#include <memory>
#include <vector>

enum class StyleTokenKind {
    Style, Semicolon, OpenBrace, CloseBrace, Word, Colon, Font, Size, Color, Bold, Italics,
    Family, Border, Top, Left, Bottom, Right, Alignment, Vertical, Horizontal, Wrap, Fill
};

struct StyleToken
{
    StyleTokenKind kind;
    QByteArray text;
    int line;
};

// Parser of the style-spec language in which exports describe their cell styles:
//   style header { font{bold:true;color:FFFFFF;} fill{color:687FA4;} Alignment{horizontal:left;} }
// A faulty text is refused as a whole with a ParserException naming the line and the fault.
class StyleSpecParser
{
public:
    explicit StyleSpecParser(QTextStream &input);
    explicit StyleSpecParser(const QByteArray &text);

    // Reads the styles from a file instead of the text.
    void setFile(const QString &path);

    void parse();
    std::vector<std::unique_ptr<StyleDef>> takeStyles();

private:
    void readTokens();
    void readBytes(const QByteArray &bytes, int &line);
    void splitChunk(QByteArray chunk, int line);
    void classify(const QByteArray &piece, int line);

    void checkSyntax();
    void checkStyle();
    void checkStyleBlock();
    void checkFontBlock();
    void checkOptionBlock(const StyleToken &keyword, bool fill);
    void checkBorderBlock(const StyleToken &keyword);
    void checkValueClause(const StyleToken &keyword);
    void expectOpenBrace();
    bool atEnd() const { return m_pos >= m_tokens.size(); }
    const StyleToken &current() const { return m_tokens[m_pos]; }

    void buildStyles();

    QByteArray m_text;
    QString m_path;
    bool m_fromFile = false;
    QList<StyleToken> m_tokens;
    int m_pos = 0;
    std::vector<std::unique_ptr<StyleDef>> m_styles;
};
