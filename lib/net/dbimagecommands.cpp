// The page-image commands of DB: images and their receipts, the image
// router's entries and locks, the new-record count and the inbound and
// outbound traffic services.
#include "net/db.h"

#include "net/requestpath.h"

using RequestPath::command;
using RequestPath::flag;
using RequestPath::text;

// ---- page images and receipts ------------------------------------------------

int DB::getImage(QObject *receiver, const QString &imageId, bool hdImage)
{
    return get(receiver, command("getimage") + text("imageid", imageId) + flag("hdimage", hdImage));
}

int DB::putImage(QObject *receiver, const QString &imageId, const QString &format, const QByteArray &body)
{
    return post(receiver, command("putimage") + text("imageid", imageId) + text("format", format), body);
}

int DB::attachSecondary(QObject *receiver, const QString &imageId, const QString &format, quint64 id,
                        quint32 plate, quint32 visit, const QByteArray &body)
{
    return post(receiver, command("attachsecondary") + text("imageid", imageId) + text("format", format)
                        + RequestPath::idVisitPlate(id, visit, plate),
                body);
}

int DB::notifyReceipt(QObject *receiver, const QByteArray &body)
{
    return post(receiver, command("notifyreceipt"), body);
}

int DB::getIncomingReceipt(QObject *receiver, const QString &faxId)
{
    return get(receiver, command("getincomingreceipt") + text("faxid", faxId));
}

int DB::getFaxId(QObject *receiver, const QString &faxYyww)
{
    return get(receiver, command("getfaxid") + text("faxyyww", faxYyww));
}

int DB::getImageLog(QObject *receiver)
{
    return get(receiver, command("getimagelog") + QStringLiteral("&compress"));
}

int DB::getNewRecordCount(QObject *receiver)
{
    return get(receiver, command("newrecordcount"));
}

int DB::submitPdf(QObject *receiver, const QByteArray &body, const QString &senderInfo, bool compressed)
{
    QString path = command("submitpdf") + flag("compressed", compressed);
    if (!senderInfo.isEmpty())
        path += text("senderinfo", senderInfo);
    return post(receiver, path, body);
}

// ---- image router ------------------------------------------------------------

int DB::newRouterImage(QObject *receiver, const QString &info, const QString &format, const QByteArray &body)
{
    QString path = command("newrouterimage") + text("info", info);
    if (!format.isEmpty())
        path += text("format", format);
    if (body.isEmpty())
        path += QStringLiteral("&useserverimage");
    return post(receiver, path, body);
}

int DB::newRouterImageFromServer(QObject *receiver, const QString &info)
{
    return newRouterImage(receiver, info, QString(), QByteArray());
}

int DB::getRouterImage(QObject *receiver, const QString &imgId, const QString &format)
{
    return get(receiver, command("getrouterimage") + text("imgid", imgId) + text("format", format));
}

int DB::identifyRouterImage(QObject *receiver, const QString &record, const QString &format,
                            const QByteArray &body)
{
    return post(receiver, command("identifyrouterimage") + text("record", record) + text("format", format),
                body);
}

int DB::identifyRouterFaxes(QObject *receiver, const QString &study, const QString &plate,
                            const QString &visit, const QString &faxList)
{
    QString path = command("identifyrouterimage") + text("faxlist", faxList) + text("study", study)
            + text("plate", plate);
    if (!visit.isEmpty())
        path += text("visit", visit);
    return get(receiver, path);
}

int DB::deleteRouterImage(QObject *receiver, const QString &imgId)
{
    return get(receiver, command("deleterouterimage") + text("imgid", imgId));
}

int DB::lockRouterFax(QObject *receiver, const QString &faxId)
{
    return get(receiver, command("lockrouterfax") + text("faxid", faxId));
}

int DB::unlockRouterFax(QObject *receiver, const QString &faxId)
{
    return get(receiver, command("unlockrouterfax") + text("faxid", faxId));
}

int DB::logRouterAction(QObject *receiver, const QString &imgId, const QString &action)
{
    return get(receiver, command("logrouteraction") + text("imgid", imgId) + text("action", action));
}

int DB::getRouterLocks(QObject *receiver, const QString &genId)
{
    return get(receiver, command("getrouterlocks") + text("genid", genId));
}

int DB::getRouterIds(QObject *receiver, const QString &genId)
{
    return get(receiver, command("getrouterids") + text("genid", genId));
}

// ---- inbound and outbound traffic services -----------------------------------

int DB::getInboundDb(QObject *receiver) { return get(receiver, command("getinbounddb")); }
int DB::putInboundDb(QObject *receiver, const QByteArray &body) { return post(receiver, command("putinbounddb"), body); }
int DB::getOutboundDb(QObject *receiver) { return get(receiver, command("getoutbounddb")); }
int DB::putOutboundDb(QObject *receiver, const QByteArray &body) { return post(receiver, command("putoutbounddb"), body); }
int DB::getInboundStatus(QObject *receiver) { return get(receiver, command("getinboundstatus")); }
int DB::getOutboundStatus(QObject *receiver) { return get(receiver, command("getoutboundstatus")); }
int DB::enableIncoming(QObject *receiver, const QString &key) { return get(receiver, command("enablein") + text("key", key)); }
int DB::disableIncoming(QObject *receiver, const QString &key) { return get(receiver, command("disablein") + text("key", key)); }
int DB::startOutbound(QObject *receiver) { return get(receiver, command("startout")); }
int DB::stopOutbound(QObject *receiver) { return get(receiver, command("stopout")); }
