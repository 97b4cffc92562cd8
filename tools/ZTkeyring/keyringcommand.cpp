#include "keyringcommand.h"

#include "hiddenlinereader.h"
#include "net/ztkeyring.h"

namespace {

const char usageText[] = "\n"
                         "Usage: ZTkeyring -add|replace|remove server_name:user_name\n"
                         "\n"
                         "Arguments:\n"
                         "  -add     Add password record for server_name and user_name\n"
                         "  -replace Replace password record for server_name and user_name\n"
                         "  -remove  Remove password record for server_name and user_name\n"
                         "\n";

// The secret's bytes are overwritten before they are let go.
void wipe(QByteArray &bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

} // namespace

KeyringCommand::KeyringCommand(HiddenLineReader &input, FILE *out, FILE *err)
    : m_input(input)
    , m_out(out)
    , m_err(err)
{
}

void KeyringCommand::write(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

int KeyringCommand::usage(FILE *stream, int code)
{
    std::fputs(usageText, stream);
    std::fflush(stream);
    return code;
}

bool KeyringCommand::splitAccount(const QString &account, QString *server, QString *user)
{
    const qsizetype colon = account.lastIndexOf(QLatin1Char(':'));
    *server = colon < 0 ? QString() : account.left(colon);
    *user = colon < 0 ? QString() : account.mid(colon + 1);
    return !server->isEmpty() && !user->isEmpty();
}

int KeyringCommand::run(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return usage(m_err, Refused);
    const QString option = arguments.at(0);
    Operation operation;
    if (option == QLatin1String("-add")) {
        operation = Operation::Add;
    } else if (option == QLatin1String("-replace")) {
        operation = Operation::Replace;
    } else if (option == QLatin1String("-remove")) {
        operation = Operation::Remove;
    } else if (option == QLatin1String("-u")) {
        return usage(m_out, Done);
    } else {
        write(m_err, tr("Error: invalid option '%1'.").arg(option) + QLatin1Char('\n'));
        return Refused;
    }

    QString server;
    QString user;
    if (!splitAccount(arguments.at(1), &server, &user)) {
        write(m_err, tr("Error: server_name and user_name are required.") + QLatin1Char('\n'));
        return Refused;
    }

    QString password;
    int code = Done;
    if (operation != Operation::Remove && !askPassword(&password, &code))
        return code;
    return apply(operation, server, user, password);
}

bool KeyringCommand::askPassword(QString *password, int *code)
{
    QByteArray first;
    QByteArray second;
    write(m_out, tr("Enter password: "));
    m_input.readLine(&first);
    *password = QString::fromUtf8(first).trimmed();
    wipe(first);
    if (password->isEmpty()) {
        write(m_out, QLatin1Char('\n') + tr("No password entered: no changes made.") + QLatin1Char('\n'));
        *code = Refused;
        return false;
    }
    write(m_out, QLatin1Char('\n') + tr("Confirm password: "));
    m_input.readLine(&second);
    const bool same = QString::fromUtf8(second).trimmed() == *password;
    wipe(second);
    if (!same) {
        password->fill(QLatin1Char('\0'));
        password->clear();
        write(m_out, QLatin1Char('\n') + tr("Password mismatch - no changes made.") + QLatin1Char('\n'));
        *code = Refused;
        return false;
    }
    write(m_out, QStringLiteral("\n"));
    return true;
}

int KeyringCommand::apply(Operation operation, const QString &server, const QString &user, const QString &password)
{
    ZTkeyring store(false);
    if (!store.open()) {
        write(m_err, tr("Error: %1").arg(store.errorString()) + QLatin1Char('\n'));
        return StoreFailed;
    }
    bool done = false;
    QString success;
    QString refusal;
    switch (operation) {
    case Operation::Add:
        done = store.setEntry(server, user, password, false);
        success = QStringLiteral("added");
        refusal = QStringLiteral("already exists");
        break;
    case Operation::Replace:
        done = store.setEntry(server, user, password, true);
        success = QStringLiteral("replaced");
        refusal = QStringLiteral("no match");
        break;
    case Operation::Remove:
        done = store.removeEntry(server, user);
        success = QStringLiteral("removed");
        refusal = QStringLiteral("no match");
        break;
    }
    const QString account = server + QLatin1Char(':') + user + QLatin1Char(' ');
    if (done) {
        write(m_out, account + success + QLatin1Char('\n'));
        return Done;
    }
    if (store.errorString().isEmpty())
        write(m_err, account + refusal + QLatin1Char('\n'));
    else
        write(m_err, tr("Error: %1").arg(store.errorString()) + QLatin1Char('\n'));
    return StoreFailed;
}
