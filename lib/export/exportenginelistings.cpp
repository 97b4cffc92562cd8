// The metadata listings of an export run: module names or plate numbers, with their
// export columns when asked.
#include "export/exportengine.h"

#include "base/numberrangelist.h"
#include "base/rangelist.h"
#include "export/modfield.h"
#include "records/pltfield.h"
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/fielddata.h"

#include <QTextStream>

#include <cstdio>

namespace {

QString typeWord(int type)
{
    switch (type) {
    case FieldData::NumberType: return QStringLiteral("Number");
    case FieldData::DateType: return QStringLiteral("Date");
    case FieldData::VasType: return QStringLiteral("VAS");
    case FieldData::ChoiceType:
    case FieldData::SingleBoxChoiceType: return QStringLiteral("Choice");
    case FieldData::CheckType: return QStringLiteral("Check");
    case FieldData::TimeType: return QStringLiteral("Time");
    default: return QStringLiteral("String");
    }
}

bool readPlates(const QString &text, RangeList *plates)
{
    const QString value = text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ? QStringLiteral("1~501")
                                                                                          : text;
    return plates->parse(value);
}

template <typename Visit>
void forEachPlateNumber(const RangeList &plates, Visit visit)
{
    for (const auto &range : plates.ranges()) {
        for (quint64 p = range.low; p <= range.high && p <= 501; ++p)
            visit(int(p));
    }
}

QString padded(const QString &text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

// The plates of the module's instances that carry a field of this module field, compact.
QString usedInPlates(const Module *module, const Field *moduleField)
{
    QStringList plates;
    for (const ModuleRef *instance : module->getModuleRefs()) {
        const Plate *plate = instance->plate();
        if (!plate || !instance->getFieldByParent(moduleField))
            continue;
        const QString text = QString::asprintf("%03d", plate->number());
        if (!plates.contains(text))
            plates.append(text);
    }
    plates.sort();
    const QByteArray joined = plates.join(QLatin1Char(',')).toLatin1();
    NumberRange head;
    if (parseNumberRangeList(&head, joined.constData()) != 0) {
        freeNumberRangeList(head.next);
        return QString::fromLatin1(joined);
    }
    sortNumberRangeList(head.next);
    normalizeNumberRangeList(head.next);
    QString compact = numberRangeListToString(head.next);
    freeNumberRangeList(head.next);
    return compact.remove(QLatin1Char(' '));
}

} // namespace

void ExportEngine::listOut(const QString &text)
{
    if (m_listingStream) {
        *m_listingStream << text;
        m_listingStream->flush();
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

int ExportEngine::listModules(const QString &plateText, bool withFields)
{
    RangeList plates;
    if (!readPlates(plateText, &plates)) {
        m_errorText = tr("Option '-listmodules': invalid plate list.");
        return -1;
    }
    Study *study = m_study.data();
    QList<Module *> modules;
    forEachPlateNumber(plates, [&](int number) {
        Plate *plate = study ? study->getPlate(number) : nullptr;
        for (const ModuleRef *reference : plate ? plate->moduleRefs() : QList<ModuleRef *>()) {
            Module *module = reference->rootModule();
            if (!module || reference->getFields(true).isEmpty() || modules.contains(module))
                continue;
            auto at = std::find_if(modules.begin(), modules.end(), [module](const Module *m) {
                return m->getName(false).compare(module->getName(false), Qt::CaseInsensitive) > 0;
            });
            modules.insert(at, module);
        }
    });
    if (!withFields) {
        QString line;
        for (const Module *module : modules)
            line += module->getName(false) + QLatin1Char(' ');
        if (!modules.isEmpty())
            listOut(line + QLatin1Char('\n'));
        return int(modules.size());
    }
    for (Module *module : modules) {
        ModField columns(study);
        columns.build(int(module->getID()));
        QString out = QStringLiteral("\nModule: %1 (ID=%2): %3\n").arg(module->getName(false)).arg(module->getID())
                          .arg(module->getDescription(false));
        out += QStringLiteral(" %1  %2  %3  %4  Used in Plates\n")
                   .arg(QStringLiteral("Field"), 5)
                   .arg(padded(QStringLiteral("Name"), 20), padded(QStringLiteral("Alias"), 20),
                        padded(QStringLiteral("Type"), 7));
        out += QStringLiteral(" -----  --------------------  --------------------  -------  ------------------\n");
        for (int j = 1; j <= columns.columnCount(); ++j) {
            const FieldData *c = columns.column(j - 1);
            out += QStringLiteral(" %1   %2  %3  %4  %5\n")
                       .arg(j, 4)
                       .arg(padded(c->name, 20), padded(c->alias, 20), padded(typeWord(c->type), 7),
                            c->field ? usedInPlates(module, c->field) : QString());
        }
        listOut(out);
    }
    if (!modules.isEmpty())
        listOut(QStringLiteral("\n"));
    return int(modules.size());
}

int ExportEngine::listPlates(const QString &plateText, bool withFields)
{
    RangeList plates;
    if (!readPlates(plateText, &plates)) {
        m_errorText = tr("Option '-listplates': invalid plate list.");
        return -1;
    }
    Study *study = m_study.data();
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    QList<Plate *> listed;
    forEachPlateNumber(plates, [&](int number) {
        Plate *plate = study ? study->getPlate(number) : nullptr;
        if (!plate || listed.contains(plate) || !permissions || !permissions->hasPlate(number))
            return;
        auto at = std::find_if(listed.begin(), listed.end(), [number](const Plate *p) { return p->number() > number; });
        listed.insert(at, plate);
    });
    if (!withFields) {
        QString line;
        for (const Plate *plate : listed)
            line += QString::asprintf("%03d ", plate->number());
        if (!listed.isEmpty())
            listOut(line + QLatin1Char('\n'));
        return int(listed.size());
    }
    for (Plate *plate : listed) {
        PltField columns(plate->number());
        columns.build(study, plate);
        QString out = QStringLiteral("\nPlate %1: %2\n").arg(plate->number(), 3, 10, QLatin1Char('0'))
                          .arg(plate->getDescription(false));
        out += QStringLiteral(" %1  %2  %3  Type\n")
                   .arg(QStringLiteral("Field"), 5)
                   .arg(padded(QStringLiteral("Name"), 25), padded(QStringLiteral("Alias"), 25));
        out += QStringLiteral(" -----  ------------------------- ") + QStringLiteral(" -------------------------  -------\n");
        for (int j = 1; j <= columns.columnCount(); ++j) {
            const FieldData *c = columns.column(j - 1);
            out += QStringLiteral(" %1   %2  %3  %4\n")
                       .arg(j, 4)
                       .arg(padded(c->name, 25), padded(c->alias, 25), typeWord(c->type));
        }
        listOut(out);
    }
    if (!listed.isEmpty())
        listOut(QStringLiteral("\n"));
    return int(listed.size());
}
