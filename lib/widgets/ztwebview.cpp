#include "widgets/ztwebview.h"

#include "widgets/ztwebpage.h"

#include <QWebEngineSettings>

ZTWebView::ZTWebView(QWidget *parent)
    : QWebEngineView(parent), m_page(new ZTWebPage(this))
{
    setPage(m_page);
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, true);
    s->setAttribute(QWebEngineSettings::LinksIncludedInFocusChain, false);
}

ZTWebView::~ZTWebView() = default;

QSize ZTWebView::sizeHint() const
{
    return QSize(40, 20);
}

#include "moc_ztwebview.cpp"
