#include "export/pltfield.h"

#include "export/exportcolumn.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/qcproblemmap.h"
#include "model/study.h"
#include "records/fielddata.h"

namespace {

// Codes in the map's order, each once, runs of consecutive codes as "first~last".
QString codeRangeText(const QList<qint32> &codes)
{
    QList<qint32> distinct;
    for (qint32 code : codes) {
        if (!distinct.contains(code))
            distinct.append(code);
    }
    QStringList items;
    for (int i = 0; i < distinct.size();) {
        int j = i;
        while (j + 1 < distinct.size() && distinct.at(j + 1) == distinct.at(j) + 1)
            ++j;
        items << (j > i ? QStringLiteral("%1~%2").arg(distinct.at(i)).arg(distinct.at(j))
                        : QString::number(distinct.at(i)));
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

Plate *PltField::plate() const
{
    return m_plate.data();
}

Study *PltField::study() const
{
    return m_study.data();
}

PltField::~PltField()
{
    qDeleteAll(m_columns);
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

void PltField::add(int type, const QString &alias, const QString &name, const char *title)
{
    m_columns.append(ExportColumn::make(type, int(m_columns.size()), name, alias, tr(title), m_study, m_plate));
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
    const QString suffix = n == 0 || n == 999 ? QString() : QString::number(n);
    add(FieldData::ChoiceType, QStringLiteral("ZTstatus") + suffix, QStringLiteral("ZTSTATUS"),
        QT_TR_NOOP("Record Status"));
    add(FieldData::ChoiceType, QStringLiteral("ZTvalid") + suffix, QStringLiteral("ZTVALID"),
        QT_TR_NOOP("Validation Level"));
    m_columns.last()->legal = QStringLiteral("0~7");
    add(FieldData::StringType, QStringLiteral("ZTraster") + suffix, QStringLiteral("ZTRASTER"),
        QT_TR_NOOP("Image ID"));
    add(FieldData::NumberType, QStringLiteral("ZTstudy") + suffix, QStringLiteral("ZTSTUDY"),
        QT_TR_NOOP("Study Number"));
    add(FieldData::NumberType, QStringLiteral("ZTplate") + suffix, QStringLiteral("ZTPLATE"),
        QT_TR_NOOP("Plate Number"));
    switch (n) {
    case 0:
        add(FieldData::NumberType, QStringLiteral("ZTseq"), QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"));
        add(FieldData::NumberType, QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"));
        return;
    case 511:
        return buildQueries();
    case 510:
        return buildReasons();
    case 999:
        return buildMissed();
    default:
        return buildStudyPlate();
    }
}

void PltField::buildQueries()
{
    struct Column
    {
        int type;
        const char *alias;
        const char *name;
        const char *title;
        int width;
    };
    static const Column columns[] = {
        {FieldData::NumberType, "ZTseq511", "ZTSEQ", QT_TR_NOOP("Visit Number"), 0},
        {FieldData::NumberType, "ZTpid", "ZTPID", QT_TR_NOOP("Subject ID"), 0},
        {FieldData::NumberType, "ZTqc_field", "ZTQCFLD", QT_TR_NOOP("Query Field Number"), 0},
        {FieldData::NumberType, "ZTqc_center", "ZTQCCTR", QT_TR_NOOP("Site ID"), 0},
        {FieldData::NumberType, "ZTqc_report", "ZTQCRPT", QT_TR_NOOP("Query Report Number"), 0},
        {FieldData::NumberType, "ZTqc_page", "ZTQCPAGE", QT_TR_NOOP("Query Report Page Number"), 0},
        {FieldData::LongStringType, "ZTqc_reply", "ZTQCREPLY", QT_TR_NOOP("Query Reply"), 500},
        {FieldData::LongStringType, "ZTqc_name", "ZTQCNAME", QT_TR_NOOP("Query Field Description"), 40},
        {FieldData::LongStringType, "ZTqc_value", "ZTQCVAL", QT_TR_NOOP("Query Reported Value"), 150},
        {FieldData::ChoiceType, "ZTqc_problem", "ZTQCPROB", QT_TR_NOOP("Query Category Code"), 0},
        {FieldData::ChoiceType, "ZTqc_refax", "ZTQCREFAX", QT_TR_NOOP("Query Refax Code"), 0},
        {FieldData::LongStringType, "ZTqc_query", "ZTQCQRY", QT_TR_NOOP("Query Detail"), 500},
        {FieldData::LongStringType, "ZTqc_note", "ZTQCNOTE", QT_TR_NOOP("Query Note"), 500},
        {FieldData::StringType, "ZTqc_create", "ZTQCCRT", QT_TR_NOOP("Query Created"), 30},
        {FieldData::StringType, "ZTqc_modify", "ZTQCMDF", QT_TR_NOOP("Query Modified"), 30},
        {FieldData::StringType, "ZTqc_resolve", "ZTQCRSLV", QT_TR_NOOP("Query Resolved"), 30},
        {FieldData::ChoiceType, "ZTqc_usage", "ZTQCUSE", QT_TR_NOOP("Query Usage"), 0},
    };
    for (const Column &c : columns) {
        add(c.type, QLatin1String(c.alias), QLatin1String(c.name), c.title);
        m_columns.last()->storeWidth = c.width;
    }
    column(9)->format = QStringLiteral("yymmdd");
    const QCProblemMap *categories = m_study ? m_study->qcProblemMap() : nullptr;
    if (categories)
        column(14)->legal = codeRangeText(categories->getCodes(true));
    column(15)->legal = QStringLiteral("1~2");
    column(21)->legal = QStringLiteral("1~2");
}

void PltField::buildReasons()
{
    add(FieldData::NumberType, QStringLiteral("ZTseq510"), QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"));
    add(FieldData::NumberType, QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"));
    add(FieldData::NumberType, QStringLiteral("ZTreason_field"), QStringLiteral("ZTRSNFLD"),
        QT_TR_NOOP("Reason Field Number"));
    add(FieldData::StringType, QStringLiteral("ZTreason_code"), QStringLiteral("ZTRSNCDE"), QT_TR_NOOP("Reason Code"));
    m_columns.last()->storeWidth = 30;
    add(FieldData::LongStringType, QStringLiteral("ZTreason_text"), QStringLiteral("ZTRSNTXT"),
        QT_TR_NOOP("Reason Text"));
    m_columns.last()->storeWidth = 500;
    add(FieldData::StringType, QStringLiteral("ZTreason_create"), QStringLiteral("ZTRSNCRT"),
        QT_TR_NOOP("Reason Created"));
    m_columns.last()->storeWidth = 30;
    add(FieldData::StringType, QStringLiteral("ZTreason_modify"), QStringLiteral("ZTRSNMDF"),
        QT_TR_NOOP("Reason Modified"));
    m_columns.last()->storeWidth = 30;
}

void PltField::buildMissed()
{
    add(FieldData::NumberType, QStringLiteral("ZTseq"), QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"));
    add(FieldData::NumberType, QStringLiteral("ZTpid"), QStringLiteral("ZTPID"), QT_TR_NOOP("Subject ID"));
    add(FieldData::ChoiceType, QStringLiteral("ZTreason_code"), QStringLiteral("ZTRSNCDE"), QT_TR_NOOP("Reason Code"));
    m_columns.last()->legal = QStringLiteral("1~10");
    m_columns.last()->storeWidth = 30;
    m_columns.last()->rect = QRect(0, 0, 10, 10);
    add(FieldData::StringType, QStringLiteral("ZTreason_text"), QStringLiteral("ZTRSNTXT"), QT_TR_NOOP("Reason Text"));
    m_columns.last()->storeWidth = 50;
    add(FieldData::StringType, QStringLiteral("ZTcreate"), QStringLiteral("ZTCREATE"), QT_TR_NOOP("Creation Date"));
    m_columns.last()->storeWidth = 18;
    add(FieldData::StringType, QStringLiteral("ZTmodify"), QStringLiteral("ZTMODIFY"),
        QT_TR_NOOP("Modification Date"));
    m_columns.last()->storeWidth = 18;
}

void PltField::buildStudyPlate()
{
    const QString suffix = QString::number(m_plateNumber);
    if (m_plate->isSequenceCoded())
        add(FieldData::NumberType, QStringLiteral("ZTseq") + suffix, QStringLiteral("ZTSEQ"), QT_TR_NOOP("Visit Number"));
    for (Field *field : m_plate->getFields(false)) {
        const int type = ExportColumn::typeOfField(field, false, FieldData::NoType);
        m_columns.append(ExportColumn::forField(field, type, int(m_columns.size()), m_study, m_plate));
    }
    add(FieldData::ChoiceType, QStringLiteral("ZTscreenstat") + suffix, QStringLiteral("ZTSCREEN"),
        QT_TR_NOOP("Screen Status"));
    m_columns.last()->legal = QStringLiteral("0~3");
    add(FieldData::StringType, QStringLiteral("ZTcreate") + suffix, QStringLiteral("ZTCREATE"),
        QT_TR_NOOP("Creation Date"));
    m_columns.last()->storeWidth = 18;
    add(FieldData::StringType, QStringLiteral("ZTmodify") + suffix, QStringLiteral("ZTMODIFY"),
        QT_TR_NOOP("Modification Date"));
    m_columns.last()->storeWidth = 18;
}

#include "moc_pltfield.cpp"
