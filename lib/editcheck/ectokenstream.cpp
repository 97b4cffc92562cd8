#include "editcheck/ectokenstream.h"

#include "editcheck/ecmessages.h"
#include "editcheck/ecsymbol.h"

#include <cstring>
#include <list>
#include <string>

namespace {

const char *const keywordSpellings[EcCodeLast + 1] = {
    /*   0 */ nullptr, nullptr, nullptr, nullptr, nullptr, "<=",
    /*   6 */ ">=", "!=", "==", "&&", "||", "while",
    /*  12 */ "continue", "break", "return", "if", "else", "exit",
    /*  18 */ "format", "group", "ztmessage", "ztwarning", "zterror", "ztillegal",
    /*  24 */ "ztlegal", "ztmissingrecord", "ztmissing", "ztblank", "ztmissval", "ztmisscode",
    /*  30 */ "ztlookup", "ztaddqc", "ztaddmpqc", "ztanympqc", "ztdelmpqc", "ztanyqc",
    /*  36 */ "ztresqc", "ztunresqc", "ztgetlevel", "ztmoveto", "ztanyreason", "ztsystem",
    /*  42 */ "ztrun", "ztlength", "ztsubstr", "ztwhoami", "zttoday", "ztbulk",
    /*  48 */ "ztmatch", "ZTVAR_UNIQUE", "ZTVAR_NAME", "ZTVAR_TYPE", "ZTVAR_FORMAT", "ZTVAR_ENTER_VALUE",
    /*  54 */ "ZTVAR_STRING_VALUE", "ZTVAR_LEGAL", "ZTVAR_LABEL", "ZTVAR_NUMBER", "ZTVAR_DESC", "ZTVAR_REQUIRED",
    /*  60 */ "ZTVAR_HELP", "ZTPLATE_DESC", "ZTPLATE_FIELDS", "ZTPLATE_SQLCODING", "sqrt", "int",
    /*  66 */ "number", "choice", "check", "date", "vas", "string",
    /*  72 */ "edit", "@(T", "@T", "@[", nullptr, nullptr,
    /*  78 */ nullptr, nullptr, "ztgetfield", "ztvarname", "ztvarinfo", "ztask",
    /*  84 */ "ztopen", "ztread", "ztwrite", "ztrewind", "ztclose", "ztqcinfo",
    /*  90 */ "ztlostcode", "ztlosttext", "ztaddreason", "zteditqc", nullptr, "ztplateinfo",
    /*  96 */ "zttool", nullptr, "(", ")", "{", "}",
    /* 102 */ "+", "-", "*", "/", "=", "<",
    /* 108 */ ">", "ztreasoninfo", "ztexecute", "ztrole", "ztstay", "ztgetseq",
    /* 114 */ "ztaccess", "ZTACCESS_NORMAL", "ZTACCESS_VIEWONLY", "ztautoreason", "zttrigger", nullptr,
    /* 120 */ nullptr, "ztneed", "ZTNEED_HIDE", "ZTNEED_REQUIRED", "ZTNEED_OPTIONAL", "ZTNEED_UNEXPECTED",
    /* 126 */ "zthelp", "@PID", "@VISIT", "@PLATE", "ZTACCESS_MASKED", "ZTACCESS_HIDDEN",
    /* 132 */ "ztpref", "ZTPREF_CURRENT", "ZTPREF_SESSION", "ZTPREF_LOCK", "ztmode", "ztview",
    /* 138 */ "zttime", "ztdebug", "zttask", "ztcapture", "ZTNEED_TRIM", "ztprefinfo",
    /* 144 */ "ztpassword", "ztcenter", "ztentrypoint", "ztpasswdx", "ztclosestudy", "ztlogout",
    /* 150 */ "ztmetastatus", "ztmail", "ZTVAR_ESSENTIAL", "ztdisplay", nullptr, "ZTACCESS_IMMUTABLE",
    /* 156 */ "time", "ztanyqc2", "ztqcinfo2", "ZTVAR_PROMPT", "ZTVAR_UNITS", "ZTVAR_COMMENT",
    /* 162 */ "ZTVAR_ACCESS", "ztaccessinfo", "ztsiteinfo", "ZTSITE_ID", "ZTSITE_NAME", "ZTSITE_CONTACT",
    /* 168 */ "ZTSITE_ADDRESS", "ZTSITE_FAX", "ZTSITE_PHONE", "ZTSITE_INVESTIGATOR", "ZTSITE_SUBJECTS", "ZTSITE_TEST",
    /* 174 */ "ZTSITE_COUNTRY", "ZTSITE_BEGINDATE", "ZTSITE_ENDDATE", "ZTSITE_ENROLL", "ZTSITE_PROTOCOL1", "ZTSITE_PROTOCOLDATE1",
    /* 180 */ "ZTSITE_PROTOCOL2", "ZTSITE_PROTOCOLDATE2", "ZTSITE_PROTOCOL3", "ZTSITE_PROTOCOLDATE3", "ZTSITE_PROTOCOL4", "ZTSITE_PROTOCOLDATE4",
    /* 186 */ "ZTSITE_PROTOCOL5", "ZTSITE_PROTOCOLDATE5", "ZTSITE_REPLYTO", "ztprotocol", "ztvisitinfo", "ZTVISIT_DATE",
    /* 192 */ "ZTVISIT_TYPE", "ZTVISIT_ACRONYM", "ZTVISIT_LABEL", "ZTVISIT_DUE", "ZTVISIT_OVERDUE", "ZTVISIT_REQUIREDPLATES",
    /* 198 */ "ZTVISIT_OPTIONALPLATES", "ZTVISIT_ORDERPLATES", "ZTVISIT_MISSEDPLATE", "ztimageinfo", "ZTIMAGE_ARRIVAL", "ZTIMAGE_FIRSTARRIVAL",
    /* 204 */ "ZTIMAGE_LASTARRIVAL", "ZTIMAGE_FORMAT", "ZTIMAGE_SENDER", "ZTIMAGE_PAGES", "ztreplyqc", "ZTVAR_MODNUM",
    /* 210 */ "ZTVAR_MODNAME", "ZTVAR_MODDESC", "ztstudyinfo", "ZTSTUDY_NUMBER", "ZTSTUDY_NAME", "ZTSTUDY_YEAR",
    /* 216 */ "ztpageinfo", "ZTPAGE_LABEL", "ztmoduleinfo", "ZTMODULE_NAME", "ZTMODULE_DESC", "ztyear",
    /* 222 */ "ztmonth", "ztday", "ZTVAR_USER1", "ZTVAR_USER2", "ZTVAR_USER3", "ZTVAR_USER4",
    /* 228 */ "ZTVAR_USER5", "ZTVAR_USER6", "ZTVAR_USER7", "ZTVAR_USER8", "ZTVAR_USER9", "ZTVAR_USER10",
    /* 234 */ "ZTVAR_USER11", "ZTVAR_USER12", "ZTVAR_USER13", "ZTVAR_USER14", "ZTVAR_USER15", "ZTVAR_USER16",
    /* 240 */ "ZTVAR_USER17", "ZTVAR_USER18", "ZTVAR_USER19", "ZTVAR_USER20", "ZTMODULE_USER1", "ZTMODULE_USER2",
    /* 246 */ "ZTMODULE_USER3", "ZTMODULE_USER4", "ZTMODULE_USER5", "ZTMODULE_USER6", "ZTMODULE_USER7", "ZTMODULE_USER8",
    /* 252 */ "ZTMODULE_USER9", "ZTMODULE_USER10", "ZTMODULE_USER11", "ZTMODULE_USER12", "ZTMODULE_USER13", "ZTMODULE_USER14",
    /* 258 */ "ZTMODULE_USER15", "ZTMODULE_USER16", "ZTMODULE_USER17", "ZTMODULE_USER18", "ZTMODULE_USER19", "ZTMODULE_USER20",
    /* 264 */ "ZTPLATE_USER1", "ZTPLATE_USER2", "ZTPLATE_USER3", "ZTPLATE_USER4", "ZTPLATE_USER5", "ZTPLATE_USER6",
    /* 270 */ "ZTPLATE_USER7", "ZTPLATE_USER8", "ZTPLATE_USER9", "ZTPLATE_USER10", "ZTPLATE_USER11", "ZTPLATE_USER12",
    /* 276 */ "ZTPLATE_USER13", "ZTPLATE_USER14", "ZTPLATE_USER15", "ZTPLATE_USER16", "ZTPLATE_USER17", "ZTPLATE_USER18",
    /* 282 */ "ZTPLATE_USER19", "ZTPLATE_USER20", "ZTSTUDY_USER1", "ZTSTUDY_USER2", "ZTSTUDY_USER3", "ZTSTUDY_USER4",
    /* 288 */ "ZTSTUDY_USER5", "ZTSTUDY_USER6", "ZTSTUDY_USER7", "ZTSTUDY_USER8", "ZTSTUDY_USER9", "ZTSTUDY_USER10",
    /* 294 */ "ZTSTUDY_USER11", "ZTSTUDY_USER12", "ZTSTUDY_USER13", "ZTSTUDY_USER14", "ZTSTUDY_USER15", "ZTSTUDY_USER16",
    /* 300 */ "ZTSTUDY_USER17", "ZTSTUDY_USER18", "ZTSTUDY_USER19", "ZTSTUDY_USER20", "ZTNEED_REST", "ztid2alias",
    /* 306 */ "ztalias2id", "ztuserinfo", "ZTVAR_INSTRUCTION", "ZTVAR_CONSTANTVALUE", "ZTVAR_SKIPCONDITION", "ZTVAR_SKIP",
    /* 312 */ "ZTVAR_SUBLABEL",
};

struct Reader
{
    const unsigned char *start = nullptr;
    qint32 length = 0;
    qint32 cursor = 0;
    bool twoByteCodes = false;
    int line = 0;
    const char *source = "<>";
    EcTokenValue value{};
};

Reader reader;
EcSourcePosition nodePosition;

// Source names are shared by every node made while they were current, so they
// live as long as the process; each distinct name is kept once.
const char *keepSourceName(const char *name)
{
    static std::list<std::string> names;
    for (const std::string &kept : names) {
        if (kept == name)
            return kept.c_str();
    }
    names.emplace_back(name);
    return names.back().c_str();
}

qint32 remaining()
{
    return reader.length - reader.cursor;
}

// A number of the given width, most significant byte first. A stream that ends
// inside the number gives the shorter number of the bytes that were there.
qint64 readNumber(int bytes)
{
    quint64 value = 0;
    for (int i = 0; i < bytes && reader.cursor < reader.length; ++i)
        value = (value << 8) | reader.start[reader.cursor++];
    switch (bytes) {
    case 1:
        return qint64(quint8(value));
    case 2:
        return qint64(qint16(quint16(value)));
    case 4:
        return qint64(qint32(quint32(value)));
    default:
        return qint64(value);
    }
}

// The text at the cursor up to its NUL, or up to the end of the stream when the
// NUL is missing; the cursor moves past the NUL but never beyond the end.
QByteArray readText()
{
    const char *text = reinterpret_cast<const char *>(reader.start + reader.cursor);
    const void *nul = std::memchr(text, 0, size_t(remaining()));
    const qint32 size = nul ? qint32(static_cast<const char *>(nul) - text) : remaining();
    reader.cursor = qMin(reader.length, reader.cursor + size + 1);
    return QByteArray(text, size);
}

void checkHeader()
{
    static const char header[] = "$token=2";
    const qint32 headerSize = qint32(sizeof header);
    if (reader.length >= headerSize && std::memcmp(reader.start, header, size_t(headerSize)) == 0) {
        reader.twoByteCodes = true;
        reader.cursor = headerSize;
    }
}

int finishToken(int token)
{
    nodePosition.line = reader.line;
    nodePosition.source = reader.source;
    return token;
}

} // namespace

void tokenStreamReset(const char *data, int length)
{
    reader.start = reinterpret_cast<const unsigned char *>(data);
    reader.length = (data && length > 0) ? length : 0;
    reader.cursor = 0;
    reader.twoByteCodes = false;
}

EcTokenValue &tokenStreamValue()
{
    return reader.value;
}

EcSourcePosition &ecNodePosition()
{
    return nodePosition;
}

int tokenStreamLine()
{
    return reader.line;
}

const char *tokenStreamSource()
{
    return reader.source;
}

void tokenStreamResetPosition()
{
    reader.line = 0;
    reader.source = "<>";
    nodePosition = EcSourcePosition();
}

const char *ecKeywordSpelling(int code)
{
    return (code >= 0 && code <= EcCodeLast) ? keywordSpellings[code] : nullptr;
}

int tokenStreamNext()
{
    while (reader.cursor < reader.length) {
        if (reader.cursor == 0) {
            checkHeader();
            if (reader.cursor >= reader.length)
                break;
        }
        const qint64 code = readNumber(reader.twoByteCodes ? 2 : 1);
        switch (code) {
        case EcCodeNewline:
            ++reader.line;
            continue;
        case EcCodeLine:
            reader.line = int(readNumber(4));
            continue;
        case EcCodeSource:
            reader.source = keepSourceName(readText().constData());
            reader.line = reader.twoByteCodes ? 2 : 1;
            continue;
        case EcCodeString:
            reader.value.text = ecDuplicate(readText().constData());
            return finishToken(EcTokStringConst);
        case EcCodeInt32:
            reader.value.integer = readNumber(4);
            return finishToken(EcTokIntConst);
        case EcCodeInt8:
            reader.value.integer = readNumber(1);
            return finishToken(EcTokIntConst);
        case EcCodeInt64:
            reader.value.integer = readNumber(8);
            return finishToken(EcTokIntConst);
        case EcCodeFloat:
            reader.value.real = ecLeadingNumber(readText().constData());
            return finishToken(EcTokFloatConst);
        case EcCodeIdentifier:
            reader.value.symbol = lookupSymbol(readText().constData(), 0, true);
            return finishToken(EcTokIdentifier);
        case EcCodeCharacter:
            // the byte 0, or none at the end of the stream, is the end of the input
            return finishToken(int(readNumber(1)));
        default:
            break;
        }
        if (code >= 98 && code <= 108)
            return finishToken(int(static_cast<unsigned char>("(){}+-*/=<>"[code - 98])));
        if (code >= EcCodeLe && code <= EcCodeLast)
            return finishToken(ecKeywordToken(int(code)));
        ecError("Bad token: %d", int(code));
    }
    return finishToken(EcTokEnd);
}
