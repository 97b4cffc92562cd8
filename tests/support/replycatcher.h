#pragma once

#include "net/db.h"
#include "net/dbevent.h"
#include "studyserverfixture.h"

#include <QObject>

#include <functional>

// A receiver of server replies that keeps a copy of each and reports its
// status the way the system's receivers do.
struct CaughtReply
{
    int id = 0;
    QString path;
    QString kind;
    int status = 0;
    QString text;
    QByteArray body;
};

class ReplyCatcher : public QObject
{
    Q_OBJECT
public:
    QList<CaughtReply> replies;

    bool event(QEvent *e) override
    {
        if (e->type() != DBEvent::EventType)
            return QObject::event(e);
        auto *reply = static_cast<DBEvent *>(e);
        replies.append({reply->id, reply->path, reply->kind, reply->status, reply->text,
                        reply->buffer.buffer()});
        emit RequestProcessed(reply->status);
        return true;
    }

    const CaughtReply *find(int id) const
    {
        for (const CaughtReply &reply : replies) {
            if (reply.id == id)
                return &reply;
        }
        return nullptr;
    }

signals:
    void RequestProcessed(int status);
};

// A connection to the fixture's server that trusts the fixture's authority.
inline void connectToFixture(DB &db, StudyServerFixture &server)
{
    db.setCaFilePath(server.caPath());
    db.connect(nullptr, server.host());
}

// Sends one request and waits for its reply the way the programs wait; an empty reply
// (status 0) when none came or its status is not the one the wait ended with.
CaughtReply awaitReply(DB &db, ReplyCatcher &catcher, const std::function<int(DB &, QObject *)> &command);
// Logs in as ZTbrowse would and waits for the authorization reply.
CaughtReply logIn(DB &db, ReplyCatcher &catcher, const QString &user, const QString &password);

// A connection and its catcher, for tests that send one command after another.
struct CatchingConnection
{
    DB db;
    ReplyCatcher catcher;

    CaughtReply await(const std::function<int(DB &, QObject *)> &command) { return awaitReply(db, catcher, command); }
};
// Connects to the fixture's server and logs in as its user; when the server
// accepts, the session has the user's name and counts as connected.
bool signInToFixture(DB &db, StudyServerFixture &server);
