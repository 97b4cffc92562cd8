#pragma once

#include "editcheck/ecbridge.h"
#include "editcheck/ecinterpreter.h"

#include <QPointer>

class BatchEC;
class EcSchemaSource;

// The built-in bridge of batch runs: hands every built-in the interpreter
// cannot answer itself to the batch host, and runs the host's edit calls
// through an interpreter of its own with the host's run context.
class BatchBridge : public EcBridge
{
public:
    explicit BatchBridge(BatchEC *host);

    // Makes this the host's call runner.
    void install();
    // Compiles the study's checks; the number of compile errors (0: usable).
    int compileStudy(const EcSchemaSource &study, const QByteArray &tokens);
    EcInterpreter &interpreter() { return m_interpreter; }

    int message(int kind, const QByteArray &text) override;
    bool missingCode(const QByteArray &text, QByteArray *label) override;
    QByteArray recordLine(qint64 key, int visit, int plate) override;
    int queryStatus(int position, int problemOrKind) override;
    int addQuery(int position, int problem, const QByteArray &text, int usage, int refax, const QByteArray &note,
                 int extra) override;
    int editQuery(int position, const QList<QPair<int, QByteArray>> &items, int extra) override;
    int replyQuery(int position, int problem, const QByteArray &reply, int extra) override;
    QByteArray addReason(int position, const QByteArray &text, int extra) override;
    int anyReason(qint64 key, int visit, int plate, int position) override;
    void autoReason(int on) override;
    void fieldStored(int position, QByteArray &record) override;
    void illegal(int position, int code) override;
    int legal(int plate, int position, const QByteArray &text) override;
    QByteArray accessInfo(int position) override;
    void moveTo(int position) override;
    int stay(int position) override;
    int password(const QByteArray &prompt, int extra) override;
    int ask(const QByteArray &text, int defaultAnswer, const QByteArray &first, const QByteArray &second, int a,
            int b) override;
    int mail(const QByteArray &to, const QByteArray &subject, const QByteArray &body,
             const QByteArray &extra) override;
    int metaStatus(const QList<QByteArray> &texts) override;
    QByteArray execute(const QByteArray &program, const QByteArray &arguments) override;
    int trigger(qint64 key, int visit, int plate, int level, int mode, const QByteArray &text, int extra) override;
    int tool(const QByteArray &name) override;
    QByteArray mode() override;
    QByteArray view() override;
    int direction() override;

    // Lookups, sequences and information.
    QByteArray lookup(const QByteArray &table, const QByteArray &key, const QByteArray &fallback, int extra) override;
    QByteArray getSeq(qint64 subject, int plate) override;
    QByteArray whoAmI() override;
    QByteArray userInfo(const QByteArray &key) override;
    QByteArray role(qint64 subject, int visit, int plate) override;
    int center(qint64 subject) override;
    QByteArray siteInfo(qint64 subject, int item) override;
    QByteArray protocol(qint64 subject, const QByteArray &date) override;
    QByteArray visitInfo(qint64 subject, int visit, int item) override;
    QByteArray pageInfo(qint64 subject, int visit, int plate, int item) override;
    QByteArray imageInfo(qint64 subject, int visit, int plate, const QByteArray &imageId, int item) override;
    QByteArray studyInfo(int item) override;
    QByteArray moduleInfo(int plate, int position, int item) override;
    QByteArray fieldProperty(int plate, int position, int property, int code) override;
    QByteArray plateProperty(int plate, int property) override;
    QByteArray idToAlias(qint64 subject) override;
    qint64 aliasToId(const QByteArray &alias) override;
    QByteArray task(int a, int b, int c, int d) override;
    QByteArray capture(const QByteArray &a, const QByteArray &b, const QByteArray &c, int x, int y) override;
    QByteArray prefInfo(const QByteArray &name) override;
    void pref(const QByteArray &name, const QByteArray &value, int extra) override;
    // Query and reason information of any record, and missing-page queries.
    QByteArray queryLine(qint64 key, int visit, int plate, int position, int queryKind) override;
    QByteArray currentQueryLine(qint64 key, int visit, int plate, int position, int queryKind) override;
    QByteArray queryInfo(int position) override;
    QByteArray queryInfoOther(qint64 key, int visit, int plate, int position, int queryKind) override;
    bool recordAllowed(qint64 key, int visit, int plate) override;
    int addMissedPageQuery(qint64 key, int visit, int plate, const QByteArray &text, int usage, int refax,
                           const QByteArray &note) override;
    int deleteMissedPageQuery(qint64 key, int visit, int plate) override;
    int anyMissedPageQuery(qint64 key, int visit, int plate) override;
    QByteArray reasonLine(qint64 key, int visit, int plate, int position) override;

private:
    int runCall(const QByteArray &call);
    int runCall(const EcCall &call);

    QPointer<BatchEC> m_host;
    EcInterpreter m_interpreter;
    // The host's context serial and module name last handed to the interpreter.
    quint64 m_contextSerial = ~quint64(0);
    QString m_moduleName;
};
