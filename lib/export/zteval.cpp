#include "export/zteval.h"

#include "base/clock.h"
#include "base/utf8prefix.h"
#include "export/calendarday.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr qint64 maximumTextBytes = 16 * 1024 * 1024;
constexpr int maximumErrorBytes = 511;

// ---- values ----------------------------------------------------------------------------

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The C library's strtod on the leading characters, but never following the process locale.
// Blanks and a sign before a number: p moves past them; true for a minus.
bool skipBlanksAndSign(const char *&p, const char *end)
{
    while (p < end && isSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return negative;
}

double leadingReal(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    const bool negative = skipBlanksAndSign(p, end);
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod answers with an infinity or zero.
        const char *e = std::find_if(p, result.ptr, [](char c) { return c == 'e' || c == 'E'; });
        const bool tiny = e + 1 < result.ptr && e[1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

// strtoll on the leading characters: an optional sign and digits, clamped at the ends.
qint64 leadingInteger(const QByteArray &text, qint64 low, qint64 high)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    const bool negative = skipBlanksAndSign(p, end);
    qint64 value = 0;
    bool clamped = false;
    for (; p < end && isDigit(*p); ++p) {
        if (clamped)
            continue;
        const int digit = *p - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            clamped = true;
        else
            value = value * 10 + digit;
    }
    if (clamped)
        return negative ? low : high;
    value = negative ? -value : value;
    return qBound(low, value, high);
}

// Reals turn into integers by truncation; NaN gives 0 and the ends of the range clamp.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

double asReal(const ZTevalValue &v)
{
    return v.kind == ZTevalValue::Real ? v.real : double(v.integer);
}

// ---- tokens ----------------------------------------------------------------------------

enum class Kind : quint8 { Open, Close, Comma, Binary, Minus, Not, Function, Variable, Target, Literal };

enum Op : quint8 {
    Pow, Mul, Div, Mod, Add, Sub, Shl, Shr, Lt, Gt, Le, Ge, Has, HasNot, Eq, Ne, BitAnd, BitOr, BitXor, And, Or
};

enum Fn : quint8 {
    Today, Julian, ToUpper, ToLower, Index, Length, Substr, Concat, Int, Decimal, Acos, Asin, Atan, Cos, Cosh,
    Exp, Sin, Sinh, Tan, Tanh, Ln, Log, Sqr, Sqrt, Atan2, PowFn, Field, Time, Year, Month, Day, FunctionCount
};

const char *const functionNames[FunctionCount] = {
    "today", "julian", "toupper", "tolower", "index", "length", "substr", "concat", "int", "decimal", "acos",
    "asin", "atan", "cos", "cosh", "exp", "sin", "sinh", "tan", "tanh", "ln", "log", "sqr", "sqrt", "atan2",
    "pow", "field", "time", "year", "month", "day"};

struct Token
{
    Kind kind;
    quint8 code = 0; // the operator or function
    int index = 0;   // the literal or the name
};

int functionCode(const char *name, int length)
{
    for (int i = 0; i < FunctionCount; ++i) {
        if (int(std::strlen(functionNames[i])) == length && std::memcmp(functionNames[i], name, length) == 0)
            return i;
    }
    return -1;
}

int precedence(const Token &t)
{
    switch (t.kind) {
    case Kind::Minus:
    case Kind::Not:
        return 14;
    case Kind::Target:
        return 3;
    case Kind::Function:
    case Kind::Comma:
        return 2;
    case Kind::Open:
    case Kind::Close:
        return 1;
    case Kind::Binary:
        break;
    default:
        return 0;
    }
    switch (t.code) {
    case Pow: return 13;
    case Mul: case Div: case Mod: return 12;
    case Add: case Sub: return 11;
    case Shl: case Shr: return 10;
    case Lt: case Gt: case Le: case Ge: case Has: case HasNot: return 9;
    case Eq: case Ne: return 8;
    case BitAnd: return 7;
    case BitOr: case BitXor: return 6;
    case And: return 5;
    default: return 4; // Or
    }
}

bool endsOperand(const Token &t)
{
    return t.kind == Kind::Close || t.kind == Kind::Variable || t.kind == Kind::Literal;
}

bool startsOperand(const Token &t)
{
    return t.kind == Kind::Open || t.kind == Kind::Variable || t.kind == Kind::Literal
        || t.kind == Kind::Function;
}

struct Failure
{
    QByteArray message; // untranslated
    QByteArray argument;
    int status = 1;
};

[[noreturn]] void fail(const char *message, const QByteArray &argument = QByteArray())
{
    throw Failure{message, argument, 1};
}

[[noreturn]] void syntaxError()
{
    fail(QT_TRANSLATE_NOOP("ZTeval", "syntax error"));
}

} // namespace

// ---- one check or evaluation ----------------------------------------------------------------

class ZTeval::Run
{
public:
    Run(ZTeval &owner, bool checking)
        : m_owner(owner)
        , m_checking(checking)
    {
    }

    ZTevalValue execute(QByteArray text)
    {
        if (text.size() > ZTeval::maximumExpressionBytes)
            syntaxError();
        tokenize(text);
        if (m_tokens.empty())
            return ZTevalValue::ofInteger(0);
        transform();
        bind();
        return evaluate();
    }

private:
    // ---- step 1: tokens --------------------------------------------------------------
    void tokenize(const QByteArray &text)
    {
        const char *s = text.constData();
        const int n = int(text.size());
        m_tokens.reserve(size_t(n) + 2);
        for (int i = 0; i < n;) {
            const char c = s[i];
            if (isSpace(c)) {
                ++i;
            } else if (isLetter(c) || c == '$' || c == '_') {
                i = readName(s, n, i);
            } else if (isDigit(c) || c == '.' || c == '"') {
                i = readLiteral(s, n, i);
            } else {
                i = readOperator(s, n, i);
            }
        }
    }

    static bool continuesName(char c)
    {
        return isLetter(c) || isDigit(c) || c == '$' || c == '_' || c == '.' || c == '"';
    }

    static bool isInvalidByte(char c)
    {
        return !continuesName(c) && !isSpace(c) && !std::strchr("()+-*/%&|^!<=>~,", c);
    }

    int readName(const char *s, int n, int start)
    {
        int i = start + 1;
        if (s[start] == '$') {
            int depth = 0;
            for (; i < n; ++i) {
                const char c = s[i];
                if (c == '(') {
                    ++depth;
                } else if (c == ')') {
                    if (depth == 0)
                        break;
                    if (--depth == 0) {
                        ++i;
                        break;
                    }
                } else if (!continuesName(c) && !(depth > 0 && isInvalidByte(c))) {
                    break;
                }
            }
            if (depth != 0)
                syntaxError();
        } else {
            while (i < n && continuesName(s[i]))
                ++i;
        }
        const int code = functionCode(s + start, i - start);
        if (code >= 0) {
            m_tokens.push_back({Kind::Function, quint8(code), 0});
        } else {
            m_names.push_back(QByteArray(s + start, i - start));
            m_tokens.push_back({Kind::Variable, 0, int(m_names.size()) - 1});
        }
        return i;
    }

    int readLiteral(const char *s, int n, int start)
    {
        if (s[start] == '"')
            return readText(s, n, start);
        int i = start;
        ZTevalValue value;
        if (s[i] == '0' && i + 1 < n && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            i += 2;
            const int digits = i;
            quint64 number = 0;
            for (; i < n && isHexDigit(s[i]); ++i) {
                const char c = s[i];
                number = number * 16 + quint64(isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
            }
            if (i == digits)
                syntaxError();
            value = ZTevalValue::ofInteger(qint64(number));
        } else {
            // Integers beyond 64 bits become reals rather than wrapping round.
            quint64 whole = 0;
            double wholeReal = 0.0;
            bool overflow = false;
            int digits = 0;
            for (; i < n && isDigit(s[i]); ++i, ++digits) {
                const int d = s[i] - '0';
                wholeReal = wholeReal * 10 + d;
                if (whole > (std::numeric_limits<quint64>::max() - quint64(d)) / 10)
                    overflow = true;
                else
                    whole = whole * 10 + quint64(d);
            }
            if (i < n && s[i] == '.') {
                ++i;
                double fraction = 0.0;
                double weight = 0.1;
                int fractionDigits = 0;
                for (; i < n && isDigit(s[i]); ++i, ++fractionDigits) {
                    fraction += (s[i] - '0') * weight;
                    weight /= 10;
                }
                if (digits == 0 && fractionDigits == 0)
                    syntaxError();
                value = ZTevalValue::ofReal(wholeReal + fraction);
            } else if (overflow || whole > quint64(std::numeric_limits<qint64>::max()) + 1) {
                value = ZTevalValue::ofReal(wholeReal);
            } else {
                value = ZTevalValue::ofInteger(whole > quint64(std::numeric_limits<qint64>::max())
                                                   ? std::numeric_limits<qint64>::min()
                                                   : qint64(whole));
                // 9223372036854775808 is a valid literal only with a minus in front.
                m_magnitudeIsMinimum = whole > quint64(std::numeric_limits<qint64>::max());
            }
        }
        pushNumber(value);
        return i;
    }

    // A number directly after a "-" that follows another token takes the sign; when that
    // token ends an operand, a "+" stands in for the "-".
    void pushNumber(ZTevalValue value)
    {
        const bool minimum = value.kind == ZTevalValue::Integer && m_magnitudeIsMinimum;
        m_magnitudeIsMinimum = false;
        const size_t count = m_tokens.size();
        if (count >= 2 && m_tokens[count - 1].kind == Kind::Binary && m_tokens[count - 1].code == Sub) {
            if (value.kind == ZTevalValue::Real)
                value.real = -value.real;
            else if (!minimum)
                value.integer = -value.integer;
            if (endsOperand(m_tokens[count - 2]))
                m_tokens[count - 1].code = Add;
            else
                m_tokens.pop_back();
        } else if (minimum) {
            value = ZTevalValue::ofReal(9223372036854775808.0);
        }
        m_literals.push_back(value);
        m_tokens.push_back({Kind::Literal, 0, int(m_literals.size()) - 1});
    }

    int readText(const char *s, int n, int start)
    {
        QByteArray text;
        int i = start + 1;
        for (;; ++i) {
            if (i >= n)
                syntaxError();
            if (s[i] == '"')
                break;
            if (s[i] == '\\' && i + 1 < n && s[i + 1] == '"') {
                text += '"';
                ++i;
                continue;
            }
            text += s[i];
        }
        m_literals.push_back(ZTevalValue::ofText(text));
        m_tokens.push_back({Kind::Literal, 0, int(m_literals.size()) - 1});
        return i + 1;
    }

    int readOperator(const char *s, int n, int i)
    {
        const char c = s[i];
        const char next = i + 1 < n ? s[i + 1] : '\0';
        struct Pair { char first, second; Op op; };
        static const Pair pairs[] = {{'*', '*', Pow}, {'&', '&', And}, {'|', '|', Or}, {'<', '=', Le},
                                     {'<', '<', Shl}, {'>', '=', Ge}, {'>', '>', Shr}, {'!', '=', Ne},
                                     {'!', '~', HasNot}, {'=', '=', Eq}};
        for (const Pair &p : pairs) {
            if (c == p.first && next == p.second) {
                binary(p.op);
                return i + 2;
            }
        }
        switch (c) {
        case '+': binary(Add); break;
        case '-': binary(Sub); break;
        case '*': binary(Mul); break;
        case '/': binary(Div); break;
        case '%': binary(Mod); break;
        case '&': binary(BitAnd); break;
        case '|': binary(BitOr); break;
        case '^': binary(BitXor); break;
        case '<': binary(Lt); break;
        case '>': binary(Gt); break;
        case '~': binary(Has); break;
        case '!': m_tokens.push_back({Kind::Not, 0, 0}); break;
        case '(': m_tokens.push_back({Kind::Open, 0, 0}); break;
        case ')': m_tokens.push_back({Kind::Close, 0, 0}); break;
        case ',': m_tokens.push_back({Kind::Comma, 0, 0}); break;
        case '=':
            // An assignment: the name before it becomes the target.
            if (m_tokens.empty() || m_tokens.back().kind != Kind::Variable)
                syntaxError();
            m_tokens.back().kind = Kind::Target;
            break;
        default:
            syntaxError();
        }
        return i + 1;
    }

    void binary(Op op)
    {
        if (m_checking && (op == BitAnd || op == BitOr))
            syntaxError();
        m_tokens.push_back({Kind::Binary, quint8(op), 0});
    }

    // ---- step 2: transform -----------------------------------------------------------
    void transform()
    {
        std::vector<Token> list;
        list.reserve(m_tokens.size() + 2);
        list.push_back({Kind::Open, 0, 0});
        list.insert(list.end(), m_tokens.begin(), m_tokens.end());
        list.push_back({Kind::Close, 0, 0});

        // Every function gets a "(" before it, and a ")" after the first ")" at which the
        // parentheses counted from the function balance; without one the "(" stays open.
        // Inserted pairs enclose stretches that are balanced, so every balance point can be
        // found on the list as it is, from the right, by depth.
        const int n = int(list.size());
        std::vector<int> depth(size_t(n), 0);
        for (int i = 0, d = 0; i < n; ++i) {
            if (list[i].kind == Kind::Open)
                ++d;
            else if (list[i].kind == Kind::Close)
                --d;
            depth[size_t(i)] = d;
        }
        std::vector<int> nearestClose(size_t(2 * n + 1), -1); // by depth + n
        std::vector<int> closesAfter(size_t(n), 0);
        for (int i = n - 1; i >= 0; --i) {
            const size_t slot = size_t(depth[size_t(i)] + n);
            if (list[i].kind == Kind::Close)
                nearestClose[slot] = i;
            else if (list[i].kind == Kind::Function && nearestClose[slot] >= 0)
                ++closesAfter[size_t(nearestClose[slot])];
        }
        std::vector<Token> called;
        called.reserve(size_t(n) * 2);
        for (int i = 0; i < n; ++i) {
            if (list[i].kind == Kind::Function)
                called.push_back({Kind::Open, 0, 0});
            called.push_back(list[i]);
            for (int k = 0; k < closesAfter[size_t(i)]; ++k)
                called.push_back({Kind::Close, 0, 0});
        }

        // Unary minus, and the implicit multiplication of adjacent operands.
        m_tokens.clear();
        m_tokens.reserve(called.size() * 2);
        for (size_t i = 0; i < called.size(); ++i) {
            Token t = called[i];
            if (i > 0) {
                const Token &before = m_tokens.back();
                if (t.kind == Kind::Binary && t.code == Sub && !endsOperand(before))
                    t = {Kind::Minus, 0, 0};
                if (endsOperand(before) && startsOperand(t)) {
                    if (before.kind == t.kind && (t.kind == Kind::Variable || t.kind == Kind::Literal))
                        syntaxError();
                    m_tokens.push_back({Kind::Binary, Mul, 0});
                }
            }
            m_tokens.push_back(t);
        }
    }

    // ---- step 3: bind ----------------------------------------------------------------
    void bind()
    {
        m_bound.assign(m_names.size(), nullptr);
        bool functionSeen = false;
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            const Token &t = m_tokens[i];
            switch (t.kind) {
            case Kind::Function:
                functionSeen = true;
                break;
            case Kind::Comma: {
                const bool afterOk = i + 1 == m_tokens.size() || startsOperand(m_tokens[i + 1]);
                if (!functionSeen || i == 0 || !endsOperand(m_tokens[i - 1]) || !afterOk)
                    syntaxError();
                break;
            }
            case Kind::Variable:
            case Kind::Target:
                bindName(t);
                break;
            default:
                break;
            }
        }
    }

    void bindName(const Token &t)
    {
        if (t.kind == Kind::Target && m_checking)
            syntaxError();
        const QByteArray &name = m_names[size_t(t.index)];
        Variable *v = m_owner.findVariable(name);
        if (!v) {
            if (t.kind == Kind::Variable && !m_checking)
                fail(QT_TRANSLATE_NOOP("ZTeval", "undefined variable '%1'"), name);
            v = m_owner.defineVariable(name);
            v->value = ZTevalValue::ofInteger(t.kind == Kind::Target ? 0 : 1);
        }
        m_bound[size_t(t.index)] = v;
    }

    // ---- step 4: evaluate ------------------------------------------------------------
    ZTevalValue evaluate()
    {
        for (const Token &t : m_tokens) {
            switch (t.kind) {
            case Kind::Open:
            case Kind::Minus:
            case Kind::Not:
            case Kind::Target:
                m_ops.push_back(t);
                break;
            case Kind::Variable:
                m_values.push_back(m_bound[size_t(t.index)]->value);
                break;
            case Kind::Literal:
                m_values.push_back(m_literals[size_t(t.index)]);
                break;
            case Kind::Function:
                m_ops.push_back(t);
                if (t.code == Today)
                    m_values.push_back(ZTevalValue::ofInteger(0));
                break;
            case Kind::Binary:
            case Kind::Close:
            case Kind::Comma: {
                if (m_ops.empty())
                    syntaxError();
                const int p = precedence(t);
                while (!m_ops.empty() && precedence(m_ops.back()) > p) {
                    const Token top = m_ops.back();
                    m_ops.pop_back();
                    apply(top);
                }
                if (t.kind == Kind::Close) {
                    if (m_ops.empty() || m_ops.back().kind != Kind::Open)
                        syntaxError();
                    m_ops.pop_back();
                } else {
                    m_ops.push_back(t);
                }
                break;
            }
            }
        }
        if (m_values.size() != 1 || !m_ops.empty())
            syntaxError();
        return m_values.back();
    }

    ZTevalValue pop()
    {
        if (m_values.empty())
            syntaxError();
        ZTevalValue v = std::move(m_values.back());
        m_values.pop_back();
        return v;
    }

    void push(ZTevalValue v)
    {
        if (v.kind == ZTevalValue::Text && v.text.size() > maximumTextBytes)
            throw Failure{"out of memory", QByteArray(), 2};
        m_values.push_back(std::move(v));
    }

    void apply(const Token &t)
    {
        switch (t.kind) {
        case Kind::Binary:
            applyBinary(Op(t.code));
            break;
        case Kind::Minus: {
            const ZTevalValue v = pop();
            push(negated(v));
            break;
        }
        case Kind::Not: {
            const ZTevalValue v = pop();
            push(v.kind == ZTevalValue::Missing ? v : ZTevalValue::ofInteger(integerOf(v) == 0 ? 1 : 0));
            break;
        }
        case Kind::Target: {
            if (m_values.empty())
                syntaxError();
            m_bound[size_t(t.index)]->value = m_values.back();
            break;
        }
        case Kind::Function:
            applyFunction(Fn(t.code));
            break;
        default: // a comma has no effect
            break;
        }
    }

    // Numbers of arithmetic: a text fails, or in a check stands for 1.
    ZTevalValue numberOf(const ZTevalValue &v) const
    {
        if (v.kind == ZTevalValue::Text) {
            if (!m_checking)
                syntaxError();
            return ZTevalValue::ofInteger(1);
        }
        return v;
    }

    qint64 integerOf(const ZTevalValue &v) const
    {
        const ZTevalValue n = numberOf(v);
        return n.kind == ZTevalValue::Real ? truncated(n.real) : n.integer;
    }

    ZTevalValue negated(const ZTevalValue &v) const
    {
        if (v.kind == ZTevalValue::Missing)
            return v;
        const ZTevalValue n = numberOf(v);
        if (n.kind == ZTevalValue::Real)
            return ZTevalValue::ofReal(-n.real);
        if (n.integer == std::numeric_limits<qint64>::min())
            return ZTevalValue::ofReal(-double(n.integer));
        return ZTevalValue::ofInteger(-n.integer);
    }

    void applyBinary(Op op)
    {
        if (m_values.size() < 2)
            syntaxError();
        ZTevalValue right = pop();
        ZTevalValue left = pop();
        // Chains of subtraction: a - b - c is a + (-b - c).
        if ((op == Add || op == Sub || op == Mul) && !m_ops.empty() && m_ops.back().kind == Kind::Binary
            && m_ops.back().code == Sub) {
            m_ops.back().code = Add;
            left = negated(left);
        }
        push(binaryValue(op, left, right));
    }

    ZTevalValue binaryValue(Op op, const ZTevalValue &left, const ZTevalValue &right) const
    {
        const bool missing = left.kind == ZTevalValue::Missing || right.kind == ZTevalValue::Missing;
        switch (op) {
        case Lt: case Gt: case Le: case Ge: case Eq: case Ne:
            return ZTevalValue::ofInteger(!missing && compares(op, left, right) ? 1 : 0);
        case Has:
        case HasNot:
            return ZTevalValue::ofInteger(!missing && contains(op, left, right) ? 1 : 0);
        case And:
        case Or: {
            // A missing operand is no truth.
            const qint64 a = left.kind == ZTevalValue::Missing ? 0 : integerOf(left);
            const qint64 b = right.kind == ZTevalValue::Missing ? 0 : integerOf(right);
            return ZTevalValue::ofInteger(op == And ? (a && b) : (a || b));
        }
        default:
            break;
        }
        if (missing)
            return ZTevalValue::missing();
        const ZTevalValue a = numberOf(left);
        const ZTevalValue b = numberOf(right);
        switch (op) {
        case Add: case Sub: case Mul:
            return arithmetic(op, a, b);
        case Div: {
            double divisor = asReal(b);
            if (divisor == 0.0) {
                if (!m_checking)
                    fail(QT_TRANSLATE_NOOP("ZTeval", "division by zero"));
                divisor = 1.0;
            }
            return ZTevalValue::ofReal(asReal(a) / divisor);
        }
        case Pow:
            return ZTevalValue::ofReal(std::pow(asReal(a), asReal(b)));
        case Mod: {
            const qint64 x = integerOf(a);
            qint64 y = integerOf(b);
            if (y == 0) {
                if (!m_checking)
                    fail(QT_TRANSLATE_NOOP("ZTeval", "division by zero"));
                y = 1;
            }
            return ZTevalValue::ofInteger(y == -1 ? 0 : x % y);
        }
        case BitAnd: return ZTevalValue::ofInteger(integerOf(a) & integerOf(b));
        case BitOr: return ZTevalValue::ofInteger(integerOf(a) | integerOf(b));
        case BitXor: return ZTevalValue::ofInteger(integerOf(a) ^ integerOf(b));
        case Shl:
        case Shr: {
            const qint64 x = integerOf(a);
            const int by = int(((integerOf(b) % 64) + 64) % 64);
            if (op == Shl)
                return ZTevalValue::ofInteger(qint64(quint64(x) << by));
            return ZTevalValue::ofInteger(x >> by);
        }
        default:
            syntaxError();
        }
    }

    // Integers stay integers unless the result leaves the 64-bit range; then it is a real.
    static ZTevalValue arithmetic(Op op, const ZTevalValue &a, const ZTevalValue &b)
    {
        if (a.kind == ZTevalValue::Integer && b.kind == ZTevalValue::Integer) {
            qint64 r = 0;
            bool overflow = false;
            switch (op) {
            case Add: overflow = __builtin_add_overflow(a.integer, b.integer, &r); break;
            case Sub: overflow = __builtin_sub_overflow(a.integer, b.integer, &r); break;
            default: overflow = __builtin_mul_overflow(a.integer, b.integer, &r); break;
            }
            if (!overflow)
                return ZTevalValue::ofInteger(r);
        }
        const double x = asReal(a);
        const double y = asReal(b);
        switch (op) {
        case Add: return ZTevalValue::ofReal(x + y);
        case Sub: return ZTevalValue::ofReal(x - y);
        default: return ZTevalValue::ofReal(x * y);
        }
    }

    static bool compares(Op op, const ZTevalValue &a, const ZTevalValue &b)
    {
        int order = 0;
        if (a.kind == ZTevalValue::Text || b.kind == ZTevalValue::Text) {
            const QByteArray x = a.toText();
            const QByteArray y = b.toText();
            const int common = int(qMin(x.size(), y.size()));
            order = std::memcmp(x.constData(), y.constData(), size_t(common));
            if (order == 0)
                order = x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
        } else if (a.kind == ZTevalValue::Integer && b.kind == ZTevalValue::Integer) {
            order = a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        } else {
            const double x = asReal(a);
            const double y = asReal(b);
            if (std::isnan(x) || std::isnan(y))
                return op == Ne;
            order = x < y ? -1 : (x > y ? 1 : 0);
        }
        switch (op) {
        case Lt: return order < 0;
        case Gt: return order > 0;
        case Le: return order <= 0;
        case Ge: return order >= 0;
        case Eq: return order == 0;
        default: return order != 0;
        }
    }

    static bool contains(Op op, const ZTevalValue &a, const ZTevalValue &b)
    {
        if (a.kind != ZTevalValue::Text && b.kind != ZTevalValue::Text)
            return false;
        const QByteArray x = a.toText();
        const QByteArray y = b.toText();
        if (x.isEmpty() || y.isEmpty())
            return false;
        return (op == Has) == x.contains(y);
    }

    // ---- functions -------------------------------------------------------------------
    void needValues(int count, const char *message) const
    {
        if (int(m_values.size()) < count)
            fail(message);
    }

    bool anyMissing(int count) const
    {
        for (int i = 0; i < count; ++i) {
            if (m_values[m_values.size() - 1 - size_t(i)].kind == ZTevalValue::Missing)
                return true;
        }
        return false;
    }

    void applyFunction(Fn f)
    {
        const int wanted = f == Substr ? 3 : (f == Index || f == Concat || f == Atan2 || f == PowFn || f == Field) ? 2 : 1;
        if (wanted == 1) {
            if (m_values.empty())
                syntaxError();
        } else {
            static const char *const messages[] = {QT_TRANSLATE_NOOP("ZTeval", "index(): bad parameter"), QT_TRANSLATE_NOOP("ZTeval", "concat(): bad parameter"),
                                                   QT_TRANSLATE_NOOP("ZTeval", "atan2(): bad parameter"), QT_TRANSLATE_NOOP("ZTeval", "pow(): bad parameter"),
                                                   QT_TRANSLATE_NOOP("ZTeval", "field(): bad parameter"), QT_TRANSLATE_NOOP("ZTeval", "substr(): bad parameter")};
            const char *message = f == Index ? messages[0] : f == Concat ? messages[1] : f == Atan2 ? messages[2]
                : f == PowFn ? messages[3] : f == Field ? messages[4] : messages[5];
            needValues(wanted, message);
        }
        if (f != Today && anyMissing(wanted)) {
            for (int i = 0; i < wanted; ++i)
                pop();
            push(ZTevalValue::missing());
            return;
        }
        switch (f) {
        case Today: {
            const QDate d = Clock::today();
            pop();
            push(ZTevalValue::ofInteger(CalendarDay::dayOf(d.year(), d.month(), d.day())));
            return;
        }
        case Julian: return dateFunction(f, QT_TRANSLATE_NOOP("ZTeval", "julian(): bad parameter"));
        case Year: return dateFunction(f, QT_TRANSLATE_NOOP("ZTeval", "year(): bad parameter"));
        case Month: return dateFunction(f, QT_TRANSLATE_NOOP("ZTeval", "month(): bad parameter"));
        case Day: return dateFunction(f, QT_TRANSLATE_NOOP("ZTeval", "day(): bad parameter"));
        case Time: return timeFunction();
        case ToUpper:
        case ToLower: {
            ZTevalValue v = pop();
            if (v.kind == ZTevalValue::Text) {
                const QString s = QString::fromUtf8(v.text);
                v.text = (f == ToUpper ? s.toUpper() : s.toLower()).toUtf8();
            }
            push(v);
            return;
        }
        case Index: {
            const QString t = QString::fromUtf8(pop().toText());
            const QString s = QString::fromUtf8(pop().toText());
            push(ZTevalValue::ofInteger(s.isEmpty() || t.isEmpty() ? 0 : s.indexOf(t) + 1));
            return;
        }
        case Length:
            push(ZTevalValue::ofInteger(QString::fromUtf8(pop().toText()).size()));
            return;
        case Substr: return substrFunction();
        case Concat: {
            const ZTevalValue b = pop();
            const ZTevalValue a = pop();
            if (a.kind == ZTevalValue::Real || b.kind == ZTevalValue::Real)
                fail(QT_TRANSLATE_NOOP("ZTeval", "concat(): bad parameter"));
            if (qint64(a.toText().size()) + b.toText().size() > maximumTextBytes)
                throw Failure{"out of memory", QByteArray(), 2};
            push(ZTevalValue::ofText(a.toText() + b.toText()));
            return;
        }
        case Int: {
            const ZTevalValue v = pop();
            if (v.kind == ZTevalValue::Real)
                push(ZTevalValue::ofInteger(truncated(v.real)));
            else if (v.kind == ZTevalValue::Text)
                push(ZTevalValue::ofInteger(leadingInteger(v.text, std::numeric_limits<qint32>::min(),
                                                           std::numeric_limits<qint32>::max())));
            else
                push(v);
            return;
        }
        case Decimal: {
            const ZTevalValue v = pop();
            if (v.kind == ZTevalValue::Real)
                push(ZTevalValue::ofReal(v.real - std::trunc(v.real)));
            else if (v.kind == ZTevalValue::Text)
                push(ZTevalValue::ofReal(leadingReal(v.text)
                                         - double(leadingInteger(v.text, std::numeric_limits<qint64>::min(),
                                                                 std::numeric_limits<qint64>::max()))));
            else
                push(ZTevalValue::ofReal(0.0));
            return;
        }
        case Atan2:
        case PowFn: {
            const double b = realOf(pop());
            const double a = realOf(pop());
            push(ZTevalValue::ofReal(f == Atan2 ? std::atan2(a, b) : std::pow(a, b)));
            return;
        }
        case Field: return fieldFunction();
        case Sqrt: {
            double x = realOf(pop());
            if (x < 0) {
                if (!m_checking)
                    fail(QT_TRANSLATE_NOOP("ZTeval", "sqrt(): negative parameter"));
                x = 1.0;
            }
            push(ZTevalValue::ofReal(std::sqrt(x)));
            return;
        }
        default:
            break;
        }
        const double x = realOf(pop());
        double r = 0.0;
        switch (f) {
        case Acos: r = std::acos(x); break;
        case Asin: r = std::asin(x); break;
        case Atan: r = std::atan(x); break;
        case Cos: r = std::cos(x); break;
        case Cosh: r = std::cosh(x); break;
        case Exp: r = std::exp(x); break;
        case Sin: r = std::sin(x); break;
        case Sinh: r = std::sinh(x); break;
        case Tan: r = std::tan(x); break;
        case Tanh: r = std::tanh(x); break;
        case Ln: r = std::log(x); break;
        case Log: r = std::log10(x); break;
        default: r = x * x; break; // sqr
        }
        push(ZTevalValue::ofReal(r));
    }

    static double realOf(const ZTevalValue &v)
    {
        return v.kind == ZTevalValue::Text ? leadingReal(v.text) : asReal(v);
    }

    static qint64 integerArgument(const ZTevalValue &v)
    {
        if (v.kind == ZTevalValue::Text)
            return leadingInteger(v.text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
        return v.kind == ZTevalValue::Real ? truncated(v.real) : v.integer;
    }

    // A bad argument fails, or in a check gives -1.
    void badArgument(const char *message)
    {
        if (!m_checking)
            fail(message);
        push(ZTevalValue::ofInteger(-1));
    }

    void dateFunction(Fn f, const char *message)
    {
        const ZTevalValue v = pop();
        int year = 0, month = 0, day = 0;
        if (v.kind == ZTevalValue::Text) {
            if (!readDateText(v.text, &year, &month, &day))
                return badArgument(message);
            const qint64 dayNumber = CalendarDay::dayOf(year, month, day);
            if (dayNumber == 0) // a date of the calendar change: no such day
                return push(ZTevalValue::ofInteger(0));
            if (f == Julian)
                return push(ZTevalValue::ofInteger(dayNumber));
        } else if (v.kind == ZTevalValue::Integer && f != Julian) {
            if (v.integer < 1 || v.integer > CalendarDay::lastDay)
                return badArgument(message);
            CalendarDay::dateOf(v.integer, &year, &month, &day);
        } else {
            return badArgument(message);
        }
        if (f == Year) {
            if (year < 1)
                return badArgument(message);
            return push(ZTevalValue::ofInteger(year));
        }
        push(ZTevalValue::ofInteger(f == Month ? month : day));
    }

    bool readDateText(QByteArray text, int *year, int *month, int *day) const
    {
        if (text.size() > 10) {
            const QList<QByteArray> parts = text.split(' ');
            if (parts.size() < 2)
                return false;
            text = parts.at(parts.size() - 2);
        }
        const bool longForm = text.size() == 10;
        if (!longForm && text.size() != 8)
            return false;
        const int slash1 = longForm ? 4 : 2;
        for (int i = 0; i < text.size(); ++i) {
            const bool slash = i == slash1 || i == slash1 + 3;
            if (slash ? text[i] != '/' : !isDigit(text[i]))
                return false;
        }
        const int y = text.left(slash1).toInt();
        *year = longForm ? y : CalendarDay::widenYear(y, m_owner.m_pivotYear);
        *month = text.mid(slash1 + 1, 2).toInt();
        *day = text.mid(slash1 + 4, 2).toInt();
        return *month >= 1 && *month <= 12 && *day >= 1 && *day <= CalendarDay::daysInMonth(*year, *month);
    }

    void timeFunction()
    {
        const ZTevalValue v = pop();
        if (v.kind != ZTevalValue::Text)
            return badArgument(QT_TRANSLATE_NOOP("ZTeval", "time(): bad parameter"));
        QByteArray text = v.text;
        if (text.size() > 8)
            text = text.split(' ').constLast();
        bool ok = text.size() == 8 && text[2] == ':' && text[5] == ':';
        for (int i = 0; ok && i < 8; ++i)
            ok = i == 2 || i == 5 || isDigit(text[i]);
        const int h = ok ? text.left(2).toInt() : 0;
        const int m = ok ? text.mid(3, 2).toInt() : 0;
        const int s = ok ? text.mid(6, 2).toInt() : 0;
        if (!ok || h > 23 || m > 59 || s > 59)
            return badArgument(QT_TRANSLATE_NOOP("ZTeval", "time(): bad parameter"));
        push(ZTevalValue::ofInteger(h * 3600 + m * 60 + s));
    }

    void substrFunction()
    {
        const qint64 count = integerArgument(pop());
        qint64 start = integerArgument(pop());
        const QString s = QString::fromUtf8(pop().toText());
        const qint64 length = s.size();
        if (start < 0)
            start = qMax<qint64>(1, length + start + 1);
        if (start == 0 || count <= 0 || start > length)
            return push(ZTevalValue::ofText(QByteArray()));
        push(ZTevalValue::ofText(s.mid(start - 1, qMin(count, length)).toUtf8()));
    }

    void fieldFunction()
    {
        const ZTevalValue n = pop();
        const ZTevalValue s = pop();
        if (n.kind != ZTevalValue::Integer || s.kind != ZTevalValue::Text) {
            if (!m_checking)
                fail(QT_TRANSLATE_NOOP("ZTeval", "field(): bad parameter"));
            return push(ZTevalValue::ofInteger(1));
        }
        const QList<QByteArray> fields = s.text.split(' ');
        qint64 i = n.integer;
        if (i < 0)
            i = fields.size() + i + 1;
        if (n.integer == 0 || i < 1 || i > fields.size())
            return push(ZTevalValue::ofText(QByteArray()));
        push(ZTevalValue::ofText(fields.at(i - 1)));
    }

    ZTeval &m_owner;
    const bool m_checking;
    std::vector<Token> m_tokens;
    std::vector<QByteArray> m_names;
    std::vector<Variable *> m_bound;
    std::vector<ZTevalValue> m_literals;
    std::vector<ZTevalValue> m_values;
    std::vector<Token> m_ops;
    bool m_magnitudeIsMinimum = false;
};

// ---- values ---------------------------------------------------------------------------------

ZTevalValue ZTevalValue::ofInteger(qint64 value)
{
    ZTevalValue v;
    v.kind = Integer;
    v.integer = value;
    return v;
}

ZTevalValue ZTevalValue::ofReal(double value)
{
    ZTevalValue v;
    v.kind = Real;
    v.real = value;
    return v;
}

ZTevalValue ZTevalValue::ofText(const QByteArray &value)
{
    ZTevalValue v;
    v.kind = Text;
    v.text = value;
    return v;
}

ZTevalValue ZTevalValue::missing()
{
    ZTevalValue v;
    v.kind = Missing;
    return v;
}

bool ZTevalValue::isTrue() const
{
    switch (kind) {
    case Integer: return integer != 0;
    case Real: return real != 0.0; // NaN compares unequal, so it is true
    case Text: return true;
    case Missing: break;
    }
    return false;
}

QByteArray ZTevalValue::toText() const
{
    switch (kind) {
    case Integer: return QByteArray::number(integer);
    case Real: return QByteArray::number(real, 'f', 6);
    case Text: return text;
    case Missing: break;
    }
    return QByteArray();
}

// ---- the evaluator --------------------------------------------------------------------------

ZTeval::ZTeval() = default;
ZTeval::~ZTeval() = default;

ZTeval::Variable *ZTeval::findVariable(const QByteArray &name) const
{
    for (auto it = m_variables.rbegin(); it != m_variables.rend(); ++it) {
        if ((*it)->name == name)
            return it->get();
    }
    return nullptr;
}

ZTeval::Variable *ZTeval::defineVariable(const QByteArray &name)
{
    m_variables.push_back(std::make_unique<Variable>());
    m_variables.back()->name = name;
    return m_variables.back().get();
}

const ZTeval::Variable *ZTeval::assign(const QByteArray &name, const ZTevalValue &value)
{
    if (name.isEmpty() || !(isLetter(name[0]) || name[0] == '$' || name[0] == '_'))
        return nullptr;
    Variable *v = findVariable(name);
    if (!v)
        v = defineVariable(name);
    v->value = value;
    return v;
}

const ZTeval::Variable *ZTeval::setString(const QByteArray &name, const QByteArray &text)
{
    return assign(name, ZTevalValue::ofText(text.isNull() ? QByteArray("") : text));
}

const ZTeval::Variable *ZTeval::setInt(const QByteArray &name, int value)
{
    return assign(name, ZTevalValue::ofInteger(value));
}

const ZTeval::Variable *ZTeval::setLong(const QByteArray &name, qint64 value)
{
    return assign(name, ZTevalValue::ofInteger(value));
}

const ZTeval::Variable *ZTeval::setReal(const QByteArray &name, double value)
{
    return assign(name, ZTevalValue::ofReal(value));
}

const ZTeval::Variable *ZTeval::setMissing(const QByteArray &name)
{
    return assign(name, ZTevalValue::missing());
}

bool ZTeval::check(const QByteArray &expression)
{
    return run(expression, true) == 0;
}

int ZTeval::evaluate(const QByteArray &expression)
{
    return run(expression, false);
}

int ZTeval::run(const QByteArray &expression, bool checking)
{
    m_error.clear();
    m_result = ZTevalValue::ofInteger(0);
    m_checking = checking;
    try {
        Run run(*this, checking);
        m_result = run.execute(expression);
    } catch (const Failure &failure) {
        const QString message = failure.status == 2
            ? QString::fromLatin1(failure.message)
            : QCoreApplication::translate("ZTeval", failure.message.constData());
        setError(failure.argument.isNull() ? message.toUtf8()
                                           : message.arg(QString::fromUtf8(failure.argument)).toUtf8());
        m_checking = false;
        return failure.status;
    } catch (const std::bad_alloc &) {
        setError("out of memory");
        m_checking = false;
        return 2;
    }
    m_checking = false;
    return 0;
}

void ZTeval::setError(const QByteArray &message)
{
    m_error = utf8Prefix(message, maximumErrorBytes);
}

QString ZTeval::errorText() const
{
    return QString::fromUtf8(m_error);
}

void ZTeval::reset()
{
    m_variables.clear();
    m_error.clear();
    m_result = ZTevalValue::ofInteger(0);
}

void ZTeval::setPivotYear(int year)
{
    m_pivotYear = qMax(year, 1900);
}

QByteArrayList ZTeval::variableNames() const
{
    QByteArrayList names;
    for (auto it = m_variables.rbegin(); it != m_variables.rend(); ++it)
        names.append((*it)->name);
    return names;
}

const ZTeval::Variable *ZTeval::variable(const QByteArray &name) const
{
    return findVariable(name);
}
