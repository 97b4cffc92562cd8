// The handlers of the small study files and the pruning of the sites.
#include "model/study.h"

#include "base/numberrangelist.h"
#include "model/lutmap.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/translation.h"
#include "net/localdb.h"
#include "net/ztidmap.h"
#include "records/edcuserperm.h"
#include "records/watermarklist.h"

#include <QIODevice>
#include <QTextStream>

void Study::setCrfBkgdMap(const QByteArray &bytes)
{
    m_crfBkgdMap.clear();
    QTextStream stream(bytes, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 2)
            continue;
        bool ok = false;
        const quint32 background = parts.first().toUInt(&ok);
        if (!ok || m_crfBkgdMap.contains(background))
            continue;
        RangeList plates;
        if (plates.parse(parts.at(1)) && !plates.isEmpty())
            m_crfBkgdMap.insert(background, plates);
    }
}

void Study::prepareIdMap()
{
    if (!m_idMap)
        m_idMap = new ZTidmap(this);
    m_idMap->ensureMap();
}

void Study::setSubjectAliasMap(const QByteArray &bytes)
{
    prepareIdMap();
    m_idMap->load(bytes);
}

void Study::setTranslations(const QByteArray &bytes)
{
    if (!m_translation)
        m_translation = new Translation(this);
    // A study loaded by parts (the design client's way) keys its entries by text and scope.
    m_translation->load(bytes, m_loadByParts);
    m_currentLanguage = getLanguages().value(0);
}

void Study::setWatermarks(const QByteArray &bytes)
{
    m_watermarks = std::make_unique<WatermarkList>();
    QTextStream stream(bytes, QIODevice::ReadOnly);
    readWatermarks(*m_watermarks, stream);
}

bool Study::setServerConfig(const QByteArray &bytes)
{
    QTextStream stream(bytes, QIODevice::ReadOnly);
    readServerConfig(stream);
    return !m_studyDir.isEmpty();
}

void Study::setLogo(const QByteArray &bytes)
{
    m_logo = bytes;
    m_logoLoaded = true;
}

void Study::setReportStyle(const QByteArray &bytes)
{
    m_reportStyle = bytes;
    m_reportStyleLoaded = true;
}

void Study::loadBuiltinLookupTables()
{
    LocalDB *cache = m_localDB.data();
    if (!cache)
        return;
    m_lutMap->setLocalCache(cache);
    QHash<QString, QByteArray> files;
    for (const char *name : {"QC", "QCNOTE", "QCREPLY", "REASON"})
        files.insert(QLatin1String(name), cache->data(QLatin1String(name)));
    loadLookupTables(files);
}

void Study::readTips(QTextStream &stream)
{
    while (!stream.atEnd()) {
        const QString line = stream.readLine();
        if (!line.startsWith(QLatin1String("PLATE")))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        bool ok = false;
        const uint number = parts.size() >= 2 ? parts.at(1).toUInt(&ok) : 0;
        if (Plate *plate = ok ? getPlate(int(number)) : nullptr)
            plate->readTips(stream);
    }
}

void Study::pruneSites()
{
    const EdcUserPerm *permissions = m_permissions.get();
    QList<SiteRecord *> &sites = m_siteList->sites;
    for (qsizetype i = sites.size() - 1; i >= 0; --i) {
        SiteRecord *site = sites.at(i);
        bool keep;
        if (site->errorMonitor)
            keep = permissions && permissions->allSubjects && permissions->hasSite(site->number);
        else
            keep = !site->visibleSubjects.isEmpty();
        if (!keep) {
            sites.removeAt(i);
            m_siteList->visibleSiteNumbers.removeAll(site->number);
            delete site;
        }
    }
    if (sites.isEmpty())
        return;
    QStringList numbers;
    for (const SiteRecord *site : std::as_const(sites))
        numbers.append(QString::number(site->number));
    NumberRange head;
    if (parseNumberRangeList(&head, numbers.join(QLatin1Char(',')).toLatin1().constData()) == 0 && head.next) {
        sortNumberRangeList(head.next);
        normalizeNumberRangeList(head.next);
        m_accessibleSites = numberRangeListToString(head.next).remove(QLatin1Char(' '));
    }
    freeNumberRangeList(head.next);
}
