#pragma once

#include <QByteArray>

// Reads whole lines from a file descriptor, without echo when it is a terminal.
// The terminal's settings are put back when the line is read, and also when the
// program is interrupted meanwhile (Ctrl-C, hang-up, termination): the signal's
// own action then follows. Input from a pipe or a file is read as it is.
class HiddenLineReader
{
public:
    explicit HiddenLineReader(int fd);

    // The line without its line end; false at the end of the input when
    // nothing was read. A line longer than the limit is read to its end and
    // comes back cut at the limit with overlong set.
    bool readLine(QByteArray *line, bool *overlong = nullptr);

    static constexpr int kLimit = 65536;

private:
    int m_fd;
};
