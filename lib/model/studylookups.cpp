// Study lookups: property tags, languages, subject aliases and lists, server
// time, sequence names, image numbers and mail.
#include "model/study.h"

#include "base/clock.h"
#include "base/numberrangelist.h"
#include "model/ecsrccache.h"
#include "model/field.h"
#include "model/lutpkgcache.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/reqlist.h"
#include "model/sitelist.h"
#include "model/siterecord.h"
#include "model/translation.h"
#include "net/db.h"
#include "net/ztidmap.h"
#include "records/edcuserperm.h"
#include "records/watermark.h"
#include "records/watermarklist.h"

#include <QDate>
#include <QDateTime>

namespace {

// Parses, sorts and normalises a range text; false on a syntax error.
bool normalizedRangeText(const QString &text, QString &result)
{
    NumberRange head;
    const bool ok = parseNumberRangeList(&head, text.toLatin1().constData()) == 0;
    if (ok && head.next) {
        sortNumberRangeList(head.next);
        normalizeNumberRangeList(head.next);
        result = numberRangeListToString(head.next).remove(QLatin1Char(' '));
    } else {
        result.clear();
    }
    freeNumberRangeList(head.next);
    return ok;
}

bool intersectedRangeText(const QString &a, const QString &b, QString &result)
{
    NumberRange first;
    NumberRange second;
    bool ok = parseNumberRangeList(&first, a.toLatin1().constData()) == 0
            && parseNumberRangeList(&second, b.toLatin1().constData()) == 0;
    result.clear();
    if (ok && first.next && second.next) {
        NumberRange *both = intersectNumberRangeLists(first.next, second.next);
        if (both) {
            sortNumberRangeList(both);
            normalizeNumberRangeList(both);
            result = numberRangeListToString(both).remove(QLatin1Char(' '));
            freeNumberRangeList(both);
        }
    }
    freeNumberRangeList(first.next);
    freeNumberRangeList(second.next);
    return ok;
}

} // namespace

// ---- property tags ----------------------------------------------------------

void Study::seedPropertyTags()
{
    auto users = [this](const char *prefix) {
        for (int n = 1; n <= 20; ++n)
            m_tagNameList.append(QStringLiteral("%1USER%2").arg(QLatin1String(prefix)).arg(n));
    };
    m_tagNameList << "ZTSTUDY_NUMBER" << "ZTSTUDY_NAME" << "ZTSTUDY_YEAR";
    users("ZTSTUDY_");
    m_tagNameList << "ZTSITE_ID" << "ZTSITE_NAME" << "ZTSITE_CONTACT" << "ZTSITE_ADDRESS" << "ZTSITE_FAX"
                  << "ZTSITE_PHONE" << "ZTSITE_INVESTIGATOR" << "ZTSITE_SUBJECTS" << "ZTSITE_TEST"
                  << "ZTSITE_COUNTRY" << "ZTSITE_BEGINDATE" << "ZTSITE_ENDDATE" << "ZTSITE_ENROLL";
    for (int n = 1; n <= 5; ++n)
        m_tagNameList << QStringLiteral("ZTSITE_PROTOCOL%1").arg(n) << QStringLiteral("ZTSITE_PROTOCOLDATE%1").arg(n);
    m_tagNameList << "ZTSITE_REPLYTO" << "ZTSUBJECT_ID" << "ZTSUBJECT_ALIAS";
    m_tagNameList << "ZTVISIT_NUMBER" << "ZTVISIT_DATE" << "ZTVISIT_TYPE" << "ZTVISIT_ACRONYM" << "ZTVISIT_LABEL"
                  << "ZTVISIT_DUE" << "ZTVISIT_OVERDUE" << "ZTVISIT_REQUIREDPLATES" << "ZTVISIT_OPTIONALPLATES"
                  << "ZTVISIT_ORDERPLATES" << "ZTVISIT_MISSEDPLATE";
    m_tagNameList << "ZTPLATE_NUMBER" << "ZTPLATE_DESC";
    users("ZTPLATE_");
    m_tagNameList << "ZTPAGE_LABEL" << "ZTMODULE_NAME" << "ZTMODULE_DESC";
    users("ZTMODULE_");
    m_tagNameList << "ZTVAR_DESC" << "ZTVAR_TYPE" << "ZTVAR_PROMPT" << "ZTVAR_UNITS" << "ZTVAR_COMMENT"
                  << "ZTVAR_LABEL" << "ZTVAR_SUBLABEL" << "ZTVAR_HELP" << "ZTVAR_INSTRUCTION" << "ZTVAR_MODNUM"
                  << "ZTVAR_MODNAME" << "ZTVAR_MODDESC";
    users("ZTVAR_");
    m_tagNameList << "ZTIMAGE_ARRIVAL" << "ZTIMAGE_FIRSTARRIVAL" << "ZTIMAGE_LASTARRIVAL" << "ZTIMAGE_FORMAT"
                  << "ZTIMAGE_SENDER" << "ZTIMAGE_PAGES";
    for (int i = 0; i < m_tagNameList.size(); ++i)
        m_tagDescriptions.append(QString());
}

void Study::setTagDescription(const QString &name, const QString &description)
{
    const qsizetype index = m_tagNameList.indexOf(name);
    if (index >= 0)
        m_tagDescriptions[index] = QString(description).replace(QLatin1Char('|'), QLatin1Char('_'));
}

void Study::addTagAlias(const QString &name, const QString &alias)
{
    if (name.isEmpty() || alias.isEmpty())
        return;
    if (!m_tagAliases.contains(name))
        m_tagAliases.insert(name, alias);
    if (!m_tagNames.contains(alias))
        m_tagNames.insert(alias, name);
}

QString Study::getPropTagAlias(const QString &name, bool fallback) const
{
    return m_tagAliases.value(name, fallback ? name : QString());
}

QString Study::getPropTagName(const QString &alias, bool fallback) const
{
    return m_tagNames.value(alias, fallback ? alias : QString());
}

QString Study::getPropTagDescription(const QString &tag) const
{
    const qsizetype dot = tag.indexOf(QLatin1Char('.'));
    const QString prefix = dot >= 0 ? tag.left(dot) : QString();
    const QString rest = dot >= 0 ? tag.mid(dot + 1) : tag;
    auto describe = [this](const QString &name) {
        const qsizetype index = m_tagNameList.indexOf(name);
        return index >= 0 ? m_tagDescriptions.at(index) : QString();
    };
    QString description = describe(rest);
    if (description.isEmpty())
        description = describe(m_tagNames.value(rest, rest));
    if (description.isEmpty())
        description = rest;
    return prefix.isEmpty() ? description : prefix + QLatin1Char('.') + description;
}

void Study::addUsedUserProperty(const QString &name)
{
    if (!m_usedUserProperties.contains(name))
        m_usedUserProperties.append(name);
}

// ---- names, languages, options ------------------------------------------------

int Study::getStartYear() const
{
    return m_startYear != 0 ? m_startYear : Clock::today().year();
}

QString Study::getPropertyText(int index) const
{
    switch (index) {
    case 0: return QString::number(m_studyNumber);
    case 1: return getName(true);
    case 2: return QString::number(m_startYear);
    default: break;
    }
    const QString value = m_userPropertyValues.value(index);
    return value.isEmpty() ? QString() : translate(value, QString());
}

QStringList Study::getLanguages() const
{
    QStringList languages;
    if (m_translation)
        languages = m_translation->languages();
    if (languages.isEmpty())
        languages.append(QStringLiteral("default"));
    return languages;
}

void Study::setLanguage(const QString &language)
{
    if (language.compare(m_currentLanguage, Qt::CaseInsensitive) == 0)
        return;
    m_currentLanguage = language;
    m_languageIndex = m_translation ? m_translation->languageIndex(language) : 0;
    if (connectionAlive() && m_studyOpen) {
        m_db->setLanguage(this, language);
        wait();
    }
}

QString Study::userName() const
{
    return m_db ? m_db->getUserName() : QString();
}

QString Study::accessibleSites()
{
    if (m_accessibleSites.isEmpty())
        pruneSites();
    return m_accessibleSites;
}

Watermark *Study::watermarkForUser() const
{
    if (!m_watermarks || m_watermarks->count() == 0 || !m_permissions)
        return nullptr;
    for (const QString &role : m_permissions->roleNames()) {
        if (Watermark *watermark = m_watermarks->findForRole(role))
            return watermark->definedText().isEmpty() ? nullptr : watermark;
    }
    return nullptr;
}

int Study::defaultAutoLogout() const
{
    const int fromRoles = m_permissions ? m_permissions->autoLogoutDefault() : 0;
    return fromRoles != 0 ? fromRoles : m_autoLogoutDefault;
}

int Study::maxAutoLogout() const
{
    const int fromRoles = m_permissions ? m_permissions->autoLogoutMaximum() : 0;
    return fromRoles != 0 ? fromRoles : m_autoLogoutMaximum;
}

bool Study::loadReportStyle()
{
    m_reportStyle.clear();
    m_reportStyleLoaded = true;
    if (!connectionAlive())
        return false;
    m_reqList->append(m_db->getReportStyle(this, false, 0));
    return wait() == 200;
}

bool Study::loadLogo()
{
    m_logo.clear();
    m_logoLoaded = true;
    if (!connectionAlive())
        return false;
    m_reqList->append(m_db->getStudyLogo(this, false, 0));
    return wait() == 200;
}

QByteArray Study::reportStyle()
{
    if (!m_reportStyleLoaded)
        loadReportStyle();
    return m_reportStyle;
}

QByteArray Study::logo(bool asBase64)
{
    if (!m_logoLoaded)
        loadLogo();
    return (asBase64 && !m_logo.isEmpty()) ? m_logo.toBase64() : m_logo;
}

void Study::setEcsrcCache(EcsrcCache *cache, int kind)
{
    m_ecsrcCache = cache;
    m_ecsrcPending = cache != nullptr;
    m_ecsrcKind = kind;
}

void Study::setLutPkgCache(LutPkgCache *cache, int kind)
{
    m_lutPkgCache = cache;
    m_lutPkgPending = cache != nullptr;
    m_lutPkgKind = kind;
}

// ---- subject aliases ----------------------------------------------------------

void Study::setUseSubjectAlias(bool on)
{
    if (on == m_useSubjectAlias)
        return;
    m_useSubjectAlias = on;
    if (connectionAlive() && m_studyOpen) {
        m_db->useSubjectAlias(this, on);
        wait();
    }
}

QString Study::subjectAlias(quint64 subject) const
{
    if (m_useSubjectAlias && m_idMap)
        return m_idMap->aliasOrId(subject);
    return QString::number(subject);
}

QString Study::subjectAliasText(const QString &text) const
{
    bool ok = false;
    const quint64 number = text.toULongLong(&ok);
    if (!m_useSubjectAlias || !ok || number == 0 || !m_idMap)
        return text;
    const QString alias = m_idMap->aliasOf(number);
    return alias.isEmpty() ? text : alias;
}

QString Study::lookupSubjectAlias(quint64 subject, bool askServer)
{
    prepareIdMap();
    m_aliasOperation = 0;
    m_aliasSubject = 0;
    m_aliasText = m_idMap->aliasOf(subject);
    if (m_aliasText.isEmpty() && askServer && connectionAlive() && m_studyOpen) {
        m_reqList->append(m_db->getSubjectAlias(this, subject));
        if (wait() == 200 && !m_aliasText.isEmpty()) {
            m_idMap->addAlias(subject, m_aliasText);
            m_aliasSubject = subject;
        }
    }
    return m_aliasText;
}

quint64 Study::lookupSubjectId(const QString &alias, bool askServer)
{
    prepareIdMap();
    m_aliasOperation = 0;
    m_aliasText = alias;
    m_aliasSubject = m_idMap->idOf(alias);
    if (m_aliasSubject == 0 && askServer && connectionAlive() && m_studyOpen) {
        m_reqList->append(m_db->getSubjectIdForAlias(this, alias));
        if (wait() == 200 && m_aliasSubject != 0)
            m_idMap->addAlias(m_aliasSubject, alias);
    }
    return m_aliasSubject;
}

quint64 Study::addSubjectAlias(quint64 subject, const QString &alias)
{
    prepareIdMap();
    m_aliasOperation = 1;
    m_aliasText.clear();
    m_aliasSubject = 0;
    if (!connectionAlive() || !m_studyOpen)
        return 0;
    m_reqList->append(m_db->addSubjectAlias(this, subject, alias));
    return wait() == 200 ? m_aliasSubject : 0;
}

bool Study::changeSubjectAlias(quint64 subject, const QString &alias)
{
    prepareIdMap();
    m_aliasOperation = 2;
    m_aliasText = alias;
    m_aliasSubject = subject;
    if (!connectionAlive() || !m_studyOpen)
        return false;
    m_reqList->append(m_db->changeSubjectAlias(this, subject, alias));
    return wait() == 200;
}

QString Study::parseSubjectList(const QString &text, bool &strict)
{
    if (text.isEmpty()) {
        strict = false;
        return QString();
    }
    QStringList numbers;
    for (const QString &raw : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = raw.trimmed();
        const quint64 aliased = lookupSubjectId(part, false);
        if (aliased > 0) {
            numbers.append(QString::number(aliased));
            continue;
        }
        bool ok = false;
        const qint64 number = part.toLongLong(&ok);
        if (ok) {
            if (number > 0)
                numbers.append(QString::number(number));
            continue;
        }
        if (strict)
            return QString();
    }
    strict = false;
    if (numbers.isEmpty())
        return QString();
    return normalizeSubjectList(numbers.join(QLatin1Char(',')), strict).remove(QLatin1Char(' '));
}

QString Study::normalizeSubjectList(const QString &text, bool &error)
{
    error = false;
    if (text.isEmpty())
        return QString();
    IdRangeList check;
    if (!check.parse(text)) {
        error = true;
        return QString();
    }
    bool permittedError = false;
    const QString permitted = permittedSubjects(QStringLiteral("*"), permittedError).remove(QLatin1Char(' '));
    if (text == QLatin1String("*") || permitted.isEmpty())
        return permitted;
    QString result;
    if (!intersectedRangeText(text, permitted, result)) {
        error = true;
        return QString();
    }
    return result;
}

QString Study::permittedSubjects(const QString &sites, bool &error)
{
    error = false;
    if (!m_permissions)
        return QString();
    RangeList wanted;
    if (!wanted.parse(sites)) {
        error = true;
        return QString();
    }
    QStringList collected;
    for (int number : std::as_const(m_siteList->visibleSiteNumbers)) {
        const SiteRecord *site = m_siteList->getSite(number);
        if (!site || site->errorMonitor || !wanted.contains(quint32(number)) || site->visibleSubjects.isEmpty())
            continue;
        collected.append(site->visibleSubjects.toString());
    }
    if (collected.isEmpty())
        return QString();
    QString result;
    if (!normalizedRangeText(collected.join(QLatin1Char(',')), result)) {
        error = true;
        return QString();
    }
    return result;
}

QString Study::subjectListToAliases(const QString &text, bool &error)
{
    error = false;
    if (text.isEmpty())
        return QString();
    IdRangeList list;
    if (!list.parse(text)) {
        error = true;
        return QString();
    }
    QStringList visible;
    QStringList others;
    for (const auto &range : list.ranges()) {
        for (quint64 subject = range.low; subject <= range.high; ++subject) {
            const QString alias = lookupSubjectAlias(subject, false);
            if (alias.isEmpty()) {
                error = true;
                return QString();
            }
            if (m_permissions && m_permissions->hasSubject(subject))
                visible.append(alias);
            else
                others.append(alias);
            if (subject == range.high)
                break;
        }
    }
    return visible.isEmpty() ? others.join(QLatin1Char(',')) : visible.join(QLatin1Char(','));
}

void Study::subjectIdFieldOfPlate(Plate *plate, QString &name, QString &label)
{
    name.clear();
    label.clear();
    if (!m_useZtpidInModule && plate) {
        const Field *field = plate->getField(6);
        if (field && !field->getName(false).isEmpty()) {
            name = field->getName(false);
            label = field->getExpandedDescription(true);
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("ZTPID");
    if (label.isEmpty())
        label = tr("Subject ID");
}

void Study::subjectIdField(Module *root, QString &name, QString &label)
{
    name.clear();
    label.clear();
    if (!m_useZtpidInModule && root) {
        int foundPlate = 0;
        for (const ModuleRef *instance : root->getModuleRefs()) {
            Plate *plate = instance->plate();
            if (!plate || (m_permissions && !m_permissions->hasPlate(plate->number())))
                continue;
            if (foundPlate != 0 && plate->number() >= foundPlate)
                continue;
            const Field *field = plate->getField(6);
            if (field && !field->getName(false).isEmpty()) {
                name = field->getName(false);
                label = field->getExpandedDescription(true);
                foundPlate = plate->number();
            }
        }
    }
    if (name.isEmpty())
        name = QStringLiteral("ZTPID");
    if (label.isEmpty())
        label = tr("Subject ID");
}

// ---- server time, sequences, image numbers, mail -----------------------------

QString Study::serverTimestamp() const
{
    const qint64 second = Clock::secsSinceEpoch();
    const int offset = m_serverClock.serverOffset();
    if (second == m_stampSecond && offset == m_stampOffset)
        return m_stampText;
    const QDateTime now = QDateTime::fromSecsSinceEpoch(second);
    QString text;
    if (now.isValid() && now.date().year() >= 2008)
        text = now.addSecs(-offset).toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
    m_stampSecond = second;
    m_stampOffset = offset;
    m_stampText = text;
    return text;
}

QString Study::userAndServerTime() const
{
    const QString now = serverTimestamp();
    if (now.isEmpty())
        return QString();
    return (m_db ? m_db->getUserName() : QStringLiteral("???")) + QLatin1Char(' ') + now;
}

QString Study::formatServerTime(const QString &timestamp, int type) const
{
    Q_UNUSED(type);
    if (connectionAlive() && !timestamp.isEmpty())
        return QStringLiteral("%1 %2").arg(timestamp, m_db->getServerTimeZone());
    return timestamp;
}

QString Study::nextSequenceName()
{
    if (m_sequenceCounter >= 999) {
        m_sequenceCounter = 0;
        m_sequencePrefix.clear();
    }
    if (m_sequencePrefix.isEmpty())
        return QStringLiteral("0000");
    ++m_sequenceCounter;
    return m_sequencePrefix + QStringLiteral("%1").arg(m_sequenceCounter, 3, 10, QLatin1Char('0'));
}

int Study::compareImageIds(const QString &a, const QString &b) const
{
    if (a == b)
        return 0;
    const int pivot = m_startYear != 0 ? m_startYear : Clock::today().year();
    auto fullForm = [pivot](const QString &id) {
        QString full;
        if (id.startsWith(QLatin1String("0000"))) {
            full = QStringLiteral("00") + id;
        } else {
            int year = pivot / 100 * 100 + id.left(2).toInt();
            if (year < pivot)
                year += 100;
            full = QString::number(year / 100) + id;
        }
        if (full.size() > 6 && full.at(6) != QLatin1Char('/'))
            full[6] = QLatin1Char('/');
        return full;
    };
    return fullForm(a) > fullForm(b) ? 1 : -1;
}

bool Study::mailUser(const QString &subject, const QString &message)
{
    if (!connectionAlive() || m_db->getUserEmail().isEmpty())
        return false;
    m_reqList->append(m_db->sendMail(this, m_db->getUserEmail(), QString(), subject, message));
    return wait() == 200;
}

bool Study::isSsoSession() const
{
    return connectionAlive() && m_db->isSsoSignedIn();
}
