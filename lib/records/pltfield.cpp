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

void PltField::buildQueryColumns(const QString &tail)
{
    addColumn(QStringLiteral("ZTseq") + tail, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    addColumn(QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"), Number);
    addColumn(QStringLiteral("ZTqc_field"), QStringLiteral("ZTQCFLD"), QT_TR_NOOP("Query Field Number"), Number);
    addColumn(QStringLiteral("ZTqc_center"), QStringLiteral("ZTQCCTR"), QT_TR_NOOP("Site ID"), Number);
    addColumn(QStringLiteral("ZTqc_report"), QStringLiteral("ZTQCRPT"), QT_TR_NOOP("Query Report Number"), Number)
            ->format = QStringLiteral("yymmdd");
    addColumn(QStringLiteral("ZTqc_page"), QStringLiteral("ZTQCPAGE"), QT_TR_NOOP("Query Report Page Number"), Number);
    addColumn(QStringLiteral("ZTqc_reply"), QStringLiteral("ZTQCREPLY"), QT_TR_NOOP("Query Reply"), LongText)
            ->storeWidth = 500;
    addColumn(QStringLiteral("ZTqc_name"), QStringLiteral("ZTQCNAME"), QT_TR_NOOP("Query Field Description"), LongText)
            ->storeWidth = 40;
    addColumn(QStringLiteral("ZTqc_value"), QStringLiteral("ZTQCVAL"), QT_TR_NOOP("Query Reported Value"), LongText)
            ->storeWidth = 150;
    addColumn(QStringLiteral("ZTqc_problem"), QStringLiteral("ZTQCPROB"), QT_TR_NOOP("Query Category Code"), Choice)
            ->legal = categoryRanges(m_study.data());
    addColumn(QStringLiteral("ZTqc_refax"), QStringLiteral("ZTQCREFAX"), QT_TR_NOOP("Query Refax Code"), Choice)
            ->legal = QStringLiteral("1~2");
    addColumn(QStringLiteral("ZTqc_query"), QStringLiteral("ZTQCQRY"), QT_TR_NOOP("Query Detail"), LongText)
            ->storeWidth = 500;
    addColumn(QStringLiteral("ZTqc_note"), QStringLiteral("ZTQCNOTE"), QT_TR_NOOP("Query Note"), LongText)
            ->storeWidth = 500;
    addColumn(QStringLiteral("ZTqc_create"), QStringLiteral("ZTQCCRT"), QT_TR_NOOP("Query Created"), String)
            ->storeWidth = 30;
    addColumn(QStringLiteral("ZTqc_modify"), QStringLiteral("ZTQCMDF"), QT_TR_NOOP("Query Modified"), String)
            ->storeWidth = 30;
    addColumn(QStringLiteral("ZTqc_resolve"), QStringLiteral("ZTQCRSLV"), QT_TR_NOOP("Query Resolved"), String)
            ->storeWidth = 30;
    addColumn(QStringLiteral("ZTqc_usage"), QStringLiteral("ZTQCUSE"), QT_TR_NOOP("Query Usage"), Choice)->legal =
            QStringLiteral("1~2");
}

void PltField::buildReasonColumns(const QString &tail)
{
    addColumn(QStringLiteral("ZTseq") + tail, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    addColumn(QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"), Number);
    addColumn(QStringLiteral("ZTreason_field"), QStringLiteral("ZTRSNFLD"), QT_TR_NOOP("Reason Field Number"), Number);
    addColumn(QStringLiteral("ZTreason_code"), QStringLiteral("ZTRSNCDE"), QT_TR_NOOP("Reason Code"), String)
            ->storeWidth = 30;
    addColumn(QStringLiteral("ZTreason_text"), QStringLiteral("ZTRSNTXT"), QT_TR_NOOP("Reason Text"), LongText)
            ->storeWidth = 500;
    addColumn(QStringLiteral("ZTreason_create"), QStringLiteral("ZTRSNCRT"), QT_TR_NOOP("Reason Created"), String)
            ->storeWidth = 30;
    addColumn(QStringLiteral("ZTreason_modify"), QStringLiteral("ZTRSNMDF"), QT_TR_NOOP("Reason Modified"), String)
            ->storeWidth = 30;
}

void PltField::buildMissedColumns()
{
    addColumn(QStringLiteral("ZTseq"), QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"), Number);
    addColumn(QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"), Number);
    FieldData *code = addColumn(QStringLiteral("ZTreason_code"), QStringLiteral("ZTRSNCDE"), QT_TR_NOOP("Reason Code"), Choice);
    code->legal = QStringLiteral("1~10");
    code->storeWidth = 30;
    code->rect = QRect(0, 0, 10, 10);
    addColumn(QStringLiteral("ZTreason_text"), QStringLiteral("ZTRSNTXT"), QT_TR_NOOP("Reason Text"), String)
            ->storeWidth = 50;
    addColumn(QStringLiteral("ZTcreate"), QStringLiteral("ZTCREATE"), QT_TR_NOOP("Creation Date"), String)
            ->storeWidth = 18;
    addColumn(QStringLiteral("ZTmodify"), QStringLiteral("ZTMODIFY"), QT_TR_NOOP("Modification Date"), String)
            ->storeWidth = 18;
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
