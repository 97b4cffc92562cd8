// ZTstudyserver: the local study server as a program, for the demo and for trying the
// client programs by hand. It serves study folders over HTTPS on a loopback port.
#include "certificateauthority.h"
#include "studyserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication *app)
{
    if (::pipe(signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
}

QString randomPassword()
{
    static const QString letters = QStringLiteral("abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ");
    static const QString digits = QStringLiteral("23456789");
    const QString all = letters + digits;
    auto *random = QRandomGenerator::system();
    QString password;
    for (int i = 0; i < 14; ++i)
        password += all.at(random->bounded(all.size()));
    password += letters.at(random->bounded(letters.size()));
    password += digits.at(random->bounded(digits.size()));
    return password;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "ZTstudyserver: %s\n", qPrintable(message));
    return 1;
}

bool writeText(const QString &path, const QByteArray &text)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZTstudyserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves study folders over HTTPS on a loopback port, as a local stand-in for the study server. "
                       "A session ends after %1 minutes without a request.")
            .arg(ServerLimits().sessionIdleSeconds / 60));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("study-folder"),
                                 QStringLiteral("A study folder (study.json and one file per study file)."),
                                 QStringLiteral("study-folder..."));
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (0 or none: a free port)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                            QStringLiteral("Write the port in use to this file."),
                                            QStringLiteral("file"));
    const QCommandLineOption usersOption(QStringLiteral("users"),
                                         QStringLiteral("Users file of \"name:password\" lines, readable by its owner only."),
                                         QStringLiteral("file"));
    const QCommandLineOption userOption(QStringLiteral("user"),
                                        QStringLiteral("A user whose password comes from the environment variable ZTSTUDYSERVER_PASSWORD."),
                                        QStringLiteral("name"));
    const QCommandLineOption caDirOption(QStringLiteral("ca-dir"),
                                         QStringLiteral("Write the certificate authority as CA.pem into this folder (may repeat)."),
                                         QStringLiteral("folder"));
    const QCommandLineOption certificateOption(QStringLiteral("certificate"),
                                               QStringLiteral("Server certificate (PEM) instead of one made at start."),
                                               QStringLiteral("file"));
    const QCommandLineOption keyOption(QStringLiteral("key"),
                                       QStringLiteral("Private key (PEM) of --certificate."),
                                       QStringLiteral("file"));
    const QCommandLineOption databaseOption(QStringLiteral("database"),
                                            QStringLiteral("SQLite state file, made readable by its owner only; one that "
                                                           "others may read is refused (default: a temporary one)."),
                                            QStringLiteral("file"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not print each request."));
    parser.addOptions({portOption, portFileOption, usersOption, userOption, caDirOption, certificateOption,
                       keyOption, databaseOption, quietOption});
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port needs a number from 0 to 65535"));
    if (parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("name at least one study folder"));

    QTemporaryDir workDir;
    if (!workDir.isValid())
        return fail(QStringLiteral("cannot make a temporary folder"));

    StudyServer server;
    server.setVerbose(!parser.isSet(quietOption));
    server.setFailedLoginLimit(5);

    const QString database = parser.isSet(databaseOption) ? parser.value(databaseOption)
                                                          : workDir.filePath(QStringLiteral("studyserver.sqlite"));
    if (!server.setDatabasePath(database))
        return fail(server.errorString());

    // Certificate: handed over, or issued by an authority made now.
    CertificateAuthority authority(workDir.path());
    if (parser.isSet(certificateOption) != parser.isSet(keyOption))
        return fail(QStringLiteral("--certificate and --key go together"));
    QString caPath;
    if (parser.isSet(certificateOption)) {
        QFile certificateFile(parser.value(certificateOption));
        QFile keyFile(parser.value(keyOption));
        if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read the certificate or its key"));
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certificateFile.readAll(), QSsl::Pem);
        const QByteArray keyBytes = keyFile.readAll();
        QSslKey key(keyBytes, QSsl::Ec, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(keyBytes, QSsl::Rsa, QSsl::Pem);
        if (chain.isEmpty() || key.isNull())
            return fail(QStringLiteral("the certificate or its key is not readable PEM"));
        server.setCertificate(chain.first(), key, chain.mid(1));
    } else {
        if (!authority.create(QStringLiteral("Quorvane Local Study Server Authority")))
            return fail(authority.errorString());
        const IssuedCertificate issued = authority.issue({QStringLiteral("localhost"), QStringLiteral("127.0.0.1")},
                                                         QStringLiteral("server"));
        if (issued.isNull())
            return fail(authority.errorString());
        server.setCertificate(issued.certificate, issued.key, {authority.certificate()});
        caPath = authority.certificatePath();
    }
    for (const QString &folder : parser.values(caDirOption)) {
        if (caPath.isEmpty())
            return fail(QStringLiteral("--ca-dir needs the authority made at start (not --certificate)"));
        const QString target = QDir(folder).filePath(QStringLiteral("CA.pem"));
        QFile source(caPath);
        if (!QDir().mkpath(folder) || !source.open(QIODevice::ReadOnly) || !writeText(target, source.readAll()))
            return fail(QStringLiteral("cannot write %1").arg(target));
    }

    // Users: from a file, from the environment, or one made for this run.
    if (parser.isSet(usersOption) && !server.loadUsersFile(parser.value(usersOption)))
        return fail(server.errorString());
    if (parser.isSet(userOption)) {
        const QString password = qEnvironmentVariable("ZTSTUDYSERVER_PASSWORD");
        if (password.isEmpty())
            return fail(QStringLiteral("--user needs the password in ZTSTUDYSERVER_PASSWORD"));
        if (!server.addUser(parser.value(userOption), password))
            return fail(server.errorString());
    }
    if (server.users().isEmpty()) {
        const QString password = randomPassword();
        server.addUser(QStringLiteral("demo"), password);
        std::printf("Login for this run: user \"demo\", password \"%s\"\n", qPrintable(password));
    }

    for (const QString &folder : parser.positionalArguments()) {
        if (!server.addStudyFolder(folder) || !server.addStudyRecords(folder))
            return fail(server.errorString());
    }

    if (!server.listen(QHostAddress::LocalHost, quint16(port)))
        return fail(server.errorString());
    if (parser.isSet(portFileOption)
        && !writeText(parser.value(portFileOption), QByteArray::number(server.port()) + '\n'))
        return fail(QStringLiteral("cannot write %1").arg(parser.value(portFileOption)));
    std::printf("Study server listening on https://%s\n", qPrintable(server.hostString()));
    std::fflush(stdout);

    quitOnSignals(&app);
    const int status = app.exec();
    server.close();
    return status;
}
