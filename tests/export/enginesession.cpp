#include "enginesession.h"

#include "export/exportengine.h"
#include "net/zteventloop.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QTimer>

EngineSession::EngineSession(StudyServerFixture &server, const QString &user, const QString &password)
    : m_user(user)
{
    ReplyCatcher catcher;
    connectToFixture(m_db, server);
    if (logIn(m_db, catcher, user, password).status != 200)
        return;
    m_db.setConnected(true);
    m_db.setUserName(user);
    m_valid = awaitReply(m_db, catcher, [](DB &d, QObject *r) { return d.setStudy(r, 254, false); }).status == 200;
}

EngineSession::~EngineSession() = default;

void EngineSession::attach(ExportEngine *engine)
{
    m_engine = engine;
    engine->setSession(this);
}

bool EngineSession::waitReply()
{
    ZTeventLoop loop;
    loop.setDB(&m_db);
    QObject::connect(m_engine.data(), &ExportEngine::RequestProcessed, &loop, &ZTeventLoop::slotQuit);
    QTimer::singleShot(30000, &loop, [&loop] { loop.slotQuit(-1); });
    return loop.exec() == 200;
}
