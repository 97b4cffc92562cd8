#include "replycatcher.h"

#include "net/zteventloop.h"

#include <QTimer>

CaughtReply awaitReply(DB &db, ReplyCatcher &catcher, const std::function<int(DB &, QObject *)> &command)
{
    ZTeventLoop loop(&catcher);
    loop.setDB(&db);
    QObject::connect(&catcher, &ReplyCatcher::RequestProcessed, &loop, &ZTeventLoop::slotQuit);
    QTimer::singleShot(20000, &loop, [&loop] { loop.slotQuit(-1); });
    const int id = command(db, &catcher);
    const int status = loop.exec();
    const CaughtReply *reply = catcher.find(id);
    if (!reply || reply->status != status)
        return {};
    return *reply;
}

CaughtReply logIn(DB &db, ReplyCatcher &catcher, const QString &user, const QString &password)
{
    return awaitReply(db, catcher, [&](DB &d, QObject *r) {
        return d.authorize(r, user, password, "ZTbrowse", 3, "5.11.2", {}, false, false);
    });
}

bool signInToFixture(DB &db, StudyServerFixture &server)
{
    connectToFixture(db, server);
    ReplyCatcher catcher;
    if (logIn(db, catcher, server.userName(), server.password()).status != 200)
        return false;
    db.setUserName(server.userName());
    db.setConnected(true);
    return true;
}
