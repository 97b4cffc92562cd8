#pragma once

#include "export/ztevalvalue.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>
#include <vector>

// The ZTeval expression language: one line over named variables, literals, operators and
// 31 built-in functions, evaluated to one value. The owner sets the variables by name,
// evaluates, and reads the result; a check validates an expression and names every
// variable it uses. Every call tokenizes the text afresh; nothing is compiled.
//
// Beyond the language as written: integer arithmetic that would overflow gives a real,
// a missing value makes every comparison false, and texts longer than
// maximumExpressionBytes are refused as "syntax error".
class ZTeval
{
public:
    struct Variable
    {
        QByteArray name;
        ZTevalValue value;
    };

    // Larger expressions are refused, so no hostile text costs more than a bounded effort.
    static constexpr int maximumExpressionBytes = 65536;

    ZTeval();
    ~ZTeval();
    ZTeval(const ZTeval &) = delete;
    ZTeval &operator=(const ZTeval &) = delete;

    // Each defines or replaces the variable; null when the name is empty or does not
    // start with a letter, "$" or "_".
    const Variable *setString(const QByteArray &name, const QByteArray &text);
    const Variable *setInt(const QByteArray &name, int value);
    const Variable *setLong(const QByteArray &name, qint64 value);
    const Variable *setReal(const QByteArray &name, double value);
    // The value of a field that holds nothing: no comparison with it is true.
    const Variable *setMissing(const QByteArray &name);

    // True when the expression is valid; every name it uses is then defined.
    bool check(const QByteArray &expression);
    // 0 on success, 1 on an error (errorText says which), 2 when storage ran out.
    int evaluate(const QByteArray &expression);

    QString errorText() const;
    const ZTevalValue &result() const { return m_result; }
    // Drops every variable, empties the error text and the result; the pivot year stays.
    void reset();
    void setPivotYear(int year);
    int pivotYear() const { return m_pivotYear; }

    // The variables, the most recently created first.
    QByteArrayList variableNames() const;
    const Variable *variable(const QByteArray &name) const;

private:
    class Run;
    friend class Run;

    Variable *findVariable(const QByteArray &name) const;
    Variable *defineVariable(const QByteArray &name);
    const Variable *assign(const QByteArray &name, const ZTevalValue &value);
    int run(const QByteArray &expression, bool checking);
    void setError(const QByteArray &message);

    int m_pivotYear = 1990;
    bool m_checking = false;
    QByteArray m_error;
    std::vector<std::unique_ptr<Variable>> m_variables; // in order of creation
    ZTevalValue m_result;
};
