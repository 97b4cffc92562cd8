#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

struct sqlite3;

// The study server's state in one SQLite file: users (salted password hashes), sessions
// (hashed tokens), studies with their study files, and the tables for records and locks.
// The file holds credentials' hashes: it is made readable by its owner only, and one that
// others may read is refused.
class StudyStore
{
public:
    struct User
    {
        QString name;
        QString fullName;
        QString email;
        bool sysAdmin = false;
        QString studyAdmins;  // range text, "*" for all
        int passwordDays = 90; // days until the password expires
    };

    struct Session
    {
        bool valid = false;
        QString user;
        int study = 0; // selected with "setstudy"; 0 when none
    };

    struct Study
    {
        int number = 0;
        QString name;
        QString status; // empty: available; otherwise why it is not
    };

    struct StudyFile
    {
        QString name;
        QByteArray data;
        QString timestamp;
    };

    StudyStore();
    ~StudyStore();
    StudyStore(const StudyStore &) = delete;
    StudyStore &operator=(const StudyStore &) = delete;

    bool open(const QString &path); // ":memory:" for a store without a file
    QString errorString() const;

    // Where the store reads the time (sessions, lockouts); the system clock by default.
    void setClock(std::function<QDateTime()> now);

    bool addUser(const User &user, const QString &password);
    bool checkPassword(const QString &name, const QString &password) const;
    bool findUser(const QString &name, User *user) const;

    // ---- accounts (studystoreaccounts.cpp) ---------------------------------
    // The contact details a user keeps in the profile.
    struct Profile
    {
        QString affiliation;
        QString streetAddress;
        QString city;
        QString state;
        QString postalCode;
        QString country;
        QString phone;
        QString fax;
    };
    // Everything of a known user but the password.
    bool updateUser(const User &user);
    // A new password, valid for passwordDays days (0: expired at once).
    bool setPassword(const QString &name, const QString &password, int passwordDays);
    // Logins of a user with two factors need a code sent to the user.
    bool setTwoFactor(const QString &name, bool on);
    bool hasTwoFactor(const QString &name) const;
    Profile profile(const QString &name) const;
    bool setProfile(const QString &name, const Profile &profile);

    // After `limit` failed logins in a row the name is locked out for five minutes; 0: never.
    // Names whose failures are older than that are forgotten, and the table holds at most
    // failedLoginCapacity() names (the longest quiet ones make way).
    void setFailedLoginLimit(int limit);
    bool isLockedOut(const QString &name) const;
    void recordFailedLogin(const QString &name);
    void clearFailedLogins(const QString &name);
    int failedLoginEntries() const;
    static int failedLoginCapacity();
    QString recordLogin(const QString &name); // returns the time of the login before

    // A session unused for this long has ended; 0 keeps sessions until they are ended.
    void setSessionIdleSeconds(int seconds);
    QByteArray createSession(const QString &user); // returns the token for the cookie
    // Counts as a use of the session; an expired one is ended here.
    Session session(const QByteArray &token);
    bool setSessionStudy(const QByteArray &token, int study);
    void endSession(const QByteArray &token);
    void endAllSessions();

    // Replaces the study's files; a file whose bytes did not change keeps its timestamp.
    bool putStudy(const Study &study, const QMap<QString, QByteArray> &files);
    QList<Study> studies() const;
    bool findStudy(int number, Study *study) const;
    bool findStudyFile(int study, const QString &name, StudyFile *file) const;
    QList<StudyFile> studyFiles(int study) const;

    // ---- records, locks and sequence numbers -------------------------------
    // A record's place; visit and plate -1 name the whole subject or visit (lock scopes).
    struct RecordKey
    {
        int study = 0;
        quint64 subject = 0;
        int visit = -1;
        int plate = -1;
    };

    struct StoredRecord
    {
        quint64 subject = 0; // filled by studyRecords()
        int visit = 0;
        int plate = 0;
        int status = 0;
        int level = 0;
        QByteArray lines; // the record's "d|", "q|" and "r|" lines as saved
    };

    enum class LockResult { Granted, HeldByOther, Failed };

    bool findRecord(const RecordKey &key, StoredRecord *record) const;
    bool putRecord(const RecordKey &key, const StoredRecord &record);
    bool removeRecord(const RecordKey &key);
    // Every record of the subject, by visit and plate.
    QList<StoredRecord> subjectRecords(int study, quint64 subject) const;
    // Every record of the study, by subject, visit and plate.
    QList<StoredRecord> studyRecords(int study) const;

    // A lock conflicts with any lock of another session on the same record, on its
    // visit or subject, or inside the scope asked for. Locking again what one holds is granted.
    LockResult lock(const QByteArray &sessionToken, const QString &user, const RecordKey &key);
    // Releases the caller's locks inside the scope; refused when another session holds
    // the very item named.
    LockResult unlock(const QByteArray &sessionToken, const RecordKey &key);
    // The user name of another session's lock that covers the record, or empty.
    QString lockedByOther(const QByteArray &sessionToken, const RecordKey &key) const;

    // Counts up from 1 per name; 0 when the state file fails.
    qint64 nextSequenceValue(const QString &name);

    // ---- what exports read: every record, and the study's data beside them ----------
    // Calls back with every record of the study in subject, visit and plate order, or of
    // one plate when plate is 1 or more; the call back returns false to stop.
    bool forEachRecord(int study, int plate,
                       const std::function<bool(quint64 subject, const StoredRecord &record)> &visit) const;
    // Adds the record only when none is stored under its key: saved records stay.
    bool seedRecord(const RecordKey &key, const StoredRecord &record);
    // Texts kept with the study: "newrecords" (the queue of new pages), "imagelog" and
    // "audittrail" lines, replaced whole.
    bool putStudyData(int study, const QString &kind, const QByteArray &data);
    QByteArray studyData(int study, const QString &kind) const;
    // ---- server files of a study (batch control files, batch logs, retrieval files) ----
    struct ServerFile
    {
        QString name;
        QString timestamp;
        QByteArray data;
    };
    bool putServerFile(int study, const QString &type, const QString &name, const QByteArray &data);
    bool findServerFile(int study, const QString &type, const QString &name, ServerFile *file) const;
    // The files of one type, by name.
    QList<ServerFile> serverFiles(int study, const QString &type) const;

    // The study's access document (see StudyAccess); empty when the study has none.
    bool putStudyAccess(int study, const QByteArray &document);
    QByteArray studyAccess(int study) const;

private:
    // A record file of a study folder ("<subject>-<visit>-<plate>.rec"); a record
    // saved since is kept. Other names are skipped.
    bool seedRecord(int study, const QString &fileName, const QByteArray &lines);
    bool run(const char *sql, const QVariantList &values = {}, QList<QVariantList> *rows = nullptr) const;
    bool createTables();
    bool createAccountTables();
    bool addSessionUseColumn();
    bool makeOwnerOnly(const QString &path);
    qint64 nowSeconds() const;
    void endIdleSessions();
    void forgetOldFailedLogins();

    struct FailedLogins
    {
        int count = 0;
        qint64 lockedUntil = 0; // seconds since the epoch
        qint64 lastFailure = 0;
    };
    QHash<QString, FailedLogins> m_failedLogins;
    int m_failedLoginLimit = 0;
    int m_sessionIdleSeconds = 0;
    std::function<QDateTime()> m_now;
    sqlite3 *m_db = nullptr;
    mutable QString m_error;
};
