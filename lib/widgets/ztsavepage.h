#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWebEnginePage;

// Receives a page's content from the web engine, which delivers it later, and
// writes it to a file as UTF-8 text; then it deletes itself.
class ZTSavePage : public QObject
{
    Q_OBJECT

public:
    explicit ZTSavePage(const QString &path, QObject *parent = nullptr);

    QString path() const { return m_path; }
    // Writes the content, reports and deletes this object.
    void write(const QString &content);

signals:
    // 0: written; 1: the file could not be opened or written.
    void SaveFinished(int code = 0);

private:
    QString m_path;
};

// What the web engine calls back with the content; a save whose page went away
// first is simply dropped.
class ZTSavePageFunctor
{
public:
    explicit ZTSavePageFunctor(ZTSavePage *save) : m_save(save) {}
    void operator()(const QString &content) const;

private:
    QPointer<ZTSavePage> m_save;
};

// Prints the page to a PDF file: A4, no margins, portrait or landscape.
void printPageToPdf(QWebEnginePage *page, const QString &path, bool portrait);
// Saves the page's HTML (type beginning with "htm", any case) or its plain
// text; the page's SaveFinished(code) tells when the file is written or failed.
void savePageContent(QWebEnginePage *page, const QString &path, const QString &type);
// Saves the page's plain text; a failure is reported through the page's
// SaveFinished(1) as well.
void savePageText(QWebEnginePage *page, const QString &path);
// The web engine saves the page as one HTML file.
void savePageHtml(QWebEnginePage *page, const QString &path);
