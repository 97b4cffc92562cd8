#pragma once

#include <QImage>

// An octree colour quantizer: reduces an image to an 8-bit indexed image of
// at most N colours. A value is the root node; the caller clears it before
// quantize() and calls deleteChildren() afterwards.
class ColorOctree
{
public:
    ColorOctree() { clear(); }
    ~ColorOctree() { deleteChildren(); }
    ColorOctree(const ColorOctree &) = delete;
    ColorOctree &operator=(const ColorOctree &) = delete;

    void clear();
    QImage quantize(const QImage &source, int maxColors);
    void deleteChildren();

    int addColor(int depth, int red, int green, int blue);
    int reduce();
    int fillPalette(QImage &image, int index);
    int paletteIndex(int depth, int red, int green, int blue) const;

    bool isLeaf() const { return m_pixelCount != 0; }
    int leafCount() const { return m_leafCount; }

private:
    static int childIndex(int depth, int red, int green, int blue);

    quint32 m_red = 0;
    quint32 m_green = 0;
    quint32 m_blue = 0;
    quint32 m_pixelCount = 0;
    quint32 m_passes = 0;
    int m_height = 0;
    int m_leafCount = 0;
    int m_paletteIndex = 0;
    ColorOctree *m_children[8] = {};
};
