#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>

class HiddenLineReader;

// The ZTkeyring command line: adds, replaces or removes the saved password of
// one server and user name, asking for the password twice without echo.
class KeyringCommand
{
    Q_DECLARE_TR_FUNCTIONS(KeyringCommand)

public:
    enum ExitCode { Done = 0, StoreFailed = 35, Refused = 36 };

    KeyringCommand(HiddenLineReader &input, FILE *out, FILE *err);

    // arguments: the program's arguments without its name.
    int run(const QStringList &arguments);

    // Splits "server:user" at its last colon, so that a server with a port
    // ("host:8443:user") keeps its port. False when either part is empty.
    static bool splitAccount(const QString &account, QString *server, QString *user);

private:
    enum class Operation { Add, Replace, Remove };

    int usage(FILE *stream, int code);
    bool askPassword(QString *password, int *code);
    int apply(Operation operation, const QString &server, const QString &user, const QString &password);
    void write(FILE *stream, const QString &text);

    HiddenLineReader &m_input;
    FILE *m_out;
    FILE *m_err;
};
