// Study images: fetched once while the study is open, kept in a bounded
// cache, and form backgrounds prepared as tinted pixmaps.
#include "model/coloroctree.h"
#include "model/study.h"
#include "net/db.h"
#include "records/filetypedetection.h"
#include "records/keytexts.h"
#include "records/rescaleimage.h"

#include <QBitmap>
#include <QPixmapCache>

namespace {

// The prepared pixmaps of the last form background ("$plt" names) and of the
// last other image, with the cache keys they were made for.
struct PreparedPixmap
{
    QString key;
    QPixmap pixmap;
};
// Made on first use: a pixmap must not exist before the application object.
PreparedPixmap &prepared(bool plateName)
{
    static PreparedPixmap plate;
    static PreparedPixmap other;
    return plateName ? plate : other;
}

// Each palette entry moves from the foreground towards the background by its luminance.
void tintPalette(QImage &image, const QColor &foreground, const QColor &background)
{
    if (image.format() != QImage::Format_Indexed8)
        return;
    QList<QRgb> palette = image.colorTable();
    for (QRgb &entry : palette) {
        const int luminance = (11 * qRed(entry) + 16 * qGreen(entry) + 5 * qBlue(entry)) / 32;
        auto channel = [luminance](int from, int to) { return from + (to - from) * luminance / 255; };
        entry = qRgb(channel(foreground.red(), background.red()), channel(foreground.green(), background.green()),
                     channel(foreground.blue(), background.blue()));
    }
    image.setColorTable(palette);
}

} // namespace

const QByteArray *Study::getImageBytes(const QString &name)
{
    if (const QByteArray *bytes = m_imageCache.object(name))
        return bytes;
    for (const auto &pending : std::as_const(m_pendingImages)) {
        if (pending.second == name)
            return nullptr;
    }
    if (m_studyOpen && connectionAlive())
        m_pendingImages.append({m_db->getImage(this, name, m_highResolution), name});
    return nullptr;
}

QImage Study::getImage(const QString &name, bool &failed)
{
    failed = false;
    const QByteArray *bytes = getImageBytes(name);
    if (!bytes) {
        failed = true;
        return QImage();
    }
    QImage image = QImage::fromData(*bytes);
    if (!image.isNull() && getImageType(name) == QLatin1String("CRF") && !name.startsWith(QLatin1Char('$'))) {
        const int x = qRound(image.dotsPerMeterX() * 0.0254);
        const int y = qRound(image.dotsPerMeterY() * 0.0254);
        if (x == 300 && y == 300)
            rescaleImage(image, 306, 294);
        m_imageHighRes.insert(name, x >= 300);
        const int recorded = m_imageDpi.value(name, 0);
        if (!m_imageDpi.contains(name) || (x < 300 && recorded < 300))
            m_imageDpi.insert(name, x);
    }
    return image;
}

const QByteArray *Study::getImageData(const QString &name, QString &type)
{
    const QByteArray *bytes = getImageBytes(name);
    if (m_imageTypes.contains(name))
        type = m_imageTypes.value(name);
    return bytes;
}

QString Study::getImageType(const QString &name) const
{
    return m_imageTypes.contains(name) ? mediaCategory(m_imageTypes.value(name)) : QString();
}

bool Study::requestImage(bool highResolution, const QString &name)
{
    if (!name.isEmpty() && highResolution && highResolution != m_highResolution) {
        m_highResolution = true;
        const QString category = getImageType(name);
        if (!m_imageFetchedHighRes.value(name, false) && (category.isEmpty() || category == QLatin1String("CRF"))) {
            m_imageRequestInProgress = true;
            forgetImage(name);
            m_imageFetchedHighRes.remove(name);
            return true;
        }
        return false;
    }
    m_highResolution = highResolution;
    return false;
}

void Study::forgetImage(const QString &name)
{
    m_imageCache.remove(name);
    const QString key = QStringLiteral("%1_%2").arg(name).arg(m_studyNumber);
    for (const char *suffix : {"", "000000", "_bb000000", "_ww000000", "ccffcc", "_bbccffcc", "_wwccffcc"})
        QPixmapCache::remove(key + QLatin1String(suffix));
}

void Study::clearImages()
{
    m_imageCache.clear();
    QPixmapCache::clear();
    prepared(true) = PreparedPixmap();
    prepared(false) = PreparedPixmap();
}

QPixmap Study::getCrfPixmap(const QString &name, const QColor &foreground, const QColor &background)
{
    if (name.isEmpty()) {
        prepared(true) = PreparedPixmap();
        prepared(false) = PreparedPixmap();
        return QPixmap();
    }
    const bool plateName = name.startsWith(QLatin1String("$plt"));
    QString key = QStringLiteral("%1_%2").arg(name).arg(m_studyNumber);
    if (plateName && background.isValid())
        key += background == Qt::black ? QStringLiteral("_bb") : QStringLiteral("_ww");
    if (foreground.isValid())
        key += foreground.name().mid(1);
    PreparedPixmap &last = prepared(plateName);
    if (m_highResolution && !plateName && m_imageFetchedHighRes.contains(name)
        && (!m_imageFetchedHighRes.value(name) || m_imageRequestInProgress) && getImageType(name) == QLatin1String("CRF")) {
        forgetImage(name);
        prepared(false) = PreparedPixmap();
        m_imageFetchedHighRes.remove(name);
        m_imageRequestInProgress = false;
    }
    if (last.key == key && !last.pixmap.isNull())
        return last.pixmap;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        last = {key, pixmap};
        return pixmap;
    }
    bool failed = false;
    QImage image = getImage(name, failed);
    if (failed || image.isNull())
        return QPixmap();
    if (name.contains(QLatin1String("ZTbkgd")))
        setImageDpi(name, qRound(image.dotsPerMeterX() * 0.0254));
    if (image.depth() == 1) {
        pixmap = QBitmap::fromImage(image, Qt::MonoOnly);
    } else if (plateName && foreground.isValid() && background.isValid()) {
        if (image.format() != QImage::Format_Indexed8) {
            ColorOctree tree;
            image = tree.quantize(image, 255);
        }
        tintPalette(image, foreground, background);
        pixmap = QPixmap::fromImage(image);
    } else {
        pixmap = QPixmap::fromImage(image);
    }
    last = {key, pixmap};
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QString Study::crfBackgroundName(int plate, const QString &visit, const QString &crfType, bool design) const
{
    QString visitText = visit.trimmed();
    const QString type = crfType.isEmpty() ? m_crfType : crfType;
    if (!visitText.isEmpty()) {
        const quint32 number = visitText.toUInt();
        for (auto it = m_crfBkgdMap.cbegin(); it != m_crfBkgdMap.cend(); ++it) {
            if (it.value().contains(number))
                visitText = QString::number(it.key());
        }
    }
    QString name = plateImageName(quint32(plate), visitText, type);
    if (design)
        name.replace(QLatin1String("plt"), QLatin1String("ZTbkgd"));
    return name.isEmpty() ? name : QLatin1Char('$') + name;
}

void Study::setCrfType(const QString &type, bool notify)
{
    if (type == m_crfType)
        return;
    m_crfType = type;
    if (notify)
        emit CRFTypeChanged();
}

void Study::setImageDpi(const QString &name, int dpi)
{
    if (dpi <= 0)
        m_imageDpi.remove(name);
    else
        m_imageDpi.insert(name, dpi);
}

void Study::setImageScale(const QString &name, double factor)
{
    if (!name.isEmpty() && factor > 0)
        m_imageScale.insert(name, factor);
}

QPixmap Study::logoPixmap()
{
    const QString key = QStringLiteral("study_logo");
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    const QByteArray bytes = logo(false);
    if (bytes.isEmpty() || !pixmap.loadFromData(bytes))
        return QPixmap();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}
