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
