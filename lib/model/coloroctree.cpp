#include "model/coloroctree.h"

void ColorOctree::clear()
{
    deleteChildren();
    m_red = m_green = m_blue = m_pixelCount = m_passes = 0;
    m_height = m_leafCount = m_paletteIndex = 0;
}

void ColorOctree::deleteChildren()
{
    for (ColorOctree *&child : m_children) {
        delete child;
        child = nullptr;
    }
}

int ColorOctree::childIndex(int depth, int red, int green, int blue)
{
    const int bit = 7 - depth;
    return (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
}

int ColorOctree::addColor(int depth, int red, int green, int blue)
{
    ++m_passes;
    if (depth == 8 || isLeaf()) {
        m_red += quint32(red);
        m_green += quint32(green);
        m_blue += quint32(blue);
        const bool fresh = m_pixelCount == 0;
        ++m_pixelCount;
        if (fresh)
            m_leafCount = 1;
        return fresh ? 1 : 0;
    }
    ColorOctree *&child = m_children[childIndex(depth, red, green, blue)];
    if (!child)
        child = new ColorOctree;
    const int added = child->addColor(depth + 1, red, green, blue);
    if (child->m_height + 1 > m_height)
        m_height = child->m_height + 1;
    m_leafCount += added;
    return added;
}

int ColorOctree::reduce()
{
    ColorOctree *picked = nullptr;
    float pickedRatio = 0;
    for (ColorOctree *child : m_children) {
        if (!child || child->m_height <= 0)
            continue;
        const float ratio = child->m_leafCount > 0 ? float(child->m_passes) / float(child->m_leafCount) : 0.0f;
        if (!picked || child->m_height > picked->m_height
            || (child->m_height == picked->m_height && ratio < pickedRatio)) {
            picked = child;
            pickedRatio = ratio;
        }
    }
    if (!picked) {
        int merged = 0;
        for (ColorOctree *&child : m_children) {
            if (!child)
                continue;
            m_red += child->m_red;
            m_green += child->m_green;
            m_blue += child->m_blue;
            m_pixelCount += child->m_pixelCount;
            delete child;
            child = nullptr;
            ++merged;
        }
        m_height = 0;
        m_leafCount = 1;
        return merged - 1;
    }
    const int removed = picked->reduce();
    m_height = 0;
    m_leafCount = 0;
    for (const ColorOctree *child : m_children) {
        if (!child)
            continue;
        m_height = qMax(m_height, child->m_height + 1);
        m_leafCount += child->m_leafCount;
    }
    return removed;
}

int ColorOctree::fillPalette(QImage &image, int index)
{
    if (isLeaf()) {
        image.setColor(index, qRgb(int(m_red / m_pixelCount), int(m_green / m_pixelCount), int(m_blue / m_pixelCount)));
        m_paletteIndex = index;
        return index + 1;
    }
    for (ColorOctree *child : m_children) {
        if (child)
            index = child->fillPalette(image, index);
    }
    return index;
}

int ColorOctree::paletteIndex(int depth, int red, int green, int blue) const
{
    const ColorOctree *node = this;
    while (!node->isLeaf()) {
        node = node->m_children[childIndex(depth, red, green, blue)];
        if (!node)
            return 0;
        ++depth;
    }
    return node->m_paletteIndex;
}

QImage ColorOctree::quantize(const QImage &source, int maxColors)
{
    QImage result(source.width(), source.height(), QImage::Format_Indexed8);
    if (source.isNull() || source.width() == 0 || source.height() == 0) {
        result.setColorCount(0);
        return result;
    }
    result.setColorCount(256);
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            addColor(0, qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            while (m_leafCount > maxColors && !isLeaf())
                reduce();
        }
    }
    const int colours = fillPalette(result, 0);
    result.setColorCount(colours);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = result.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            if (isLeaf()) {
                out[x] = uchar(m_paletteIndex);
            } else {
                const ColorOctree *child = m_children[childIndex(0, qRed(line[x]), qGreen(line[x]), qBlue(line[x]))];
                out[x] = uchar(child ? child->paletteIndex(1, qRed(line[x]), qGreen(line[x]), qBlue(line[x])) : 0);
            }
        }
    }
    return result;
}
