#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// An edit call as a host keeps it: its text ("edit" or "edit(1, \"x\")"), and
// once an interpreter has run it, the edit it names and its arguments as read,
// so a call run again and again is worked out once per compile.
class EcCall
{
public:
    EcCall() = default;
    explicit EcCall(const QByteArray &text)
        : m_text(text)
    {
    }

    const QByteArray &text() const { return m_text; }

private:
    friend class EcInterpreter;

    QByteArray m_text;
    mutable quint64 m_compile = 0; // the compile it was worked out for; 0: not yet
    mutable int m_function = -1;   // the edit, -1 when there is none of that name
    mutable int m_cut = 0;         // where the name ends
    mutable int m_status = 0;      // the argument text's: 0 read
    mutable QList<QByteArray> m_arguments;
};
