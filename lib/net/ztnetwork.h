#pragma once

#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslError>

class QNetworkReply;

// HTTPS transport under DB: numbers every request, queues them by number and
// keeps exactly one on the wire, so the server answers in the order sent.
class ZTNetwork : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // firstId is the number the first request gets; DB passes on its running
    // count so that numbers stay unique across transports.
    explicit ZTNetwork(QObject *parent = nullptr, int firstId = 1);
    ~ZTNetwork() override;

    int get(const QNetworkRequest &request);
    int post(const QNetworkRequest &request, const QByteArray &body);
    // 0 cancels every request.
    void cancel(int id);
    // An empty list cancels every request.
    void cancelIds(const QList<int> &ids);
    void startNext();

    int lastIssuedId() const { return lastId; }
    // A number for a request answered without the network (refused locally).
    int reserveId() { return ++lastId; }
    int inFlightId() const { return inFlight; }
    // The whole body of a finished reply. The body of the reply on the wire is taken from
    // it as it arrives, so that a large reply is held once, not in the transport's buffers
    // and again in a copy.
    QByteArray takeBody(QNetworkReply *reply);
    int queuedCount() const { return int(queue.size()); }
    // The body of request id is offered in pieces as it arrives (ReqPiece) instead of being
    // gathered; what the slots leave unread in the reply is gathered for takeBody as before.
    void receiveInPieces(int id);

signals:
    void ReqFinished(int id, QNetworkReply *reply);
    void ReqSslError(int id, QNetworkReply *reply, QList<QSslError> es);
    // More of the body of a request asked for in pieces is ready to read in the reply.
    void ReqPiece(int id, QNetworkReply *reply);

private slots:
    void slotFinished(QNetworkReply *reply);
    void slotSslError(QNetworkReply *reply, const QList<QSslError> &es);

private:
    struct PendingRequest
    {
        QNetworkRequest request;
        QNetworkReply *reply = nullptr;
        QByteArray body;
        int operation = 0; // 0 GET, 2 POST
        bool inPieces = false;
    };

    int enqueue(const QNetworkRequest &request, const QByteArray &body, int operation);
    void start(int id, PendingRequest *entry);
    void finishInFlight(QNetworkReply *reply);
    void takeArrived(QNetworkReply *reply);

    int lastId = 0;
    int inFlight = 0;
    // The reply of the request on the wire: a late finish of an aborted or
    // foreign reply must never be mistaken for it.
    QNetworkReply *inFlightReply = nullptr;
    QByteArray received; // what arrived of the in-flight reply so far
    bool inFlightInPieces = false;
    bool cancelling = false;
    QMap<int, PendingRequest *> queue;
};
