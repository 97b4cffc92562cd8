#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class ConditionMap;
class DB;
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
    // The study's connection while it lives; null otherwise.
    DB *getDB() const;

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
    // Subject aliases: the map is made on first use; while aliases are in use a
    // subject shows as its alias, otherwise as its number.
    ZTidmap *getIdMap() const;
    ZTidmap *idMap();
    bool usesSubjectAlias() const { return m_useSubjectAlias; }
    void setSubjectAliasInUse(bool on) { m_useSubjectAlias = on; }
    QString subjectAlias(quint64 id) const;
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

    // The year two-digit years of the study's dates count from: the setup's
    // start year, or the current calendar year when that is 0.
    int getStartYear() const;
    void setStartYear(int year) { m_startYear = year; }
    // Seconds the local clock runs ahead of the server's.
    void setServerOffset(int seconds) { m_serverOffset = seconds; }
    // The server's current time as "yy/MM/dd HH:mm:ss"; empty when the local
    // clock is not valid or set before 2008.
    QString serverTimestamp() const;
    // The workflow label of a validation level, empty when the setup gives none.
    QString levelLabel(int level) const { return m_levelLabels.value(level); }
    void setLevelLabel(int level, const QString &label) { m_levelLabels.insert(level, label); }

Q_SIGNALS:
    void StudyLoaded();
    void StudyLoadFailed();
    void StudyLoadFailed(int errCode, const QString &errStr);
    void SetupLoadFailed(int errCode, const QString &errStr);
    void RequestProcessed(int exitCode);

private:
    void initMaps();
    QPointer<DB> m_db;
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
    int m_startYear = 0;
    int m_serverOffset = 0;
    QMap<int, QString> m_levelLabels;
    QPointer<ZTidmap> m_idMap;
    bool m_useSubjectAlias = false;
};
