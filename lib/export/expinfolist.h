#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class ExpInfoExt;
class ExportEngine;
class ExportInfo;
class OutputFile;
class QTextStream;
class Study;
class XlsxWriter;

// The jobs of one export run, one per module, plate, metadata kind or pre-defined view,
// with their titles, file stems and sheet names; opens the outputs (one stream, one
// workbook, or one file or workbook per job in a folder) and hands each job to the engine.
class ExpInfoList : public QObject
{
    Q_OBJECT

public:
    ExpInfoList();
    ~ExpInfoList() override;

    void setOutputFile(const QString &path) { m_outputFile = path; }
    void setOutputDir(const QString &dir) { m_outputDir = dir; }
    void setStream(QTextStream *stream) { m_jobStream = stream; }
    void setTocTitle(const QString &title) { m_tocTitle = title; }
    void setSheetNaming(const QString &naming) { m_sheetNaming = naming; }
    void setStudy(Study *study);
    void setEngine(ExportEngine *engine);
    void setSettings(ExportInfo *settings);

    bool selectModuleNumbers(const QString &text);
    bool selectModuleNames(const QString &text);
    bool selectPlates(const QString &text);
    bool selectViews(const QString &text);
    bool buildJobs();
    bool run();

    bool openJobFile(ExpInfoExt *job);
    void closeJobFile(bool keep);
    bool openWorkbook(ExpInfoExt *job);

    static QString cleanFileName(const QString &text);
    static QString cleanSheetName(const QString &text);

    const std::vector<std::unique_ptr<ExpInfoExt>> &jobs() const { return m_jobs; }
    const QList<int> &plates() const { return m_plates; }
    const QList<int> &modules() const { return m_modules; }
    bool needsImageData() const { return m_needsImageData; }
    bool needsVisitDates() const { return m_needsVisitDates; }
    bool needsArrivalTimes() const { return m_needsArrivalTimes; }
    bool isViewMode() const { return m_viewMode; }
    bool isAllSelected() const { return m_allSelected; }
    QString outputError() const { return m_outputError; }

private:
    bool addViewJobs();
    bool addModuleJobs();
    bool addPlateJobs();
    bool fail(const QString &message);
    void nameJob(ExpInfoExt *job, int number, const QString &label) const;
    void addJob(std::unique_ptr<ExpInfoExt> job);
    void takeColumnNeeds();
    QString jobPath(const ExpInfoExt *job, const QString &extension) const;
    // Puts a finished workbook in its place, or drops it (the old file stays).
    void finishWorkbook(bool keep);

    bool m_allSelected = false;
    bool m_plateMode = true;
    bool m_viewMode = false;
    QString m_runStamp;
    QString m_outputFile;
    QHash<QString, qint64> m_tocLinks;
    std::unique_ptr<XlsxWriter> m_workbook;
    QString m_workbookTarget;
    QString m_workbookWork;
    std::unique_ptr<OutputFile> m_jobFile;
    std::unique_ptr<QTextStream> m_ownStream;
    QTextStream *m_jobStream = nullptr;
    QPointer<Study> m_study;
    QPointer<ExportEngine> m_engine;
    QPointer<ExportInfo> m_settings;
    std::vector<std::unique_ptr<ExpInfoExt>> m_jobs;
    QList<int> m_plates;
    QList<int> m_modules;
    QStringList m_moduleNames;
    QStringList m_viewNames;
    bool m_allViews = false;
    QString m_outputDir;
    QString m_tocTitle;
    QString m_sheetNaming;
    QString m_outputError;
    bool m_needsImageData = false;
    bool m_needsVisitDates = false;
    bool m_needsArrivalTimes = false;
};
