#include "editcheck/ecbridge.h"

#include "editcheck/ecinterpreter.h"

#include <cstdio>

int EcBridge::message(int kind, const QByteArray &text)
{
    if (kind != EcMessageTrace)
        std::fprintf(stderr, "%s\n", text.constData());
    return 0;
}

bool EcBridge::missingCode(const QByteArray &, QByteArray *) { return false; }
QByteArray EcBridge::recordLine(qint64, int, int) { return {}; }
QByteArray EcBridge::queryLine(qint64, int, int, int, int) { return {}; }
QByteArray EcBridge::currentQueryLine(qint64, int, int, int, int) { return {}; }
int EcBridge::queryStatus(int, int) { return 0; }
QByteArray EcBridge::queryInfo(int) { return {}; }
QByteArray EcBridge::queryInfoOther(qint64, int, int, int, int) { return {}; }
int EcBridge::addQuery(int, int, const QByteArray &, int, int, const QByteArray &, int) { return 0; }
int EcBridge::editQuery(int, const QList<QPair<int, QByteArray>> &, int) { return 0; }
int EcBridge::replyQuery(int, int, const QByteArray &, int) { return 0; }
bool EcBridge::recordAllowed(qint64, int, int) { return false; }
int EcBridge::addMissedPageQuery(qint64, int, int, const QByteArray &, int, int, const QByteArray &) { return 0; }
int EcBridge::deleteMissedPageQuery(qint64, int, int) { return 0; }
int EcBridge::anyMissedPageQuery(qint64, int, int) { return 0; }
QByteArray EcBridge::addReason(int, const QByteArray &, int) { return {}; }
int EcBridge::anyReason(qint64, int, int, int) { return 0; }
QByteArray EcBridge::reasonLine(qint64, int, int, int) { return {}; }
void EcBridge::autoReason(int) {}
void EcBridge::fieldStored(int, QByteArray &) {}
void EcBridge::illegal(int, int) {}
int EcBridge::legal(int, int, const QByteArray &) { return 0; }
void EcBridge::setAccess(int, int) {}
QByteArray EcBridge::accessInfo(int) { return {}; }
void EcBridge::moveTo(int) {}
int EcBridge::stay(int) { return 0; }
void EcBridge::need(int, const QByteArray &, const QByteArray &) {}
QByteArray EcBridge::fieldProperty(int, int, int, int) { return {}; }
QByteArray EcBridge::plateProperty(int, int) { return {}; }
void EcBridge::pref(const QByteArray &, const QByteArray &, int) {}
QByteArray EcBridge::prefInfo(const QByteArray &) { return {}; }
int EcBridge::password(const QByteArray &, int) { return 0; }
void EcBridge::closeStudy(const QByteArray &) {}
void EcBridge::logout(const QByteArray &) {}
QByteArray EcBridge::lookup(const QByteArray &, const QByteArray &, const QByteArray &fallback, int)
{
    return fallback;
}
int EcBridge::ask(const QByteArray &, int defaultAnswer, const QByteArray &, const QByteArray &, int, int)
{
    return defaultAnswer;
}
QByteArray EcBridge::capture(const QByteArray &, const QByteArray &, const QByteArray &, int, int) { return {}; }
int EcBridge::mail(const QByteArray &, const QByteArray &, const QByteArray &, const QByteArray &) { return 0; }
int EcBridge::metaStatus(const QList<QByteArray> &) { return 0; }
QByteArray EcBridge::execute(const QByteArray &, const QByteArray &) { return {}; }
int EcBridge::trigger(qint64, int, int, int, int, const QByteArray &, int) { return 0; }
QByteArray EcBridge::getSeq(qint64, int) { return {}; }
QByteArray EcBridge::role(qint64, int, int) { return {}; }
QByteArray EcBridge::task(int, int, int, int) { return {}; }
int EcBridge::center(qint64) { return 0; }
QByteArray EcBridge::idToAlias(qint64) { return {}; }
qint64 EcBridge::aliasToId(const QByteArray &) { return 0; }
int EcBridge::tool(const QByteArray &) { return 0; }
QByteArray EcBridge::userInfo(const QByteArray &) { return {}; }
QByteArray EcBridge::siteInfo(qint64, int) { return {}; }
QByteArray EcBridge::protocol(qint64, const QByteArray &) { return {}; }
QByteArray EcBridge::visitInfo(qint64, int, int) { return {}; }
QByteArray EcBridge::imageInfo(qint64, int, int, const QByteArray &, int) { return {}; }
QByteArray EcBridge::studyInfo(int) { return {}; }
QByteArray EcBridge::pageInfo(qint64, int, int, int) { return {}; }
QByteArray EcBridge::moduleInfo(int, int, int) { return {}; }
QByteArray EcBridge::mode() { return {}; }
QByteArray EcBridge::view() { return {}; }
QByteArray EcBridge::whoAmI() { return {}; }
int EcBridge::direction() { return 0; }
