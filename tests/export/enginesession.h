#pragma once

#include "export/exportsession.h"
#include "net/db.h"

#include <QObject>
#include <QPointer>

class ExportEngine;
class StudyServerFixture;

// A logged-in connection to the local study server with the demo study selected, serving
// an export engine the way the console session does: commands go out with the engine as
// receiver and each wait ends with the engine's RequestProcessed.
class EngineSession : public ExportSession
{
public:
    EngineSession(StudyServerFixture &server, const QString &user, const QString &password);
    ~EngineSession() override;

    bool isValid() const { return m_valid; }
    void attach(ExportEngine *engine);

    DB *connection() const override { return const_cast<DB *>(&m_db); }
    bool isConnected() const override { return m_valid && m_db.isConnected(); }
    bool waitReply() override;
    QString loginName() const override { return m_user; }

private:
    DB m_db;
    QString m_user;
    QPointer<ExportEngine> m_engine;
    bool m_valid = false;
};
