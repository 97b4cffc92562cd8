#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class QFont;
class QPrinter;
class QToolButton;
class QWebEnginePage;
class ZTWebView;

namespace Ui {
class DisplayForm;
}

// The dialog that shows a longer text: plain text in a text browser, or HTML
// in an embedded web view, with zoom, save as text, print (or e-mail in web
// mode) and a second save button whose meaning the caller gives.
class DisplayForm : public QDialog
{
    Q_OBJECT

public:
    explicit DisplayForm(QWidget *parent = nullptr);
    ~DisplayForm() override;

    // A plain text keeps its lines unless wrap is asked; HTML goes into the web
    // view (into the text browser in web mode).
    void setContent(const QString &text, bool plain = true, bool wrap = false);
    void clear();
    // clear() and the output buttons hidden.
    void reset();
    void setOutputButtons(bool show, bool landscape);
    void setSaveButton(bool show, const QString &text = QString());
    void setSave2Button(bool show, const QString &text = QString());
    void setTextFont(const QFont &font);

    bool hasPageBreaks() const { return m_hasPageBreaks; }
    bool holdsWebContent() const { return m_webContent; }
    ZTWebView *webView() const;

signals:
    void DoSave2();

public slots:
    void slotEnablePrint();
    void slotPrint();
    void slotSave();
    void slotOk();
    void slotZoomIn();
    void slotZoomOut();
    void slotZoomActual();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Sending the content by e-mail, which the browse client's window adds.
    virtual void sendEmail(bool landscape);
    // Prints a plain text page by page, a form feed starting a new page.
    void printPagedText(QPrinter *printer);
    bool isLandscape() const;

    std::unique_ptr<Ui::DisplayForm> ui;

private:
    void zoom(int step);
    void updateZoomButtons();
    void reportUnwritable(const QString &path);
    void printContent(QPrinter *printer);

    bool m_hasPageBreaks = false;
    bool m_webContent = false;
    QPointer<ZTWebView> m_web;
    QPointer<QWebEnginePage> m_page;
    QToolButton *m_zoomOut;
    QToolButton *m_zoomActual;
    QToolButton *m_zoomIn;
    QString m_savePath;
};
