#include "hiddenlinereader.h"

#include <cerrno>
#include <csignal>

#include <termios.h>
#include <unistd.h>

namespace {

// What a signal handler needs to put the terminal back; set only while echo is off.
struct termios savedTerminal;
volatile sig_atomic_t terminalFd = -1;

const int interruptingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP};

void restoreAndResend(int signalNumber)
{
    if (terminalFd >= 0)
        tcsetattr(terminalFd, TCSANOW, &savedTerminal);
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

// Echo off for the lifetime of the object, on a terminal only.
class EchoOff
{
public:
    explicit EchoOff(int fd)
    {
        struct termios settings;
        if (!isatty(fd) || tcgetattr(fd, &settings) != 0)
            return;
        savedTerminal = settings;
        terminalFd = fd;
        struct sigaction action = {};
        action.sa_handler = restoreAndResend;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(interruptingSignals); ++i)
            sigaction(interruptingSignals[i], &action, &m_previous[i]);
        settings.c_lflag &= ~tcflag_t(ECHO | ECHONL);
        m_active = tcsetattr(fd, TCSAFLUSH, &settings) == 0;
    }

    ~EchoOff()
    {
        if (terminalFd < 0)
            return;
        tcsetattr(terminalFd, TCSANOW, &savedTerminal);
        terminalFd = -1;
        for (std::size_t i = 0; i < std::size(interruptingSignals); ++i)
            sigaction(interruptingSignals[i], &m_previous[i], nullptr);
    }

    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    struct sigaction m_previous[std::size(interruptingSignals)] = {};
    bool m_active = false;
};

} // namespace

HiddenLineReader::HiddenLineReader(int fd)
    : m_fd(fd)
{
}

bool HiddenLineReader::readLine(QByteArray *line, bool *overlong)
{
    const EchoOff echoOff(m_fd);
    line->clear();
    bool tooLong = false;
    bool readAny = false;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(m_fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        readAny = true;
        if (c == '\n')
            break;
        if (line->size() < kLimit)
            line->append(c);
        else
            tooLong = true;
    }
    if (line->endsWith('\r'))
        line->chop(1);
    if (overlong)
        *overlong = tooLong;
    return readAny;
}
