#pragma once

#include "export/exportinfo.h"
#include "export/outdatalist.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>

class ModEval;
class ModField;
class Module;
class ModuleRef;
class PltEval;
class PltField;
class PltFieldMap;
class PltModRefMap;
class QTextStream;
class XlsxWriter;

// One export job: a copy of the run's settings with the job's title, file stem and sheet
// name, the column structures its preparation attached, and where its rows go.
class ExpInfoExt : public ExportInfo
{
    Q_OBJECT

public:
    explicit ExpInfoExt(QObject *parent = nullptr);
    ~ExpInfoExt() override;

    // Takes over the values a job shares with the run; the filters stay with the run,
    // which the job asks through source.
    void copySettings(ExportInfo *settings);
    // The run's settings whose filters the readers apply (the job itself without a source).
    const ExportInfo &filters() const;

    QPointer<ExportInfo> source;
    QString sheetName;
    QString fileStem;
    QString title;

    std::unique_ptr<PltEval> plateEval;
    std::unique_ptr<PltFieldMap> plateColumns;
    PltField *plateFields = nullptr; // in plateColumns, or the engine's map
    std::unique_ptr<ModEval> moduleEval;
    std::unique_ptr<ModField> moduleFields;
    std::unique_ptr<PltModRefMap> moduleInstances;
    QMap<int, QList<ModuleRef *>> modulePlates;
    QPointer<Module> module;

    OutDataList rows;
    QTextStream *stream = nullptr;
    XlsxWriter *workbook = nullptr;
    QHash<QString, qint64> *tocLinks = nullptr;
    bool isView = false;
    QString viewName;
};
