#pragma once

#include "export/exportcommandline.h"
#include "export/exportsession.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

class DBconn;
class ExpInfoList;
class ExportEngine;
class ExportInfo;
class OutputFile;
class QFile;
class QIODevice;
class QTextStream;
class Study;

// One export run from its words to its files: the option language is read and checked,
// then the job list, the error log and the output are made, the server session is opened
// (or a caller's open study is used), exactly one kind of work runs (an ODM document, a
// subject schedule, a subject history, a listing, or the export of plates, modules,
// metadata and views) and the outputs are finished. The ZTextract console tool and the
// list export dialog both drive it.
//
// An output file is written beside its name and put in place by one rename when the work
// has succeeded: a failed run leaves an older file as it was.
class ZTextract : public QObject, public ExportSession
{
    Q_OBJECT

public:
    explicit ZTextract(QObject *parent = nullptr);
    ~ZTextract() override;

    // The whole run: 0 on success, 1 when the words are wrong, 2 when the work failed;
    // errorString() holds the message. session: the caller's open study (no login).
    int run(const QStringList &arguments, Study *session = nullptr);
    QString errorString() const { return m_error; }
    // The -e file while the run has it open, else null.
    FILE *errorLogFile() const { return m_errorLog; }

    // Seams: where standard output goes, and the login data's sources.
    void setStandardOutput(QIODevice *device) { m_standardOutput = device; }
    void setEnvironment(const ExportCommandLine::Environment &environment) { m_environment = environment; }
    void setPasswordLookup(const ExportCommandLine::PasswordLookup &lookup) { m_passwordLookup = lookup; }

    ExportEngine *engine() const { return m_engine.get(); }

    // ---- the engine's session ----------------------------------------------------------------
    DB *connection() const override;
    bool isConnected() const override;
    bool waitReply() override;
    QString loginName() const override;

private:
    int prepareJobs(ExportInfo &settings);
    int openErrorLog();
    int openOutput(ExportInfo &settings);
    int openSession(Study *session);
    bool mayRunTool() const;
    int sharedValues(ExportInfo &settings);
    bool work(ExportInfo &settings);
    bool exportData(ExportInfo &settings);
    int finish(bool succeeded);
    void closeErrorLog(bool removeWhenEmpty);
    int fail(int result, const QString &message);

    ExportCommandLine m_commandLine;
    ExportCommandLine::Values m_values;
    ExportCommandLine::Environment m_environment;
    ExportCommandLine::PasswordLookup m_passwordLookup;
    std::unique_ptr<DBconn> m_conn;
    std::unique_ptr<ExportEngine> m_engine;
    std::unique_ptr<ExpInfoList> m_jobList;
    std::unique_ptr<QTextStream> m_listingStream;
    bool m_borrowed = false;
    QString m_error;
    FILE *m_errorLog = nullptr;
    QString m_errorLogName;
    QIODevice *m_standardOutput = nullptr;
    std::unique_ptr<QFile> m_stdoutFile;
    std::unique_ptr<OutputFile> m_output;
    std::unique_ptr<QTextStream> m_stream;
    QString m_workbookPath;
    bool m_writesText = false;
};
