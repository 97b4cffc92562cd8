#include "net/ztnetwork.h"

#include <QNetworkReply>

namespace {

// A reply read in pieces holds no more than this in the transport: the connection waits
// while the receiver works through what came.
constexpr qint64 pieceBufferBytes = 256 * 1024;

} // namespace

ZTNetwork::ZTNetwork(QObject *parent, int firstId)
    : QNetworkAccessManager(parent)
    , lastId(qMax(0, firstId - 1))
{
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    connect(this, &QNetworkAccessManager::finished, this, &ZTNetwork::slotFinished);
    connect(this, &QNetworkAccessManager::sslErrors, this, &ZTNetwork::slotSslError);
}

ZTNetwork::~ZTNetwork()
{
    qDeleteAll(queue);
    queue.clear();
}

int ZTNetwork::get(const QNetworkRequest &request)
{
    return enqueue(request, QByteArray(), 0);
}

int ZTNetwork::post(const QNetworkRequest &request, const QByteArray &body)
{
    return enqueue(request, body, 2);
}

int ZTNetwork::enqueue(const QNetworkRequest &request, const QByteArray &body, int operation)
{
    const int id = ++lastId;
    auto *entry = new PendingRequest;
    entry->request = request;
    entry->operation = operation;
    entry->body = body;
    queue.insert(id, entry);
    if (inFlight == 0)
        start(id, entry);
    return id;
}

void ZTNetwork::start(int id, PendingRequest *entry)
{
    inFlight = id;
    QNetworkReply *reply = entry->operation == 2
            ? QNetworkAccessManager::post(entry->request, entry->body)
            : QNetworkAccessManager::get(entry->request);
    entry->body.clear();
    // Queued entries may be removed while the reply starts (a nested cancel).
    if (queue.value(id) == entry)
        entry->reply = reply;
    inFlightReply = reply;
    received.clear();
    inFlightInPieces = entry->inPieces;
    if (inFlightInPieces)
        reply->setReadBufferSize(pieceBufferBytes);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { takeArrived(reply); });
}

void ZTNetwork::receiveInPieces(int id)
{
    PendingRequest *entry = queue.value(id);
    if (!entry)
        return;
    entry->inPieces = true;
    if (id != inFlight || !inFlightReply)
        return;
    inFlightInPieces = true;
    inFlightReply->setReadBufferSize(pieceBufferBytes);
}

void ZTNetwork::takeArrived(QNetworkReply *reply)
{
    if (reply != inFlightReply)
        return;
    if (inFlightInPieces && queue.contains(inFlight)) {
        emit ReqPiece(inFlight, reply);
        // A slot may have cancelled the request.
        if (reply != inFlightReply)
            return;
    }
    received += reply->read(reply->bytesAvailable());
}

QByteArray ZTNetwork::takeBody(QNetworkReply *reply)
{
    QByteArray rest = reply->readAll();
    if (reply != inFlightReply || received.isEmpty())
        return rest;
    QByteArray body = std::move(received);
    received = QByteArray();
    body += rest;
    return body;
}

void ZTNetwork::startNext()
{
    if (inFlight != 0 || queue.isEmpty())
        return;
    start(queue.firstKey(), queue.first());
}

void ZTNetwork::finishInFlight(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != inFlightReply)
        return;
    inFlight = 0;
    inFlightReply = nullptr;
    inFlightInPieces = false;
    received.clear();
    if (!cancelling)
        startNext();
}

void ZTNetwork::slotFinished(QNetworkReply *reply)
{
    if (reply == inFlightReply && queue.contains(inFlight)) {
        const int id = inFlight;
        emit ReqFinished(id, reply);
        delete queue.take(id);
    }
    finishInFlight(reply);
}

void ZTNetwork::slotSslError(QNetworkReply *reply, const QList<QSslError> &es)
{
    if (reply != inFlightReply)
        return;
    const int id = inFlight;
    if (queue.contains(id)) {
        emit ReqSslError(id, reply, es);
        if (reply->isRunning())
            return;
        delete queue.take(id);
    }
    finishInFlight(reply);
}

void ZTNetwork::cancel(int id)
{
    cancelIds(id > 0 ? QList<int>{id} : QList<int>());
}

void ZTNetwork::cancelIds(const QList<int> &ids)
{
    const bool wasCancelling = cancelling;
    cancelling = true;
    const QList<int> numbers = queue.keys();
    for (int number : numbers) {
        if (!ids.isEmpty() && !ids.contains(number))
            continue;
        PendingRequest *entry = queue.take(number);
        if (!entry)
            continue;
        QNetworkReply *reply = entry->reply;
        delete entry;
        if (reply && reply->isRunning())
            reply->abort();
    }
    cancelling = wasCancelling;
    if (!cancelling)
        startNext();
}

#include "moc_ztnetwork.cpp"
