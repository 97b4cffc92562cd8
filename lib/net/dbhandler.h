#pragma once

#include "net/dbevent.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class DB;
class ZTeventLoop;

// The request kinds of DBhandler. The numbers live only inside one running
// program; the gaps are no kinds.
enum DB_REQ {
    REQ_NONE = 0,
    REQ_LIST_USERS = 1,
    REQ_GET_USER = 2,
    REQ_LIST_USER_ROLES = 3,
    REQ_SAVE_USER = 5,
    REQ_SAVE_USER_ROLE = 6,
    REQ_GET_STUDY_LIST = 9,
    REQ_LIST_ROLES = 10,
    REQ_LOCK_USER = 12,
    REQ_UNLOCK_USER = 13,
    REQ_GET_ROLE = 14,
    REQ_SAVE_ROLE = 15,
    REQ_CHANGE_PASSWORD = 16,
    REQ_LOCK_ROLE = 17,
    REQ_LIST_ROLE_PERMISSIONS = 18,
    REQ_SAVE_ROLE_PERMISSIONS = 19,
    REQ_NEXT_ROLE = 20,
    REQ_UNLOCK_ROLE = 21,
    REQ_STUDY_REPORT_CATALOGUE = 22,
    REQ_SYSTEM_REPORT_CATALOGUE = 23,
    REQ_SET_STUDY = 24,
    REQ_GET_SERVER_CONFIG = 25,
    REQ_PUT_SERVER_CONFIG = 26,
    REQ_LIST_ROLE_USERS = 27,
    REQ_GET_STUDY_USERS = 28,
    REQ_GET_CENTERS = 29,
    REQ_GET_MASTER_CONFIG = 30,
    REQ_PUT_MASTER_CONFIG = 31,
    REQ_GET_INBOUND_CONFIG = 32,
    REQ_PUT_INBOUND_CONFIG = 33,
    REQ_GET_OUTBOUND_CONFIG = 34,
    REQ_PUT_OUTBOUND_CONFIG = 35,
    REQ_GET_REPLYFAX_CONFIG = 36,
    REQ_PUT_REPLYFAX_CONFIG = 37,
    REQ_ENABLE_STUDY = 41,
    REQ_DISABLE_STUDY = 42,
    REQ_ENABLE_INCOMING = 43,
    REQ_DISABLE_INCOMING = 44,
    REQ_GET_STUDY_DB = 45,
    REQ_PUT_STUDY_DB = 46,
    REQ_START_OUTBOUND = 47,
    REQ_STOP_OUTBOUND = 48,
    REQ_RELEASE_STUDY = 49,
    REQ_ADD_STUDY = 50,
    REQ_DELETE_STUDY = 51,
    REQ_GET_INBOUND_DB = 52,
    REQ_PUT_INBOUND_DB = 53,
    REQ_GET_OUTBOUND_DB = 54,
    REQ_PUT_OUTBOUND_DB = 55,
    REQ_GET_ROUTER_IDS = 57,
    REQ_GET_ROUTER_IMAGE = 58,
    REQ_NEW_ROUTER_IMAGE = 59,
    REQ_DELETE_ROUTER_IMAGE = 60,
    REQ_LOCK_ROUTER_FAX = 61,
    REQ_UNLOCK_ROUTER_FAX = 62,
    REQ_GET_ROUTER_LOCKS = 63,
    REQ_GET_INCOMING_RECEIPT = 64,
    REQ_NOTIFY_RECEIPT = 65,
    REQ_GET_FAX_ID = 66,
    REQ_LOG_ROUTER_ACTION = 67,
    REQ_RESTRICT_STUDY = 68,
    REQ_IDENTIFY_ROUTER_IMAGE = 69,
    REQ_GET_PLATE_INFO = 70,
    REQ_LOCK_STUDY = 71,
    REQ_UNLOCK_STUDY = 72,
    REQ_PUT_SETUP = 73,
    REQ_PUT_IMAGE = 74,
    REQ_PUT_SCHEMA = 75,
    REQ_PUT_SCHEMA_STL = 76,
    REQ_PUT_TIPS = 77,
    REQ_PUT_FILE_MAP = 78,
    REQ_GET_EC_FILE = 79,
    REQ_PUT_EC_FILE = 80,
    REQ_CHECK_SYNTAX = 81,
    REQ_GET_STUDY_CENTERS = 82,
    REQ_PUT_CENTERS = 83,
    REQ_GET_VISIT_MAP = 84,
    REQ_PUT_VISIT_MAP = 85,
    REQ_GET_CTERM_MAP = 86,
    REQ_PUT_CTERM_MAP = 87,
    REQ_GET_CCYCLE_MAP = 88,
    REQ_PUT_CCYCLE_MAP = 89,
    REQ_GET_CVISIT_MAP = 90,
    REQ_PUT_CVISIT_MAP = 91,
    REQ_GET_CPLATE_MAP = 92,
    REQ_PUT_CPLATE_MAP = 93,
    REQ_GET_CRF_TYPE_MAP = 94,
    REQ_PUT_CRF_TYPE_MAP = 95,
    REQ_LIST_EC_FILES = 96,
    REQ_DELETE_EC_FILE = 98,
    REQ_COMPILE_EDIT_CHECKS = 99,
    REQ_GET_MISSING_MAP = 101,
    REQ_PUT_MISSING_MAP = 102,
    REQ_GET_LUT_MAP = 103,
    REQ_PUT_LUT_MAP = 104,
    REQ_GET_QC_SORT = 105,
    REQ_PUT_QC_SORT = 106,
    REQ_GET_QC_TITLES = 107,
    REQ_PUT_QC_TITLES = 108,
    REQ_GET_QC_COVERS = 109,
    REQ_PUT_QC_COVERS = 110,
    REQ_GET_QC_MESSAGES = 111,
    REQ_PUT_QC_MESSAGES = 112,
    REQ_GET_PAGE_MAP = 113,
    REQ_PUT_PAGE_MAP = 114,
    REQ_RUN_REPORT = 115,
    REQ_RUN_SITES_CHECK = 116,
    REQ_RUN_SCHEMA_CHECK = 117,
    REQ_RUN_VISIT_MAP_CHECK = 118,
    REQ_GET_LUT_FILE = 119,
    REQ_PUT_LUT_FILE = 120,
    REQ_LOCK_STUDY_DATA = 121,
    REQ_UNLOCK_STUDY_DATA = 122,
    REQ_RENAME_EC_FILE = 123,
    REQ_LIST_BKGD_FILES = 124,
    REQ_LIST_LUT_FILES = 125,
    REQ_RENAME_LUT_FILE = 126,
    REQ_DELETE_LUT_FILE = 127,
    REQ_PUT_BKGD_FILE = 128,
    REQ_SET_STUDY_KEEP = 129,
    REQ_COPY_STUDY_INFO = 130,
    REQ_COPY_STUDY_INFO_REVERSE = 131,
    REQ_SERVER_FILE_INFO = 132,
    REQ_CHECK_SETUP_WRITABLE = 133,
    REQ_CHECK_FILE_WRITABLE = 134,
    REQ_IDENTIFY_ROUTER_FAXES = 135,
    REQ_LIST_GEC_FILES = 136,
    REQ_GET_GEC_FILE = 137,
    REQ_LIST_GLUT_FILES = 138,
    REQ_GET_GLUT_FILE = 139,
    REQ_DELETE_BKGD_FILES = 140,
    REQ_GET_CRF_BKGD_MAP = 141,
    REQ_PUT_CRF_BKGD_MAP = 142,
    REQ_RENAME_BKGD_FILES = 143,
    REQ_PUT_GEC_FILE = 144,
    REQ_PUT_GLUT_FILE = 145,
    REQ_RENAME_GEC_FILE = 146,
    REQ_DELETE_GEC_FILE = 147,
    REQ_RENAME_GLUT_FILE = 148,
    REQ_DELETE_GLUT_FILE = 149,
    REQ_LOCK_DATA = 150,
    REQ_UNLOCK_DATA = 151,
    REQ_GET_ALL_STUDIES = 152,
    REQ_GET_TOOL_STUDY_LIST = 153,
    REQ_GET_STUDY_SPACES = 154,
    REQ_DELETE_STUDY_DATA = 155,
    REQ_DELETE_STUDY_DATA_SETUP = 156,
    REQ_GET_LOGIN_BROADCAST = 158,
    REQ_PUT_LOGIN_BROADCAST = 159,
    REQ_GET_WATERMARK = 160,
    REQ_PUT_WATERMARK = 161,
    REQ_GET_QC_PROBLEM_MAP = 163,
    REQ_PUT_QC_PROBLEM_MAP = 164,
    REQ_GET_INBOUND_STATUS = 165,
    REQ_GET_OUTBOUND_STATUS = 166,
    REQ_UPDATE_CONTACT_INFO = 168,
    REQ_GET_COUNTRY_CODES = 169,
    REQ_SYSTEM_REPORT_INFO = 170,
    REQ_STUDY_REPORT_INFO = 171,
    REQ_GET_SUBJECT_ALIAS_MAP = 172,
    REQ_PUT_SUBJECT_ALIAS_MAP = 173,
    REQ_LIST_USERS_BY_EMAIL = 174,
    REQ_GET_TRANSLATIONS = 175,
    REQ_PUT_TRANSLATIONS = 176,
    REQ_GET_PERMISSION_LOG = 177,
    REQ_COUNT_PERMISSION_LOG = 178,
    REQ_LIST_QC_CATEGORY_RESTRICTIONS = 179,
    REQ_SAVE_QC_CATEGORY_RESTRICTIONS = 180,
    REQ_SETUP_AUDIT = 181,
    REQ_GET_SETUP = 182,
    REQ_GET_EPRO_ADMIN = 183,
    REQ_PUT_EPRO_ADMIN = 184,
    REQ_GET_EPRO_NOTIFICATIONS = 185,
    REQ_PUT_EPRO_NOTIFICATIONS = 186,
    REQ_CONFIG_AUDIT = 187,
};
Q_DECLARE_METATYPE(DB_REQ)
Q_DECLARE_METATYPE(DBEvent *)

// The synchronous request helper of windows: one entry point for the server
// commands a dialog needs. request() sends a kind with up to two texts, a body
// and a flag; each reply comes back as ResponseSuccess or ResponseError with
// its kind. A caller that must wait calls execEventLoop(), which returns when
// the last outstanding request has been answered.
class DBhandler : public QObject
{
    Q_OBJECT
public:
    explicit DBhandler(DB *db, QObject *parent = nullptr);
    ~DBhandler() override;

    // False when nothing was sent: no authorized session, no such kind, or a
    // text the request cannot carry (see errorString()).
    bool request(DB_REQ kind, const QString &first = QString(), const QString &second = QString(),
                 const QByteArray &body = QByteArray(), int flag = 0);
    // Gives the handler (and its wait) a session, e.g. a new one after reset().
    void setDB(DB *db);
    DB *getDB() const { return db; }
    // Why the last request() returned false.
    QString errorString() const { return error; }
    int pendingCount() const { return int(pendingIds.size()); }

    bool event(QEvent *e) override;

    // Criteria of REQ_SETUP_AUDIT and REQ_CONFIG_AUDIT, set before the request.
    QString setupAuditTypes;
    QString setupAuditStyles;
    QString setupAuditModules;
    QString setupAuditPlates;
    QString setupAuditFields;
    int setupAuditDays = -1;
    QString configAuditTypes;
    int configAuditDays = -1;

signals:
    void ResponseSuccess(DB_REQ kind, DBEvent *reply);
    void ResponseError(DB_REQ kind, DBEvent *reply);
    void RequestProcessed(int status);

public slots:
    void reset();
    int execEventLoop();

private:
    std::function<int()> commandFor(DB_REQ kind, const QString &first, const QString &second,
                                    const QByteArray &body, int flag);
    bool refuse(const QString &reason);
    void pushWaitCursor();
    void restoreWaitCursor();

    QHash<int, int> requestKinds;
    QList<int> pendingIds;
    DB *db = nullptr;
    ZTeventLoop *waitLoop = nullptr;
    // Every session this handler sent on: their pending requests name it as
    // receiver and are cancelled when it goes.
    QList<QPointer<DB>> sessions;
    bool cursorPushed = false;
    int lastStatus = 0;
    QString error;
};
