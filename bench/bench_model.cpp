// How fast the study model answers field attributes. Data entry reads them
// constantly, so resolving one through the style / module field / plate field
// chain should stay well under a microsecond.
//
// A large model: 500 plates of 60 fields each (ten module uses of six-field
// modules), on the eight basic styles plus locking styles of our own.

#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <QRect>

#include <memory>

namespace {

const int plateCount = 500;
const int modulesPerPlate = 10;
const int fieldsPerModule = 6;
const int moduleCount = 50;

std::unique_ptr<Study> buildStudy()
{
    auto study = std::make_unique<Study>();
    study->recoverDefaultStyles();

    // Styles of our own that lock some attributes, as study designers do.
    QList<Field *> styles;
    const int types[] = {Field::Number, Field::String, Field::Date, Field::Choice, Field::Check, Field::Time};
    for (int i = 0; i < 6; ++i) {
        auto *style = new Field(study.get(), QStringLiteral("Locked%1").arg(i), true);
        style->setType(types[i]);
        style->setLegal(QStringLiteral("1-%1").arg(10 + i));
        style->setHelp(QStringLiteral("Enter $(legal)"));
        style->setStore(uint(4 + i));
        if (types[i] == Field::Choice || types[i] == Field::Check) {
            for (int box = 0; box < 4; ++box) {
                style->setBoxCode(box, qint16(box));
                style->setCodeLabel(box, QStringLiteral("Code %1").arg(box));
            }
        }
        style->lockDefinedAttributes();
        styles.append(style);
    }
    for (const QString &name : study->styles().keys()) {
        if (name.startsWith(QLatin1String("Simple")))
            styles.append(study->getStyle(name));
    }

    QList<Module *> modules;
    for (int m = 0; m < moduleCount; ++m) {
        auto *module = new Module(study.get(), true, true);
        module->setName(QStringLiteral("MOD%1").arg(m));
        for (int f = 0; f < fieldsPerModule; ++f) {
            auto *field = new Field(module, true, (f % 2) == 0);
            Field *style = styles.at((m + f) % styles.size());
            field->setStyle(style);
            field->setType(style->getType());
            field->setName(QStringLiteral("M%1F%2").arg(m).arg(f));
            field->setAlias(QStringLiteral("M%1F%2_$(plate)").arg(m).arg(f));
            field->setDescription(QStringLiteral("Field %1 of module %2").arg(f).arg(m));
            if (f == 1)
                field->setLocked(Field::HelpAttr, true);
        }
        modules.append(module);
    }

    for (int p = 0; p < plateCount; ++p) {
        auto *plate = new Plate(study.get());
        plate->setNumber(p + 1);
        int number = 1;
        for (int r = 0; r < modulesPerPlate; ++r) {
            Module *root = modules.at((p + r) % moduleCount);
            auto *reference = new ModuleRef(plate);
            reference->setRootModule(root);
            reference->setNumber(r + 1);
            root->addRef(reference);
            for (Field *rootField : root->fields()) {
                auto *field = new Field(reference, true);
                field->Copy(rootField);
                field->setParentField(rootField);
                field->setNumber(number++);
                field->addRect(QRect(number, 10, 40, 20));
                field->computeInherited();
            }
        }
        plate->getFields(true);
    }
    return study;
}

// Reads every attribute of a field once through its typed getter.
void readAllAttributes(const Field *f)
{
    benchmark::DoNotOptimize(f->getName());
    benchmark::DoNotOptimize(f->getAlias());
    benchmark::DoNotOptimize(f->getDescription());
    benchmark::DoNotOptimize(f->getLegal());
    benchmark::DoNotOptimize(f->getHelp());
    benchmark::DoNotOptimize(f->isRequired());
    benchmark::DoNotOptimize(f->isEssential());
    benchmark::DoNotOptimize(f->getBoxCode(0));
    benchmark::DoNotOptimize(f->getBlinded());
    benchmark::DoNotOptimize(f->getDateRounding());
    benchmark::DoNotOptimize(f->getYearCutoff());
    benchmark::DoNotOptimize(f->getFormat());
    benchmark::DoNotOptimize(f->getReasonLevel());
    benchmark::DoNotOptimize(f->getMapping());
    benchmark::DoNotOptimize(f->getFieldEnter());
    benchmark::DoNotOptimize(f->getFieldExit());
    benchmark::DoNotOptimize(f->getPlateEnter());
    benchmark::DoNotOptimize(f->getPlateExit());
    benchmark::DoNotOptimize(f->getSkipTo());
    benchmark::DoNotOptimize(f->getLeftValue());
    benchmark::DoNotOptimize(f->getRightValue());
    benchmark::DoNotOptimize(f->getPrecision());
    benchmark::DoNotOptimize(f->getStore());
    benchmark::DoNotOptimize(f->isConstant());
    benchmark::DoNotOptimize(f->getPrompt());
    benchmark::DoNotOptimize(f->getUse());
    benchmark::DoNotOptimize(f->getComment());
    benchmark::DoNotOptimize(f->getUnits());
    benchmark::DoNotOptimize(f->getCodingColumns());
    benchmark::DoNotOptimize(f->getInstructionPosition());
    benchmark::DoNotOptimize(f->isEncrypted());
    benchmark::DoNotOptimize(f->getAttribute31());
}
const int attributesPerField = 32;

QList<Field *> allPlateFields(Study &study)
{
    QList<Field *> fields;
    for (Plate *plate : study.plates())
        fields.append(plate->getFields());
    return fields;
}

void setReadCounters(benchmark::State &state, qint64 readsPerIteration)
{
    state.counters["reads"] = benchmark::Counter(double(readsPerIteration));
    state.counters["time_per_read"] = benchmark::Counter(
        double(readsPerIteration), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_BuildLargeModel(benchmark::State &state)
{
    for (auto _ : state) {
        auto study = buildStudy();
        benchmark::DoNotOptimize(study.get());
    }
}
BENCHMARK(BM_BuildLargeModel)->Unit(benchmark::kMillisecond);

// Every attribute of every plate field, resolved through the chain.
void BM_ResolveEveryPlateFieldAttribute(benchmark::State &state)
{
    auto study = buildStudy();
    const QList<Field *> fields = allPlateFields(*study);
    for (auto _ : state) {
        for (const Field *f : fields)
            readAllAttributes(f);
    }
    setReadCounters(state, qint64(fields.size()) * attributesPerField);
}
BENCHMARK(BM_ResolveEveryPlateFieldAttribute)->Unit(benchmark::kMillisecond);

// The same reads through the generic accessor that reports and exports use.
void BM_GenericAttributeRead(benchmark::State &state)
{
    auto study = buildStudy();
    const QList<Field *> fields = allPlateFields(*study);
    for (auto _ : state) {
        for (const Field *f : fields) {
            for (int k = 0; k < attributesPerField; ++k)
                benchmark::DoNotOptimize(f->getAttribute(k));
        }
    }
    setReadCounters(state, qint64(fields.size()) * attributesPerField);
}
BENCHMARK(BM_GenericAttributeRead)->Unit(benchmark::kMillisecond);

// Peer: the same reads on styles, which have no chain to walk.
void BM_StyleAttributeRead(benchmark::State &state)
{
    auto study = buildStudy();
    const QList<Field *> styles = study->styles().values();
    qint64 reads = 0;
    for (auto _ : state) {
        reads = 0;
        for (int round = 0; round < 2000; ++round) {
            for (const Field *f : styles) {
                readAllAttributes(f);
                reads += attributesPerField;
            }
        }
    }
    setReadCounters(state, reads);
}
BENCHMARK(BM_StyleAttributeRead)->Unit(benchmark::kMillisecond);

// The codings of every coded plate field (a copy each time, trimmed for the page).
void BM_PlateFieldCodings(benchmark::State &state)
{
    auto study = buildStudy();
    QList<Field *> coded;
    for (Field *f : allPlateFields(*study)) {
        if (f->getType() == Field::Choice || f->getType() == Field::Check)
            coded.append(f);
    }
    for (auto _ : state) {
        for (const Field *f : coded)
            benchmark::DoNotOptimize(f->getCodings().count());
    }
    setReadCounters(state, coded.size());
}
BENCHMARK(BM_PlateFieldCodings)->Unit(benchmark::kMillisecond);

// ---- loading a large study from its files ----------------------------------
//
// The files of a generated study of the same size (500 plates of 60 fields,
// 2,000 sites, a visit map of 200 visits), read as a load reads them, next to
// Qt's JSON parser alone on the same setup document.

struct LargeStudyFiles
{
    QByteArray setup;
    QByteArray sites;
    QByteArray visits;
};

const LargeStudyFiles &largeStudyFiles()
{
    static const LargeStudyFiles files = [] {
        LargeStudyFiles made;
        QJsonArray styles;
        const char *basic[][2] = {{"SimpleCheck", "Check"},   {"SimpleChoice", "Choice"}, {"SimpleDate", "Date"},
                                  {"SimpleDateYYYY", "Date"}, {"SimpleNumber", "Number"}, {"SimpleString", "String"},
                                  {"SimpleTime", "Time"},     {"SimpleVAS", "VAS"}};
        for (const auto &style : basic)
            styles.append(QJsonObject {{"styleName", style[0]}, {"type", style[1]}});
        const char *fieldStyles[] = {"SimpleNumber", "SimpleString", "SimpleDate", "SimpleChoice", "SimpleCheck",
                                     "SimpleTime"};
        QJsonArray modules;
        int fieldId = 10001;
        for (int m = 0; m < moduleCount; ++m) {
            QJsonArray fields;
            for (int f = 0; f < fieldsPerModule; ++f) {
                QJsonObject field {{"id", fieldId++},
                                   {"number", f + 1},
                                   {"name", QStringLiteral("F%1_%2").arg(m).arg(f)},
                                   {"alias", QStringLiteral("F%1_%2").arg(m).arg(f)},
                                   {"description", QStringLiteral("Field %1 of module %2").arg(f).arg(m)},
                                   {"styleName", fieldStyles[f]},
                                   {"prompt", QStringLiteral("Question %1").arg(f)}};
                if (f == 3)
                    field.insert("codes", QJsonArray {QJsonObject {{"number", 1}, {"label", "Yes"}},
                                                      QJsonObject {{"number", 2}, {"label", "No"}}});
                fields.append(field);
            }
            modules.append(QJsonObject {{"id", 5001 + m}, {"name", QStringLiteral("MOD%1").arg(m)}, {"fields", fields}});
        }
        QJsonArray plates;
        int instanceId = 6001;
        int instanceFieldId = 20001;
        for (int p = 0; p < plateCount; ++p) {
            QJsonArray refs;
            for (int r = 0; r < modulesPerPlate; ++r) {
                const int module = (p + r) % moduleCount;
                QJsonArray fieldRefs;
                for (int f = 0; f < fieldsPerModule; ++f)
                    fieldRefs.append(QJsonObject {{"id", instanceFieldId++},
                                                  {"fieldId", 10001 + module * fieldsPerModule + f},
                                                  {"number", 6 + r * fieldsPerModule + f},
                                                  {"rects", QJsonArray {QJsonObject {{"x", 10}, {"y", 20 * f}, {"w", 80}, {"h", 18}}}}});
                refs.append(QJsonObject {{"id", instanceId++}, {"number", r}, {"moduleId", 5001 + module},
                                         {"instance", r + 1}, {"fieldRefs", fieldRefs}});
            }
            plates.append(QJsonObject {{"number", p + 1}, {"description", QStringLiteral("Plate %1").arg(p + 1)},
                                       {"moduleRefs", refs}});
        }
        const QJsonObject study {{"setupVersion", "5.11"}, {"name", "Large"}, {"styles", styles},
                                 {"modules", modules}, {"plates", plates}};
        made.setup = QJsonDocument(QJsonObject {{"study", study}}).toJson(QJsonDocument::Compact);
        for (int site = 1; site <= 2000; ++site)
            made.sites += QStringLiteral("%1|Contact %1|Site %1|Road %1||country:CA;enroll:40|555|Dr %1|||%2 %3\n")
                                  .arg(site).arg(site * 1000).arg(site * 1000 + 999).toUtf8();
        made.visits = "0|C|Screening Cycle|S|0|0|0\n";
        for (int visit = 1; visit <= 200; ++visit)
            made.visits += QStringLiteral("%1|S|Visit %1|1|F0_2|%2|7|1,2,3|4,5|||1,2,3,4,5|0\n")
                                   .arg(visit).arg(visit * 7).toUtf8();
        return made;
    }();
    return files;
}

void BM_LoadLargeStudyFiles(benchmark::State &state)
{
    const LargeStudyFiles &files = largeStudyFiles();
    for (auto _ : state) {
        auto study = std::make_unique<Study>();
        QTextStream stream(files.setup, QIODevice::ReadOnly);
        if (!study->readSetupJson(stream, false)) {
            state.SkipWithError("the generated setup did not load");
            return;
        }
        study->setVisitMap(files.visits);
        study->setSites(files.sites);
        benchmark::DoNotOptimize(study->plates().size());
        // Closing the study is not part of loading it.
        state.PauseTiming();
        study.reset();
        state.ResumeTiming();
    }
    state.counters["setup_bytes"] = double(files.setup.size());
}
BENCHMARK(BM_LoadLargeStudyFiles)->Unit(benchmark::kMillisecond);

// Peer: Qt's JSON parser alone on the same setup document.
void BM_QtJsonParseLargeSetup(benchmark::State &state)
{
    const LargeStudyFiles &files = largeStudyFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(files.setup).isNull());
}
BENCHMARK(BM_QtJsonParseLargeSetup)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
