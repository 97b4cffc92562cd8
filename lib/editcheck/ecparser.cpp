#include "editcheck/ecparser.h"

#include "editcheck/ecbuiltin.h"
#include "editcheck/ecmessages.h"
#include "editcheck/ecnativestack.h"
#include "editcheck/ecnode.h"
#include "editcheck/ecsymbol.h"
#include "editcheck/ectokenstream.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// --- compile state -----------------------------------------------------------

EcDefinition *globalsList = nullptr;
char *dateFormat = nullptr;

// --- keyword codes by spelling ---------------------------------------------------

int code(const char *spelling)
{
    static const QHash<QByteArray, int> codes = [] {
        QHash<QByteArray, int> table;
        for (int c = 0; c <= EcCodeLast; ++c) {
            if (const char *s = ecKeywordSpelling(c))
                table.insert(QByteArray(s), c);
        }
        return table;
    }();
    const int c = codes.value(QByteArray(spelling), -1);
    Q_ASSERT_X(c >= 0, "edit-check parser", spelling);
    return c;
}

int kw(const char *spelling)
{
    return ecKeywordToken(code(spelling));
}

// Property keywords of the information built-ins, with the number each stands for.
struct CodeClass
{
    QHash<int, int> numbers; // token -> number
};

CodeClass makeClass(std::initializer_list<const char *> spellings, int first = 0)
{
    CodeClass c;
    int n = first;
    for (const char *s : spellings)
        c.numbers.insert(kw(s), n++);
    return c;
}

void addUserTokens(CodeClass &c, const char *prefix, int first)
{
    for (int i = 1; i <= 20; ++i)
        c.numbers.insert(kw(QByteArray(prefix).append(QByteArray::number(i)).constData()), first + i - 1);
}

struct CodeClasses
{
    CodeClass access, need, pref, variable, module, plate, site, visit, image, study, page;

    CodeClasses()
    {
        access = makeClass({"ZTACCESS_NORMAL", "ZTACCESS_VIEWONLY", "ZTACCESS_MASKED", "ZTACCESS_HIDDEN",
                            "ZTACCESS_IMMUTABLE"});
        need = makeClass({"ZTNEED_HIDE", "ZTNEED_REQUIRED", "ZTNEED_OPTIONAL", "ZTNEED_UNEXPECTED", "ZTNEED_TRIM",
                          "ZTNEED_REST"});
        pref = makeClass({"ZTPREF_CURRENT", "ZTPREF_SESSION", "ZTPREF_LOCK"});
        variable = makeClass({"ZTVAR_NAME", "ZTVAR_TYPE", "ZTVAR_FORMAT", "ZTVAR_ENTER_VALUE", "ZTVAR_LEGAL",
                              "ZTVAR_LABEL", "ZTVAR_NUMBER", "ZTVAR_STRING_VALUE", "ZTVAR_DESC", "ZTVAR_UNIQUE",
                              "ZTVAR_REQUIRED", "ZTVAR_HELP", "ZTVAR_ESSENTIAL", "ZTVAR_PROMPT", "ZTVAR_UNITS",
                              "ZTVAR_COMMENT", "ZTVAR_ACCESS", "ZTVAR_MODNUM", "ZTVAR_MODNAME", "ZTVAR_MODDESC"});
        addUserTokens(variable, "ZTVAR_USER", 20);
        const CodeClass tail = makeClass({"ZTVAR_INSTRUCTION", "ZTVAR_CONSTANTVALUE", "ZTVAR_SKIPCONDITION",
                                          "ZTVAR_SKIP", "ZTVAR_SUBLABEL"},
                                         40);
        variable.numbers.insert(tail.numbers);
        module = makeClass({"ZTMODULE_NAME", "ZTMODULE_DESC"});
        addUserTokens(module, "ZTMODULE_USER", 2);
        plate = makeClass({"ZTPLATE_DESC", "ZTPLATE_FIELDS", "ZTPLATE_SQLCODING"});
        addUserTokens(plate, "ZTPLATE_USER", 3);
        site = makeClass({"ZTSITE_ID", "ZTSITE_NAME", "ZTSITE_CONTACT", "ZTSITE_ADDRESS", "ZTSITE_FAX",
                          "ZTSITE_PHONE", "ZTSITE_INVESTIGATOR", "ZTSITE_SUBJECTS", "ZTSITE_TEST",
                          "ZTSITE_COUNTRY", "ZTSITE_BEGINDATE", "ZTSITE_ENDDATE", "ZTSITE_ENROLL",
                          "ZTSITE_PROTOCOL1", "ZTSITE_PROTOCOLDATE1", "ZTSITE_PROTOCOL2", "ZTSITE_PROTOCOLDATE2",
                          "ZTSITE_PROTOCOL3", "ZTSITE_PROTOCOLDATE3", "ZTSITE_PROTOCOL4", "ZTSITE_PROTOCOLDATE4",
                          "ZTSITE_PROTOCOL5", "ZTSITE_PROTOCOLDATE5", "ZTSITE_REPLYTO"});
        visit = makeClass({"ZTVISIT_DATE", "ZTVISIT_TYPE", "ZTVISIT_ACRONYM", "ZTVISIT_LABEL", "ZTVISIT_DUE",
                           "ZTVISIT_OVERDUE", "ZTVISIT_REQUIREDPLATES", "ZTVISIT_OPTIONALPLATES",
                           "ZTVISIT_ORDERPLATES", "ZTVISIT_MISSEDPLATE"},
                          1);
        image = makeClass({"ZTIMAGE_ARRIVAL", "ZTIMAGE_FIRSTARRIVAL", "ZTIMAGE_LASTARRIVAL", "ZTIMAGE_FORMAT",
                           "ZTIMAGE_SENDER", "ZTIMAGE_PAGES"});
        study = makeClass({"ZTSTUDY_NUMBER", "ZTSTUDY_NAME", "ZTSTUDY_YEAR"});
        addUserTokens(study, "ZTSTUDY_USER", 3);
        page = makeClass({"ZTPAGE_LABEL"});
    }
};

const CodeClasses &classes()
{
    static const CodeClasses c;
    return c;
}

// --- built-in call forms -----------------------------------------------------------

// Argument letters: f field as written, F field as a value, v value, p printable,
// k/V/P optional key/visit/plate, d optional default, m optional ", e" (more),
// q query field, r reason field, and the property classes A N R X M L S T I Y G.
enum LineRule { LineCurrent, LineFirstArgument, LineFirstOfList };

struct BuiltinForm
{
    const char *spelling; // nullptr: the form is keyed by code
    int code;
    int kind;
    const char *name;
    int type;
    const char *args;
    LineRule line;
};

// Forms whose arguments need their own handling carry args nullptr.
const BuiltinForm statementForms[] = {
    {"ztmessage", 0, EcBuiltinMessage, "message", EcVoid, "*", LineFirstOfList},
    {"ztdebug", 0, EcBuiltinDebug, "debug", EcVoid, "*", LineFirstOfList},
    {"ztwarning", 0, EcBuiltinWarning, "warning", EcVoid, "*", LineFirstOfList},
    {"zterror", 0, EcBuiltinError, "error", EcVoid, "*", LineFirstOfList},
    {"ztdisplay", 0, EcBuiltinDisplay, "display", EcVoid, "*", LineFirstOfList},
    {"zthelp", 0, EcBuiltinHelp, "help", EcVoid, "*", LineFirstOfList},
    {"ztillegal", 0, EcBuiltinIllegal, "ztillegal", EcVoid, "fm", LineCurrent},
    {"ztmoveto", 0, EcBuiltinMoveTo, "ztmoveto", EcVoid, "f", LineCurrent},
    {"ztstay", 0, EcBuiltinStay, "stay", EcVoid, "f", LineCurrent},
    {"ztaccess", 0, EcBuiltinAccess, "access", EcVoid, "fA", LineFirstArgument},
    {"ztautoreason", 0, EcBuiltinAutoReason, "autoreason", EcVoid, "v", LineCurrent},
    {"ztneed", 0, EcBuiltinNeed, "ztneed", EcVoid, "Nvv", LineCurrent},
    {"ztpref", 0, EcBuiltinPref, "pref", EcVoid, "vvR", LineFirstArgument},
};

const BuiltinForm expressionForms[] = {
    {"ztlegal", 0, EcBuiltinLegal, "legal", EcInt, "f", LineCurrent},
    {"ztaccessinfo", 0, EcBuiltinAccessInfo, "accessinfo", EcInt, "f", LineCurrent},
    {"ztmissing", 0, EcBuiltinMissing, "missing", EcInt, "v", LineCurrent},
    {"ztblank", 0, EcBuiltinBlank, "blank", EcInt, "v", LineCurrent},
    {"ztmissval", 0, EcBuiltinMissingValue, "missingval", EcStringType, "v", LineCurrent},
    {"ztmisscode", 0, EcBuiltinMissingCode, "missingcode", EcStringType, "v", LineCurrent},
    {"ztmissingrecord", 0, EcBuiltinMissingRecord, "missrec", EcInt, "kVP", LineCurrent},
    {"ztrole", 0, EcBuiltinRole, "role", EcStringType, nullptr, LineCurrent},
    {"ztlostcode", 0, EcBuiltinLostCode, "lostcode", EcStringType, "kVP", LineCurrent},
    {"ztlosttext", 0, EcBuiltinLostText, "losttext", EcStringType, "kVP", LineCurrent},
    {"ztlookup", 0, EcBuiltinLookup, "lookup", EcStringType, "vFvv", LineCurrent},
    {"ztaddqc", 0, EcBuiltinAddQuery, "addqc", EcInt, "fvvvvvm", LineCurrent},
    {"ztreplyqc", 0, EcBuiltinReplyQuery, "replyqc", EcInt, "fvvm", LineCurrent},
    {"zteditqc", 0, EcBuiltinEditQuery, "editqc", EcInt, nullptr, LineCurrent},
    {"ztaddmpqc", 0, EcBuiltinAddMissedPageQuery, "mp_qc", EcInt, "kVPvvvv", LineCurrent},
    {"ztdelmpqc", 0, EcBuiltinDeleteMissedPageQuery, "delmpqc", EcInt, "kVP", LineCurrent},
    {"ztanympqc", 0, EcBuiltinAnyMissedPageQuery, "anympqc", EcInt, "kVP", LineCurrent},
    {"ztanyqc", 0, EcBuiltinAnyQuery, "anyqc", EcInt, "fm", LineCurrent},
    {"ztresqc", 0, EcBuiltinResolvedQuery, "resqc", EcInt, "fm", LineCurrent},
    {"ztunresqc", 0, EcBuiltinUnresolvedQuery, "unresqc", EcInt, "fm", LineCurrent},
    {"ztanyqc2", 0, EcBuiltinAnyQuery2, "anyqc2", EcInt, "f", LineCurrent},
    {"ztqcinfo", 0, EcBuiltinQueryInfo, "qcinfo", EcStringType, "fqm", LineCurrent},
    {"ztqcinfo2", 0, EcBuiltinQueryInfo2, "qcinfo2", EcStringType, "fq", LineCurrent},
    {"ztanyreason", 0, EcBuiltinAnyReason, "anyreason", EcInt, "f", LineCurrent},
    {"ztaddreason", 0, EcBuiltinAddReason, "addreason", EcStringType, "fvm", LineCurrent},
    {"ztreasoninfo", 0, EcBuiltinReasonInfo, "reasoninfo", EcStringType, "fr", LineCurrent},
    {"int", 0, EcBuiltinInteger, "INT()", EcInt, "v", LineCurrent},
    {"sqrt", 0, EcBuiltinSquareRoot, "SQRT()", EcInt, "v", LineCurrent},
    {"ztlength", 0, EcBuiltinLength, "ztlength", EcInt, "p", LineCurrent},
    {"ztsubstr", 0, EcBuiltinSubstring, "substring", EcStringType, "pvv", LineFirstArgument},
    {"ztmatch", 0, EcBuiltinMatch, "match", EcInt, "ppp", LineCurrent},
    {"ztgetfield", 0, EcBuiltinGetField, "getfield", EcStringType, "pvv", LineCurrent},
    {"ztvarname", 0, EcBuiltinVariableInfo, "varname", EcStringType, nullptr, LineCurrent},
    {"ztvarinfo", 0, EcBuiltinVariableInfo, "varinfo", EcStringType, "fXm", LineCurrent},
    {"ztmoduleinfo", 0, EcBuiltinModuleInfo, "moduleinfo", EcStringType, "fM", LineCurrent},
    {"ztplateinfo", 0, EcBuiltinPlateInfo, "plateinfo", EcStringType, "vL", LineCurrent},
    {"ztsiteinfo", 0, EcBuiltinSiteInfo, "siteinfo", EcStringType, "kS", LineCurrent},
    {"ztvisitinfo", 0, EcBuiltinVisitInfo, "visitinfo", EcStringType, "kVT", LineCurrent},
    {"ztimageinfo", 0, EcBuiltinImageInfo, "imageinfo", EcStringType, "kVPvI", LineCurrent},
    {"ztpageinfo", 0, EcBuiltinPageInfo, "pageinfo", EcStringType, "kVPG", LineCurrent},
    {"ztstudyinfo", 0, EcBuiltinStudyInfo, "studyinfo", EcStringType, "Y", LineCurrent},
    {"ztprotocol", 0, EcBuiltinProtocol, "protocol", EcStringType, "kv", LineCurrent},
    {"ztgetseq", 0, EcBuiltinGetSequence, "getseq", EcStringType, "kP", LineCurrent},
    {"ztuserinfo", 0, EcBuiltinUserInfo, "userinfo", EcStringType, "v", LineCurrent},
    {"ztprefinfo", 0, EcBuiltinPrefInfo, "prefinfo", EcStringType, "v", LineCurrent},
    {"ztid2alias", 0, EcBuiltinIdToAlias, "id2alias", EcStringType, "v", LineCurrent},
    {"ztalias2id", 0, EcBuiltinAliasToId, "alias2id", EcInt, "v", LineCurrent},
    {"ztcenter", 0, EcBuiltinCenter, "center", EcInt, "v", LineCurrent},
    {"ztpassword", 0, EcBuiltinPassword, "password", EcInt, "vv", LineCurrent},
    {"ztpasswdx", 0, EcBuiltinPasswordX, "passwdx", EcInt, "vv", LineCurrent},
    {"ztclosestudy", 0, EcBuiltinCloseStudy, "closestudy", EcInt, "v", LineCurrent},
    {"ztlogout", 0, EcBuiltinLogout, "logout", EcInt, "v", LineCurrent},
    {"ztmetastatus", 0, EcBuiltinMetaStatus, "metastatus", EcInt, "kvvvvvv", LineCurrent},
    {"ztmail", 0, EcBuiltinMail, "mail", EcInt, "vvvv", LineCurrent},
    {"zttrigger", 0, EcBuiltinTrigger, "trigger", EcInt, "kVPddvv", LineCurrent},
    {"ztcapture", 0, EcBuiltinCapture, "capture", EcStringType, "vvvmm", LineCurrent},
    {"ztask", 0, EcBuiltinAsk, "ask", EcInt, "pvvvmm", LineCurrent},
    {"zttask", 0, EcBuiltinTask, "task", EcStringType, nullptr, LineCurrent},
    {"ztwhoami", 0, EcBuiltinWhoAmI, "whoami", EcStringType, "", LineCurrent},
    {"ztmode", 0, EcBuiltinMode, "mode", EcStringType, "", LineCurrent},
    {"ztview", 0, EcBuiltinView, "view", EcStringType, "", LineCurrent},
    {"ztentrypoint", 0, EcBuiltinEntryPoint, "entrypoint", EcStringType, "", LineCurrent},
    {"ztgetlevel", 0, EcBuiltinGetLevel, "getlevel", EcInt, "", LineCurrent},
    {"zttoday", 0, EcBuiltinToday, "today", EcDate, "", LineCurrent},
    {"zttime", 0, EcBuiltinTime, "zttime", EcStringType, "", LineCurrent},
    {"ztyear", 0, EcBuiltinYear, "year", EcDate, "f", LineCurrent},
    {"ztmonth", 0, EcBuiltinMonth, "month", EcDate, "f", LineCurrent},
    {"ztday", 0, EcBuiltinDay, "day", EcDate, "f", LineCurrent},
    {nullptr, EcCodeDateParse, EcBuiltinTextToDate, "strtodate", EcDate, "vvvv", LineCurrent},
    {nullptr, EcCodeDateFormat, EcBuiltinDateToText, "datetostr", EcStringType, "vv", LineCurrent},
    {nullptr, EcCodeDirection, EcBuiltinDirection, "direction", EcInt, "", LineCurrent},
    {"ztsystem", 0, EcBuiltinSystem, "system", EcVoid, "*", LineFirstOfList},
    {"ztrun", 0, EcBuiltinRun, "run", EcVoid, "*", LineCurrent},
    {"ztexecute", 0, EcBuiltinExecute, "execute", EcVoid, "*", LineCurrent},
    {"ztopen", 0, EcBuiltinOpen, "open", EcInt, "pvv", LineCurrent},
    {"ztread", 0, EcBuiltinRead, "read", EcInt, nullptr, LineCurrent},
    {"ztwrite", 0, EcBuiltinWrite, "write", EcInt, nullptr, LineCurrent},
    {"ztrewind", 0, EcBuiltinRewind, "rewind", EcInt, "p", LineCurrent},
    {"ztclose", 0, EcBuiltinClose, "close", EcInt, "p", LineCurrent},
    {"ztbulk", 0, EcBuiltinTool, "tool", EcInt, nullptr, LineCurrent},
    {"zttool", 0, EcBuiltinTool, "tool", EcInt, nullptr, LineCurrent},
};

int formToken(const BuiltinForm &form)
{
    return form.spelling ? kw(form.spelling) : ecKeywordToken(form.code);
}

const QHash<int, const BuiltinForm *> &formsByToken(bool statements)
{
    static const auto build = [](const BuiltinForm *begin, const BuiltinForm *end) {
        QHash<int, const BuiltinForm *> table;
        for (const BuiltinForm *f = begin; f != end; ++f)
            table.insert(formToken(*f), f);
        return table;
    };
    static const QHash<int, const BuiltinForm *> statementTable =
        build(std::begin(statementForms), std::end(statementForms));
    static const QHash<int, const BuiltinForm *> expressionTable =
        build(std::begin(expressionForms), std::end(expressionForms));
    return statements ? statementTable : expressionTable;
}

bool isUserPropertyToken(int token)
{
    const int c = token - EcTokKeyword;
    return c >= 224 && c <= 303;
}

// --- the parser ------------------------------------------------------------------

struct Token
{
    int id = EcTokEnd;
    EcTokenValue value{};
    EcSourcePosition position;
};

struct Unwind
{
};

struct Abort
{
    int result;
};

class Parser
{
public:
    int run();
    void reportSyntaxError(const char *message);

private:
    // tokens
    const Token &peek(int ahead = 0);
    Token take();
    void discard();
    bool at(int id) { return peek().id == id; }
    bool accept(int id);
    void expect(int id);
    [[noreturn]] void fail();
    [[noreturn]] void exhausted();
    void recoverTo(int id);

    // nodes
    EcNode *make(int kind, const char *name, EcNode *a = nullptr, EcNode *b = nullptr, EcNode *c = nullptr);
    EcNode *value(EcNode *node);
    EcNode *printable(EcNode *node);
    EcNode *constant(qint64 number, const char *name = "const");
    EcNode *makeAssignment(EcNode *target, EcNode *valueNode);
    EcNode *makeArithmetic(int kind, const char *name, EcNode *left, EcNode *right);
    EcNode *errorNode(const char *name);
    EcNode *variableNode(EcDefinition *def, EcNode *selector);

    // program
    void parseItem();
    int parseResultType();
    bool atType();
    int parseType();
    EcDefinition *parseDeclarators();
    EcDefinition *parseDeclarator(EcSymbol *symbol);
    void parseDefinition(int resultType, EcSymbol *symbol);
    void appendImplicitReturn(EcNode *&body);

    // statements
    EcNode *parseStatementList();
    EcNode *parseStatement();
    EcNode *parseIf();

    // expressions
    EcNode *parseExpression();
    EcNode *infixNode(const struct BinaryOperator &op, EcNode *left, EcNode *right);
    EcNode *prefixNode(int token, EcNode *operand);
    EcNode *parsePrimary();
    EcNode *parseCall();

    // fields
    EcNode *parseField();
    EcNode *parseFieldName(EcSymbol *symbol, EcNode *selector);
    EcNode *parseKeysNode(EcSymbol *symbol, EcNode *key, EcNode *selector);
    EcNode *parseOptional(int kind);
    EcSymbol *takeIdentifier();
    EcNode *moduleNameNode(EcSymbol *symbol);

    // built-ins
    EcNode *parseBuiltin(const BuiltinForm &form);
    EcNode *parseItems(int &count);
    EcNode *parseArgument(char letter);
    EcNode *parseCodeArgument(const CodeClass &codeClass);
    EcNode *parsePseudoField(int plate, const char *what);
    EcNode *parseQueryChanges();

    // Nodes made while the current top-level item is read, so that a statement
    // abandoned by a syntax error can give its nodes back to the pool.
    struct MadeNode
    {
        EcNode *node;
        quint64 serial;
    };
    std::vector<MadeNode> m_made;
    void reclaimSince(size_t mark);

    std::deque<Token> m_tokens;
    int m_recovery = 0;
    int m_depth = 0;
    int m_currentType = EcVoid;
    int m_loopDepth = 0;

    friend struct DepthGuard;
    friend struct LoopGuard;
};

struct DepthGuard
{
    DepthGuard(Parser &parser, int units)
        : p(parser)
        , n(units)
    {
        p.m_depth += n;
        if (p.m_depth > kEcParserStackLimit || ecNativeStackLow())
            p.exhausted();
    }
    ~DepthGuard() { p.m_depth -= n; }
    Parser &p;
    int n;
};

struct LoopGuard
{
    explicit LoopGuard(Parser &parser)
        : p(parser)
    {
        ++p.m_loopDepth;
    }
    ~LoopGuard() { --p.m_loopDepth; }
    Parser &p;
};

Parser *activeParser = nullptr;

const Token &Parser::peek(int ahead)
{
    while (int(m_tokens.size()) <= ahead) {
        // Looking ahead must not move the line that new nodes take.
        const EcSourcePosition kept = ecNodePosition();
        Token token;
        token.id = tokenStreamNext();
        token.value = tokenStreamValue();
        token.position = ecNodePosition();
        ecNodePosition() = kept;
        m_tokens.push_back(token);
    }
    return m_tokens[size_t(ahead)];
}

Token Parser::take()
{
    peek();
    Token token = m_tokens.front();
    m_tokens.pop_front();
    ecNodePosition() = token.position;
    if (m_recovery > 0)
        --m_recovery;
    return token;
}

void Parser::discard()
{
    peek();
    Token &token = m_tokens.front();
    if (token.id == EcTokStringConst)
        std::free(token.value.text);
    m_tokens.pop_front();
}

bool Parser::accept(int id)
{
    if (!at(id))
        return false;
    take();
    return true;
}

void Parser::expect(int id)
{
    if (!accept(id))
        fail();
}

void Parser::fail()
{
    if (m_recovery == 0)
        reportSyntaxError("syntax error");
    else if (m_recovery == 3 && at(EcTokEnd))
        throw Abort{1};
    throw Unwind{};
}

void Parser::exhausted()
{
    reportSyntaxError("memory exhausted");
    throw Abort{2};
}

// Skips tokens up to and including the next one of the given id, as the error
// rules of the grammar do; the end of the input ends the parse.
void Parser::recoverTo(int id)
{
    m_recovery = 3;
    while (!at(id)) {
        if (at(EcTokEnd))
            throw Abort{1};
        discard();
    }
    take();
}

void Parser::reportSyntaxError(const char *message)
{
    QByteArray text(message, int(qMin<size_t>(std::strlen(message), 31)));
    const Token &token = peek();
    const int id = token.id;
    if (id == EcTokEnd || (id > 0 && id < 256)) {
        text += ", near token '";
        if (id != EcTokEnd)
            text += char(id) + QByteArray("'");
        ecError("%s", text.constData());
        return;
    }
    if (isUserPropertyToken(id)) {
        ecError("%s, token '%s' already used by user-defined property", text.constData(),
                ecKeywordSpelling(id - EcTokKeyword));
        return;
    }
    QByteArray near;
    switch (id) {
    case EcTokIdentifier:
        near = token.value.symbol ? QByteArray(token.value.symbol->name) : QByteArray();
        break;
    case EcTokStringConst:
        near = token.value.text ? QByteArray(token.value.text) : QByteArray();
        break;
    case EcTokIntConst:
        near = "<constant " + QByteArray::number(token.value.integer) + ">";
        break;
    case EcTokFloatConst:
        near = "<constant " + ecFormatFixed(token.value.real) + ">";
        break;
    default: {
        const char *spelling = ecKeywordSpelling(id - EcTokKeyword);
        near = spelling ? QByteArray(spelling) : QByteArray("<unknown>");
        break;
    }
    }
    ecError("%s, near token '%s'", text.constData(), near.constData());
}

// --- nodes ---------------------------------------------------------------------

EcNode *Parser::make(int kind, const char *name, EcNode *a, EcNode *b, EcNode *c)
{
    EcNode *node = newNode(kind, name);
    node->a = a;
    node->b = b;
    node->c = c;
    m_made.push_back({node, node->serial});
    return node;
}

// Every node made since the mark belongs to the abandoned statement alone (a
// statement declares nothing and nothing older points at its nodes); nodes
// already freed, or freed and made again, are recognised by their serial.
void Parser::reclaimSince(size_t mark)
{
    for (size_t i = mark; i < m_made.size(); ++i) {
        EcNode *node = m_made[i].node;
        if (node->kind == EcKindFree || node->serial != m_made[i].serial)
            continue;
        node->a = node->b = node->c = node->next = nullptr;
        freeTree(node);
    }
    m_made.resize(mark);
}

EcNode *Parser::value(EcNode *node)
{
    if (!node || !(node->flags & EcStoragePlace))
        return node;
    EcNode *rvalue = make(EcKindRvalue, "rvalue", node);
    rvalue->type = node->type;
    rvalue->line = node->line;
    return rvalue;
}

EcNode *Parser::printable(EcNode *node)
{
    EcNode *v = value(node);
    EcNode *p = make(EcKindPrintable, "make printable", v);
    p->type = v ? v->type : EcVoid;
    p->line = v ? v->line : p->line;
    return p;
}

EcNode *Parser::constant(qint64 number, const char *name)
{
    EcNode *node = make(EcKindConst, name);
    node->value.integer = number;
    node->type = EcInt;
    return node;
}

EcNode *Parser::makeAssignment(EcNode *target, EcNode *valueNode)
{
    EcNode *node;
    if (target && (target->flags & EcStoragePlace)) {
        node = make(EcKindAssign, "=", target, nullptr, value(valueNode));
    } else {
        ecError("LHS of expression not assignment compatible");
        node = make(EcKindNull, "non-lval", target, nullptr, value(valueNode));
    }
    if (target) {
        node->type = target->type;
        node->line = target->line;
    }
    return node;
}

EcNode *Parser::makeArithmetic(int kind, const char *name, EcNode *left, EcNode *right)
{
    EcNode *node = make(kind, name, value(left), nullptr, value(right));
    node->line = left->line;
    node->type = operatorResultType(node);
    return node;
}

EcNode *Parser::errorNode(const char *name)
{
    EcNode *node = make(EcKindNull, name);
    node->type = EcVoid;
    return node;
}

EcNode *Parser::variableNode(EcDefinition *def, EcNode *selector)
{
    EcNode *node = make(EcKindVariable, def->symbol->name, selector);
    node->flags = EcStoragePlace;
    node->type = def->valueType;
    node->value.definition = def;
    ++def->references;
    return node;
}

// --- program -------------------------------------------------------------------------

int Parser::run()
{
    m_tokens.clear();
    m_recovery = 0;
    m_depth = 0;
    int result = 0;
    try {
        while (!at(EcTokEnd)) {
            m_made.clear();
            try {
                parseItem();
            } catch (const Unwind &) {
                recoverTo('}');
            }
        }
    } catch (const Abort &abort) {
        result = abort.result;
    }
    while (!m_tokens.empty())
        discard();
    return result;
}

bool Parser::atType()
{
    static const int types[] = {kw("number"), kw("choice"), kw("check"), kw("string"),
                                kw("date"),   kw("vas"),    kw("time")};
    for (int t : types) {
        if (at(t))
            return true;
    }
    return false;
}

int Parser::parseType()
{
    static const QHash<int, int> types = {
        {kw("number"), EcInt}, {kw("choice"), EcChoice}, {kw("check"), EcCheck}, {kw("string"), EcStringType},
        {kw("date"), EcDate},  {kw("vas"), EcVas},       {kw("time"), EcTime}};
    const auto found = types.constFind(peek().id);
    if (found == types.constEnd())
        fail();
    take();
    return found.value();
}

int Parser::parseResultType()
{
    if (accept(kw("edit")))
        return EcEdit;
    return parseType();
}

EcSymbol *Parser::takeIdentifier()
{
    if (!at(EcTokIdentifier))
        fail();
    return take().value.symbol;
}

void Parser::parseItem()
{
    if (at(kw("date")) && peek(1).id == kw("format")) {
        take();
        take();
        if (!at(EcTokStringConst))
            fail();
        char *text = take().value.text;
        if (dateFormat) {
            ecError("date format can only be specified once");
            std::free(text);
        } else {
            dateFormat = text;
        }
        return;
    }
    const int resultType = parseResultType();
    if (at(EcTokIdentifier) && peek(1).id == '(') {
        EcSymbol *symbol = takeIdentifier();
        parseDefinition(resultType, symbol);
        return;
    }
    EcDefinition *list = parseDeclarators();
    expect(';');
    if (resultType == EcEdit)
        ecError("'edit' cannot be used with global variable declarations");
    EcDefinition *last = nullptr;
    for (EcDefinition *def = list; def; def = def->declarationLink) {
        def->valueType = resultType;
        def->fieldType = resultType;
        last = def;
    }
    if (!last)
        return;
    EcDefinition **link = &globalsList;
    while (*link)
        link = &(*link)->declarationLink;
    *link = list;
}

EcDefinition *Parser::parseDeclarators()
{
    EcDefinition *list = parseDeclarator(takeIdentifier());
    while (accept(',')) {
        EcDefinition *def = parseDeclarator(takeIdentifier());
        def->declarationLink = list;
        list = def;
    }
    return list;
}

EcDefinition *Parser::parseDeclarator(EcSymbol *symbol)
{
    // The initialiser is read before the variable is declared, so it sees the
    // names as they were before this declarator.
    EcNode *initialiser = nullptr;
    if (accept('=')) {
        DepthGuard head(*this, 5);
        initialiser = parseExpression();
    }
    if (symbol->definitions)
        ecWarning("variable '%s' hides previous/schema declaration", symbol->name);
    EcDefinition *def = newDefinition(symbol, 0, true);
    if (initialiser) {
        EcNode *target = make(EcKindVariable, symbol->name);
        target->flags = EcStoragePlace;
        target->value.definition = def;
        ++def->references;
        EcNode *assign = make(EcKindAssign, "=", target, nullptr, value(initialiser));
        def->body = make(EcKindExpression, "decl_expr", assign);
    }
    return def;
}

void Parser::parseDefinition(int resultType, EcSymbol *symbol)
{
    DepthGuard head(*this, 10);
    expect('(');
    m_currentType = resultType;
    m_loopDepth = 0;
    const char *name = symbol->name;

    EcDefinition *first = symbol->definitions;
    EcDefinition *function = nullptr;
    if (first && (first->flags & EcDefDefined))
        ecError("'%s' previously defined", name);
    if (first) {
        if (!(first->flags & EcDefCallable)) {
            // A study field or a variable keeps its own definition; the function
            // gets a fresh one so that its body never becomes a variable's initialiser.
            ecError("variable '%s' cannot be used as a function/edit", name);
            function = newDefinition(symbol, EcDefCallable | EcDefDefined, true);
            function->argumentCount = -1;
            function->valueType = resultType;
            function->fieldType = resultType;
        } else {
            first->flags |= EcDefDefined;
            if (resultType == EcEdit)
                ecError("edit '%s' previously used as function", name);
            function = first;
        }
    } else {
        function = newDefinition(symbol, EcDefCallable | EcDefDefined, true);
        function->argumentCount = -1;
        function->valueType = resultType;
        function->fieldType = resultType;
    }
    if (function->valueType != resultType)
        ecError("'%s' previously implicitly declared NUMBER", name);

    // parameters, in source order
    EcDefinition *parameters = nullptr;
    EcDefinition **parameterLink = &parameters;
    int parameterCount = 0;
    if (!at(')')) {
        do {
            const int type = parseType();
            EcSymbol *parameterSymbol = takeIdentifier();
            EcDefinition *parameter = newDefinition(parameterSymbol, 0, true);
            parameter->valueType = type;
            parameter->fieldType = type;
            *parameterLink = parameter;
            parameterLink = &parameter->declarationLink;
            ++parameterCount;
        } while (accept(','));
    }
    expect(')');
    expect('{');

    // local variables, in declaration order
    EcDefinition *locals = nullptr;
    EcDefinition **localLink = &locals;
    while (atType()) {
        const int type = parseType();
        EcDefinition *declared = parseDeclarators();
        expect(';');
        for (EcDefinition *def = declared; def; def = def->declarationLink) {
            def->valueType = type;
            def->fieldType = type;
        }
        *localLink = declared;
        while (*localLink)
            localLink = &(*localLink)->declarationLink;
    }

    // groups, the newest first
    EcDefinition *groups = nullptr;
    while (accept(kw("group"))) {
        EcSymbol *groupSymbol = takeIdentifier();
        EcNode *members = nullptr;
        int memberCount = 0;
        do {
            members = ecAppendList(members, parseField());
            ++memberCount;
        } while (accept(','));
        expect(';');
        EcDefinition *group = newDefinition(groupSymbol, EcDefGroup, true);
        group->body = members;
        group->valueType = EcUnknown;
        group->fieldType = EcUnknown;
        group->argumentCount = memberCount;
        group->declarationLink = groups;
        groups = group;
    }

    // the function's own record, whatever names the declarations above used
    int index = 0;
    for (EcDefinition *parameter = parameters; parameter; parameter = parameter->declarationLink, ++index) {
        parameter->slot = -1 - index;
        if (index < kEcMaxParameterTypes)
            function->parameterTypes[index] = parameter->valueType;
    }
    if (parameterCount >= kEcMaxParameterTypes)
        ecError("'%s' has more than %d arguments", name, parameterCount);
    if (resultType == EcEdit)
        function->flags |= EcDefEdit;
    if (function->argumentCount != -1 && function->argumentCount != parameterCount)
        ecError("'%s' previously used with %d arguments", name, function->argumentCount);
    function->argumentCount = parameterCount;

    EcNode *prologue = nullptr;
    int slot = 0;
    if (locals) {
        EcNode *reserve = make(EcKindDeclarations, "reserve space");
        reserve->value.definitions = locals;
        for (EcDefinition *local = locals; local; local = local->declarationLink) {
            ++local->references;
            local->slot = slot++;
        }
        prologue = reserve;
    }
    for (EcDefinition *group = groups; group; group = group->declarationLink) {
        // The members now belong to the body alone: a group released after an
        // abandoned parse must not free them a second time.
        prologue = ecAppendList(prologue, group->body);
        group->body = nullptr;
        group->slot = slot;
        slot += group->argumentCount;
    }

    EcNode *statements = parseStatementList();
    expect('}');

    EcNode *body = ecAppendList(prologue, statements);
    if (resultType != EcEdit)
        appendImplicitReturn(body);
    releaseDefinitions(parameters);
    releaseDefinitions(locals);
    releaseDefinitions(groups);
    if (function->body)
        freeTree(function->body);
    function->body = body;
}

void Parser::appendImplicitReturn(EcNode *&body)
{
    if (body && body->tail->kind == EcKindReturn)
        return;
    EcNode *node = make(EcKindReturn, "return", constant(0));
    body = ecAppendList(body, node);
}

// --- statements ----------------------------------------------------------------------

EcNode *Parser::parseStatementList()
{
    EcNode *list = nullptr;
    while (!at('}')) {
        const size_t mark = m_made.size();
        try {
            list = ecAppendList(list, parseStatement());
        } catch (const Unwind &) {
            // The error rule of a statement list: skip to the next ";" and start
            // the list again, dropping the statements read before the error.
            reclaimSince(mark);
            freeTree(list);
            list = nullptr;
            recoverTo(';');
        }
    }
    return list;
}

EcNode *Parser::parseStatement()
{
    DepthGuard guard(*this, 1);
    const int id = peek().id;
    if (id == '{') {
        take();
        DepthGuard block(*this, 1);
        EcNode *list = parseStatementList();
        expect('}');
        return list;
    }
    if (id == ';') {
        take();
        return nullptr;
    }
    if (id == kw("while")) {
        take();
        expect('(');
        EcNode *condition = parseExpression();
        expect(')');
        if (containsAssignment(condition))
            ecWarning("'while' statement expression contains assignment operator");
        EcNode *body;
        {
            LoopGuard loop(*this);
            DepthGuard head(*this, 3);
            body = parseStatement();
        }
        EcNode *node = make(EcKindWhile, "while", value(condition), nullptr, body);
        node->line = condition->line;
        return node;
    }
    if (id == kw("break") || id == kw("continue")) {
        const bool isBreak = id == kw("break");
        take();
        expect(';');
        if (m_loopDepth == 0)
            ecError(isBreak ? "'break' statement not in a loop" : "'continue' statement not in a loop");
        return make(isBreak ? EcKindBreak : EcKindContinue, isBreak ? "break" : "continue");
    }
    if (id == kw("if"))
        return parseIf();
    if (id == kw("return")) {
        take();
        if (accept(';')) {
            if (m_currentType != EcEdit)
                ecError("functions must return values");
            return make(EcKindReturn, "return", constant(0));
        }
        EcNode *result = value(parseExpression());
        expect(';');
        if (m_currentType == EcEdit)
            ecError("edits cannot return values");
        EcNode *node = make(EcKindReturn, "return", result);
        node->type = result->type;
        return node;
    }
    if (id == kw("exit")) {
        take();
        expect(';');
        return make(EcKindExit, "exit");
    }
    if (const BuiltinForm *form = formsByToken(true).value(id)) {
        EcNode *node = parseBuiltin(*form);
        expect(';');
        return node;
    }
    EcNode *expression = parseExpression();
    expect(';');
    EcNode *node = make(EcKindExpression, "expression", expression);
    node->type = expression->type;
    node->flags = expression->flags;
    node->line = expression->line;
    return node;
}

EcNode *Parser::parseIf()
{
    take();
    expect('(');
    EcNode *condition = parseExpression();
    expect(')');
    if (containsAssignment(condition))
        ecWarning("'if' statement expression contains assignment operator");
    condition = value(condition);
    EcNode *then = parseStatement();
    if (accept(kw("else"))) {
        DepthGuard head(*this, 2);
        EcNode *otherwise = parseStatement();
        EcNode *node = make(EcKindIf, "ifelse", condition, then, otherwise);
        node->line = condition->line;
        return node;
    }
    if (!then)
        ecWarning("'if' statement without any actions");
    EcNode *node = make(EcKindIf, "if", condition, then);
    node->line = condition->line;
    return node;
}

// --- expressions ------------------------------------------------------------------

// Binary operators by binding level, loosest first; only "=" groups right to left.
struct BinaryOperator
{
    int token;
    int kind;
    const char *name;
    int level;
};

const BinaryOperator *binaryOperator(int token)
{
    static const BinaryOperator operators[] = {
        {'=', EcKindAssign, "=", 1},        {kw("||"), EcKindOr, "||", 2},    {kw("&&"), EcKindAnd, "&&", 3},
        {'>', EcKindGt, ">", 4},            {kw(">="), EcKindGe, ">=", 4},    {'<', EcKindLt, "<", 4},
        {kw("<="), EcKindLe, "<=", 4},      {kw("=="), EcKindEq, "==", 4},    {kw("!="), EcKindNe, "!=", 4},
        {'+', EcKindAdd, "+", 5},           {'-', EcKindSub, "-", 5},         {'*', EcKindMul, "*", 6},
        {'/', EcKindDiv, "/", 6},           {'%', EcKindMod, "%", 6},         {'^', EcKindPower, "^", 7}};
    for (const BinaryOperator &op : operators) {
        if (op.token == token)
            return &op;
    }
    return nullptr;
}

// An operator waiting for its operands on the expression parser's own stack,
// with the parser stack entries it stands for.
struct PendingOperator
{
    enum Form { Parenthesis, Prefix, Infix } form;
    const BinaryOperator *infix;
    int prefix;
    int entries;
};

// Operator precedence over explicit stacks: parentheses, prefix and infix
// operators nest without using the native stack, however deep the input.
EcNode *Parser::parseExpression()
{
    DepthGuard guard(*this, 0);
    const int depthOnEntry = m_depth;
    struct RestoreDepth
    {
        Parser &p;
        int depth;
        ~RestoreDepth() { p.m_depth = depth; }
    } restore{*this, depthOnEntry};

    std::vector<EcNode *> operands;
    std::vector<PendingOperator> operators;
    int openParentheses = 0;
    auto push = [&](const PendingOperator &op) {
        operators.push_back(op);
        m_depth += op.entries;
        if (m_depth > kEcParserStackLimit)
            exhausted();
    };
    auto reduceTop = [&] {
        const PendingOperator op = operators.back();
        operators.pop_back();
        m_depth -= op.entries;
        if (op.form == PendingOperator::Prefix) {
            operands.back() = prefixNode(op.prefix, operands.back());
        } else if (op.form == PendingOperator::Infix) {
            EcNode *right = operands.back();
            operands.pop_back();
            operands.back() = infixNode(*op.infix, operands.back(), right);
        }
    };
    // Reduces what binds at least as tightly as an infix operator of this level.
    auto reduceFor = [&](const BinaryOperator &incoming) {
        while (!operators.empty()) {
            const PendingOperator &top = operators.back();
            if (top.form == PendingOperator::Parenthesis)
                return;
            if (top.form == PendingOperator::Infix
                && (top.infix->level < incoming.level
                    || (top.infix->level == incoming.level && incoming.kind == EcKindAssign)))
                return;
            reduceTop();
        }
    };

    for (;;) {
        const int id = peek().id;
        if (id == '(') {
            take();
            int entries = 1;
            if (atType()) {
                // "(" type ")" "(" expression ")": the type is read and ignored
                parseType();
                expect(')');
                expect('(');
                entries = 4;
            }
            push({PendingOperator::Parenthesis, nullptr, 0, entries});
            ++openParentheses;
            continue;
        }
        if (id == '-' || id == '!') {
            take();
            push({PendingOperator::Prefix, nullptr, id, 1});
            continue;
        }
        operands.push_back(parsePrimary());
        for (;;) {
            const int next = peek().id;
            if (const BinaryOperator *op = binaryOperator(next)) {
                reduceFor(*op);
                take();
                push({PendingOperator::Infix, op, 0, 2});
                break;
            }
            if (next == ')' && openParentheses > 0) {
                while (operators.back().form != PendingOperator::Parenthesis)
                    reduceTop();
                reduceTop();
                --openParentheses;
                take();
                continue;
            }
            if (openParentheses > 0)
                fail();
            while (!operators.empty())
                reduceTop();
            return operands.back();
        }
    }
}

EcNode *Parser::infixNode(const BinaryOperator &op, EcNode *left, EcNode *right)
{
    switch (op.kind) {
    case EcKindAssign:
        return makeAssignment(left, right);
    case EcKindOr:
    case EcKindAnd: {
        EcNode *node = make(op.kind, op.name, value(left), nullptr, value(right));
        node->type = EcInt;
        node->line = left->line;
        return node;
    }
    case EcKindGt:
    case EcKindGe:
    case EcKindLt:
    case EcKindLe:
    case EcKindEq:
    case EcKindNe: {
        EcNode *node = make(op.kind, op.name, value(left), nullptr, value(right));
        node->type = EcInt;
        return node;
    }
    default:
        return makeArithmetic(op.kind, op.name, left, right);
    }
}

EcNode *Parser::prefixNode(int token, EcNode *operand)
{
    if (token == '!') {
        EcNode *node = make(EcKindNot, "!", value(operand));
        node->type = EcInt;
        return node;
    }
    if (operand->kind == EcKindConst) {
        operand->value.integer = qint64(0ull - quint64(operand->value.integer));
        return operand;
    }
    if (operand->kind == EcKindFloat) {
        operand->value.real = -operand->value.real;
        return operand;
    }
    EcNode *node = make(EcKindNegate, "unary minus", value(operand));
    node->type = operand->type;
    node->line = operand->line;
    return node;
}

EcNode *Parser::parsePrimary()
{
    const Token &token = peek();
    const int id = token.id;
    if (id == '.' && peek(1).id != EcTokIdentifier) {
        take();
        EcNode *node = make(EcKindCurrentField, "curr_field");
        node->type = EcInt;
        return node;
    }
    if (id == EcTokIntConst) {
        const qint64 number = take().value.integer;
        return constant(number);
    }
    if (id == EcTokFloatConst) {
        const double number = take().value.real;
        EcNode *node = make(EcKindFloat, "float");
        node->value.real = number;
        node->type = EcInt;
        return node;
    }
    if (id == EcTokStringConst) {
        char *text = take().value.text;
        EcNode *node = make(EcKindString, "string");
        node->value.text = text;
        node->type = EcStringType;
        return node;
    }
    if (id == EcTokIdentifier && peek(1).id == '(')
        return parseCall();
    if (const BuiltinForm *form = formsByToken(false).value(id))
        return parseBuiltin(*form);
    return parseField();
}

EcNode *Parser::parseCall()
{
    EcSymbol *symbol = takeIdentifier();
    expect('(');
    EcNode *arguments = nullptr;
    int count = 0;
    if (!at(')')) {
        DepthGuard guard(*this, 3);
        do {
            arguments = ecPrependList(arguments, value(parseExpression()));
            ++count;
        } while (accept(','));
    }
    expect(')');

    const char *name = symbol->name;
    EcDefinition *def = symbol->definitions;
    if (def && !(def->flags & EcDefCallable))
        ecError("'%s' is not a function", name);
    else if (def && def->valueType == EcEdit)
        ecError("'%s' is an edit and cannot be called", name);
    if (!def) {
        def = newDefinition(symbol, EcDefCallable, true);
        def->valueType = EcInt;
        def->fieldType = EcInt;
        def->argumentCount = count;
    }
    if (count != def->argumentCount)
        ecError("'%s' previously used with %d arguments", name, def->argumentCount);
    EcNode *node = make(EcKindCall, name, arguments);
    node->count = count;
    node->value.definition = def;
    node->type = def->valueType;
    return node;
}

// --- fields -----------------------------------------------------------------------

EcNode *Parser::moduleNameNode(EcSymbol *symbol)
{
    if (!(symbol->flags & EcSymbolModule))
        ecError("module '%s' is not defined", symbol->name);
    EcNode *node = make(EcKindString, "string");
    node->value.text = ecDuplicate(symbol->name);
    node->type = EcStringType;
    return node;
}

EcNode *Parser::parseOptional(int kind)
{
    if (at(',') || at(']') || at(')')) {
        const char *name = kind == EcKindCurrentKey ? "current key"
                           : kind == EcKindCurrentVisit ? "current visit"
                                                        : "current plate";
        EcNode *node = make(kind, name);
        node->type = EcInt;
        return node;
    }
    return value(parseExpression());
}

EcNode *Parser::parseField()
{
    DepthGuard guard(*this, 1);
    const int id = peek().id;
    if (id == kw("@(T")) {
        take();
        accept('+');
        EcNode *offset = value(parseExpression());
        expect(')');
        EcNode *current = make(EcKindCurrentField, "curr_field");
        current->type = EcInt;
        EcNode *sum = make(EcKindAdd, "+", current, nullptr, offset);
        sum->type = EcInt;
        EcNode *node = make(EcKindFieldByNumber, "@T", sum);
        node->flags = EcStoragePlace;
        node->type = EcUnknown;
        return node;
    }
    if (id == kw("@[")) {
        take();
        // only the four-part form may leave its key empty
        const bool emptyKey = at(',');
        EcNode *first = emptyKey ? parseOptional(EcKindCurrentKey) : value(parseExpression());
        if (!emptyKey && accept(']')) {
            first->type = EcInt;
            EcNode *node = make(EcKindFieldByNumber, "@T", first);
            node->flags = EcStoragePlace;
            node->type = EcUnknown;
            return node;
        }
        expect(',');
        EcNode *visit = parseOptional(EcKindCurrentVisit);
        expect(',');
        EcNode *plate = parseOptional(EcKindCurrentPlate);
        expect(',');
        EcNode *number = value(parseExpression());
        expect(']');
        EcNode *arguments = ecAppendList(ecAppendList(ecAppendList(first, visit), plate), number);
        EcNode *node = make(EcKindFieldAtKeys, "attfq", arguments);
        node->flags = EcStoragePlace;
        node->type = EcUnknown;
        node->line = first->line;
        return node;
    }
    if (id == kw("@T")) {
        take();
        EcNode *current = make(EcKindCurrentField, "curr_field");
        current->type = EcInt;
        EcNode *node = make(EcKindFieldByNumber, "@T", current);
        node->flags = EcStoragePlace;
        node->type = EcUnknown;
        return node;
    }
    if (id == kw("@PID") || id == kw("@VISIT") || id == kw("@PLATE")) {
        take();
        const bool key = id == kw("@PID");
        const bool visit = id == kw("@VISIT");
        EcNode *node = make(key ? EcKindCurrentKey : visit ? EcKindCurrentVisit : EcKindCurrentPlate,
                            key ? "current key" : visit ? "current visit" : "current plate");
        node->type = EcInt;
        return node;
    }
    if (id == '.') {
        take();
        EcNode *selector = make(EcKindModuleSelector, "current module");
        selector->value.selector = EcCurrentModule;
        return parseFieldName(takeIdentifier(), selector);
    }
    EcSymbol *symbol = takeIdentifier();
    if (accept('.')) {
        EcNode *selector = make(EcKindModuleSelector, "first module", moduleNameNode(symbol));
        selector->value.selector = EcFirstModule;
        return parseFieldName(takeIdentifier(), selector);
    }
    if (!accept('['))
        return parseFieldName(symbol, nullptr);
    EcNode *first = parseOptional(EcKindCurrentKey);
    if (at(','))
        return parseKeysNode(symbol, first, nullptr);
    expect(']');
    if (accept('.')) {
        EcNode *moduleName = moduleNameNode(symbol);
        EcNode *selector = make(EcKindModuleSelector, "specific module", ecAppendList(moduleName, first));
        selector->value.selector = EcSpecificModule;
        return parseFieldName(takeIdentifier(), selector);
    }
    EcDefinition *def = symbol->definitions;
    if (!def || !(def->flags & EcDefGroup)) {
        ecError("'%s' not defined or is not a group", symbol->name);
        return errorNode("Syntax Error2");
    }
    EcNode *node = make(EcKindGroupElement, symbol->name, first);
    node->flags = EcStoragePlace;
    node->type = def->valueType;
    node->value.definition = def;
    ++def->references;
    return node;
}

// A field name after an optional module selector, with optional explicit keys.
EcNode *Parser::parseFieldName(EcSymbol *symbol, EcNode *selector)
{
    if (accept('[')) {
        EcNode *key = parseOptional(EcKindCurrentKey);
        return parseKeysNode(symbol, key, selector);
    }
    EcDefinition *def = symbol->definitions;
    if (selector) {
        if (!def || !(def->flags & EcDefStudyField) || (def->flags & (EcDefCallable | EcDefGroup))) {
            ecError("'%s' not defined, is a local or is a group or function", symbol->name);
            return errorNode("Syntax Error3");
        }
    } else if (!def || (def->flags & (EcDefCallable | EcDefGroup))) {
        ecError("'%s' not defined or is a group or function", symbol->name);
        return errorNode("Syntax Error3");
    }
    if (!selector && (def->flags & EcDefStudyField)) {
        selector = make(EcKindModuleSelector, "module");
        selector->value.selector = EcAnyModule;
    }
    EcNode *node = variableNode(def, selector);
    if (def->valueType == EcVoid)
        ecError("'%s' cannot be here in an expression", symbol->name);
    return node;
}

// The rest of name "[" key "," visit "," plate "]" after the key.
EcNode *Parser::parseKeysNode(EcSymbol *symbol, EcNode *key, EcNode *selector)
{
    expect(',');
    EcNode *visit = parseOptional(EcKindCurrentVisit);
    expect(',');
    EcNode *plate = parseOptional(EcKindCurrentPlate);
    expect(']');
    EcDefinition *def = symbol->definitions;
    if (!def || !(def->flags & EcDefStudyField) || (def->flags & EcDefGroup)) {
        ecError("'%s' not defined, is a local or is a group", symbol->name);
        return errorNode("Syntax Error1");
    }
    if (!selector) {
        selector = make(EcKindModuleSelector, "any module");
        selector->value.selector = EcAnyModule;
    }
    EcNode *arguments = ecAppendList(ecAppendList(ecAppendList(key, visit), plate), selector);
    EcNode *node = make(EcKindFieldWithKeys, symbol->name, arguments);
    node->flags = EcStoragePlace;
    node->type = def->valueType;
    node->value.definition = def;
    ++def->references;
    return node;
}

// --- built-ins ---------------------------------------------------------------------

EcNode *Parser::parseItems(int &count)
{
    EcNode *items = nullptr;
    count = 0;
    do {
        EcNode *item = value(parseExpression());
        if (item->type == EcDate || item->type == EcTime || item->type == EcUnknown)
            item = printable(item);
        items = ecPrependList(items, item);
        ++count;
    } while (accept(','));
    return items;
}

EcNode *Parser::parseCodeArgument(const CodeClass &codeClass)
{
    const auto found = codeClass.numbers.constFind(peek().id);
    if (found == codeClass.numbers.constEnd())
        fail();
    take();
    return constant(found.value());
}

EcNode *Parser::parsePseudoField(int plate, const char *what)
{
    EcSymbol *symbol = takeIdentifier();
    for (EcDefinition *def = symbol->definitions; def; def = def->next) {
        if ((def->flags & EcDefStudyField) && def->plate == plate)
            return constant(def->fieldNumber);
    }
    ecError("'%s' is not a %s field name", symbol->name, what);
    return constant(0);
}

EcNode *Parser::parseArgument(char letter)
{
    const CodeClasses &c = classes();
    switch (letter) {
    case 'f':
        return parseField();
    case 'F':
        return value(parseField());
    case 'v':
        return value(parseExpression());
    case 'p':
        return printable(parseExpression());
    case 'k':
        return parseOptional(EcKindCurrentKey);
    case 'V':
        return parseOptional(EcKindCurrentVisit);
    case 'P':
        return parseOptional(EcKindCurrentPlate);
    case 'd':
        if (at(',') || at(')'))
            return constant(-1, "defaultable");
        return value(parseExpression());
    case 'm':
        if (accept(','))
            return value(parseExpression());
        return constant(0);
    case 'q':
        return parsePseudoField(kEcQueryPlate, "query");
    case 'r':
        return parsePseudoField(kEcReasonPlate, "reason");
    case 'A':
        return parseCodeArgument(c.access);
    case 'N':
        return parseCodeArgument(c.need);
    case 'R':
        return parseCodeArgument(c.pref);
    case 'X':
        return parseCodeArgument(c.variable);
    case 'M':
        return parseCodeArgument(c.module);
    case 'L':
        return parseCodeArgument(c.plate);
    case 'S':
        return parseCodeArgument(c.site);
    case 'T':
        return parseCodeArgument(c.visit);
    case 'I':
        return parseCodeArgument(c.image);
    case 'Y':
        return parseCodeArgument(c.study);
    case 'G':
        return parseCodeArgument(c.page);
    default:
        fail();
    }
}

EcNode *Parser::parseQueryChanges()
{
    static const int modifiable[] = {0, 11, 13, 14, 15, 16, 17, 21};
    EcNode *changes = nullptr;
    do {
        EcNode *fieldCode = parsePseudoField(kEcQueryPlate, "query");
        const qint64 number = fieldCode->value.integer;
        if (std::find(std::begin(modifiable), std::end(modifiable), number) == std::end(modifiable))
            ecError("Query field %d may not be modified", int(number + 1));
        expect(',');
        EcNode *newValue = value(parseExpression());
        changes = ecAppendList(changes, ecAppendList(fieldCode, newValue));
        // another change starts with a query field name followed by ","
    } while (at(',') && peek(1).id == EcTokIdentifier && peek(2).id == ',' && (take(), true));
    return changes;
}

EcNode *Parser::parseBuiltin(const BuiltinForm &form)
{
    DepthGuard guard(*this, 3);
    const int token = take().id;
    expect('(');
    EcNode *arguments = nullptr;
    EcNode *childC = nullptr;
    int count = 0;
    int line = -1;
    const bool isTool = form.kind == EcBuiltinTool;

    if (form.args && form.args[0] == '*') {
        arguments = parseItems(count);
        if (form.line == LineFirstOfList)
            line = arguments->line;
    } else if (form.args) {
        EcNode *fieldArgument = nullptr;
        for (const char *letter = form.args; *letter; ++letter) {
            if (letter != form.args && *letter != 'm')
                expect(',');
            EcNode *argument = parseArgument(*letter);
            if (letter == form.args) {
                fieldArgument = argument;
                if (form.line == LineFirstArgument)
                    line = argument->line;
            }
            if (*letter == 'X' && fieldArgument && fieldArgument->kind == EcKindFieldWithKeys
                && argument->value.integer == 3)
                ecWarning("fully qualified variable '%s' used with ZTVAR_ENTER_VALUE", fieldArgument->name);
            arguments = ecAppendList(arguments, argument);
        }
    } else if (token == kw("ztrole") || token == kw("zttask")) {
        const bool task = token == kw("zttask");
        if (at(')')) {
            EcNode *key = parseOptional(EcKindCurrentKey);
            EcNode *visit = parseOptional(EcKindCurrentVisit);
            EcNode *plate = parseOptional(EcKindCurrentPlate);
            arguments = ecAppendList(ecAppendList(key, visit), plate);
            if (task)
                arguments = ecAppendList(constant(0), arguments);
        } else {
            EcNode *key = parseOptional(EcKindCurrentKey);
            expect(',');
            EcNode *visit = parseOptional(EcKindCurrentVisit);
            expect(',');
            EcNode *plate = parseOptional(EcKindCurrentPlate);
            arguments = ecAppendList(ecAppendList(key, visit), plate);
            if (task)
                arguments = ecAppendList(constant(1), arguments);
        }
    } else if (token == kw("zteditqc")) {
        EcNode *field = parseField();
        expect(',');
        EcNode *changes = parseQueryChanges();
        EcNode *more = parseArgument('m');
        arguments = ecAppendList(ecAppendList(field, changes), more);
    } else if (token == kw("ztvarname")) {
        EcNode *field = parseField();
        arguments = ecAppendList(ecAppendList(field, constant(0)), constant(0));
    } else if (token == kw("ztread")) {
        arguments = printable(parseExpression());
        expect(',');
        childC = makeAssignment(parseExpression(), nullptr);
    } else if (token == kw("ztwrite")) {
        arguments = printable(parseExpression());
        expect(',');
        childC = value(parseExpression());
    } else if (isTool) {
        QByteArray toolName = "ZTbulk";
        if (token == kw("zttool")) {
            if (!at(EcTokStringConst))
                fail();
            char *text = take().value.text;
            toolName = text;
            std::free(text);
            static const char *const known[] = {"ZTbulk", "ZTconform", "ZTfieldapp", "ZTportal", "iNimbrel", "ZTbrowse"};
            if (std::none_of(std::begin(known), std::end(known),
                             [&](const char *k) { return toolName == k; }))
                ecWarning("zttool() parameter not 'ZTbulk', 'ZTportal', 'ZTfieldapp' or 'ZTbrowse'");
        }
        EcNode *nameNode = make(EcKindString, "toolname");
        nameNode->value.text = ecDuplicate(toolName.constData());
        nameNode->type = EcStringType;
        arguments = nameNode;
    }
    expect(')');

    EcNode *node = make(form.kind, form.name, arguments, nullptr, childC);
    node->type = form.type;
    node->count = count;
    if (line >= 0)
        node->line = line;
    return node;
}

} // namespace

int parseEditChecks()
{
    Parser parser;
    activeParser = &parser;
    const int result = parser.run();
    activeParser = nullptr;
    return result;
}

void syntaxError(const char *message)
{
    if (activeParser)
        activeParser->reportSyntaxError(message);
    else
        ecError("%s", message);
}

EcDefinition *ecGlobalsList()
{
    return globalsList;
}

void ecClearGlobalsList()
{
    globalsList = nullptr;
}

const char *ecDateFormat()
{
    return dateFormat;
}

void ecClearDateFormat()
{
    std::free(dateFormat);
    dateFormat = nullptr;
}
