#include "records/pltfield.h"

#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/fielddata.h"

namespace {

enum ColumnType { Other = 0, Number = 1, String = 2, Date = 3, Vas = 4, Choice = 5, Check = 6, LongText = 7, Time = 9 };

int columnTypeOf(const Field *field)
{
    switch (field->getType()) {
    case Field::Number:
        return field->getFormat().contains(QLatin1Char(':')) ? String : Number;
    case Field::String:
        return String;
    case Field::Date:
        return Date;
    case Field::VAS:
        return Vas;
    case Field::Choice:
        return Choice;
    case Field::Check:
        return Check;
    case Field::Time:
        return Time;
    default:
        return Other;
    }
}

// The study's query categories in the map's order, runs written "first~last".
QString categoryRanges(const Study *study)
{
    QList<qint32> codes;
    if (study && study->qcProblemMap()) {
        for (const QCProblemEntry *entry : study->qcProblemMap()->entries()) {
            if (!codes.contains(entry->code))
                codes.append(entry->code);
        }
    }
    QStringList items;
    for (int i = 0; i < codes.size();) {
        int j = i;
        while (j + 1 < codes.size() && codes.at(j + 1) == codes.at(j) + 1)
            ++j;
        items.append(i == j ? QString::number(codes.at(i)) : QStringLiteral("%1~%2").arg(codes.at(i)).arg(codes.at(j)));
        i = j + 1;
    }
    return items.join(QLatin1Char(','));
}

} // namespace

PltField::PltField(int plateNumber, QObject *parent)
    : QObject(parent)
    , m_plateNumber(plateNumber)
{
}

PltField::~PltField()
{
    qDeleteAll(m_columns);
}

Plate *PltField::plate() const
{
    return m_plate.data();
}

FieldData *PltField::column(int position) const
{
    return position >= 0 && position < m_columns.size() ? m_columns.at(position) : nullptr;
}

int PltField::indexOf(const QString &text, bool byAlias) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if ((byAlias ? m_columns.at(i)->alias : m_columns.at(i)->name) == text)
            return i;
    }
    return -1;
}

FieldData *PltField::addColumn(const QString &alias, const QString &name, const char *title, int type)
{
    const int number = int(m_columns.size());
    auto *column = new FieldData(type, number, 0);
    column->alias = alias;
    column->name = name;
    column->description = tr(title);
    column->study = m_study.data();
    column->plate = m_plate.data();
    m_columns.append(column);
    return column;
}

void PltField::build(Study *study, Plate *plate)
{
    if (!plate || plate->number() != m_plateNumber)
        return;
    m_study = study;
    m_plate = plate;
    qDeleteAll(m_columns);
    m_columns.clear();
    const int n = m_plateNumber;
    // The plate number follows each alias, except on the new-record and missed-record plates.
    const QString tail = n == 0 || n == 999 ? QString() : QString::number(n);
    addColumn(QStringLiteral("ZTstatus") + tail, QStringLiteral("ZTSTATUS"), QT_TR_NOOP("Record Status"), Choice);
    addColumn(QStringLiteral("ZTvalid") + tail, QStringLiteral("ZTVALID"), QT_TR_NOOP("Validation Level"), Choice)
            ->legal = QStringLiteral("0~7");
    addColumn(QStringLiteral("ZTraster") + tail, QStringLiteral("ZTRASTER"), QT_TR_NOOP("Image ID"), String);
    addColumn(QStringLiteral("ZTstudy") + tail, QStringLiteral("ZTSTUDY"), QT_TR_NOOP("Study Number"), Number);
    addColumn(QStringLiteral("ZTplate") + tail, QStringLiteral("ZTPLATE"), QT_TR_NOOP("Plate Number"), Number);
    if (n == 0) {
        addColumn(QStringLiteral("ZTseq"), QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
        addColumn(QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"), Number);
    } else if (n == 511) {
        buildQueryColumns(tail);
    } else if (n == 510) {
        buildReasonColumns(tail);
    } else if (n == 999) {
        buildMissedColumns();
    } else {
        buildPlateColumns(tail);
    }
}

void PltField::addColumns(const QList<ColumnSpec> &columns)
{
    for (const ColumnSpec &spec : columns) {
        FieldData *column = addColumn(QLatin1String(spec.alias), QLatin1String(spec.name), spec.title, spec.type);
        column->storeWidth = spec.width;
        column->legal = QLatin1String(spec.legal);
    }
}

void PltField::buildQueryColumns(const QString &tail)
{
    addColumn(QStringLiteral("ZTseq") + tail, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    addColumns({
        {"ZTpid", "ZTPID", QT_TR_NOOP("Subject ID"), Number},
        {"ZTqc_field", "ZTQCFLD", QT_TR_NOOP("Query Field Number"), Number},
        {"ZTqc_center", "ZTQCCTR", QT_TR_NOOP("Site ID"), Number},
        {"ZTqc_report", "ZTQCRPT", QT_TR_NOOP("Query Report Number"), Number},
        {"ZTqc_page", "ZTQCPAGE", QT_TR_NOOP("Query Report Page Number"), Number},
        {"ZTqc_reply", "ZTQCREPLY", QT_TR_NOOP("Query Reply"), LongText, 500},
        {"ZTqc_name", "ZTQCNAME", QT_TR_NOOP("Query Field Description"), LongText, 40},
        {"ZTqc_value", "ZTQCVAL", QT_TR_NOOP("Query Reported Value"), LongText, 150},
        {"ZTqc_problem", "ZTQCPROB", QT_TR_NOOP("Query Category Code"), Choice},
        {"ZTqc_refax", "ZTQCREFAX", QT_TR_NOOP("Query Refax Code"), Choice, 0, "1~2"},
        {"ZTqc_query", "ZTQCQRY", QT_TR_NOOP("Query Detail"), LongText, 500},
        {"ZTqc_note", "ZTQCNOTE", QT_TR_NOOP("Query Note"), LongText, 500},
        {"ZTqc_create", "ZTQCCRT", QT_TR_NOOP("Query Created"), String, 30},
        {"ZTqc_modify", "ZTQCMDF", QT_TR_NOOP("Query Modified"), String, 30},
        {"ZTqc_resolve", "ZTQCRSLV", QT_TR_NOOP("Query Resolved"), String, 30},
        {"ZTqc_usage", "ZTQCUSE", QT_TR_NOOP("Query Usage"), Choice, 0, "1~2"},
    });
    m_columns.at(9)->format = QStringLiteral("yymmdd");
    m_columns.at(14)->legal = categoryRanges(m_study.data());
}

void PltField::buildReasonColumns(const QString &tail)
{
    addColumn(QStringLiteral("ZTseq") + tail, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    addColumns({
        {"ZTpid", "ZTPID", QT_TR_NOOP("Subject ID"), Number},
        {"ZTreason_field", "ZTRSNFLD", QT_TR_NOOP("Reason Field Number"), Number},
        {"ZTreason_code", "ZTRSNCDE", QT_TR_NOOP("Reason Code"), String, 30},
        {"ZTreason_text", "ZTRSNTXT", QT_TR_NOOP("Reason Text"), LongText, 500},
        {"ZTreason_create", "ZTRSNCRT", QT_TR_NOOP("Reason Created"), String, 30},
        {"ZTreason_modify", "ZTRSNMDF", QT_TR_NOOP("Reason Modified"), String, 30},
    });
}

void PltField::buildMissedColumns()
{
    addColumns({
        {"ZTseq", "ZTSEQ", QT_TR_NOOP("Visit Number"), Number},
        {"ZTpid", "ZTPID", QT_TR_NOOP("Subject ID"), Number},
        {"ZTreason_code", "ZTRSNCDE", QT_TR_NOOP("Reason Code"), Choice, 30, "1~10"},
        {"ZTreason_text", "ZTRSNTXT", QT_TR_NOOP("Reason Text"), String, 50},
        {"ZTcreate", "ZTCREATE", QT_TR_NOOP("Creation Date"), String, 18},
        {"ZTmodify", "ZTMODIFY", QT_TR_NOOP("Modification Date"), String, 18},
    });
    m_columns.at(7)->rect = QRect(0, 0, 10, 10);
}

void PltField::buildPlateColumns(const QString &tail)
{
    Plate *plate = m_plate.data();
    // A sequence-coded plate takes its visit number from the barcode, not from a field.
    if (plate->isSequenceCoded())
        addColumn(QStringLiteral("ZTseq") + tail, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    for (Field *field : plate->getFields()) {
        auto *column = new FieldData(columnTypeOf(field), int(m_columns.size()), 0);
        column->name = field->getExpandedName(false);
        column->alias = field->getExpandedAlias(false);
        column->description = field->getExpandedDescription(true);
        column->study = m_study.data();
        column->plate = plate;
        column->field = field;
        m_columns.append(column);
    }
    addColumn(QStringLiteral("ZTscreenstat") + tail, QStringLiteral("ZTSCREEN"), QT_TR_NOOP("Screen Status"), Choice)
            ->legal = QStringLiteral("0~3");
    addColumn(QStringLiteral("ZTcreate") + tail, QStringLiteral("ZTCREATE"), QT_TR_NOOP("Creation Date"), String)
            ->storeWidth = 18;
    addColumn(QStringLiteral("ZTmodify") + tail, QStringLiteral("ZTMODIFY"), QT_TR_NOOP("Modification Date"), String)
            ->storeWidth = 18;
}

#include "moc_pltfield.cpp"
