#pragma once

#include <QByteArray>
#include <QtGlobal>

// One value of the ZTeval expression language: a 64-bit integer, a real, a UTF-8 text,
// or the missing value of a record field that holds nothing.
struct ZTevalValue
{
    enum Kind { Integer = 0, Real = 1, Text = 2, Missing = 3 };

    Kind kind = Integer;
    qint64 integer = 0;
    double real = 0.0;
    QByteArray text;

    static ZTevalValue ofInteger(qint64 value);
    static ZTevalValue ofReal(double value);
    static ZTevalValue ofText(const QByteArray &value);
    static ZTevalValue missing();

    bool isNumber() const { return kind == Integer || kind == Real; }
    // A number is true when it is not zero (NaN is true), a text always, a missing value never.
    bool isTrue() const;
    // "%lld" for integers, "%f" for reals, whatever the process locale.
    QByteArray toText() const;
};
