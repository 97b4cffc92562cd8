#include "widgets/ztwebpage.h"

#include "base/processstate.h"
#include "widgets/busyform.h"
#include "widgets/filedialogs.h"
#include "widgets/mesgform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

ZTWebPage::ZTWebPage(QObject *parent)
    : QWebEnginePage(parent)
{
    settings()->setFontFamily(QWebEngineSettings::StandardFont, QApplication::font().family());
    connect(profile(), &QWebEngineProfile::downloadRequested, this, &ZTWebPage::slotDownload);
}

ZTWebPage::~ZTWebPage() = default;

bool ZTWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isWebMode() && type == NavigationTypeLinkClicked)
        return false;
    emit linkClicked(url);
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void ZTWebPage::slotDownload(QWebEngineDownloadRequest *download)
{
    // The profile is shared by every page: only this page's own requests are
    // ours; a saved page (savePageHtml) already has its path.
    if (!download || download->page() != this || download->isSavePageDownload()
        || download->state() != QWebEngineDownloadRequest::DownloadRequested)
        return;

    const QPointer<ZTWebPage> self(this);
    const QPointer<QWebEngineDownloadRequest> request(download);
    const QString suggested = QDir(download->downloadDirectory()).filePath(download->suggestedFileName());
    const QString path = askSaveFileName(QWebEngineView::forPage(this), QApplication::applicationName() + tr(" - Save as"),
                                         suggested, tr("All Files (*)"));
    // The file dialog keeps events flowing: the page or the request may be gone.
    if (!self || !request)
        return;
    if (path.isEmpty()) {
        request->cancel();
        return;
    }
    const QFileInfo target(path);
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());

    if (!m_busy) {
        m_busy = std::make_unique<BusyForm>();
        m_busy->setCancelable(true);
        m_busy->setTitle(tr("Downloading..."));
        connect(m_busy.get(), &BusyForm::Canceled, this, &ZTWebPage::slotDownloadCanceled);
    }
    request->accept();
    m_download = request;
    connect(request, &QWebEngineDownloadRequest::stateChanged, this, &ZTWebPage::slotDownloadFinished);
    m_busy->activateWindow();
    m_busy->raise();
    m_busy->show();
}

void ZTWebPage::slotDownloadFinished(QWebEngineDownloadRequest::DownloadState state)
{
    auto *download = qobject_cast<QWebEngineDownloadRequest *>(sender());
    if (state == QWebEngineDownloadRequest::DownloadRequested || state == QWebEngineDownloadRequest::DownloadInProgress)
        return;
    // A download replaced by a later one ends on its own; only the current one
    // holds the busy dialog.
    if (!download || download != m_download)
        return;
    m_download = nullptr;
    if (m_busy)
        m_busy->close();
    if (state == QWebEngineDownloadRequest::DownloadInterrupted) {
        showWarning(QWebEngineView::forPage(this), QApplication::applicationName() + tr(" - Download"),
                    tr("The download of %1 did not finish:<br>%2")
                            .arg(download->downloadFileName().toHtmlEscaped(),
                                 download->interruptReasonString().toHtmlEscaped()));
    }
}

void ZTWebPage::slotDownloadCanceled()
{
    if (m_download)
        m_download->cancel();
    m_download = nullptr;
}

#include "moc_ztwebpage.cpp"
