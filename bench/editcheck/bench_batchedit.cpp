// A realistic batch: 10,000 records of a 60-field plate, five edit checks per
// field (300 edit calls per record), run by the batch run-time against an
// in-memory host, and the same checks written in Lua 5.4 over the same
// records. Both runs must find the same queries, messages and stored values
// before any time is reported.
#include "batch/batchbase.h"
#include "batch/batchlog.h"
#include "ecsourcecompiler.h"
#include "editcheck/batch/batchbridge.h"
#include "editcheck/batch/batchec.h"
#include "editcheck/ecprogram.h"
#include "editcheck/batch/batchedit.h"
#include "editcheck/batch/batchtrigger.h"
#include "editcheck/batch/pagedata.h"
#include "editcheck/batch/pagedatamap.h"
#include "editcheck/batch/studyschemasource.h"
#include "editcheck/ecinterpreter.h"
#include "editcheck/ecmessages.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/record.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <lua.hpp>

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRect>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kFields = 60;     // data fields, record positions 7 to 66
constexpr int kFirst = 7;
// ZT_BENCH_RECORDS=n: fewer records, for a profiler that runs slowly
const int kRecords = qBound(1, qEnvironmentVariableIntValue("ZT_BENCH_RECORDS") ?: 10000, 10000);

QString fieldName(int i) { return QStringLiteral("F%1").arg(i); }

// The five checks of each field, as edit-check source.
QByteArray ecSource()
{
    QByteArray out;
    for (int i = 0; i < kFields; ++i) {
        const QByteArray f = fieldName(i).toUtf8();
        const QByteArray g = fieldName((i + 1) % kFields).toUtf8();
        out += "edit Range" + f + "() { if (" + f + " > 900) ztaddqc(" + f + ", 2, \"High\", 1, 2, \"\"); }\n";
        out += "edit Blank" + f + "() { if (ztblank(" + f + ")) ztaddqc(" + f + ", 1, \"Missing\", 1, 2, \"\"); }\n";
        out += "edit Cmp" + f + "() { if (" + f + " < " + g + " && " + f + " * 2 > " + g
               + " + 1000) ztmessage(\"wide " + f + "\"); }\n";
        out += "edit Calc" + f + "() { number s = 0; number k = 0; while (k < 5) { s = s + " + f
               + " * k; k = k + 1; } if (s > 8000) ztmessage(\"sum " + f + "\"); }\n";
        out += "edit Fix" + f + "() { if (" + f + " == 999) " + f + " = 998; }\n";
    }
    return out;
}

// The same checks in Lua. The host functions record what the edit checks do.
QByteArray luaSource()
{
    QByteArray out;
    out += "local addqc, message, store, blank = addqc, message, store, blank\n";
    for (int i = 0; i < kFields; ++i) {
        const QByteArray f = QByteArray::number(kFirst + i);
        const QByteArray g = QByteArray::number(kFirst + (i + 1) % kFields);
        const QByteArray name = fieldName(i).toUtf8();
        const QByteArray fv = "R[" + f + "]";
        const QByteArray gv = "R[" + g + "]";
        out += "function Range" + name + "() local v = " + fv + " if v and v > 900 then addqc(" + f + ", 2, 'High') end end\n";
        out += "function Blank" + name + "() if " + fv + " == nil then addqc(" + f + ", 1, 'Missing') end end\n";
        out += "function Cmp" + name + "() local v, w = " + fv + ", " + gv + " if v and w and v < w and v * 2 > w + 1000 then message('wide " + name + "') end end\n";
        out += "function Calc" + name + "() local v = " + fv + " if v == nil then return end local s, k = 0, 0 while k < 5 do s = s + v * k k = k + 1 end if s > 8000 then message('sum " + name + "') end end\n";
        out += "function Fix" + name + "() if " + fv + " == 999 then store(" + f + ", 998) end end\n";
    }
    return out;
}

// What one run found for one record: queries as "field:code", messages and stores.
struct Outcome
{
    QStringList items;
};

class MemoryJob : public BatchBase
{
public:
    QHash<quint64, QByteArray> bodies;
    bool saveRecord(quint64 subject, int, int, const QByteArray &body) override
    {
        bodies.insert(subject, body);
        return true;
    }
    QString userName() const override { return QStringLiteral("bench"); }
};

void grantAll(Study *study)
{
    auto *permissions = new EdcUserPerm(study, QStringLiteral("bench"));
    auto *role = new ZTrole;
    role->roleId = 1;
    auto *userRole = new ZTuserRole;
    userRole->sites.parse(QStringLiteral("*"));
    userRole->subjects.parse(QStringLiteral("1-999999"));
    auto *permission = new ZTrolePerm;
    permission->visits.parse(QStringLiteral("*"));
    permission->plates.parse(QStringLiteral("*"));
    permission->dataRights = permission->queryRights = permission->reasonRights = 0xffffffffu;
    permission->getLevels.parse(QStringLiteral("0-9"));
    permission->modifyLevels.parse(QStringLiteral("0-9"));
    permission->writeLevels.parse(QStringLiteral("0-9"));
    permissions->addGroup(role, userRole, permission);
    permissions->readOnly = false;
    study->setPermissions(permissions);
}

Plate *makePlate(Study *study)
{
    auto *style = new Field(study, QStringLiteral("NUM"), true);
    style->setType(1);
    auto *module = new Module(study, true, true);
    module->setName(QStringLiteral("BENCH"));
    QStringList names{QStringLiteral("VISIT"), QStringLiteral("PID")};
    for (int i = 0; i < kFields; ++i)
        names << fieldName(i);
    for (const QString &name : names) {
        auto *f = new Field(module, true, false);
        f->setStyle(style);
        f->setType(1);
        f->setName(name);
        f->setFormat(name == QLatin1String("PID") ? QStringLiteral("nnnnn") : QStringLiteral("nnn"));
        f->setStore(name == QLatin1String("PID") ? 5 : 3);
    }
    auto *plate = new Plate(study, 5);
    auto *reference = new ModuleRef(plate);
    reference->setRootModule(module);
    reference->setInstance(1);
    module->addRef(reference);
    int number = 1;
    for (Field *rootField : module->fields()) {
        auto *f = new Field(reference, true);
        f->Copy(rootField);
        f->setParentField(rootField);
        f->addRect(QRect(10 * number, 20, 40, 20));
        f->setNumber(number++);
        f->computeInherited();
    }
    study->addPlate(plate);
    plate->getFields(true);
    for (int i = 0; i < kFields; ++i) {
        const QString f = fieldName(i);
        Field *root = module->fields().at(i + 2);
        root->setFieldExit(QStringLiteral("Range%1 Blank%1 Cmp%1 Calc%1 Fix%1").arg(f));
    }
    return plate;
}

QList<QStringList> makeRecords()
{
    QRandomGenerator random(20261217);
    QList<QStringList> records;
    records.reserve(kRecords);
    for (int r = 0; r < kRecords; ++r) {
        QStringList values{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0000/0000000"),
                           QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("1"),
                           QString::number(1000 + r)};
        for (int i = 0; i < kFields; ++i) {
            const quint32 roll = random.bounded(1000u);
            if (roll < 10)
                values << QString();
            else if (roll < 13)
                values << QStringLiteral("999");
            else
                values << QString::number(random.bounded(1000u));
        }
        values << QStringLiteral("0") << QStringLiteral("c") << QStringLiteral("m");
        records.append(values);
    }
    return records;
}

// What the batch run saved for a record, in the form both runs share.
QStringList outcomeOfBody(const QByteArray &body, const QStringList &original, const QStringList &messages)
{
    QStringList items;
    for (const QByteArray &line : body.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split('|');
        if (line.startsWith("q|") && parts.size() > 15)
            items << QStringLiteral("q %1:%2").arg(parts.at(8).toInt() + 2).arg(QString::fromUtf8(parts.at(15)));
    }
    if (body.startsWith("d|")) {
        const QList<QByteArray> parts = body.left(body.indexOf('\n')).split('|');
        for (int i = 0; i < kFields; ++i) {
            if (parts.value(1 + kFirst + i) == "998" && original.value(kFirst + i) == QLatin1String("999"))
                items << QStringLiteral("s %1").arg(kFirst + i);
        }
    }
    for (const QString &m : messages)
        items << QStringLiteral("m ") + m;
    items.sort();
    return items;
}

// Lua host state for one record.
QStringList *luaItems = nullptr;

int luaAddqc(lua_State *L)
{
    luaItems->append(QStringLiteral("q %1:%2").arg(lua_tointeger(L, 1)).arg(lua_tointeger(L, 2)));
    return 0;
}

int luaMessage(lua_State *L)
{
    luaItems->append(QStringLiteral("m ") + QString::fromUtf8(lua_tostring(L, 1)));
    return 0;
}

int luaStore(lua_State *L)
{
    const lua_Integer field = lua_tointeger(L, 1);
    luaItems->append(QStringLiteral("s %1").arg(field));
    lua_getglobal(L, "R");
    lua_pushinteger(L, lua_tointeger(L, 2));
    lua_rawseti(L, -2, field);
    lua_pop(L, 1);
    return 0;
}

// The messages the batch log holds for each record, by subject id.
QHash<QString, QStringList> messagesBySubject(const QByteArray &logText)
{
    QHash<QString, QStringList> out;
    QString subject;
    for (const QByteArray &line : logText.split('\n')) {
        if (line.startsWith("R|"))
            subject = QString::fromUtf8(line.mid(2)).section(QLatin1Char('|'), 0, 0);
        else if (line.startsWith("M|m|"))
            out[subject].append(QString::fromUtf8(line.mid(4)));
    }
    return out;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = qMax(1, qEnvironmentVariableIntValue("ZT_BENCH_ROUNDS") ?: 5);
    const QList<QStringList> records = makeRecords();

    // Batch run-time.
    Study study;
    grantAll(&study);
    makePlate(&study);
    EcSourceCompiler compiler;
    if (!compiler.addSource(QStringLiteral("bench"), ecSource())) {
        std::fprintf(stderr, "tokeniser: %s\n", qPrintable(compiler.errorString()));
        return 1;
    }
    MemoryJob job;
    job.study = &study;
    BatchEC host;
    host.setBatch(&job);
    BatchBridge bridge(&host);
    bridge.install();
    StudySchemaSource schema(&study);
    if (bridge.compileStudy(schema, compiler.tokens()) != 0) {
        std::fprintf(stderr, "compile failed\n");
        return 1;
    }
    host.setCompiled(true);
    if (qEnvironmentVariableIsSet("ZT_DUMP")) {
        auto program = EcProgram::current();
        const char *names[] = {"Count","PushInteger","PushReal","PushText","PushBlank","PushKey","PushPlate","PushVisit","PushField","PushLevel","PushModule","TopToInteger","Address","FieldAddress","ResolveField","FieldWithKeys","FieldByNumber","FieldAtKeys","GroupElement","Fetch","LoadLocal","LoadGlobal","LoadField","Assign","StoreVariable","StoreField","Arithmetic","Compare","CompareJump","Logical","Negate","Not","Power","Pop","Jump","JumpIfFalse","CallPrepare","Call","Return","EndBody","End","Stop","Builtin","RefuseFiles","UnknownNode","StackExhausted","ArithmeticConstant","CompareConstant","CompareConstantJump","IncrementLocal","FieldCompareJump","ArithmeticStore"};
        for (const EcFunction &f : program->functions) {
            if (!f.name.endsWith("F7")) continue;
            std::printf("%s entry %d\n", f.name.constData(), f.entry);
            for (size_t i = size_t(f.entry); i < program->fast.instructions.size(); ++i) {
                const EcInstruction &in = program->fast.instructions[i];
                std::printf("  %zu %s aux=%d count=%d a=%d b=%d\n", i, in.op < 52 ? names[in.op] : "?", in.aux, in.count, in.a, in.b);
                if (in.op == EcOpEnd || in.op == EcOpEndBody) break;
            }
        }
        return 0;
    }
    BatchLog log;
    // ZT_BENCH_LOG_ALL=1: every record, field and edit check is logged, as a log set to "all" does.
    log.setWriteAll(qEnvironmentVariableIntValue("ZT_BENCH_LOG_ALL") == 1);
    host.setBatchLog(&log);
    BatchEdit edit(&job);
    edit.setBatchLog(&log);
    edit.setApplySet(BatchEdit::ApplyData);
    edit.setLevel(1);
    edit.setLevelMode(BatchEdit::KeepRecordLevel);
    host.setBatchEdit(&edit);

    // Lua 5.4 through its C API, holding a reference to each check's function.
    lua_State *L = luaL_newstate();
    luaL_openlibs(L);
    lua_register(L, "addqc", luaAddqc);
    lua_register(L, "message", luaMessage);
    lua_register(L, "store", luaStore);
    if (luaL_dostring(L, luaSource().constData()) != LUA_OK) {
        std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
        return 1;
    }
    QList<int> functions;
    for (int i = 0; i < kFields; ++i) {
        for (const char *kind : {"Range", "Blank", "Cmp", "Calc", "Fix"}) {
            lua_getglobal(L, (QByteArray(kind) + fieldName(i).toUtf8()).constData());
            functions << luaL_ref(L, LUA_REGISTRYINDEX);
        }
    }

    QList<QStringList> ecOutcomes, luaOutcomes;
    QList<double> ecRates, luaRates;
    for (int round = 0; round < rounds; ++round) {
        // The batch run as the batch framework drives it, the log written as it goes.
        QByteArray logText;
        QBuffer output(&logText);
        output.open(QIODevice::WriteOnly);
        log.setOutput(&output);
        job.bodies.clear();
        QElapsedTimer timer;
        timer.start();
        for (const QStringList &values : records) {
            Record record;
            record.values = values;
            log.beginRecord(&record);
            const bool ok = edit.checkRecord(&record);
            log.endRecord(ok ? QString() : edit.errorText());
            edit.fireTriggers(ok);
        }
        ecRates << kRecords / (timer.nsecsElapsed() / 1e9);
        log.setOutput(nullptr);
        // ZT_BENCH_PROFILE=1: the batch side alone, for a profiler
        if (qEnvironmentVariableIntValue("ZT_BENCH_PROFILE") == 1) {
            std::printf("batch edit checks: %10.0f records/s\n", ecRates.last());
            continue;
        }
        if (round == 0) {
            const QHash<QString, QStringList> messages = messagesBySubject(logText);
            for (const QStringList &values : records)
                ecOutcomes.append(outcomeOfBody(job.bodies.value(values.at(6).toULongLong()), values,
                                                messages.value(values.at(6))));
        }

        QElapsedTimer luaTimer;
        luaTimer.start();
        for (const QStringList &values : records) {
            QStringList items;
            luaItems = &items;
            lua_createtable(L, int(values.size()), 0);
            for (int i = 0; i < values.size(); ++i) {
                bool ok = false;
                const qlonglong number = values.at(i).toLongLong(&ok);
                if (ok) {
                    lua_pushinteger(L, number);
                    lua_rawseti(L, -2, i);
                }
            }
            lua_setglobal(L, "R");
            for (const int function : std::as_const(functions)) {
                lua_rawgeti(L, LUA_REGISTRYINDEX, function);
                if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
                    std::fprintf(stderr, "lua: %s\n", lua_tostring(L, -1));
                    return 1;
                }
            }
            items.sort();
            if (round == 0)
                luaOutcomes.append(items);
        }
        luaRates << kRecords / (luaTimer.nsecsElapsed() / 1e9);
    }
    lua_close(L);
    if (qEnvironmentVariableIntValue("ZT_BENCH_PROFILE") == 1)
        return 0;

    int differing = 0;
    qsizetype total = 0;
    for (int r = 0; r < kRecords; ++r) {
        total += ecOutcomes.at(r).size();
        if (ecOutcomes.at(r) != luaOutcomes.at(r)) {
            if (differing++ < 3)
                std::fprintf(stderr, "record %d differs:\n  batch: %s\n  lua:   %s\n", r,
                             qPrintable(ecOutcomes.at(r).join(QStringLiteral(", "))),
                             qPrintable(luaOutcomes.at(r).join(QStringLiteral(", "))));
        }
    }
    if (differing > 0) {
        std::fprintf(stderr, "%d of %d records differ; no timing reported\n", differing, kRecords);
        return 1;
    }
    const double ecBest = *std::max_element(ecRates.begin(), ecRates.end());
    const double luaBest = *std::max_element(luaRates.begin(), luaRates.end());
    std::printf("identical results over %d records (%lld queries, messages and stores)\n", kRecords,
                static_cast<long long>(total));
    std::printf("records/s over %d rounds     best     median\n", rounds);
    std::printf("batch edit checks:     %10.0f %10.0f (%d edit calls per record)\n", ecBest, median(ecRates),
                int(functions.size()));
    std::printf("lua 5.4:               %10.0f %10.0f\n", luaBest, median(luaRates));
    std::printf("lua / batch:           %10.2f %10.2f\n", luaBest / ecBest, median(luaRates) / median(ecRates));
    return 0;
}
