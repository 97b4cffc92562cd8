#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Starts other programs: the page converter, and the program itself when it
// relaunches. Arguments always travel as a list, never through a shell. Tests
// install a starter of their own to see what would be started.
class ProcessStarter
{
public:
    struct Outcome
    {
        enum Kind { Finished, FailedToStart, Crashed, TimedOut };
        Kind kind = FailedToStart;
        int exitCode = -1;
        QByteArray output; // standard output and error, merged
    };

    virtual ~ProcessStarter();

    // Runs a program to its end with its standard input closed; stops it when
    // it runs longer than timeLimit milliseconds. Waits in a local event loop.
    virtual Outcome run(const QString &program, const QStringList &arguments, int timeLimit) = 0;
    // Starts a program that goes on after this one ends. It reads input from its
    // standard input (nothing when empty); input never appears on its command line.
    virtual bool startDetached(const QString &program, const QStringList &arguments,
                               const QByteArray &input) = 0;

    // The installed starter, else one that starts real processes.
    static ProcessStarter &current();
    // Not owned; null returns to real processes.
    static void install(ProcessStarter *starter);
};
