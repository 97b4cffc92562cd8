#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

class ZTWebView;

namespace Ui {
class NFdialog;
}

// A frameless notification with a title bar and a painted close glyph. As a
// pop-up (closeOnClick) it vanishes at the next click, key or window change;
// otherwise only the close glyph or Escape closes it. It deletes itself when
// closed. Links in its text are reported, never followed by the label.
class NFdialog : public QDialog
{
    Q_OBJECT

public:
    explicit NFdialog(QWidget *parent = nullptr, bool closeOnClick = false);
    ~NFdialog() override;

    void setTitle(const QString &text);
    // Shows the text (rich text allowed) and fits the dialog to it.
    void setMessage(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Shows HTML in an embedded web view instead of the label.
    void setHtml(const QString &html);

    ZTWebView *webView() const;

signals:
    void LinkClicked(const QString &link);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintCloseGlyph();
    void paintFrame();

    std::unique_ptr<Ui::NFdialog> ui;
    bool m_closeOnClick;
    bool m_hover = false;
    QPointer<ZTWebView> m_web;
};
