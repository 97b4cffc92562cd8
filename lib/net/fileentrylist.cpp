#include "net/fileentrylist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

QString simplifiedOrEmpty(const QString &text)
{
    return text.isEmpty() ? text : text.simplified();
}

QString trimmedOrEmpty(const QString &text)
{
    return text.isEmpty() ? text : text.trimmed();
}

} // namespace

FileEntryList::~FileEntryList()
{
    clear();
}

bool FileEntryList::setDirectory(const QString &path)
{
    if (!QDir(path).exists()) {
        m_errorText = QCoreApplication::translate("FileEntryList", "No such directory: '%1'").arg(path);
        return false;
    }
    m_directory = path;
    return true;
}

bool FileEntryList::scanDirectory()
{
    const QDir folder(m_directory);
    // Every kind of entry is listed: a folder of that name fails to open below.
    const QStringList names = folder.entryList({QStringLiteral("*.drf")},
                                               QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                               QDir::Name);
    for (const QString &name : names) {
        QString firstField;
        QString secondField;
        if (!readDrfHeader(filePath(name), firstField, secondField))
            continue;
        m_entries.append(new FileEntry{name, firstField, secondField, 0, true});
    }
    return true;
}

void FileEntryList::addServerEntry(const QString &line)
{
    if (line.isEmpty())
        return;
    const QStringList parts = line.split(QLatin1Char('|'));
    const QString name = parts.at(0);
    if (name.isEmpty())
        return;
    const QString firstField = parts.size() > 1 ? parts.at(1) : QString();
    const QString secondField = parts.size() > 2 ? parts.mid(2).join(QLatin1Char('|')) : QString();
    m_entries.append(new FileEntry{name, trimmedOrEmpty(firstField), trimmedOrEmpty(secondField), 0, false});
}

void FileEntryList::clear()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    m_cursor = 0;
}

const FileEntry *FileEntryList::first()
{
    m_cursor = m_entries.isEmpty() ? 0 : 1;
    return m_entries.isEmpty() ? nullptr : m_entries.first();
}

const FileEntry *FileEntryList::next()
{
    if (m_cursor >= m_entries.size())
        return nullptr;
    return m_entries.at(m_cursor++);
}

const FileEntry *FileEntryList::find(const QString &name)
{
    for (const FileEntry *entry = first(); entry; entry = next()) {
        if (entry->name == name)
            return entry;
    }
    return nullptr;
}

const FileEntry *FileEntryList::at(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : nullptr;
}

QStringList FileEntryList::names() const
{
    QStringList names;
    for (const FileEntry *entry : m_entries)
        names.append(entry->name);
    return names;
}

QString FileEntryList::filePath(const QString &name) const
{
    return QDir::cleanPath(m_directory + QLatin1Char('/') + name);
}

bool FileEntryList::isDrfName(const QString &name)
{
    return !name.isEmpty() && name.endsWith(QLatin1String(".drf"));
}

bool readDrfHeader(const QString &path, QString &firstField, QString &secondField)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextStream stream(&file);
    QString line;
    while (line.isEmpty() && !stream.atEnd())
        line = stream.readLine();
    file.close();
    if (line.startsWith(QLatin1Char('#'))) {
        const QStringList parts = line.mid(1).split(QLatin1Char('|'));
        firstField = simplifiedOrEmpty(parts.at(0));
        secondField = simplifiedOrEmpty(parts.value(1));
    }
    return true;
}
