#pragma once

#include <QDate>
#include <QDialog>
#include <QImage>

#include <memory>

namespace Ui {
class AboutDialog;
}

// Which program and version runs: its icon and name picture, the version with
// the build date, the maker's rights notice and, once logged in, the
// protocol and cipher of the connection.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(QWidget *parent, const QImage &icon, const QImage &namePicture, const QString &version);
    ~AboutDialog() override;

    // Either text empty hides both lines.
    void setConnectionInfo(const QString &cipher, const QString &protocol);
    void setPictures(const QPixmap &icon, const QPixmap &namePicture);

    // The date of a build as the compiler writes it ("Mar  5 2024"); today's
    // date when it is unreadable.
    static QDate buildDate(const QString &compilerDate);

private:
    std::unique_ptr<Ui::AboutDialog> ui;
};
