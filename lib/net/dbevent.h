#pragma once

#include <QBuffer>
#include <QEvent>
#include <QString>

class QObject;

// The reply of one server request, posted to the object that asked for it.
// The event loop destroys it after the receiver's event() returns.
class DBEvent : public QEvent
{
public:
    static constexpr QEvent::Type EventType = QEvent::Type(1000);
    // A piece of a body that a receiver asked to get as it arrives (DB::receiveInPieces):
    // its buffer holds the piece; the reply itself still ends with an EventType event.
    static constexpr QEvent::Type PieceType = QEvent::Type(1001);

    // The path is kept with its secrets ("password=", "authcode=", "key=")
    // blanked: receivers tell requests apart by it and it may reach a log.
    DBEvent(QObject *receiver, const QString &path, QEvent::Type type = EventType);
    ~DBEvent() override;

    QObject *receiver = nullptr;
    QString path;
    int id = 0;
    QString kind;
    int status = 200;
    QString text;
    // Body exactly as received; read it with buffer.buffer(), the position
    // stands at the end after the body was written.
    QBuffer buffer;

    QByteArray body() const { return buffer.data(); }
};
