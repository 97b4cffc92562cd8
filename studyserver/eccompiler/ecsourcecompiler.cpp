#include "ecsourcecompiler.h"

#include <QHash>

#include <limits>

namespace {

// Stream codes of every keyword and built-in. The three built-ins that clients
// know only by their code are spelled "ztdirection", "ztstrtodate" and "ztdatetostr".
const struct
{
    const char *spelling;
    int code;
} keywordTable[] = {
    {"<=", 5},
    {">=", 6},
    {"!=", 7},
    {"==", 8},
    {"&&", 9},
    {"||", 10},
    {"while", 11},
    {"continue", 12},
    {"break", 13},
    {"return", 14},
    {"if", 15},
    {"else", 16},
    {"exit", 17},
    {"format", 18},
    {"group", 19},
    {"ztmessage", 20},
    {"ztwarning", 21},
    {"zterror", 22},
    {"ztillegal", 23},
    {"ztlegal", 24},
    {"ztmissingrecord", 25},
    {"ztmissing", 26},
    {"ztblank", 27},
    {"ztmissval", 28},
    {"ztmisscode", 29},
    {"ztlookup", 30},
    {"ztaddqc", 31},
    {"ztaddmpqc", 32},
    {"ztanympqc", 33},
    {"ztdelmpqc", 34},
    {"ztanyqc", 35},
    {"ztresqc", 36},
    {"ztunresqc", 37},
    {"ztgetlevel", 38},
    {"ztmoveto", 39},
    {"ztanyreason", 40},
    {"ztsystem", 41},
    {"ztrun", 42},
    {"ztlength", 43},
    {"ztsubstr", 44},
    {"ztwhoami", 45},
    {"zttoday", 46},
    {"ztbulk", 47},
    {"ztmatch", 48},
    {"ZTVAR_UNIQUE", 49},
    {"ZTVAR_NAME", 50},
    {"ZTVAR_TYPE", 51},
    {"ZTVAR_FORMAT", 52},
    {"ZTVAR_ENTER_VALUE", 53},
    {"ZTVAR_STRING_VALUE", 54},
    {"ZTVAR_LEGAL", 55},
    {"ZTVAR_LABEL", 56},
    {"ZTVAR_NUMBER", 57},
    {"ZTVAR_DESC", 58},
    {"ZTVAR_REQUIRED", 59},
    {"ZTVAR_HELP", 60},
    {"ZTPLATE_DESC", 61},
    {"ZTPLATE_FIELDS", 62},
    {"ZTPLATE_SQLCODING", 63},
    {"sqrt", 64},
    {"int", 65},
    {"number", 66},
    {"choice", 67},
    {"check", 68},
    {"date", 69},
    {"vas", 70},
    {"string", 71},
    {"edit", 72},
    {"@(T", 73},
    {"@T", 74},
    {"@[", 75},
    {"ztgetfield", 80},
    {"ztvarname", 81},
    {"ztvarinfo", 82},
    {"ztask", 83},
    {"ztopen", 84},
    {"ztread", 85},
    {"ztwrite", 86},
    {"ztrewind", 87},
    {"ztclose", 88},
    {"ztqcinfo", 89},
    {"ztlostcode", 90},
    {"ztlosttext", 91},
    {"ztaddreason", 92},
    {"zteditqc", 93},
    {"ztplateinfo", 95},
    {"zttool", 96},
    {"ztreasoninfo", 109},
    {"ztexecute", 110},
    {"ztrole", 111},
    {"ztstay", 112},
    {"ztgetseq", 113},
    {"ztaccess", 114},
    {"ZTACCESS_NORMAL", 115},
    {"ZTACCESS_VIEWONLY", 116},
    {"ztautoreason", 117},
    {"zttrigger", 118},
    {"ztneed", 121},
    {"ZTNEED_HIDE", 122},
    {"ZTNEED_REQUIRED", 123},
    {"ZTNEED_OPTIONAL", 124},
    {"ZTNEED_UNEXPECTED", 125},
    {"zthelp", 126},
    {"@PID", 127},
    {"@VISIT", 128},
    {"@PLATE", 129},
    {"ZTACCESS_MASKED", 130},
    {"ZTACCESS_HIDDEN", 131},
    {"ztpref", 132},
    {"ZTPREF_CURRENT", 133},
    {"ZTPREF_SESSION", 134},
    {"ZTPREF_LOCK", 135},
    {"ztmode", 136},
    {"ztview", 137},
    {"zttime", 138},
    {"ztdebug", 139},
    {"zttask", 140},
    {"ztcapture", 141},
    {"ZTNEED_TRIM", 142},
    {"ztprefinfo", 143},
    {"ztpassword", 144},
    {"ztcenter", 145},
    {"ztentrypoint", 146},
    {"ztpasswdx", 147},
    {"ztclosestudy", 148},
    {"ztlogout", 149},
    {"ztmetastatus", 150},
    {"ztmail", 151},
    {"ZTVAR_ESSENTIAL", 152},
    {"ztdisplay", 153},
    {"ZTACCESS_IMMUTABLE", 155},
    {"time", 156},
    {"ztanyqc2", 157},
    {"ztqcinfo2", 158},
    {"ZTVAR_PROMPT", 159},
    {"ZTVAR_UNITS", 160},
    {"ZTVAR_COMMENT", 161},
    {"ZTVAR_ACCESS", 162},
    {"ztaccessinfo", 163},
    {"ztsiteinfo", 164},
    {"ZTSITE_ID", 165},
    {"ZTSITE_NAME", 166},
    {"ZTSITE_CONTACT", 167},
    {"ZTSITE_ADDRESS", 168},
    {"ZTSITE_FAX", 169},
    {"ZTSITE_PHONE", 170},
    {"ZTSITE_INVESTIGATOR", 171},
    {"ZTSITE_SUBJECTS", 172},
    {"ZTSITE_TEST", 173},
    {"ZTSITE_COUNTRY", 174},
    {"ZTSITE_BEGINDATE", 175},
    {"ZTSITE_ENDDATE", 176},
    {"ZTSITE_ENROLL", 177},
    {"ZTSITE_PROTOCOL1", 178},
    {"ZTSITE_PROTOCOLDATE1", 179},
    {"ZTSITE_PROTOCOL2", 180},
    {"ZTSITE_PROTOCOLDATE2", 181},
    {"ZTSITE_PROTOCOL3", 182},
    {"ZTSITE_PROTOCOLDATE3", 183},
    {"ZTSITE_PROTOCOL4", 184},
    {"ZTSITE_PROTOCOLDATE4", 185},
    {"ZTSITE_PROTOCOL5", 186},
    {"ZTSITE_PROTOCOLDATE5", 187},
    {"ZTSITE_REPLYTO", 188},
    {"ztprotocol", 189},
    {"ztvisitinfo", 190},
    {"ZTVISIT_DATE", 191},
    {"ZTVISIT_TYPE", 192},
    {"ZTVISIT_ACRONYM", 193},
    {"ZTVISIT_LABEL", 194},
    {"ZTVISIT_DUE", 195},
    {"ZTVISIT_OVERDUE", 196},
    {"ZTVISIT_REQUIREDPLATES", 197},
    {"ZTVISIT_OPTIONALPLATES", 198},
    {"ZTVISIT_ORDERPLATES", 199},
    {"ZTVISIT_MISSEDPLATE", 200},
    {"ztimageinfo", 201},
    {"ZTIMAGE_ARRIVAL", 202},
    {"ZTIMAGE_FIRSTARRIVAL", 203},
    {"ZTIMAGE_LASTARRIVAL", 204},
    {"ZTIMAGE_FORMAT", 205},
    {"ZTIMAGE_SENDER", 206},
    {"ZTIMAGE_PAGES", 207},
    {"ztreplyqc", 208},
    {"ZTVAR_MODNUM", 209},
    {"ZTVAR_MODNAME", 210},
    {"ZTVAR_MODDESC", 211},
    {"ztstudyinfo", 212},
    {"ZTSTUDY_NUMBER", 213},
    {"ZTSTUDY_NAME", 214},
    {"ZTSTUDY_YEAR", 215},
    {"ztpageinfo", 216},
    {"ZTPAGE_LABEL", 217},
    {"ztmoduleinfo", 218},
    {"ZTMODULE_NAME", 219},
    {"ZTMODULE_DESC", 220},
    {"ztyear", 221},
    {"ztmonth", 222},
    {"ztday", 223},
    {"ZTVAR_USER1", 224},
    {"ZTVAR_USER2", 225},
    {"ZTVAR_USER3", 226},
    {"ZTVAR_USER4", 227},
    {"ZTVAR_USER5", 228},
    {"ZTVAR_USER6", 229},
    {"ZTVAR_USER7", 230},
    {"ZTVAR_USER8", 231},
    {"ZTVAR_USER9", 232},
    {"ZTVAR_USER10", 233},
    {"ZTVAR_USER11", 234},
    {"ZTVAR_USER12", 235},
    {"ZTVAR_USER13", 236},
    {"ZTVAR_USER14", 237},
    {"ZTVAR_USER15", 238},
    {"ZTVAR_USER16", 239},
    {"ZTVAR_USER17", 240},
    {"ZTVAR_USER18", 241},
    {"ZTVAR_USER19", 242},
    {"ZTVAR_USER20", 243},
    {"ZTMODULE_USER1", 244},
    {"ZTMODULE_USER2", 245},
    {"ZTMODULE_USER3", 246},
    {"ZTMODULE_USER4", 247},
    {"ZTMODULE_USER5", 248},
    {"ZTMODULE_USER6", 249},
    {"ZTMODULE_USER7", 250},
    {"ZTMODULE_USER8", 251},
    {"ZTMODULE_USER9", 252},
    {"ZTMODULE_USER10", 253},
    {"ZTMODULE_USER11", 254},
    {"ZTMODULE_USER12", 255},
    {"ZTMODULE_USER13", 256},
    {"ZTMODULE_USER14", 257},
    {"ZTMODULE_USER15", 258},
    {"ZTMODULE_USER16", 259},
    {"ZTMODULE_USER17", 260},
    {"ZTMODULE_USER18", 261},
    {"ZTMODULE_USER19", 262},
    {"ZTMODULE_USER20", 263},
    {"ZTPLATE_USER1", 264},
    {"ZTPLATE_USER2", 265},
    {"ZTPLATE_USER3", 266},
    {"ZTPLATE_USER4", 267},
    {"ZTPLATE_USER5", 268},
    {"ZTPLATE_USER6", 269},
    {"ZTPLATE_USER7", 270},
    {"ZTPLATE_USER8", 271},
    {"ZTPLATE_USER9", 272},
    {"ZTPLATE_USER10", 273},
    {"ZTPLATE_USER11", 274},
    {"ZTPLATE_USER12", 275},
    {"ZTPLATE_USER13", 276},
    {"ZTPLATE_USER14", 277},
    {"ZTPLATE_USER15", 278},
    {"ZTPLATE_USER16", 279},
    {"ZTPLATE_USER17", 280},
    {"ZTPLATE_USER18", 281},
    {"ZTPLATE_USER19", 282},
    {"ZTPLATE_USER20", 283},
    {"ZTSTUDY_USER1", 284},
    {"ZTSTUDY_USER2", 285},
    {"ZTSTUDY_USER3", 286},
    {"ZTSTUDY_USER4", 287},
    {"ZTSTUDY_USER5", 288},
    {"ZTSTUDY_USER6", 289},
    {"ZTSTUDY_USER7", 290},
    {"ZTSTUDY_USER8", 291},
    {"ZTSTUDY_USER9", 292},
    {"ZTSTUDY_USER10", 293},
    {"ZTSTUDY_USER11", 294},
    {"ZTSTUDY_USER12", 295},
    {"ZTSTUDY_USER13", 296},
    {"ZTSTUDY_USER14", 297},
    {"ZTSTUDY_USER15", 298},
    {"ZTSTUDY_USER16", 299},
    {"ZTSTUDY_USER17", 300},
    {"ZTSTUDY_USER18", 301},
    {"ZTSTUDY_USER19", 302},
    {"ZTSTUDY_USER20", 303},
    {"ZTNEED_REST", 304},
    {"ztid2alias", 305},
    {"ztalias2id", 306},
    {"ztuserinfo", 307},
    {"ZTVAR_INSTRUCTION", 308},
    {"ZTVAR_CONSTANTVALUE", 309},
    {"ZTVAR_SKIPCONDITION", 310},
    {"ZTVAR_SKIP", 311},
    {"ZTVAR_SUBLABEL", 312},
    {"ztdirection", 94},
    {"ztstrtodate", 119},
    {"ztdatetostr", 120},
};

constexpr int kNewline = 1;
constexpr int kLine = 2;
constexpr int kSource = 3;
constexpr int kString = 4;
constexpr int kInt32 = 76;
constexpr int kFloat = 77;
constexpr int kIdentifier = 78;
constexpr int kCharacter = 79;
constexpr int kInt8 = 97;
constexpr int kInt64 = 154;

const QHash<QByteArray, int> &keywords()
{
    static const QHash<QByteArray, int> table = [] {
        QHash<QByteArray, int> t;
        for (const auto &entry : keywordTable)
            t.insert(QByteArray(entry.spelling), entry.code);
        return t;
    }();
    return table;
}

bool isIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isIdentifierChar(char c)
{
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

EcSourceCompiler::EcSourceCompiler(Version version)
    : m_version(version)
{
    if (m_version == Version2)
        m_tokens.append("$token=2", 9); // with its NUL
}

int EcSourceCompiler::keywordCode(const QByteArray &spelling)
{
    return keywords().value(spelling, -1);
}

void EcSourceCompiler::putNumber(quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        m_tokens.append(char((value >> (8 * i)) & 0xFF));
}

void EcSourceCompiler::putCode(int code)
{
    putNumber(quint64(code), m_version == Version2 ? 2 : 1);
}

void EcSourceCompiler::putText(const QByteArray &text)
{
    m_tokens.append(text);
    m_tokens.append('\0');
}

bool EcSourceCompiler::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1, line %2: %3").arg(m_file).arg(m_line).arg(message);
    return false;
}

bool EcSourceCompiler::addSource(const QString &name, const QByteArray &source)
{
    if (hasError())
        return false;
    m_file = name;
    m_line = 1;
    const QByteArray fileName = name.toUtf8();
    if (fileName.contains('\0'))
        return fail(QStringLiteral("the source name holds a NUL character"));
    putCode(kSource);
    putText(fileName);
    putCode(kLine);
    putNumber(1, 4);
    return tokenise(source);
}

bool EcSourceCompiler::lexNumber(const QByteArray &source, int &pos)
{
    const int start = pos;
    const int size = int(source.size());
    while (pos < size && isDigit(source[pos]))
        ++pos;
    bool isFloat = false;
    if (pos + 1 < size && source[pos] == '.' && isDigit(source[pos + 1])) {
        isFloat = true;
        ++pos;
        while (pos < size && isDigit(source[pos]))
            ++pos;
    }
    if (pos < size && (source[pos] == 'e' || source[pos] == 'E')) {
        int p = pos + 1;
        if (p < size && (source[p] == '+' || source[p] == '-'))
            ++p;
        if (p < size && isDigit(source[p])) {
            isFloat = true;
            pos = p;
            while (pos < size && isDigit(source[pos]))
                ++pos;
        }
    }
    if (pos < size && isIdentifierChar(source[pos]))
        return fail(QStringLiteral("bad number '%1'").arg(QString::fromUtf8(source.mid(start, pos - start + 1))));
    const QByteArray text = source.mid(start, pos - start);
    if (isFloat) {
        // The spelling travels as it was written; clients read it in the C form.
        putCode(kFloat);
        putText(text);
        return true;
    }
    quint64 value = 0;
    for (char c : text) {
        const quint64 digit = quint64(c - '0');
        if (value > (quint64(std::numeric_limits<qint64>::max()) - digit) / 10)
            return fail(QStringLiteral("integer constant %1 out of range").arg(QString::fromLatin1(text)));
        value = value * 10 + digit;
    }
    if (value <= 255) {
        putCode(kInt8);
        putNumber(value, 1);
    } else if (value <= quint64(std::numeric_limits<qint32>::max())) {
        putCode(kInt32);
        putNumber(value, 4);
    } else {
        putCode(kInt64);
        putNumber(value, 8);
    }
    return true;
}

bool EcSourceCompiler::lexString(const QByteArray &source, int &pos)
{
    const int size = int(source.size());
    QByteArray text;
    ++pos; // opening quote
    for (;;) {
        if (pos >= size || source[pos] == '\n')
            return fail(QStringLiteral("unterminated string"));
        const char c = source[pos++];
        if (c == '"')
            break;
        if (c == '\0')
            return fail(QStringLiteral("NUL character in a string"));
        if (c != '\\') {
            text.append(c);
            continue;
        }
        if (pos >= size)
            return fail(QStringLiteral("unterminated string"));
        const char escaped = source[pos++];
        switch (escaped) {
        case 'n':
            text.append('\n');
            break;
        case 't':
            text.append('\t');
            break;
        case 'r':
            text.append('\r');
            break;
        case '0':
            return fail(QStringLiteral("NUL character in a string"));
        case '\n':
            ++m_line; // a continued line
            putCode(kNewline);
            break;
        default:
            text.append(escaped);
            break;
        }
    }
    putCode(kString);
    putText(text);
    return true;
}

bool EcSourceCompiler::lexAt(const QByteArray &source, int &pos)
{
    static const char *const forms[] = {"@(T", "@[", "@PID", "@VISIT", "@PLATE", "@T"};
    for (const char *form : forms) {
        const QByteArray spelling(form);
        if (!source.mid(pos).startsWith(spelling))
            continue;
        const int end = pos + int(spelling.size());
        const bool wordLike = isIdentifierChar(spelling.back());
        if (wordLike && end < source.size() && isIdentifierChar(source[end]))
            continue;
        putCode(keywordCode(spelling));
        pos = end;
        return true;
    }
    return fail(QStringLiteral("unexpected character '@'"));
}

bool EcSourceCompiler::tokenise(const QByteArray &source)
{
    static const QHash<QByteArray, int> pairs = {{"<=", 5}, {">=", 6}, {"!=", 7}, {"==", 8}, {"&&", 9}, {"||", 10}};
    static const QByteArray singles = "(){}+-*/=<>";
    const int size = int(source.size());
    int pos = 0;
    while (pos < size) {
        const char c = source[pos];
        if (c == '\n') {
            putCode(kNewline);
            ++m_line;
            ++pos;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
            ++pos;
            continue;
        }
        if (c == '/' && pos + 1 < size && source[pos + 1] == '/') {
            while (pos < size && source[pos] != '\n')
                ++pos;
            continue;
        }
        if (c == '/' && pos + 1 < size && source[pos + 1] == '*') {
            pos += 2;
            for (;;) {
                if (pos >= size)
                    return fail(QStringLiteral("unterminated comment"));
                if (pos + 1 < size && source[pos] == '*' && source[pos + 1] == '/') {
                    pos += 2;
                    break;
                }
                if (source[pos] == '\n') {
                    putCode(kNewline);
                    ++m_line;
                }
                ++pos;
            }
            continue;
        }
        if (isIdentifierStart(c)) {
            const int start = pos;
            while (pos < size && isIdentifierChar(source[pos]))
                ++pos;
            const QByteArray word = source.mid(start, pos - start);
            const int code = keywordCode(word);
            if (code < 0) {
                putCode(kIdentifier);
                putText(word);
            } else if (m_version == Version1 && code > 255) {
                return fail(QStringLiteral("'%1' needs a version 2 token stream").arg(QString::fromLatin1(word)));
            } else {
                putCode(code);
            }
            continue;
        }
        if (isDigit(c)) {
            if (!lexNumber(source, pos))
                return false;
            continue;
        }
        if (c == '"') {
            if (!lexString(source, pos))
                return false;
            continue;
        }
        if (c == '@') {
            if (!lexAt(source, pos))
                return false;
            continue;
        }
        if (pos + 1 < size) {
            const int pair = pairs.value(source.mid(pos, 2), -1);
            if (pair > 0) {
                putCode(pair);
                pos += 2;
                continue;
            }
        }
        const int single = int(singles.indexOf(c));
        if (single >= 0) {
            putCode(98 + single);
            ++pos;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x21 || byte > 0x7E)
            return fail(QStringLiteral("unexpected character 0x%1").arg(int(byte), 2, 16, QLatin1Char('0')));
        putCode(kCharacter);
        m_tokens.append(c);
        ++pos;
    }
    return true;
}
