#include "workbook/xlsxstyles.h"

#include "workbook/stylespecparser.h"
#include "workbook/xlsxstream.h"
#include "workbook/xlsxtext.h"

namespace {

QByteArray escapeAttribute(const QByteArray &value)
{
    QByteArray out = value;
    out.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace("\"", "&quot;");
    return out;
}

// The format knows the horizontal values in lower case, and centring across a
// selection under the name centerContinuous.
QByteArray horizontalValue(const QByteArray &written)
{
    const QByteArray value = ToLower(written);
    if (value == "across" || value == "selection")
        return "centerContinuous";
    return value;
}

} // namespace

XlsxStyles::XlsxStyles(QTextStream &styleSpec)
{
    m_entries.push_back(XfEntry{});
    m_fills << "<fill><patternFill patternType=\"none\"/></fill>" << "<fill><patternFill patternType=\"gray125\"/></fill>";
    m_borders << "<border><left/><right/><top/><bottom/><diagonal/></border>";
    m_alignments << QByteArray();

    StyleSpecParser parser(styleSpec);
    parser.parse();
    std::vector<std::unique_ptr<StyleDef>> styles = parser.takeStyles();
    if (styles.empty()) {
        auto systemDefault = std::make_unique<StyleDef>();
        systemDefault->name = "System Default";
        AddStyle(std::move(systemDefault));
    } else {
        for (auto &style : styles)
            AddStyle(std::move(style));
    }
}

XlsxStyles::~XlsxStyles() = default;

void XlsxStyles::AddStyle(std::unique_ptr<StyleDef> style)
{
    XfEntry entry;
    const bool isDefault = !m_default;
    if (isDefault)
        m_default = std::move(style);
    const StyleDef &def = isDefault ? *m_default : *style;
    addFont(def, entry);
    addFill(def, entry);
    addBorder(def, entry);
    addAlignment(def, entry);
    m_entries.push_back(entry);
}

void XlsxStyles::addFont(const StyleDef &style, XfEntry &entry)
{
    QByteArray font = "<font>\n";
    if (style.font) {
        const FontDef &f = *style.font;
        const FontDef *d = m_default->font.get();
        auto on = [&](TriState own, TriState FontDef::*member) {
            return own == TriTrue || (own == TriNotGiven && d && d->*member == TriTrue);
        };
        if (on(f.bold, &FontDef::bold))
            font += "<b/>\n";
        if (on(f.italics, &FontDef::italics))
            font += "<i/>\n";
        const int size = f.size != -1 ? f.size : (d ? d->size : -1);
        if (size != -1)
            font += "<sz val=\"" + QByteArray::number(size) + "\"/>\n";
        const QByteArray color = !f.color.isEmpty() ? f.color : (d ? d->color : QByteArray());
        if (!color.isEmpty())
            font += "<color " + color + "/>\n";
        const QByteArray family = !f.family.isEmpty() ? f.family : (d ? d->family : QByteArray());
        if (!family.isEmpty())
            font += "<name val=\"" + escapeAttribute(family) + "\"/>\n";
        entry.font = quint32(m_fonts.size());
    } else {
        entry.font = 0;
    }
    font += "</font>\n";
    m_fonts << font;
}

void XlsxStyles::addFill(const StyleDef &style, XfEntry &entry)
{
    if (style.fill) {
        QByteArray fill = "<fill>\n";
        const QByteArray color = !style.fill->color.isEmpty()
                                     ? style.fill->color
                                     : (m_default->fill ? m_default->fill->color : QByteArray());
        if (!color.isEmpty())
            fill += "<patternFill patternType=\"solid\"><fgColor " + color + "/></patternFill>\n";
        fill += "</fill>\n";
        entry.fill = quint32(m_fills.size());
        m_fills << fill;
    } else {
        entry.fill = m_default->fill ? 2 : 0;
    }
}

void XlsxStyles::addBorder(const StyleDef &style, XfEntry &entry)
{
    if (!style.border) {
        entry.border = m_default->border ? 1 : 0;
        return;
    }
    const BorderDef &b = *style.border;
    const BorderDef *d = m_default->border.get();
    auto side = [&](const char *name, TriState BorderDef::*member) {
        const TriState own = b.*member;
        const bool on = own == TriTrue || (own == TriNotGiven && d && d->*member == TriTrue);
        if (on)
            return QByteArray("<") + name + " style=\"thin\"><color indexed=\"64\"/></" + name + ">\n";
        return QByteArray("<") + name + "/>\n";
    };
    QByteArray border = "<border>\n";
    border += side("left", &BorderDef::left);
    border += side("right", &BorderDef::right);
    border += side("top", &BorderDef::top);
    border += side("bottom", &BorderDef::bottom);
    border += "</border>\n";
    entry.border = quint32(m_borders.size());
    m_borders << border;
}

void XlsxStyles::addAlignment(const StyleDef &style, XfEntry &entry)
{
    if (!style.alignment) {
        entry.alignment = m_default->alignment ? 1 : 0;
        return;
    }
    const AlignmentDef &a = *style.alignment;
    const AlignmentDef *d = m_default->alignment.get();
    const QByteArray vertical = ToLower(!a.vertical.isEmpty() ? a.vertical : (d ? d->vertical : QByteArray()));
    const QByteArray horizontal =
        horizontalValue(!a.horizontal.isEmpty() ? a.horizontal : (d ? d->horizontal : QByteArray()));
    const bool wrap = a.wrap == TriTrue || (a.wrap == TriNotGiven && d && d->wrap == TriTrue);
    // Attributes without a value are left out: the format refuses empty ones.
    QByteArray alignment = "<alignment ";
    if (!vertical.isEmpty())
        alignment += "vertical=\"" + vertical + "\" ";
    if (!horizontal.isEmpty())
        alignment += "horizontal=\"" + horizontal + "\" ";
    if (wrap)
        alignment += "wrapText=\"1\"";
    alignment += "/>\n";
    entry.alignment = quint32(m_alignments.size());
    m_alignments << alignment;
}

quint32 XlsxStyles::XfFor(QByteArray &code, quint32 style)
{
    if (m_hasLast && style == m_lastStyle && code == m_lastCode) {
        code = m_lastEscapedCode;
        return m_lastXf;
    }
    const QByteArray rawCode = code;
    const quint32 xf = xfFor(code, style);
    m_lastCode = rawCode;
    m_lastEscapedCode = code;
    m_lastStyle = style;
    m_lastXf = xf;
    m_hasLast = true;
    return xf;
}

quint32 XlsxStyles::xfFor(QByteArray &code, quint32 style)
{
    EscapeSlashes(code);
    auto found = m_numberFormats.constFind(code);
    qint32 id;
    if (found != m_numberFormats.constEnd()) {
        id = found.value();
    } else {
        id = 167 + qint32(m_numberFormats.size());
        m_numberFormats.insert(code, id);
        if (m_stream) {
            m_stream->write("<numFmt numFmtId=\"");
            m_stream->writeNumber(quint32(id));
            m_stream->write("\" formatCode=\"");
            m_stream->write(code);
            m_stream->write("\"/>\n");
        }
    }
    const std::pair<qint32, qint32> key(id, qint32(style + 1));
    auto xf = m_formatXfIndex.constFind(key);
    qint32 position;
    if (xf != m_formatXfIndex.constEnd()) {
        position = xf.value();
    } else {
        position = qint32(m_formatXfs.size());
        m_formatXfs << key;
        m_formatXfIndex.insert(key, position);
    }
    return quint32(m_entries.size()) + quint32(position);
}

QByteArray XlsxStyles::xfStart(const XfEntry &entry, const QByteArray &numFmt) const
{
    return "<xf " + numFmt + "fontId=\"" + QByteArray::number(entry.font) + "\" fillId=\""
           + QByteArray::number(entry.fill) + "\" borderId=\"" + QByteArray::number(entry.border) + "\"";
}

void XlsxStyles::WriteBody()
{
    XlsxStream &out = *m_stream;
    out.write("</numFmts>\n\n<fonts>\n");
    for (const QByteArray &font : m_fonts) {
        out.write(font);
        out.write("\n");
    }
    out.write("</fonts><fills>\n");
    for (const QByteArray &fill : m_fills) {
        out.write(fill);
        out.write("\n");
    }
    out.write("</fills><borders>\n");
    for (const QByteArray &border : m_borders) {
        out.write(border);
        out.write("\n");
    }
    out.write("</borders>\n<cellStyleXfs count=\"1\"><xf /></cellStyleXfs>\n<cellXfs>\n");

    const XfEntry &first = m_entries[1];
    if (first.alignment == 0)
        out.write(xfStart(first, {}) + " applyProtection=\"1\"><protection locked=\"0\"/></xf>\n");
    else
        out.write(xfStart(first, {}) + " applyAlignment=\"1\" applyProtection=\"1\">"
                  + m_alignments[int(first.alignment)].trimmed() + "<protection locked=\"0\"/></xf>\n");

    auto writeXf = [&](const XfEntry &entry, const QByteArray &numFmt) {
        if (entry.alignment == 0)
            out.write(xfStart(entry, numFmt) + " ></xf>\n");
        else
            out.write(xfStart(entry, numFmt) + " applyAlignment=\"1\">" + m_alignments[int(entry.alignment)].trimmed()
                      + "</xf>\n");
    };
    for (size_t i = 1; i < m_entries.size(); ++i)
        writeXf(m_entries[i], {});
    for (const auto &[id, entryIndex] : m_formatXfs)
        writeXf(m_entries[size_t(entryIndex)], "numFmtId=\"" + QByteArray::number(id) + "\" ");
    out.write("</cellXfs></styleSheet>\n");
}
