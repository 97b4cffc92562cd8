#include "records/substitutionnames.h"

#include <array>
#include <cstring>

namespace {

#define ZT_USER_NAMES(prefix)                                                                      \
    prefix "USER1", prefix "USER2", prefix "USER3", prefix "USER4", prefix "USER5", prefix "USER6",  \
        prefix "USER7", prefix "USER8", prefix "USER9", prefix "USER10", prefix "USER11",            \
        prefix "USER12", prefix "USER13", prefix "USER14", prefix "USER15", prefix "USER16",         \
        prefix "USER17", prefix "USER18", prefix "USER19", prefix "USER20"

const char *const imageNames[] = {"ZTIMAGE_ARRIVAL", "ZTIMAGE_FIRSTARRIVAL", "ZTIMAGE_LASTARRIVAL",
                                  "ZTIMAGE_FORMAT", "ZTIMAGE_SENDER", "ZTIMAGE_PAGES"};

const char *const moduleNames[] = {"ZTMODULE_NAME", "ZTMODULE_DESC", ZT_USER_NAMES("ZTMODULE_")};

const char *const pageNames[] = {"ZTPAGE_LABEL"};

const char *const plateNames[] = {"ZTPLATE_NUMBER", "ZTPLATE_DESC", ZT_USER_NAMES("ZTPLATE_")};

const char *const siteNames[] = {
    "ZTSITE_ID", "ZTSITE_NAME", "ZTSITE_CONTACT", "ZTSITE_ADDRESS", "ZTSITE_FAX", "ZTSITE_PHONE",
    "ZTSITE_INVESTIGATOR", "ZTSITE_SUBJECTS", "ZTSITE_TEST", "ZTSITE_COUNTRY", "ZTSITE_BEGINDATE",
    "ZTSITE_ENDDATE", "ZTSITE_ENROLL", "ZTSITE_PROTOCOL1", "ZTSITE_PROTOCOLDATE1", "ZTSITE_PROTOCOL2",
    "ZTSITE_PROTOCOLDATE2", "ZTSITE_PROTOCOL3", "ZTSITE_PROTOCOLDATE3", "ZTSITE_PROTOCOL4",
    "ZTSITE_PROTOCOLDATE4", "ZTSITE_PROTOCOL5", "ZTSITE_PROTOCOLDATE5", "ZTSITE_REPLYTO"};

const char *const studyNames[] = {"ZTSTUDY_NUMBER", "ZTSTUDY_NAME", "ZTSTUDY_YEAR",
                                  ZT_USER_NAMES("ZTSTUDY_")};

const char *const subjectNames[] = {"ZTSUBJECT_ID", "ZTSUBJECT_ALIAS"};

const char *const variableNames[] = {
    "ZTVAR_DESC", "ZTVAR_TYPE", "ZTVAR_PROMPT", "ZTVAR_UNITS", "ZTVAR_COMMENT", "ZTVAR_LABEL",
    "ZTVAR_SUBLABEL", "ZTVAR_HELP", "ZTVAR_INSTRUCTION", "ZTVAR_MODNUM", "ZTVAR_MODNAME",
    "ZTVAR_MODDESC", ZT_USER_NAMES("ZTVAR_")};

const char *const visitNames[] = {
    "ZTVISIT_NUMBER", "ZTVISIT_DATE", "ZTVISIT_TYPE", "ZTVISIT_ACRONYM", "ZTVISIT_LABEL",
    "ZTVISIT_DUE", "ZTVISIT_OVERDUE", "ZTVISIT_REQUIREDPLATES", "ZTVISIT_OPTIONALPLATES",
    "ZTVISIT_ORDERPLATES", "ZTVISIT_MISSEDPLATE"};

#undef ZT_USER_NAMES

template <std::size_t N>
int indexIn(const char *const (&table)[N], const QString &name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(table[i]))
            return int(i);
    }
    return -1;
}

static_assert(std::size(moduleNames) == 22 && std::size(plateNames) == 22);
static_assert(std::size(siteNames) == 24 && std::size(studyNames) == 23);
static_assert(std::size(variableNames) == 32 && std::size(visitNames) == 11);

} // namespace

int imagePropertyIndex(const QString &name) { return indexIn(imageNames, name); }
int modulePropertyIndex(const QString &name) { return indexIn(moduleNames, name); }
int pagePropertyIndex(const QString &name) { return indexIn(pageNames, name); }
int platePropertyIndex(const QString &name) { return indexIn(plateNames, name); }
int sitePropertyIndex(const QString &name) { return indexIn(siteNames, name); }
int studyPropertyIndex(const QString &name) { return indexIn(studyNames, name); }
int subjectPropertyIndex(const QString &name) { return indexIn(subjectNames, name); }
int variablePropertyIndex(const QString &name) { return indexIn(variableNames, name); }
int visitPropertyIndex(const QString &name) { return indexIn(visitNames, name); }
