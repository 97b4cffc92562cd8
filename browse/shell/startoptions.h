#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// What ZTbrowse reads from its command line: the start mode a previous
// process asked for ("-start="), the arguments kept for a later relaunch, and
// the web, roam and debug switches. Every option is tested as a prefix.
struct StartOptions
{
    // The program's own name matches no start mode.
    QString startMode = QStringLiteral("ZTbrowse");
    QStringList keptArguments;
    bool web = false;
    bool roam = false;
    bool debug = false;

    // The arguments after the program path.
    static StartOptions parse(const QStringList &arguments);

    // The notice a relaunched process shows first; false for a mode without one.
    bool notice(QString &title, QString &question, bool &wordWrap) const;
    bool isNewWindow() const { return startMode == QLatin1String("NewWindow"); }
};

// The user name and password a "NewWindow" start reads from its standard
// input: one UTF-8 line, the user name before the first "|" and the password
// after it, both exactly as typed. Nothing is read when the line holds no "|".
struct NewWindowLogin
{
    QString userName;
    QString password;

    static NewWindowLogin read(QIODevice *input);
};
