#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class ExportInfo;

// The export option language: the words of a ZTextract command line (or of the list
// export dialog), read and checked in a fixed order into the run's values and its
// ExportInfo. The result is 0 when the words are accepted, 1 when they are wrong or
// incomplete and 2 when the environment or the saved-password store gives no login;
// errorString() holds the message.
class ExportCommandLine
{
public:
    struct Values
    {
        QString server;
        QString user;
        QString password;
        QString outputFile;
        QString outputDir;
        QString errorLog;
        bool standardOutput = false;
        QString fieldNumbers;
        QString fieldNames;
        QString fieldAliases;
        QString moduleNumbers;
        QString moduleNames;
        QString plates;
        QString views;
        QString join;
        bool joinAll = false;
        bool joinAny = false;
        bool listModules = false;
        bool listPlates = false;
        QString listingPlates;
        bool listFields = false;
        QString site;
        QString subject;
        QString alias;
        bool subjectKeyGiven = false;
        bool odm = false;
        QString odmDescription;
        QString studyDescription;
        QString protocolName;
        QString events;
        bool systemFields = true;
        bool fieldAlias = false;
        bool xml = true;
        bool schedule = false;
        bool history = false;
        bool internal = false;
        bool rowColor = false;
        bool statusColor = false;
        QString tocTitle = QStringLiteral("Table of Contents");
        QString sheetNaming = QStringLiteral("both");
        int study = -1;
        bool useAlias = false;
        bool excludeTest = false;
        bool useProxy = true;
        int scheduleSite = -1;
        qint64 subjectId = -1;
        int historyVisit = -1;
        int historyPlate = -1;
    };

    // Reads a password saved for a server and login name; false with the store's message.
    using PasswordLookup = std::function<bool(const QString &server, const QString &user, QString *password,
                                              QString *error)>;
    using Environment = std::function<QString(const char *name)>;

    ExportCommandLine();

    // Steps 1 to 10 of a run. withSession: the caller lends its open study (no login).
    int read(const QStringList &arguments, bool withSession, ExportInfo &settings);
    const Values &values() const { return m_values; }
    QString errorString() const { return m_error; }

    // Seams of the login data (the process environment and the saved-password store).
    void setEnvironment(const Environment &environment) { m_environment = environment; }
    void setPasswordLookup(const PasswordLookup &lookup) { m_passwordLookup = lookup; }

    // The two pieces of the usage text, the second with its table-of-contents default filled.
    static QString usage();
    static QString argumentsHelp();

private:
    int scanWords(const QStringList &arguments, ExportInfo &settings);
    int checkCombinations(const ExportInfo &settings);
    int checkOutputNames(ExportInfo &settings);
    int readLoginData();
    int readSpecialKeys(ExportInfo &settings);
    int fail(int result, const QString &message);

    Values m_values;
    QString m_error;
    Environment m_environment;
    PasswordLookup m_passwordLookup;
    QString m_visitText;
    QString m_plateText;
};
