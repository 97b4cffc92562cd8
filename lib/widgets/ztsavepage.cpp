#include "widgets/ztsavepage.h"

#include "widgets/ztwebpage.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QTextStream>
#include <QWebEnginePage>

ZTSavePage::ZTSavePage(const QString &path, QObject *parent)
    : QObject(parent), m_path(path)
{
}

void ZTSavePage::write(const QString &content)
{
    QFile file(m_path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (written) {
        QTextStream stream(&file);
        stream.setEncoding(QStringConverter::Utf8);
        stream << content;
        stream.flush();
        // A full disk shows only here: the text is not saved.
        written = stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
        file.close();
        written = written && file.error() == QFileDevice::NoError;
    }
    emit SaveFinished(written ? 0 : 1);
    deleteLater();
}

void ZTSavePageFunctor::operator()(const QString &content) const
{
    if (m_save)
        m_save->write(content);
}

namespace {

// The save object lives with the page, so that a page closed before its
// content arrives takes it along.
ZTSavePage *newSave(QWebEnginePage *page, const QString &path)
{
    auto *save = new ZTSavePage(path, page);
    if (auto *ownPage = qobject_cast<ZTWebPage *>(page))
        QObject::connect(save, &ZTSavePage::SaveFinished, ownPage, &ZTWebPage::SaveFinished);
    return save;
}

} // namespace

void printPageToPdf(QWebEnginePage *page, const QString &path, bool portrait)
{
    if (!page)
        return;
    const QPageLayout layout(QPageSize(QPageSize::A4), portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                             QMarginsF(0, 0, 0, 0));
    page->printToPdf(path, layout, QPageRanges());
}

void savePageContent(QWebEnginePage *page, const QString &path, const QString &type)
{
    if (!page)
        return;
    const ZTSavePageFunctor functor(newSave(page, path));
    if (type.startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
        page->toHtml(functor);
    else
        page->toPlainText(functor);
}

void savePageText(QWebEnginePage *page, const QString &path)
{
    savePageContent(page, path, QStringLiteral("txt"));
}

void savePageHtml(QWebEnginePage *page, const QString &path)
{
    if (page)
        page->save(path, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
}

#include "moc_ztsavepage.cpp"
