#include "shell/propertypages.h"

#include "model/field.h"
#include "model/fieldcodings.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/edcuserperm.h"
#include "records/ztrole.h"
#include "records/ztroleperm.h"
#include "records/ztuserrole.h"

#include <QCoreApplication>

namespace {

const char *const kContext = "ZAzid";

QString tr(const char *text)
{
    return QCoreApplication::translate(kContext, text);
}

const QString kHead = QStringLiteral("<!DOCTYPE html>\n<html><head>\n<meta http-equiv=\"content-type\" "
                                     "content=\"text/html; charset=utf-8\" /></head>\n<body>\n");
const QString kShaded = QStringLiteral("bgcolor=#E8EFFE");

// Texts from the study reach the page only as HTML-escaped text.
QString cell(const QString &text)
{
    return text.toHtmlEscaped();
}

QString rangeText(const QString &list)
{
    return list == QLatin1String("*") ? tr("all") : cell(list);
}

QString nowText(const Study *study)
{
    return study->formatServerTime(study->serverTimestamp(), 1);
}

QString yesNo(bool on)
{
    return on ? tr("Yes") : tr("No");
}

QString needText(const Field *field)
{
    if (field->isEssential())
        return tr("Essential");
    return field->isRequired() ? tr("Required") : tr("Optional");
}

// Other types read as the translated "String" on the field page and as the
// untranslated "Unknown" on the plate page.
QString typeName(int type, bool onPlatePage)
{
    switch (type) {
    case 1: return tr("Number");
    case 2: return tr("String");
    case 3: return tr("Date");
    case 4: return tr("VAS");
    case 5: return tr("Choice");
    case 6: return tr("Check");
    case 7: return tr("Time");
    default: return onPlatePage ? QStringLiteral("Unknown") : tr("String");
    }
}

QString useName(uint use)
{
    static const char *const names[] = { "Standard", "Visit Date", "eSignature Name", "eSignature Date",
                                         "eSignature Time", "eSignature Reason", "Local Creation Timestamp",
                                         "Local Modification Timestamp", "Local eSignature Timestamp", "Language" };
    return use < std::size(names) ? QString::fromLatin1(names[use]) : QString();
}

// Rows of a two-column table that alternate in colour, counted across the page.
class RowWriter
{
public:
    void add(const QString &label, const QString &value)
    {
        text += QStringLiteral("<tr %1><td><b>%2</b>&nbsp;&nbsp;</td><td>%3&nbsp;</td></tr>\n")
                        .arg(count++ % 2 == 0 ? kShaded : QString(), label, value);
    }
    QString text;
    int count = 0;
};

void addTypeRows(RowWriter &rows, const Field *field)
{
    const int type = field->getType();
    auto mapping = [&] {
        const uint map = field->getMapping();
        rows.add(tr("Mapping"), map == 1 ? tr("to upper case") : map == 2 ? tr("to lower case") : QString());
    };
    switch (type) {
    case 1:
        rows.add(tr("Length"), QString::number(field->getStore()));
        rows.add(tr("Format"), cell(field->getFormat()));
        rows.add(tr("Encrypted"), yesNo(field->isEncrypted()));
        break;
    case 3: {
        const uint cutoff = field->getYearCutoff();
        rows.add(tr("Length"), QString::number(field->getStore()));
        rows.add(tr("Year"), QStringLiteral("%1-%2").arg(cutoff).arg(cutoff + 99));
        rows.add(tr("Format"), cell(field->getFormat()));
        rows.add(tr("Encrypted"), yesNo(field->isEncrypted()));
        rows.add(tr("Use"), useName(field->getUse()));
        mapping();
        const uint rounding = field->getDateRounding();
        rows.add(tr("Impute"), rounding == 1 ? tr("Beginning") : rounding == 2 ? tr("Middle")
                                       : rounding == 3                          ? tr("End")
                                                                                : tr("Never"));
        break;
    }
    case 4:
        rows.add(tr("Precision"), QString::number(field->getPrecision()));
        rows.add(tr("Left Value"), QString::number(field->getLeftValue()));
        rows.add(tr("Right Value"), QString::number(field->getRightValue()));
        break;
    case 5:
    case 6: {
        if (type == 5)
            rows.add(tr("Use"), useName(field->getUse()));
        const int boxes = field->getCodings().count();
        for (int i = 0; i < boxes; ++i) {
            const QString label = field->getCodeLabel(i, true);
            rows.add(i == 0 ? (type == 5 ? tr("Code &amp; Label") : tr("Codes &amp; Labels")) : QString(),
                     QString::number(field->getBoxCode(i)) + QLatin1Char('\t')
                             + (label.isEmpty() ? tr("(none)") : cell(label)));
        }
        break;
    }
    case 7:
        rows.add(tr("Format"), cell(field->getFormat()));
        rows.add(tr("Use"), useName(field->getUse()));
        break;
    default:
        rows.add(tr("Display Length"), QString::number(field->getDisplay()));
        rows.add(tr("Store Length"), QString::number(field->getStore()));
        rows.add(tr("Format"), cell(field->getFormat()));
        if (type == 2)
            rows.add(tr("Encrypted"), yesNo(field->isEncrypted()));
        rows.add(tr("Use"), useName(field->getUse()));
        mapping();
        break;
    }
}

} // namespace

namespace PropertyPages {

QString rolePage(const Study *study, const QString &userName)
{
    const EdcUserPerm *permissions = study ? study->permissions() : nullptr;
    if (!permissions)
        return QString();
    QString page = kHead;
    page += tr("<table border=0><tr><td>Date:&nbsp;</td><td>%1</td></tr>\n<tr><td>Study:&nbsp;</td><td>%2</td></tr>\n"
               "<tr><td>Username:&nbsp;</td><td>%3</td></tr>\n</table><hr>")
                    .arg(nowText(study), cell(study->getName()), cell(userName));
    page += QStringLiteral("<table border=0>\n");
    const QString row = QStringLiteral("<tr %1><td>%2&nbsp;</td>\n<td>%3&nbsp;&nbsp;</td>\n<td>%4&nbsp;&nbsp;</td>\n"
                                       "<td>%5&nbsp;&nbsp;</td>\n<td>%6&nbsp;&nbsp;</td>\n<td>%7&nbsp;</td></tr>\n");
    page += row.arg(QString(), QStringLiteral("&nbsp;"), tr("<b>Role Name</b>"), tr("<b>Sites</b>"),
                    tr("<b>Subjects</b>"), tr("<b>Visits</b>"), tr("<b>Plates</b>"));
    QString lastName;
    int namesListed = 0;
    for (int i = 0; i < permissions->userRoles.size(); ++i) {
        const ZTuserRole *entry = permissions->userRoles.at(i);
        const QString name = entry->role ? entry->role->name : QString();
        QString number;
        QString shownName;
        if (i == 0 || name != lastName) {
            number = QString::number(++namesListed);
            shownName = cell(name);
            lastName = name;
        }
        const ZTrolePerm *permission = entry->permission;
        page += row.arg(i % 2 == 0 ? kShaded : QString(), number, shownName, rangeText(entry->sites.toString()),
                        rangeText(entry->subjects.toString()),
                        permission ? rangeText(permission->visits.toString()) : QString(),
                        permission ? rangeText(permission->plates.toString()) : QString());
    }
    page += QStringLiteral("</table>\n</body></html>");
    return page;
}

QString fieldPage(const Study *study, int plateNumber, int fieldNumber, const QString &userName)
{
    Plate *plate = study ? study->getPlate(plateNumber) : nullptr;
    Field *field = plate ? plate->getField(fieldNumber) : nullptr;
    if (!field)
        return QString();
    QString page = kHead;
    page += tr("<table border=0>\n<tr><td>Date:&nbsp;</td><td>%1</td></tr>\n<tr><td>Study:&nbsp;</td><td>%2</td></tr>"
               "\n<tr><td>Username:&nbsp;</td><td>%3</td></tr>\n<tr><td>Field %4:&nbsp;</td><td>%5</td></tr>\n"
               "<tr><td>Plate %6:&nbsp;</td><td>%7</td></tr>\n</table><hr>")
                    .arg(nowText(study), cell(study->getName()), cell(userName), QString::number(fieldNumber + 1),
                         cell(field->getExpandedName()), QString::number(plateNumber),
                         cell(plate->getDescription(true)));
    page += QStringLiteral("\n<table border=0>\n");
    RowWriter rows;
    const int reasonLevel = field->getReasonLevel();
    rows.add(tr("Field Number"), QString::number(fieldNumber + 1));
    rows.add(tr("Style"), cell(field->getStyleName()));
    rows.add(tr("Type"), typeName(field->getType(), false));
    rows.add(tr("Name"), cell(field->getExpandedName()));
    rows.add(tr("Alias"), cell(field->getExpandedAlias()));
    rows.add(tr("Description"), cell(field->getExpandedDescription(true)));
    rows.add(tr("Prompt"), cell(field->getExpandedPrompt(true)));
    rows.add(tr("Legal"), cell(field->getExpandedLegal()));
    rows.add(tr("Help"), cell(field->getExpandedHelp(true)));
    rows.add(tr("Constant"), field->isConstant()
                                     ? tr("%1, Value: %2").arg(QStringLiteral("Yes"), cell(field->getConstantValue()))
                                     : tr("No"));
    rows.add(tr("Need"), needText(field));
    rows.add(tr("Reason Level"), reasonLevel < 1 ? QString() : QString::number(reasonLevel));
    rows.add(tr("Only if changing non-blank value"), reasonLevel < 1 ? QString() : yesNo(field->getReasonIfNonBlank()));
    const uint blinded = field->getBlinded();
    rows.add(tr("Hidden"), blinded == 1 ? tr("Yes") : blinded == 2 ? tr("Masked") : tr("No"));
    addTypeRows(rows, field);
    rows.add(tr("Units"), cell(field->getUnits()));
    rows.add(tr("Skip"), field->hasSkip() ? QString::number(field->getSkipTo()) + QStringLiteral(" fields if value = ")
                                                    + cell(field->getSkipCondition())
                                          : QString());
    rows.add(tr("Plate Enter EC"), cell(field->getPlateEnter()));
    rows.add(tr("Field Enter EC"), cell(field->getFieldEnter()));
    rows.add(tr("Field Exit EC"), cell(field->getFieldExit()));
    rows.add(tr("Plate Exit EC"), cell(field->getPlateExit()));
    rows.add(tr("Comment"), cell(field->getComment()));
    page += rows.text + QStringLiteral("</table><hr>\n</body></html>");
    return page;
}

QString platePage(const Study *study, qint64 subject, int visit, int plateNumber, const QString &userName)
{
    Plate *plate = study ? study->getPlate(plateNumber) : nullptr;
    if (!plate)
        return QString();
    const EdcUserPerm *permissions = study->permissions();
    QString page = kHead;
    page += tr("<table border=0><tr><td>Date:&nbsp;</td><td>%1</td></tr>\n<tr><td>Study:&nbsp;</td><td>%2</td></tr>\n"
               "<tr><td>Username:&nbsp;</td><td>%3</td></tr>\n<tr><td>Plate %4:&nbsp;</td><td>%5</td></tr>\n"
               "</table><hr>")
                    .arg(nowText(study), cell(study->getName()), cell(userName), QString::number(plateNumber),
                         cell(plate->getDescription(true)));
    page += QStringLiteral("\n<table border=0>\n");
    const QString row = QStringLiteral(
            "<tr %1><td>%2&nbsp;</td>\n<td>%3&nbsp;&nbsp;</td>\n<td>%4&nbsp;&nbsp;</td>\n<td>%5&nbsp;&nbsp;</td>\n"
            "<td>%6&nbsp;&nbsp;</td>\n<td>%7&nbsp;&nbsp;</td>\n<td>%8&nbsp;&nbsp;</td>\n<td>%9&nbsp;</td></tr>\n");
    page += row.arg(QString(), tr("<b>No.</b>"), tr("<b>Name</b>"), tr("<b>Description</b>"), tr("<b>Style</b>"),
                    tr("<b>Need</b>"), tr("<b>Type</b>"), tr("<b>Format</b>"), tr("<b>Legal</b>"));
    const bool seesBlinded = permissions && permissions->canSeeBlinded(quint64(subject), visit, plateNumber);
    int listed = 0;
    for (Field *field : plate->getFields()) {
        if (field->getBlinded() == 1 && !seesBlinded)
            continue;
        page += row.arg(listed++ % 2 == 0 ? kShaded : QString(), QString::number(field->getNumber(true) + 1),
                        cell(field->getExpandedName()), cell(field->getExpandedDescription(true)),
                        cell(field->getStyleName()), needText(field), typeName(field->getType(), true),
                        cell(field->getFormat()), cell(field->getExpandedLegal()));
    }
    page += QStringLiteral("</table><hr>\n</body></html>");
    return page;
}

} // namespace PropertyPages
