#include "records/watermarklist.h"

#include <QTextStream>

WatermarkList::~WatermarkList()
{
    clear();
}

void WatermarkList::clear()
{
    qDeleteAll(m_watermarks);
    m_watermarks.clear();
}

int WatermarkList::indexOf(const QString &name) const
{
    for (int i = 0; i < m_watermarks.size(); ++i) {
        if (m_watermarks.at(i)->name() == name)
            return i;
    }
    return -1;
}

Watermark *WatermarkList::findForRole(const QString &role) const
{
    for (Watermark *w : m_watermarks) {
        if (w->roles().contains(role))
            return w;
    }
    return nullptr;
}

bool WatermarkList::append(Watermark *watermark)
{
    if (!watermark || indexOf(watermark->name()) >= 0) {
        delete watermark;
        return false;
    }
    m_watermarks.append(watermark);
    return true;
}

void readWatermarks(WatermarkList &list, QTextStream &stream)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        auto *watermark = new Watermark;
        if (watermark->readLine(line))
            list.append(watermark);
        else
            delete watermark;
    }
}
