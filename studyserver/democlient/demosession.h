#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTextStream>

class DB;

// A console session for the demo: logs in through the client library's DB, lists the
// studies, selects one and loads its files, printing what arrives. It stands in until
// the console tools exist.
class DemoSession : public QObject
{
    Q_OBJECT
public:
    explicit DemoSession(QTextStream &out, QObject *parent = nullptr);
    ~DemoSession() override;

    bool login(const QString &server, const QString &user, const QString &password);
    // The number of the first available study, or 0; prints the list.
    int listStudies();
    bool loadStudy(int study);
    void logout();

    QString errorString() const;

signals:
    void RequestProcessed(int status);

protected:
    bool event(QEvent *e) override;

private:
    struct Reply
    {
        int status = 0;
        QString kind;
        QString text;
        QByteArray body;
    };
    Reply await(int id);
    bool fail(const QString &what, const Reply &reply);

    DB *m_db;
    QTextStream &m_out;
    Reply m_last;
    int m_waitingFor = 0;
    QString m_error;
};
