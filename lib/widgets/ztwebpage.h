#pragma once

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

#include <memory>

class BusyForm;

// The page of ZTWebView: the application's font, downloads the user places
// with a save dialog and watches in a busy dialog, and every navigation it
// lets through reported by linkClicked().
class ZTWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ZTWebPage(QObject *parent = nullptr);
    ~ZTWebPage() override;

    QWebEngineDownloadRequest *currentDownload() const { return m_download; }
    BusyForm *downloadDialog() const { return m_busy.get(); }

signals:
    void SaveFinished(int code = 0);
    void linkClicked(QUrl url);

public slots:
    // A download this page asked for: the user chooses where it goes; without
    // a choice it is cancelled.
    void slotDownload(QWebEngineDownloadRequest *download);
    // The current download ended: completed, cancelled or interrupted. An
    // interrupted one is reported with its reason.
    void slotDownloadFinished(QWebEngineDownloadRequest::DownloadState state);
    void slotDownloadCanceled();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    std::unique_ptr<BusyForm> m_busy;
    QPointer<QWebEngineDownloadRequest> m_download;
};
