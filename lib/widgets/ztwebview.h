#pragma once

#include <QWebEngineView>

class ZTWebPage;

// The HTML view of the desktop programs, with its own page class. Its web
// settings stay at Qt's defaults: no plug-ins, no windows opened by scripts, no
// clipboard for scripts and no access from local content to remote addresses.
class ZTWebView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit ZTWebView(QWidget *parent = nullptr);
    ~ZTWebView() override;

    ZTWebPage *webPage() const { return m_page; }
    // Small, so that the layouts decide the size.
    QSize sizeHint() const override;

private:
    ZTWebPage *m_page;
};
