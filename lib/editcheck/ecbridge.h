#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtGlobal>

// The built-in bridge: every built-in that needs the outside world (the user,
// the server, other records, queries and reasons) is handed by the interpreter
// to the bridge that is current. In batch runs that is the batch run-time; while
// a user edits, the interactive host. Texts cross as UTF-8.
//
// Every operation has a refusing default (0, an empty text, nothing done), so a
// host overrides what it answers and refuses the rest.
//
// While a study's global initialisers run at compile time the interpreter refuses
// built-ins with side effects itself (mail, programs, queries, reasons, triggers,
// missed-page queries); the bridge is not called for them then.

class EcBridge
{
public:
    virtual ~EcBridge() = default;

    // Message kinds: 111 message, 112 warning, 113 error, 134 help, 140 trace line,
    // 152 display. The result is ignored by the interpreter.
    virtual int message(int kind, const QByteArray &text);

    // True when text is one of the study's missing-value codes; label gets its label.
    virtual bool missingCode(const QByteArray &text, QByteArray *label);

    // Records, queries and reasons of other records and of the current record.
    // An empty (or null) text means there is none.
    virtual QByteArray recordLine(qint64 key, int visit, int plate);
    virtual QByteArray queryLine(qint64 key, int visit, int plate, int position, int queryKind);
    virtual QByteArray currentQueryLine(qint64 key, int visit, int plate, int position, int queryKind);
    // Status of the field's query on the current record; 0 none, 7 may be replaced.
    virtual int queryStatus(int position, int problemOrKind);
    virtual QByteArray queryInfo(int position);
    virtual QByteArray queryInfoOther(qint64 key, int visit, int plate, int position, int queryKind);

    // Query changes on the current record; 1 done, 0 not.
    virtual int addQuery(int position, int problem, const QByteArray &text, int usage, int refax,
                         const QByteArray &note, int extra);
    // items: (query field number, text) pairs, in the order written.
    virtual int editQuery(int position, const QList<QPair<int, QByteArray>> &items, int extra);
    virtual int replyQuery(int position, int problem, const QByteArray &text, int extra);

    // Missed-page queries of any record.
    virtual bool recordAllowed(qint64 key, int visit, int plate);
    virtual int addMissedPageQuery(qint64 key, int visit, int plate, const QByteArray &text, int usage,
                                   int refax, const QByteArray &note);
    virtual int deleteMissedPageQuery(qint64 key, int visit, int plate);
    virtual int anyMissedPageQuery(qint64 key, int visit, int plate);

    // Reasons. A reason added through addReason is always made by an edit check:
    // the host marks it so by a flag of its own, never by recognising its text.
    virtual QByteArray addReason(int position, const QByteArray &text, int extra);
    virtual int anyReason(qint64 key, int visit, int plate, int position);
    virtual QByteArray reasonLine(qint64 key, int visit, int plate, int position);
    virtual void autoReason(int on);

    // Fields of the current record.
    // A value was stored into the record under check; the host may correct the
    // record text it stored into (record).
    virtual void fieldStored(int position, QByteArray &record);
    virtual void illegal(int position, int code);
    virtual int legal(int plate, int position, const QByteArray &text);
    virtual void setAccess(int position, int mode);
    virtual QByteArray accessInfo(int position);
    virtual void moveTo(int position);
    virtual int stay(int position); // 1: keep the cursor on the field (the run ends with status 8)
    virtual void need(int what, const QByteArray &first, const QByteArray &second);
    // Field and plate property texts (descriptions, user properties, code labels);
    // code is the choice code for label properties, else -1.
    virtual QByteArray fieldProperty(int plate, int position, int property, int code);
    virtual QByteArray plateProperty(int plate, int property);

    // Preferences, the session and questions to the user.
    virtual void pref(const QByteArray &name, const QByteArray &value, int extra);
    virtual QByteArray prefInfo(const QByteArray &name);
    virtual int password(const QByteArray &prompt, int extra); // refuses: 0
    virtual void closeStudy(const QByteArray &text);
    virtual void logout(const QByteArray &text);
    virtual QByteArray lookup(const QByteArray &table, const QByteArray &text, const QByteArray &fallback,
                              int extra);
    virtual int ask(const QByteArray &text, int defaultAnswer, const QByteArray &first,
                    const QByteArray &second, int a, int b);
    virtual QByteArray capture(const QByteArray &a, const QByteArray &b, const QByteArray &c, int x, int y);

    // Side effects outside the record.
    virtual int mail(const QByteArray &to, const QByteArray &subject, const QByteArray &body,
                     const QByteArray &extra);
    virtual int metaStatus(const QList<QByteArray> &texts); // seven texts
    // program has passed the interpreter's name filter, arguments its argument filter.
    virtual QByteArray execute(const QByteArray &program, const QByteArray &arguments);
    virtual int trigger(qint64 key, int visit, int plate, int level, int mode, const QByteArray &text,
                        int extra);

    // Information.
    virtual QByteArray getSeq(qint64 key, int plate);
    virtual QByteArray role(qint64 key, int visit, int plate);
    virtual QByteArray task(int a, int b, int c, int d);
    virtual int center(qint64 key);
    virtual QByteArray idToAlias(qint64 key);
    virtual qint64 aliasToId(const QByteArray &alias);
    virtual int tool(const QByteArray &name);
    virtual QByteArray userInfo(const QByteArray &item);
    virtual QByteArray siteInfo(qint64 key, int item);
    virtual QByteArray protocol(qint64 key, const QByteArray &item);
    virtual QByteArray visitInfo(qint64 key, int visit, int item);
    virtual QByteArray imageInfo(qint64 key, int visit, int plate, const QByteArray &text, int item);
    virtual QByteArray studyInfo(int item);
    virtual QByteArray pageInfo(qint64 key, int visit, int plate, int item);
    virtual QByteArray moduleInfo(int plate, int position, int item);
    virtual QByteArray mode();   // null: "unknown"
    virtual QByteArray view();   // null: "unknown"
    virtual QByteArray whoAmI(); // null: "unknown"
    virtual int direction();
};
