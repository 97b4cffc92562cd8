#pragma once

#include "reports/viewentry.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class DBEvent;
class ExpModData;
class LoadProgress;
class Study;
class ZTeventLoop;

// The server side of the module views: loads one module's data (in one report request, or
// plate by plate) into its row builder, fetches a record again after an edit, the study's
// record keys and image log, the context of an incoming page and the record keys a server
// edit check selects. Each request waits in a nested event loop; a module load still
// running after 800 ms shows the cancelable progress, whose cancel stops it between plates.
class ReqModData : public QObject
{
    Q_OBJECT

public:
    explicit ReqModData(QObject *parent = nullptr);
    ~ReqModData() override;

    void setStudy(Study *study);
    void setViewMap(const ViewEntryHash *views);
    // The indicator to show (not owned); none: nothing is shown.
    void setProgress(LoadProgress *progress) { m_progress = progress; }

    bool requestModuleData(int moduleNumber, int site, const QString &viewName);
    bool refreshRecord(qint64 subject, int visit, int plate, int rowHint);
    QByteArray fetchKeysInformation();
    QByteArray fetchImageLog();
    bool requestPageContext(const QString &imageId);
    QString pageContext() const { return m_pageContext; }
    bool runEditCheckKeys(const QString &command);
    bool hasEditCheckKey(qint64 subject, int visit, int plate) const;
    void clearEditCheckKeys() { m_editCheckKeys.clear(); }
    const QStringList &editCheckKeys() const { return m_editCheckKeys; }

    ExpModData *rows() const { return m_rows; }
    QString errorString() const { return m_error; }

    bool event(QEvent *event) override;

signals:
    void RequestProcessed(int exitCode);

public slots:
    void slotShowProgress();
    void slotCanceled();

private:
    bool connected() const;
    int wait(int request);
    void stopProgress();
    void readPageContext(const QByteArray &body);
    void readEditCheckKeys(const QByteArray &body);
    bool handle(const DBEvent &reply);

    QPointer<Study> m_study;
    qint64 m_subject = 0;
    int m_visit = 0;
    int m_plate = 0;
    int m_moduleNumber = 0;
    int m_rowHint = -1;
    std::unique_ptr<ZTeventLoop> m_waitLoop;
    ExpModData *m_rows = nullptr;
    LoadProgress *m_progress = nullptr;
    QTimer m_progressTimer;
    bool m_canceled = false;
    bool m_quiet = false;
    QString m_error;
    QByteArray m_replyBytes;
    QString m_imageId;
    QString m_pageContext;
    QStringList m_editCheckKeys;
};
