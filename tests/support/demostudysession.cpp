#include "demostudysession.h"

#include "model/study.h"
#include "net/db.h"
#include "replycatcher.h"
#include "studyserverfixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

DemoStudySession::DemoStudySession() = default;

DemoStudySession::~DemoStudySession()
{
    m_study.reset();
    m_db.reset();
}

int DemoStudySession::studyNumber() const
{
    return m_study ? m_study->studyNumber() : 0;
}

bool DemoStudySession::open(StudyServerFixture &server, const QString &user, const QString &password)
{
    QFile info(server.demoStudyFolder() + QStringLiteral("/study.json"));
    if (!info.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no demo study folder");
        return false;
    }
    const int number = QJsonDocument::fromJson(info.readAll()).object().value(QStringLiteral("number")).toInt();
    m_db = std::make_unique<DB>();
    connectToFixture(*m_db, server);
    ReplyCatcher catcher;
    const CaughtReply reply = logIn(*m_db, catcher, user, password);
    if (reply.status != 200) {
        m_error = QStringLiteral("login: %1 %2").arg(reply.status).arg(reply.text);
        return false;
    }
    m_db->setUserName(user);
    m_db->setConnected(true);
    m_study = std::make_unique<Study>(m_db.get());
    m_study->setStudy(number, QString());
    QTimer::singleShot(60000, m_study.get(), [this] { m_study->slotQuit(-1); });
    if (!m_study->loadStudyFiles(true)) {
        m_error = m_study->lastError() + Study::lastSetupError();
        return false;
    }
    return true;
}
