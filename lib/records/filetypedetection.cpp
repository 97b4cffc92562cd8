#include "records/filetypedetection.h"

#include <QStringList>

namespace {

struct Signature
{
    const char *prefix;
    const char *type;
};

QByteArray leadingHex(const QByteArray &bytes, int count)
{
    return bytes.left(count).toHex();
}

QString isoMediaType(const QByteArray &hex)
{
    const auto begins = [&hex](const char *p) { return hex.startsWith(p); };
    const auto has = [&hex](const char *p) { return hex.contains(p); };
    if (begins("00000014")) {
        if (has("33677035"))
            return QStringLiteral("mp4");
        if (has("336770"))
            return QStringLiteral("3gp");
        if (has("71742020"))
            return QStringLiteral("mov");
        if (has("69736f6d"))
            return QStringLiteral("mp4");
    }
    if (begins("00000018")) {
        if (has("6d703432"))
            return QStringLiteral("m4v");
        if (has("33677035"))
            return QStringLiteral("mp4");
    }
    if (!begins("00000020"))
        return QStringLiteral("mp4");
    if (has("71742020"))
        return QStringLiteral("mov");
    if (has("4d345620"))
        return QStringLiteral("m4v");
    if (has("4d344120"))
        return QStringLiteral("m4a");
    if (has("336770"))
        return QStringLiteral("3gp");
    return QStringLiteral("mp4");
}

} // namespace

QString detectImageFileType(const QByteArray &bytes)
{
    static const Signature kSignatures[] = {
        {"0000000c6a5020200d0a870a", "jp2"},
        {"25504446", "pdf"},
        {"424d", "bmp"},
        {"4d4d", "tif"},
        {"4949", "tif"},
        {"ffd8", "jpg"},
        {"474946", "gif"},
        {"5033", "ppm"},
        {"5036", "ppm"},
        {"5031", "pbm"},
        {"5034", "pbm"},
        {"5032", "pgm"},
        {"5035", "pgm"},
        {"2f2a2058", "xpm"},
        {"89504e47", "png"},
        {"59a66a95", "ras"},
        {"00000000", "dcm"},
    };
    const QByteArray hex = leadingHex(bytes, 12);
    if (hex.isEmpty())
        return QString();
    for (const Signature &s : kSignatures) {
        if (hex.startsWith(s.prefix))
            return QString::fromLatin1(s.type);
    }
    return QString();
}

QString detectMediaFileType(const QByteArray &bytes)
{
    const QByteArray hex = leadingHex(bytes, 24);
    if (hex.isEmpty())
        return QString();
    if (hex.startsWith("000000") && hex.contains("66747970"))
        return isoMediaType(hex);

    static const Signature kSignatures[] = {
        {"1a45dfa3", "mkv"},
        {"3026b2758e66cf11a6d900aa", "wma"},
        {"000001ba", "mpg"},
        {"000001b", "mav"},
        {"464c5601", "flv"},
        {"494433", "mp3"},
        {"fff1", "aac"},
        {"fff9", "aac"},
        {"fff", "mpg"},
        {"4d546864", "mid"},
        {"464f524d", "aif"},
        {"664c614300000022", "flac"},
    };
    for (const Signature &s : kSignatures) {
        if (hex.startsWith(s.prefix))
            return QString::fromLatin1(s.type);
    }
    if (hex.startsWith("52494646")) {
        if (hex.contains("57415645666d7420"))
            return QStringLiteral("wav");
        if (hex.contains("415649204c495354"))
            return QStringLiteral("avi");
    }
    if (hex.startsWith("0000000877696465"))
        return QStringLiteral("mov");
    if (hex.startsWith("4f676753"))
        return QStringLiteral("ogg");
    return QString();
}

QString mediaCategory(const QString &type)
{
    static const QStringList kImageTypes = {
        QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jp2"), QStringLiteral("png"),
        QStringLiteral("tif"), QStringLiteral("gif"), QStringLiteral("ppm"), QStringLiteral("pgm"),
        QStringLiteral("xbm"), QStringLiteral("xpm"),
    };
    if (type.isEmpty())
        return QString();
    if (type == QLatin1String("CRF") || type == QLatin1String("png") || type == QLatin1String("ras"))
        return QStringLiteral("CRF");
    if (type == QLatin1String("pdf"))
        return QStringLiteral("PDF");
    if (type == QLatin1String("dcm"))
        return QStringLiteral("DCM");
    if (kImageTypes.contains(type))
        return QStringLiteral("IMG");
    return QStringLiteral("AV");
}
