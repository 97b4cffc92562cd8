#pragma once

#include <QByteArray>
#include <QCache>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSet>
#include <QStringList>

#include <memory>

#include "base/dateconverter.h"
#include "base/rangelist.h"
#include "model/ecsrccache.h"
#include "model/lutpkgcache.h"
#include "model/translation.h"
#include "net/db.h"
#include "net/localdb.h"
#include "net/ztidmap.h"

class ConditionMap;
class DB;
class DBEvent;
class EcsrcCache;
class LocalDB;
class LutPkgCache;
class ModuleRef;
class QJsonObject;
class QTextStream;
class ReqList;
class Translation;
class Watermark;
class WatermarkList;
class EdcUserPerm;
class LutMap;
class PageMap;
class QCProblemMap;
class SiteList;
class VisitMap;
class ZTidmap;
class Field;
class Module;
class Plate;

// The in-memory definition of one study: it owns its styles, root modules and
// plates, and holds the study-wide defaults that fields and plates fall back on.
// The connection, loading and the map files hang off this object as well.
class Study : public QObject
{
    Q_OBJECT

public:
    explicit Study(DB *db = nullptr, QObject *parent = nullptr);
    ~Study() override;

    // Names the study. Permissions and the map readers' links are added here
    // by the parts that need them.
    void setStudy(int number, const QString &name);
    int studyNumber() const { return m_studyNumber; }
    QString getName(bool translated = false) const;

    // Translation of a user-visible text; the context is "PLATE:<n>", "VISIT",
    // "PAGE" or empty. With no translations loaded the text comes back unchanged.
    QString translate(const QString &text, const QString &context, const QString &extra = QString()) const;

    // Plates, kept in the order they were added; sortPlates orders them by number.
    Plate *getPlate(int number) const;
    QList<Plate *> plates(bool filtered = false) const;
    void addPlate(Plate *plate);
    void removePlate(Plate *plate);
    void sortPlates();

    // Root modules.
    void addModule(Module *module);
    void removeModule(Module *module);
    Module *getModule(quint32 id) const;
    Module *getModuleByName(const QString &name) const;
    const QList<Module *> &moduleRoots() const { return m_moduleRoots; }

    // Styles by name; a style registers itself when it is built.
    Field *getStyle(const QString &name) const;
    void addStyle(const QString &name, Field *style);
    void removeStyle(Field *style);
    const QHash<QString, Field *> &styles() const { return m_styles; }
    // Builds each of the eight basic styles the table lacks and notes it in the
    // setup warnings unless the setup document was empty.
    void recoverDefaultStyles();

    int nextFieldId() const { return m_nextFieldId; }
    void setNextFieldId(int id) { m_nextFieldId = id; }
    quint32 nextModuleId() const { return m_nextModuleId; }
    // Raises the next module id; never lowers it.
    void raiseNextModuleId(quint32 id);
    void setNextModuleId(quint32 id) { raiseNextModuleId(id); }

    // Study defaults for date fields: 0 never, 1 beginning, 2 middle, 3 end.
    uint dateRounding() const { return m_dateRounding; }
    void setDateRounding(uint rounding) { m_dateRounding = rounding; }
    uint yearCutoff() const { return m_yearCutoff; }
    void setYearCutoff(uint year) { m_yearCutoff = year; }

    bool blankSubLabel() const { return m_blankSubLabel; }
    void setBlankSubLabel(bool on) { m_blankSubLabel = on; }
    bool showAsterisk() const { return m_showAsterisk; }
    void setShowAsterisk(bool on) { m_showAsterisk = on; }
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor &colour) { m_fillColor = colour; }

    // Which text a printed form shows beside a field: -2 name, -1 alias,
    // 0..19 user property 1..20 (falling back to the name when the flag is set).
    int fieldLabelSetting() const { return m_fieldLabelSetting; }
    void setFieldLabelSetting(int setting) { m_fieldLabelSetting = setting; }
    bool fieldLabelFallback() const { return m_fieldLabelFallback; }
    void setFieldLabelFallback(bool on) { m_fieldLabelFallback = on; }

    // Setup state. A setup older than 3.8 stored codings differently, which
    // changes how the basic styles lock their codes.
    bool setupOlderThan3_8() const { return m_setupOlderThan3_8; }
    void setSetupOlderThan3_8(bool on) { m_setupOlderThan3_8 = on; }
    bool setupVersionCompatible() const { return m_setupVersionCompatible; }
    void setSetupVersionCompatible(bool on) { m_setupVersionCompatible = on; }
    bool setupEmpty() const { return m_setupEmpty; }
    void setSetupEmpty(bool on) { m_setupEmpty = on; }
    const QStringList &setupWarnings() const { return m_setupWarnings; }
    void addSetupWarning(const QString &text) { m_setupWarnings.append(text); }

    // Runs the definition checks of every style and every plate field, and the
    // key-field checks of every plate. Each message is prefixed with where it was
    // found; critical is set when any finding was critical. True when all passed.
    bool validateDefinitions(QStringList &messages, bool &critical);
    // Completes a loaded study: numbers the styles from 1 and gives each plate
    // whose visit number field has a digits-only format that fixed visit number.
    void completeSetup();

    // The study's map files. Each arriving file replaces what its map held.
    LutMap *lutMap() const { return m_lutMap.get(); }
    PageMap *pageMap() const { return m_pageMap.get(); }
    VisitMap *visitMap() const { return m_visitMap.get(); }
    QMap<QString, QString> &missingValueMap() { return m_missingValueMap; }
    const QMap<QString, QString> &missingValueMap() const { return m_missingValueMap; }
    QMap<QString, QString> &crfTypeMap() { return m_crfTypeMap; }
    const QMap<QString, QString> &crfTypeMap() const { return m_crfTypeMap; }
    // Kind 0 cycles, 1 visits, 2 plates, 3 terminations; null for other kinds.
    ConditionMap *conditionMap(int kind) const;
    QCProblemMap *qcProblemMap() const { return m_qcProblemMap.get(); }
    SiteList *siteList() const { return m_siteList.get(); }
    // The user's permissions in the study (null until known). The study takes
    // ownership and hands them to its visit map and site list.
    EdcUserPerm *permissions() const { return m_permissions.get(); }
    void setPermissions(EdcUserPerm *permissions);
    // Readers of the map files as they arrive from the server or the local cache.
    void readVisitMap(const QByteArray &bytes);
    void readPageMap(const QByteArray &bytes);
    void readMissingValueMap(const QByteArray &bytes);
    void readCrfTypeMap(const QByteArray &bytes);
    void readConditionMap(int kind, const QByteArray &bytes);
    // Resets the query categories to the pre-defined ones, then reads the file.
    void loadQCProblemMap(const QByteArray &bytes);
    void loadSites(const QByteArray &bytes);
    // Loads the "QC", "QCNOTE", "QCREPLY" and "REASON" tables; an absent file
    // is passed as empty bytes and gives an empty table.
    void loadLookupTables(const QHash<QString, QByteArray> &files);

    // ---- values set by the setup reader and the login ----
    void setStartYear(int year) { m_startYear = year; }
    // Seconds the local clock runs ahead of the server's.
    void setServerOffset(int seconds) { m_serverClock.setServerOffset(seconds); }
    void setLevelLabel(int level, const QString &label) { m_levelLabels.insert(level, label); }

    // ---- connection and loading ----
    DB *getDB() const { return m_db.data(); }
    void setLocalDB(LocalDB *cache) { m_localDB = cache; }
    LocalDB *getLocalDB() const { return m_localDB.data(); }
    void setLocalCacheAllowed(bool on) { m_localCacheAllowed = on; }
    bool localCacheAllowed() const { return m_localCacheAllowed; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    QString lastError() const { return m_lastError; }
    QString studyDirectory() const { return m_studyDir; }
    bool isLoadByParts() const { return m_loadByParts; }
    void setLoadByParts(bool on) { m_loadByParts = on; }
    // Sends "setstudy" and waits; true when the user may open the study.
    bool openStudyOnServer();
    // Whether the study files may come from the local cache through "studypackage".
    bool useLocalCache() const;
    // Loads every study file one request at a time; true after StudyLoaded().
    bool loadStudyFiles(bool withSetStudy);
    // Asks "studypackage" for the files newer than the local cache holds,
    // stores them and reads every study file from the cache.
    bool loadFromLocalCache();
    // The cache keys the last "studypackage" reply carried.
    const QStringList &packageFilesReceived() const { return m_packageFiles; }
    void finishLoading(int status, const QString &text);
    void replaceEditChecks(const QByteArray &bytes) { m_editChecks = bytes; }
    const QByteArray &editChecks() const { return m_editChecks; }
    // The seam where the study's edit checks are handed to the edit-check
    // language; without a compiler installed it does nothing.
    using EditCheckCompiler = bool (*)(Study *study, const QByteArray &tokens, QString &error);
    static void setEditCheckCompiler(EditCheckCompiler compiler);
    bool compileStudyEditChecks(QString &error);
    void readServerConfig(QTextStream &stream);
    int configAutoLogoutDefault() const { return m_autoLogoutDefault; }
    int configAutoLogoutMaximum() const { return m_autoLogoutMaximum; }
    void release();
    int reloadLookupTables();
    bool event(QEvent *event) override;

    // ---- setup document ----
    bool readSetupJson(QTextStream &stream, bool check);
    QString getSetupVersion() const { return m_setupVersion; }
    // Whether the setup version text is older than 5.5 (bit 29 of the bitmaps changed then).
    bool setupBelow5_5() const { return m_setupBelow5_5; }
    QString setupError() const { return m_setupError; }
    static QString lastSetupError();
    static void setSetupReaderError(const QString &text);
    static void addSetupReaderWarning(const QString &text);
    bool checkSetup(QString &report);
    bool probeOldSetupHeader(const QByteArray &body);
    bool setupNewerMajor() const { return m_setupNewerMajor; }
    bool setupNewerMinor() const { return m_setupNewerMinor; }
    bool setupOlderThan3_8Strict() const { return m_oldBelow3_8; }
    bool setupAtMost3_8() const { return m_oldAtMost3_8; }
    bool setupBetween3_8And4_4() const { return m_oldBetween3_8And4_4; }
    QString creator() const { return m_creator; }
    QString createVersion() const { return m_createVersion; }
    QString modifyVersion() const { return m_modifyVersion; }
    int fileVersion() const { return m_fileVersion; }
    int developmentStudy() const { return m_developmentStudy; }
    int productionStudy() const { return m_productionStudy; }
    int autoReason() const { return m_autoReason; }
    // The reasons for data changes: 0 by the field's level, 1 never, 2 from the study level.
    void setReasonRules(int mode, int level, bool ifNonBlank)
    {
        m_autoReason = mode;
        m_level = level;
        m_reasonIfNonBlank = ifNonBlank;
    }
    int reasonLevel() const { return m_level; }
    bool reasonIfNonBlank() const { return m_reasonIfNonBlank; }
    bool multipleQC() const { return m_multipleQC; }
    bool showNavBar() const { return m_showNavBar; }
    bool useZtpidInModule() const { return m_useZtpidInModule; }
    bool uniqueFieldNames() const { return m_uniqueFieldNames; }
    bool longNamesAllowed() const { return m_nameLen80; }
    bool longDescriptionsAllowed() const { return m_descriptionLen40; }
    QString studyHelp() const { return m_studyHelp; }
    // The workflow label of a validation level: "Level <n>" until the setup names it.
    QString levelLabel(int level) const { return m_levelLabels.value(level); }
    // Setup switches of the data view: how many free subject ids a site offers,
    // whether subjects may be added from the client, whether edit checks run in
    // view mode.
    int pidCount() const { return m_pidCount; }
    bool addPidEnabled() const { return m_addPidEnabled; }
    bool viewModeEc() const { return m_viewModeEc; }
    // False once the study was released to the server.
    bool isOpen() const { return m_studyOpen; }
    const QMap<int, QString> &levelLabels() const { return m_levelLabels; }
    QColor foregroundColor() const { return m_foregroundColor; }
    QColor variablesColor() const { return m_variablesColor; }
    void clearDefinitions();
    QString uniqueModuleName(const QString &proposed) const;
    QString uniqueStyleName(const QString &proposed) const;
    void renameStyle(const QString &oldName, const QString &newName);

    // ---- study-file handlers ----
    void setPageMap(const QByteArray &bytes) { readPageMap(bytes); }
    void setVisitMap(const QByteArray &bytes) { readVisitMap(bytes); }
    void setMissingMap(const QByteArray &bytes) { readMissingValueMap(bytes); }
    void setSites(const QByteArray &bytes) { loadSites(bytes); }
    void setQueryCategoryMap(const QByteArray &bytes) { loadQCProblemMap(bytes); }
    void setCrfTypeMap(const QByteArray &bytes) { readCrfTypeMap(bytes); }
    void setCrfBkgdMap(const QByteArray &bytes);
    const QMap<quint32, RangeList> &crfBackgroundMap() const { return m_crfBkgdMap; }
    void setCcycleMap(const QByteArray &bytes) { readConditionMap(0, bytes); }
    void setCvisitMap(const QByteArray &bytes) { readConditionMap(1, bytes); }
    void setCplateMap(const QByteArray &bytes) { readConditionMap(2, bytes); }
    void setCtermMap(const QByteArray &bytes) { readConditionMap(3, bytes); }
    void setSubjectAliasMap(const QByteArray &bytes);
    void setTranslations(const QByteArray &bytes);
    void setWatermarks(const QByteArray &bytes);
    void setEditChecks(const QByteArray &bytes) { m_editChecks = bytes; }
    bool setServerConfig(const QByteArray &bytes);
    void setLogo(const QByteArray &bytes);
    void setReportStyle(const QByteArray &bytes);
    void loadBuiltinLookupTables();
    void readTips(QTextStream &stream);
    void pruneSites();
    WatermarkList *watermarks() const { return m_watermarks.get(); }

    // ---- lookups, languages, property tags ----
    // The year two-digit years of the study's dates count from: the setup's
    // start year, or the current calendar year when that is 0.
    int getStartYear() const;
    int startYear() const { return m_startYear; }
    QString getPropertyText(int index) const;
    QStringList getLanguages() const;
    QString currentLanguage() const { return m_currentLanguage; }
    void setLanguage(const QString &language);
    Translation *translation() const { return m_translation.data(); }
    QString userName() const;
    QString accessibleSites();
    Watermark *watermarkForUser() const;
    int defaultAutoLogout() const;
    int maxAutoLogout() const;
    QByteArray reportStyle();
    QByteArray logo(bool asBase64 = false);
    bool loadReportStyle();
    bool loadLogo();
    void setTagDescription(const QString &name, const QString &description);
    void addTagAlias(const QString &name, const QString &alias);
    void clearTagAliases() { m_tagAliases.clear(); }
    void clearTagNames() { m_tagNames.clear(); }
    QString getPropTagAlias(const QString &name, bool fallback) const;
    QString getPropTagName(const QString &alias, bool fallback) const;
    QString getPropTagDescription(const QString &tag) const;
    const QStringList &propertyTagNames() const { return m_tagNameList; }
    void addUsedUserProperty(const QString &name);
    bool isUserPropertyUsed(const QString &name) const { return m_usedUserProperties.contains(name); }
    QString userPropertyValue(int index) const { return m_userPropertyValues.value(index); }

    // ---- subject aliases and lists ----
    ZTidmap *getIdMap() const { return m_idMap.data(); }
    // The alias map, made with its table on first use.
    ZTidmap *idMap();
    bool usesSubjectAlias() const { return m_useSubjectAlias; }
    void setUseSubjectAlias(bool on);
    QString subjectAlias(quint64 subject) const;
    QString subjectAliasText(const QString &text) const;
    QString lookupSubjectAlias(quint64 subject, bool askServer);
    quint64 lookupSubjectId(const QString &alias, bool askServer);
    quint64 addSubjectAlias(quint64 subject, const QString &alias);
    bool changeSubjectAlias(quint64 subject, const QString &alias);
    QString parseSubjectList(const QString &text, bool &strict);
    QString normalizeSubjectList(const QString &text, bool &error);
    QString permittedSubjects(const QString &sites, bool &error);
    QString subjectListToAliases(const QString &text, bool &error);
    void subjectIdField(Module *root, QString &name, QString &label);
    void subjectIdFieldOfPlate(Plate *plate, QString &name, QString &label);

    // ---- server time, sequence names, image numbers, mail ----
    // The server's current time as "yy/MM/dd HH:mm:ss"; empty when the local
    // clock is not valid or set before 2008.
    QString serverTimestamp() const;
    QString userAndServerTime() const;
    QString formatServerTime(const QString &timestamp, int type) const;
    DateConverter &serverClock() { return m_serverClock; }
    void setSequencePrefix(const QString &prefix) { m_sequencePrefix = prefix; }
    QString nextSequenceName();
    int compareImageIds(const QString &a, const QString &b) const;
    bool mailUser(const QString &subject, const QString &message);
    bool isSsoSession() const;

    // ---- study images and form backgrounds ----
    const QByteArray *getImageBytes(const QString &name);
    QImage getImage(const QString &name, bool &failed);
    const QByteArray *getImageData(const QString &name, QString &type);
    QString getImageType(const QString &name) const;
    bool requestImage(bool highResolution, const QString &name);
    void forgetImage(const QString &name);
    void clearImages();
    QPixmap getCrfPixmap(const QString &name, const QColor &foreground, const QColor &background);
    QString crfBackgroundName(int plate, const QString &visit, const QString &crfType, bool design) const;
    QString crfType() const { return m_crfType; }
    void setCrfType(const QString &type, bool notify);
    int imageDpi(const QString &name) const { return m_imageDpi.value(name, 0); }
    void setImageDpi(const QString &name, int dpi);
    bool isHighResolution(const QString &name) const { return m_imageHighRes.value(name, false); }
    double imageScale(const QString &name) const { return m_imageScale.value(name, 0.0); }
    void setImageScale(const QString &name, double factor);
    QPixmap logoPixmap();

    // ---- design client caches ----
    void setEcsrcCache(EcsrcCache *cache, int kind);
    void setLutPkgCache(LutPkgCache *cache, int kind);

Q_SIGNALS:
    void StudyLoaded();
    void StudyLoadFailed();
    void StudyLoadFailed(int errCode, const QString &errStr);
    void SetupLoadFailed(int errCode, const QString &errStr);
    void ImageAvailable(QString name);
    void CRFTypeChanged();
    void RequestProcessed(int exitCode);

public Q_SLOTS:
    void slotQuit(int code);
    void slotLostConnection();

private:
    struct LoadStep
    {
        const char *kind;
        bool compressed;
        bool required;
    };
    bool connectionAlive() const;
    int wait();
    int sendStep(const LoadStep &step);
    void loadFailed(int status, const QString &text);
    void handleReply(DBEvent *reply);
    void handleSetupReply(DBEvent *reply, const QByteArray &body);
    void handleMapReply(DBEvent *reply, const QByteArray &body);
    void handleImageReply(DBEvent *reply);
    void finishedCheck();
    void readStudyKeys(const QJsonObject &object);
    void readSetupArrays(const QJsonObject &object);
    bool readDocumentObjects(const QJsonObject &object);
    void prepareIdMap();
    void seedPropertyTags();
    void readCacheFiles();
    void initMaps();
    int m_studyNumber = 0;
    QString m_studyName;
    QList<Plate *> m_plates;
    QHash<QString, Field *> m_styles;
    QList<Module *> m_moduleRoots;
    int m_nextFieldId = 10001;
    quint32 m_nextModuleId = 5000;
    uint m_dateRounding = 0;
    uint m_yearCutoff = 1940;
    bool m_blankSubLabel = false;
    bool m_showAsterisk = false;
    QColor m_fillColor = Qt::white;
    int m_fieldLabelSetting = -2;
    bool m_fieldLabelFallback = true;
    bool m_setupOlderThan3_8 = false;
    bool m_setupVersionCompatible = false;
    bool m_setupEmpty = false;
    QStringList m_setupWarnings;
    bool m_destroying = false;
    // The maps reach the permissions through guarded pointers.
    std::unique_ptr<LutMap> m_lutMap;
    std::unique_ptr<PageMap> m_pageMap;
    std::unique_ptr<VisitMap> m_visitMap;
    QMap<QString, QString> m_missingValueMap;
    QMap<QString, QString> m_crfTypeMap;
    std::unique_ptr<ConditionMap> m_conditionMaps[4];
    std::unique_ptr<QCProblemMap> m_qcProblemMap;
    std::unique_ptr<SiteList> m_siteList;
    std::unique_ptr<EdcUserPerm> m_permissions;

    QString m_lastError;
    QString m_studyDir;
    int m_startYear = 0;
    QCache<QString, QByteArray> m_imageCache {100};
    QList<QPair<int, QString>> m_pendingImages;
    QByteArray m_editChecks;
    QString m_studyHelp;
    int m_autoReason = 0;
    int m_level = 1;
    bool m_reasonIfNonBlank = false;
    DateConverter m_serverClock;
    // The last server timestamp made, for the second and offset it was made in:
    // batch runs stamp many items a second and the local time costs a time-zone look-up.
    mutable qint64 m_stampSecond = -1;
    mutable int m_stampOffset = 0;
    mutable QString m_stampText;
    int m_autoLogoutDefault = 10;
    int m_autoLogoutMaximum = 10;
    bool m_showNavBar = false;
    bool m_multipleQC = false;
    bool m_useZtpidInModule = true;
    bool m_useSubjectAlias = false;
    QString m_currentLanguage;
    int m_languageIndex = 0;
    bool m_localCacheAllowed = false;
    bool m_studyOpen = true;
    bool m_imageRequestInProgress = false;
    bool m_highResolution = false;
    QPointer<DB> m_db;
    QPointer<LocalDB> m_localDB;
    QPointer<EcsrcCache> m_ecsrcCache;
    bool m_ecsrcPending = false;
    int m_ecsrcKind = 0;
    QPointer<LutPkgCache> m_lutPkgCache;
    bool m_lutPkgPending = false;
    int m_lutPkgKind = 0;
    QString m_accessibleSites;
    QMap<quint32, RangeList> m_crfBkgdMap;
    int m_aliasOperation = 0;
    quint64 m_aliasSubject = 0;
    QString m_aliasText;
    QPointer<ZTidmap> m_idMap;
    QPointer<Translation> m_translation;
    QHash<QString, QString> m_imageTypes;
    QHash<QString, bool> m_imageFetchedHighRes;
    QHash<QString, bool> m_imageHighRes;
    QHash<QString, int> m_imageDpi;
    QHash<QString, double> m_imageScale;
    QByteArray m_logo;
    bool m_logoLoaded = false;
    QByteArray m_reportStyle;
    bool m_reportStyleLoaded = false;
    QEventLoop *m_waitLoop = nullptr;
    int m_sequenceCounter = 0;
    QString m_sequencePrefix;
    std::unique_ptr<WatermarkList> m_watermarks;
    ReqList *m_reqList = nullptr;
    QSet<int> m_optionalRequests;
    int m_packageRequestId = -1;
    QByteArray m_packageBody;
    QStringList m_packageFiles;
    bool m_failureSignalled = false;
    bool m_loadByParts = false;
    bool m_readOnly = false;
    QString m_crfType;
    // setup options
    bool m_snap = true;
    bool m_crfGuides = true;
    bool m_varGuides = true;
    bool m_uniqueFieldNames = false;
    bool m_descriptionLen40 = true;
    bool m_nameLen80 = true;
    int m_boxHeight = 25;
    bool m_autoHelp = false;
    bool m_eproName = true;
    bool m_eproEmail = true;
    bool m_eproPhone = false;
    bool m_eproLanguage = false;
    bool m_eproTimeZone = false;
    bool m_verifyIdCheck = true;
    bool m_verifyConsentCheck = true;
    int m_sendInvite = 0;
    int m_eproAppUsage = 0;
    QColor m_foregroundColor = QColor(255, 255, 0);
    QColor m_variablesColor = QColor(0, 100, 255);
    bool m_setupNewerMajor = false;
    bool m_setupNewerMinor = false;
    bool m_oldBelow3_8 = false;
    bool m_oldAtMost3_8 = false;
    bool m_oldBetween3_8And4_4 = false;
    int m_developmentStudy = 0;
    int m_productionStudy = 0;
    int m_fileVersion = 0;
    QString m_creator;
    QString m_createVersion;
    QString m_modifyVersion;
    QString m_setupVersion;
    bool m_setupBelow5_5 = true;
    QString m_setupError;
    int m_pidCount = 5;
    bool m_addPidEnabled = true;
    bool m_viewModeEc = false;
    QMap<int, QString> m_levelLabels;
    QStringList m_tagNameList;
    QStringList m_tagDescriptions;
    QMap<QString, QString> m_tagAliases;
    QMap<QString, QString> m_tagNames;
    QStringList m_usedUserProperties;
    QMap<int, QString> m_userPropertyValues;
};
