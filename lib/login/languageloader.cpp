#include "login/languageloader.h"

#include "net/loginsettings.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdio>

LanguageLoader::LanguageLoader(const QString &program, const QString &settingsFolder)
    : m_language(systemLanguage())
    , m_folder(QCoreApplication::applicationDirPath())
    , m_program(program)
{
    const QString stored = LoginSettings::storedLanguage(program, settingsFolder);
    if (!stored.isEmpty())
        m_language = stored;
}

QStringList LanguageLoader::translationFiles() const
{
    QStringList prefixes;
    if (m_program == QLatin1String("ZTbrowse"))
        prefixes = {QStringLiteral("/router_"), QStringLiteral("/edc_"), QStringLiteral("/inimbrel_")};
    else if (m_program == QLatin1String("ZTdispatch"))
        prefixes = {QStringLiteral("/edc_"), QStringLiteral("/ztdispatch_")};
    QStringList files;
    for (const QString &prefix : std::as_const(prefixes))
        files << m_folder + prefix + m_language;
    return files;
}

void LanguageLoader::install()
{
    if (m_language == QLatin1String("en_US"))
        return;
    const QStringList files = translationFiles();
    for (int i = 0; i < files.size() && i < 3; ++i) {
        // A translator installed later is consulted first.
        if (m_translators[i].load(files.at(i)) && QCoreApplication::installTranslator(&m_translators[i]))
            ++m_installed;
    }
}

QString systemLanguage()
{
    return languageForLocale(QLocale::system().name());
}

QString languageForLocale(const QString &name)
{
    if (name.startsWith(QLatin1String("zh"), Qt::CaseInsensitive))
        return QStringLiteral("zh_CN");
    if (name.startsWith(QLatin1String("fr"), Qt::CaseInsensitive))
        return QStringLiteral("fr");
    if (name.startsWith(QLatin1String("es"), Qt::CaseInsensitive))
        return QStringLiteral("es");
    return name;
}

void loadTranslations(const QString &program)
{
    static std::unique_ptr<LanguageLoader> loader;
    loader = std::make_unique<LanguageLoader>(program);
    loader->install();
}

void printQtMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QByteArray text = message.toUtf8();
    if (text.isEmpty())
        return;
    const int code = type == QtCriticalMsg || type == QtFatalMsg ? 18 : 24;
    std::fprintf(stderr, "%d: %s\n", code, text.constData());
    std::fflush(stderr);
}
