#pragma once

#include "workbook/styledef.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTextStream>
#include <memory>
#include <utility>
#include <vector>

class XlsxStream;

// The styles part of a workbook: one cell format per style of the style-spec text
// (style s is cell format s + 1; cell format 0 is style 0 unlocked), plus one cell format
// per pair of number format and style, in order of first use.
class XlsxStyles
{
public:
    explicit XlsxStyles(QTextStream &styleSpec);
    ~XlsxStyles();

    void SetStream(XlsxStream *stream) { m_stream = stream; }
    quint32 MaxStyleNumber() const { return quint32(m_entries.size() - 2); }
    quint32 PlainXf(quint32 style) const { return style + 1; }
    // The code is changed in place: slashes get a backslash before them.
    quint32 XfFor(QByteArray &code, quint32 style);
    void WriteBody();

private:
    struct XfEntry
    {
        quint32 font = 0;
        quint32 fill = 0;
        quint32 border = 0;
        quint32 alignment = 0;
    };

    void AddStyle(std::unique_ptr<StyleDef> style);
    quint32 xfFor(QByteArray &code, quint32 style);
    void addFont(const StyleDef &style, XfEntry &entry);
    void addFill(const StyleDef &style, XfEntry &entry);
    void addBorder(const StyleDef &style, XfEntry &entry);
    void addAlignment(const StyleDef &style, XfEntry &entry);
    QByteArray xfStart(const XfEntry &entry, const QByteArray &numFmt) const;

    std::vector<XfEntry> m_entries;
    QList<QByteArray> m_fonts;
    QList<QByteArray> m_fills;
    QList<QByteArray> m_borders;
    QList<QByteArray> m_alignments;
    std::unique_ptr<StyleDef> m_default;
    XlsxStream *m_stream = nullptr;
    QHash<QByteArray, qint32> m_numberFormats;
    QList<std::pair<qint32, qint32>> m_formatXfs;
    QHash<std::pair<qint32, qint32>, qint32> m_formatXfIndex;
    // Consecutive cells mostly share format and style: the last answer is kept.
    QByteArray m_lastCode;
    QByteArray m_lastEscapedCode;
    quint32 m_lastStyle = 0;
    quint32 m_lastXf = 0;
    bool m_hasLast = false;
};
