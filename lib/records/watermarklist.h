#pragma once

#include "records/watermark.h"

#include <QList>

class QTextStream;

// A study's watermarks in file order, names unique; the list owns them.
class WatermarkList
{
public:
    WatermarkList() = default;
    ~WatermarkList();
    WatermarkList(const WatermarkList &) = delete;
    WatermarkList &operator=(const WatermarkList &) = delete;

    void clear();
    int indexOf(const QString &name) const;
    // The first watermark, in list order, whose roles hold the role; null when none.
    Watermark *findForRole(const QString &role) const;

    // Takes ownership; refused (and deleted) when the name is already in the list.
    bool append(Watermark *watermark);
    int count() const { return int(m_watermarks.size()); }
    Watermark *at(int index) const { return m_watermarks.at(index); }

private:
    QList<Watermark *> m_watermarks;
};

// Appends the watermarks of a watermark file; the first line with a name wins.
void readWatermarks(WatermarkList &list, QTextStream &stream);
