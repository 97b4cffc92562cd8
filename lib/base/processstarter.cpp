#include "base/processstarter.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

ProcessStarter *installedStarter = nullptr;

// Written whole into the pipe before the program starts, so it must fit the
// pipe's buffer (64 KiB on Linux); what programs hand over is a line or two.
constexpr qsizetype kMostInput = 16 * 1024;

// Writes all of data to a file descriptor, retrying short writes.
bool writeAll(int fd, const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

class SystemProcessStarter : public ProcessStarter
{
public:
    Outcome run(const QString &program, const QStringList &arguments, int timeLimit) override
    {
        Outcome outcome;
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        bool failedToStart = false;
        bool timedOut = false;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) {
                failedToStart = true;
                loop.quit();
            }
        });
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            process.kill();
        });

        process.setStandardInputFile(QProcess::nullDevice());
        process.start(program, arguments, QIODevice::ReadOnly);
        if (!failedToStart && process.state() != QProcess::NotRunning) {
            limit.start(timeLimit);
            loop.exec();
            if (timedOut && process.state() != QProcess::NotRunning)
                process.waitForFinished(5000);
        }
        limit.stop();
        if (failedToStart)
            return outcome;

        outcome.output = process.readAll();
        outcome.exitCode = process.exitCode();
        if (timedOut)
            outcome.kind = Outcome::TimedOut;
        else if (process.exitStatus() == QProcess::CrashExit)
            outcome.kind = Outcome::Crashed;
        else
            outcome.kind = Outcome::Finished;
        return outcome;
    }

    bool startDetached(const QString &program, const QStringList &arguments, const QByteArray &input) override
    {
        QProcess process;
        process.setProgram(program);
        process.setArguments(arguments);
        if (input.isEmpty()) {
            process.setStandardInputFile(QProcess::nullDevice());
            return process.startDetached();
        }
        // The input goes through a pipe the new process inherits as its standard
        // input, so that secrets in it never touch the disk or the command line.
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const bool filled = input.size() <= kMostInput && writeAll(fds[1], input);
        ::close(fds[1]);
        if (!filled) {
            ::close(fds[0]);
            return false;
        }
        // The new process opens the read end by its descriptor's name before it
        // runs the program (the descriptor itself closes on exec).
        process.setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(fds[0]));
        const bool started = process.startDetached();
        ::close(fds[0]);
        return started;
    }
};

} // namespace

ProcessStarter::~ProcessStarter()
{
    if (installedStarter == this)
        installedStarter = nullptr;
}

ProcessStarter &ProcessStarter::current()
{
    static SystemProcessStarter system;
    return installedStarter ? *installedStarter : system;
}

void ProcessStarter::install(ProcessStarter *starter)
{
    installedStarter = starter;
}
