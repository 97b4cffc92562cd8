#pragma once

#include <QString>
#include <QTranslator>
#include <QtGlobal>

#include <memory>

// The language of a desktop program, chosen once at start-up before any window
// exists: the one stored for the program in "ZTlogin.db", else one derived from the
// system locale; and the program's translation files for it.
class LanguageLoader
{
public:
    // settingsFolder: where "ZTlogin.db" lies; empty for the user's own folder.
    explicit LanguageLoader(const QString &program, const QString &settingsFolder = QString());

    // Loads and installs the program's translation files from its folder. Files that
    // do not exist change nothing.
    void install();

    QString language() const { return m_language; }
    QString folder() const { return m_folder; }
    void setFolder(const QString &folder) { m_folder = folder; }
    // The translation files this program loads for the language, in installation order.
    QStringList translationFiles() const;
    int installedCount() const { return m_installed; }

private:
    QString m_language;
    QString m_folder;
    QString m_program;
    QTranslator m_translators[3];
    int m_installed = 0;
};

// The language code of the system locale: "zh_CN" for any Chinese, "fr" for any
// French, "es" for any Spanish locale, otherwise the locale's own name.
QString systemLanguage();
// The same for a locale name ("de_CH").
QString languageForLocale(const QString &localeName);

// Makes the program's loader (kept for the life of the process) and installs it.
void loadTranslations(const QString &program);

// The handler of Qt's diagnostic messages that ZTbrowse installs: "18: text" for
// critical and fatal messages, "24: text" for the others, on standard error.
void printQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
