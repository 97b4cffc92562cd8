#include "records/drffile.h"

#include "base/clock.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

constexpr int maxDescriptionLength = 500;
constexpr int maxOptionalTextLength = 100;
constexpr int descriptionCommentLines = 5;

} // namespace

DrfFile::Check DrfFile::check(const QString &path, QString *description)
{
    if (description)
        description->clear();
    if (!QFile::exists(path))
        return Missing;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Unreadable;
    QTextStream in(&file);
    QStringList lines;
    int comments = 0;
    bool valid = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(QLatin1Char('#'))) {
            valid = line.count(QLatin1Char('|')) >= 2;
            break;
        }
        ++comments;
        QString text = line.mid(1).simplified();
        if (comments == 1)
            text.replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (comments <= descriptionCommentLines && !text.isEmpty())
            lines.append(text);
    }
    if (description)
        *description = lines.join(QLatin1Char('\n'));
    return valid ? Valid : NotRetrievalFile;
}

QByteArray DrfFile::header(const QString &login, const QString &description, bool withOptionalText)
{
    const QString text = description.simplified().left(maxDescriptionLength);
    QByteArray out = "#" + login.toUtf8() + ' ' + Clock::today().toString(QStringLiteral("yy/MM/dd")).toUtf8()
        + '|' + text.toUtf8() + '\n';
    out += withOptionalText ? "#Id|Visit|Plate|Image|Optional Text\n" : "#Id|Visit|Plate\n";
    return out;
}

QByteArray DrfFile::recordLine(const RecordKey &key, const QString &optionalText)
{
    QByteArray line = QByteArray::number(key.subject) + '|' + QByteArray::number(key.visit) + '|'
        + QByteArray::number(key.plate);
    const QString text = optionalText.simplified().left(maxOptionalTextLength);
    if (!text.isEmpty())
        line += "||" + text.toUtf8();
    return line + '\n';
}

bool DrfFile::write(QIODevice *device, const QList<RecordKey> &keys, const QString &login,
                    const QString &description, const QString &optionalText, bool withHeader)
{
    const bool withText = !optionalText.simplified().isEmpty();
    auto put = [device](const QByteArray &bytes) { return device->write(bytes) == bytes.size(); };
    if (withHeader && !put(header(login, description, withText)))
        return false;
    for (const RecordKey &key : keys) {
        if (!put(recordLine(key, optionalText)))
            return false;
    }
    return true;
}

bool DrfFile::save(const QString &path, bool append, const QList<RecordKey> &keys, const QString &login,
                   const QString &description, const QString &optionalText, QString *error)
{
    QByteArray old;
    bool existed = false;
    if (append && QFile::exists(path)) {
        QFile current(path);
        if (!current.open(QIODevice::ReadOnly)) {
            if (error)
                *error = current.errorString();
            return false;
        }
        old = current.readAll();
        existed = true;
    }
    // Unbuffered, so that a short write (a full disk) shows at the write itself:
    // a buffered QSaveFile can commit a file cut short at its final flush.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (existed && !old.isEmpty() && !old.endsWith('\n'))
        old += '\n';
    const bool written = file.write(old) == old.size()
        && write(&file, keys, login, description, optionalText, !append);
    if (!written || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
