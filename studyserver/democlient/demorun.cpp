#include "demorun.h"

#include "model/plate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "net/db.h"
#include "records/dbconn.h"

#include <QTextStream>

namespace {

// A record of the demo study that carries a query on its weight field (line field 9).
constexpr qint64 demoSubject = 1001;
constexpr int demoVisit = 1;
constexpr int demoPlate = 2;
constexpr int weightField = 9;

} // namespace

DemoRun::DemoRun(DBconn &session, QTextStream &out)
    : m_session(session)
    , m_out(out)
{
}

QString DemoRun::errorString() const
{
    return m_session.errorString();
}

bool DemoRun::run(const QString &server, const QString &user, const QString &password, int study)
{
    m_out << "Connecting to " << server << " as " << user << "..." << Qt::endl;
    if (!m_session.login(server, user, password, QStringLiteral("ZTdemo")))
        return false;
    const DB *db = m_session.getDB();
    m_out << "Logged in: server version " << db->getServerVersion() << ", " << db->getCipherProtocol() << " "
          << db->getCipherName() << Qt::endl;

    m_out << "Loading study " << study << "..." << Qt::endl;
    if (!m_session.setStudy(study))
        return false;
    describeStudy();
    showRequests();
    m_session.logout();
    m_out << "Logged out." << Qt::endl;
    return true;
}

void DemoRun::describeStudy()
{
    const Study *study = m_session.study();
    m_out << "Study " << study->studyNumber() << " \"" << study->getName() << "\": " << study->plates().size()
          << " plates, " << study->visitMap()->size() << " visits, " << study->siteList()->sites.size()
          << " sites" << Qt::endl;
    for (const Plate *plate : study->plates())
        m_out << "  plate " << QString::number(plate->number()).rightJustified(3, QLatin1Char('0')) << "  "
              << plate->getDescription() << Qt::endl;
}

void DemoRun::showRequests()
{
    if (m_session.getRecordLine(demoSubject, demoPlate, demoVisit))
        m_out << "Record of subject " << demoSubject << ", visit " << demoVisit << ", plate " << demoPlate << ": "
              << m_session.replyText << Qt::endl;
    if (m_session.collectRecordQueries(demoSubject, demoPlate, demoVisit, weightField))
        m_out << "Query on its weight field: " << m_session.keptQueryColumn(16) << Qt::endl;
    m_out << "Visits of subject " << demoSubject << " with plate " << demoPlate << ": "
          << m_session.getSequences(demoSubject, demoPlate) << Qt::endl;
    const QByteArray keys = m_session.getKeysInfo(demoSubject, demoVisit);
    m_out << "Key information of subject " << demoSubject << ", visit " << demoVisit << ": " << keys.count('\n')
          << " page(s)" << Qt::endl;
}
