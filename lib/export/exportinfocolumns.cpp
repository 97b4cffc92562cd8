// The column lists of an export: -Fname, -Falias, -Fnum, the field lists of a join, -H.
#include "export/exportinfo.h"

#include "model/study.h"
#include "records/substitutionnames.h"

namespace {

const QString commaMark = QStringLiteral("_ZT_COMMA_");
const QString plusMark = QStringLiteral("_ZT_PLUS_");
const QString emptyLiteral = QStringLiteral("_ZT_EMPTY_");

const char *const metadataPrefixes[] = {"ZTSTUDY_", "ZTSUBJECT_", "ZTSITE_", "ZTIMAGE_",
                                        "ZTVISIT_", "ZTPAGE_",    "ZTPLATE_", "ZTMODULE_"};

bool isPositiveNumber(const QString &text, int *value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < 1 || text.startsWith(QLatin1Char('+')))
        return false;
    *value = n;
    return true;
}

QString prefixOf(const QString &name)
{
    for (const char *prefix : metadataPrefixes) {
        if (name.startsWith(QLatin1String(prefix)))
            return QLatin1String(prefix);
    }
    return QString();
}

bool isKnownVariable(const QString &name)
{
    return studyPropertyIndex(name) >= 0 || subjectPropertyIndex(name) >= 0 || sitePropertyIndex(name) >= 0
        || imagePropertyIndex(name) >= 0 || visitPropertyIndex(name) >= 0 || pagePropertyIndex(name) >= 0
        || platePropertyIndex(name) >= 0 || modulePropertyIndex(name) >= 0;
}

bool isPropertyName(const QString &name)
{
    return variablePropertyIndex(name) >= 0 || modulePropertyIndex(name) >= 0;
}

bool isDateVariable(const QString &name)
{
    static const QStringList dates = {
        QStringLiteral("ZTSITE_BEGINDATE"),     QStringLiteral("ZTSITE_ENDDATE"),
        QStringLiteral("ZTSITE_PROTOCOLDATE1"), QStringLiteral("ZTSITE_PROTOCOLDATE2"),
        QStringLiteral("ZTSITE_PROTOCOLDATE3"), QStringLiteral("ZTSITE_PROTOCOLDATE4"),
        QStringLiteral("ZTSITE_PROTOCOLDATE5"), QStringLiteral("ZTIMAGE_ARRIVAL"),
        QStringLiteral("ZTIMAGE_FIRSTARRIVAL"), QStringLiteral("ZTIMAGE_LASTARRIVAL"),
        QStringLiteral("ZTVISIT_DATE")};
    return dates.contains(name);
}

int variableWidth(const QString &name, bool numberList)
{
    const QString prefix = prefixOf(name);
    const QString member = name.mid(prefix.size());
    if (prefix == QLatin1String("ZTSTUDY_"))
        return member == QLatin1String("NUMBER") || member == QLatin1String("YEAR") ? 20 : 30;
    if (prefix == QLatin1String("ZTSUBJECT_"))
        return member == QLatin1String("ID") ? 20 : 30;
    if (prefix == QLatin1String("ZTSITE_"))
        return member == QLatin1String("ID") ? 15 : 25;
    if (prefix == QLatin1String("ZTIMAGE_")) {
        if (member == QLatin1String("SENDER"))
            return 40;
        if (member == QLatin1String("PAGES") || member == QLatin1String("FORMAT"))
            return 20;
        return numberList ? 30 : 25;
    }
    if (prefix == QLatin1String("ZTVISIT_"))
        return member == QLatin1String("TYPE") || member == QLatin1String("DUE") ? 15 : 25;
    return 40;
}

int propertyWidth(const QString &property)
{
    if (property == QLatin1String("ZTVAR_PROMPT") || property == QLatin1String("ZTVAR_COMMENT")
        || property == QLatin1String("ZTVAR_DESC"))
        return 40;
    if (property == QLatin1String("ZTVAR_MODNUM") || property == QLatin1String("ZTVAR_MODNAME")
        || property == QLatin1String("ZTVAR_MODDESC"))
        return 30;
    return 25;
}

// Quoted commas and pluses are protected, and a blank between two items separates them.
QStringList prepareList(const QString &spec, bool numbers)
{
    QString text;
    bool inside = false;
    for (int i = 0; i < spec.size(); ++i) {
        const QChar c = spec.at(i);
        if (c == QLatin1Char('\'')) {
            inside = !inside;
            text += c;
            continue;
        }
        if (inside) {
            text += c == QLatin1Char(',') ? commaMark : c == QLatin1Char('+') ? plusMark : QString(c);
            continue;
        }
        if (c != QLatin1Char(' ')) {
            text += c;
            continue;
        }
        int end = i;
        while (end < spec.size() && spec.at(end) == QLatin1Char(' '))
            ++end;
        const QChar before = i > 0 ? spec.at(i - 1) : QChar();
        const QChar after = end < spec.size() ? spec.at(end) : QChar();
        auto keeps = [numbers](QChar ch) {
            return ch == QLatin1Char(',') || (numbers && (ch == QLatin1Char('-') || ch == QLatin1Char('~')));
        };
        const bool separates = end < spec.size() && i > 0 && !keeps(before) && !keeps(after);
        text += separates ? QStringLiteral(",") : QString(end - i, QLatin1Char(' '));
        if (separates && end - i > 1)
            text += QString(end - i - 1, QLatin1Char(' '));
        i = end - 1;
    }
    QStringList parts;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

QString unprotected(QString text)
{
    text.replace(commaMark, QStringLiteral(","));
    text.replace(plusMark, QStringLiteral("+"));
    return text;
}

} // namespace

QString ExportInfo::mappedTag(const QString &text) const
{
    const Study *s = studyRef.data();
    return s ? s->getPropTagName(text, true) : text;
}

void ExportInfo::addToGroup(int group, std::unique_ptr<ColumnSpec> item)
{
    if (group < 0 || !item)
        return;
    columnGroups[group].push_back(std::move(item));
}

void ExportInfo::addRecord(std::unique_ptr<ColumnSpec> record, int group)
{
    if (group >= 0)
        addToGroup(group, std::move(record));
    else
        columnItems.push_back(std::move(record));
}

bool ExportInfo::setFieldNames(const QString &spec, bool alias, int plate)
{
    if (alias && columnsByName) {
        errorText = tr("Conflict option -Falias and -Fname/-Fnum.");
        return false;
    }
    if (!alias && columnsByAliasOrNumber) {
        errorText = tr("Conflict option -Fname and -Falias/-Fnum.");
        return false;
    }
    columnsByAliasOrNumber = alias;
    columnsByName = !alias;
    allFields = false;
    const QString label = joinMode ? QStringLiteral("join fields") : alias ? QStringLiteral("-Falias")
                                                                          : QStringLiteral("-Fname");
    return parseList(spec.trimmed(), false, label, plate, nullptr);
}

bool ExportInfo::setFieldNumbers(const QString &spec, int plate)
{
    if (columnsByName) {
        errorText = tr("Conflict option -Fnum and -Fname.");
        return false;
    }
    columnsByAliasOrNumber = true;
    allFields = false;
    if (spec.contains(QLatin1String("NF"))) {
        auto record = std::make_unique<ColumnSpec>();
        record->deferred = spec;
        record->byName = columnsByName;
        record->plate = plate;
        columnItems.push_back(std::move(record));
        return true;
    }
    return parseFieldNumbers(spec, nullptr, plate);
}

bool ExportInfo::parseFieldNumbers(const QString &spec, const ColumnSpec *deferred, int plate)
{
    const QString label = joinMode ? QStringLiteral("join fields") : QStringLiteral("-Fnum");
    return parseList(spec, true, label, plate, deferred);
}

bool ExportInfo::parseList(const QString &spec, bool numbers, const QString &label, int plate,
                           const ColumnSpec *templateSpec)
{
    for (const QString &part : prepareList(spec, numbers)) {
        if (!part.contains(QLatin1Char('+'))) {
            if (!parseItem(part, numbers, label, plate, -1, templateSpec))
                return false;
            continue;
        }
        const QStringList pieces = part.split(QLatin1Char('+'), Qt::SkipEmptyParts);
        if (pieces.size() != part.count(QLatin1Char('+')) + 1) {
            errorText = tr("Invalid concatenate spec '%1'").arg(unprotected(part));
            return false;
        }
        const int group = ++groupCounter;
        auto marker = std::make_unique<ColumnSpec>();
        marker->group = group;
        marker->plate = plate;
        ColumnSpec *groupRecord = marker.get();
        columnItems.push_back(std::move(marker));
        for (const QString &piece : pieces) {
            if (!parseItem(piece.trimmed(), numbers, label, plate, group, templateSpec))
                return false;
        }
        const auto found = columnGroups.find(group);
        if (found != columnGroups.end() && !found->second.empty()) {
            const ColumnSpec &first = *found->second.front();
            groupRecord->byName = first.byName;
            groupRecord->title = first.title;
            groupRecord->text = first.text;
            groupRecord->literal = first.literal;
            groupRecord->fieldIndex = first.fieldIndex;
            groupRecord->variable = first.variable;
            groupRecord->variableName = first.variableName;
            groupRecord->propertyField = first.propertyField;
        }
    }
    return true;
}

bool ExportInfo::addNameItem(const QString &item, const QString &label, int plate, int group)
{
    return parseItem(item, false, label, plate, group, nullptr);
}

bool ExportInfo::addNumberItem(const QString &item, const ColumnSpec *templateSpec, const QString &label, int plate,
                               int group)
{
    return parseItem(item, true, label, plate, group, templateSpec);
}

bool ExportInfo::parseItem(const QString &rawItem, bool numbers, const QString &label, int plate, int group,
                           const ColumnSpec *templateSpec)
{
    if (rawItem.isEmpty())
        return true;
    auto invalid = [this, &label](const QString &what) {
        errorText = tr("Invalid %1 specified: %2").arg(label, unprotected(what));
        return false;
    };
    auto newRecord = [&]() {
        auto record = std::make_unique<ColumnSpec>();
        record->plate = plate;
        record->byName = templateSpec ? templateSpec->byName : columnsByName;
        if (templateSpec) {
            record->dateCalendar = templateSpec->dateCalendar;
            record->dateJulian = templateSpec->dateJulian;
            record->dateAsStored = templateSpec->dateAsStored;
            record->decode = templateSpec->decode;
            record->decodeSubLabel = templateSpec->decodeSubLabel;
        }
        return record;
    };

    // Literals.
    if (rawItem.startsWith(QLatin1Char('\''))) {
        if (rawItem.size() < 2 || !rawItem.endsWith(QLatin1Char('\'')))
            return invalid(rawItem);
        auto record = newRecord();
        if (rawItem == QLatin1String("''")) {
            record->literal = emptyLiteral;
        } else {
            QString literal = unprotected(rawItem.mid(1, rawItem.size() - 2));
            literal.replace(QLatin1String("''"), QLatin1String("'"));
            record->literal = literal;
        }
        addRecord(std::move(record), group);
        return true;
    }
    if (rawItem.contains(QLatin1Char('\'')))
        return invalid(rawItem);

    // Ranges of field numbers.
    if (numbers && (rawItem.contains(QLatin1Char('-')) || rawItem.contains(QLatin1Char('~')))) {
        RangeList ranges;
        if (!ranges.parse(rawItem))
            return invalid(rawItem);
        for (const auto &range : ranges.ranges()) {
            if (range.low < 1 || range.high > 999) {
                errorText = tr("Option %1 out of range.").arg(label);
                return false;
            }
        }
        for (const auto &range : ranges.ranges()) {
            for (quint32 n = range.low; n <= range.high; ++n) {
                auto record = newRecord();
                record->fieldIndex = int(n) - 1;
                addRecord(std::move(record), group);
            }
        }
        return true;
    }

    const qsizetype colon = rawItem.indexOf(QLatin1Char(':'));
    const QString namePart = mappedTag((colon >= 0 ? rawItem.left(colon) : rawItem).trimmed());
    const QString afterColon = colon >= 0 ? rawItem.mid(colon + 1).trimmed() : QString();

    // A field property: field "." property.
    const qsizetype dot = rawItem.indexOf(QLatin1Char('.'));
    bool isProperty = false;
    if (dot >= 0) {
        const qsizetype secondDot = rawItem.indexOf(QLatin1Char('.'), dot + 1);
        const QString between = mappedTag(rawItem.mid(dot + 1, secondDot < 0 ? -1 : secondDot - dot - 1).trimmed());
        isProperty = isPropertyName(between);
    }
    const QString prefix = prefixOf(namePart);
    const bool isVariable = !prefix.isEmpty() && isKnownVariable(namePart);

    if (isProperty) {
        const QString field = rawItem.left(dot).trimmed();
        const QString property = mappedTag(rawItem.mid(dot + 1).trimmed());
        if (field.isEmpty() || !isPropertyName(property))
            return invalid(property);
        auto record = newRecord();
        record->byName = false;
        record->variable = true;
        record->variableName = property;
        record->propertyField = field;
        record->text = rawItem;
        record->width = propertyWidth(property);
        addRecord(std::move(record), group);
        return true;
    }

    // A field with a modifier.
    if (!isVariable && colon >= 0) {
        auto record = newRecord();
        if (numbers) {
            int n = 0;
            if (!isPositiveNumber(namePart, &n))
                return invalid(namePart);
            record->fieldIndex = n - 1;
        } else {
            record->text = namePart;
            if (afterColon.isEmpty())
                return invalid(rawItem);
        }
        const QString modifier = afterColon;
        if (modifier == QLatin1String("c")) {
            record->dateCalendar = true;
        } else if (modifier == QLatin1String("j")) {
            record->dateJulian = true;
        } else if (modifier == QLatin1String("o")) {
            record->dateAsStored = true;
        } else if (modifier == QLatin1String("d")) {
            record->decode = true;
        } else if (modifier == QLatin1String("D")) {
            record->decode = true;
            record->decodeSubLabel = true;
        } else if (modifier.startsWith(QLatin1Char('x'))) {
            QString numbersText = modifier;
            numbersText.remove(QLatin1Char('x'));
            const qsizetype point = numbersText.indexOf(QLatin1Char('.'));
            int start = 0;
            int length = 0;
            if (point < 0 || !isPositiveNumber(numbersText.left(point), &start)
                || !isPositiveNumber(numbersText.mid(point + 1), &length))
                return invalid(rawItem);
            record->subStart = start - 1;
            record->subLength = length;
        } else if (modifier.contains(QLatin1Char('x'))
                   && (modifier.endsWith(QLatin1Char('c')) || modifier.endsWith(QLatin1Char('w')))) {
            const qsizetype x = modifier.indexOf(QLatin1Char('x'));
            int count = 0;
            int width = 0;
            const QChar cut = modifier.back();
            QString widthText = modifier.mid(x + 1);
            widthText.remove(cut);
            if (!isPositiveNumber(modifier.left(x), &count) || !isPositiveNumber(widthText, &width))
                return invalid(rawItem);
            record->pieceIndex = 0;
            record->pieceWidth = width;
            record->piecesByChars = cut == QLatin1Char('c');
            record->piecesByWords = cut == QLatin1Char('w');
            const ColumnSpec first = *record;
            addRecord(std::move(record), group);
            for (int i = 1; i < count; ++i) {
                auto piece = std::make_unique<ColumnSpec>(first);
                piece->pieceIndex = i;
                addRecord(std::move(piece), group);
            }
            return true;
        } else {
            return invalid(rawItem);
        }
        addRecord(std::move(record), group);
        return true;
    }

    // Metadata variables.
    if (!prefix.isEmpty() && (isVariable || numbers)) {
        if (!isVariable)
            return invalid(rawItem);
        auto record = newRecord();
        record->byName = false;
        record->variable = true;
        QString text = rawItem;
        const bool datedFamily = prefix == QLatin1String("ZTSITE_") || prefix == QLatin1String("ZTIMAGE_")
            || prefix == QLatin1String("ZTVISIT_");
        if (datedFamily && colon >= 0) {
            record->dateCalendar = afterColon == QLatin1String("c");
            record->dateJulian = afterColon == QLatin1String("j");
            record->dateAsStored = afterColon == QLatin1String("o");
            const bool marked = record->dateCalendar || record->dateJulian || record->dateAsStored;
            if (marked && isDateVariable(namePart))
                text = namePart;
        }
        record->text = text;
        record->variableName = text;
        record->width = variableWidth(namePart, numbers);
        if (prefix == QLatin1String("ZTIMAGE_")) {
            needsImageData = true;
            needsVisitDates = true;
            if (namePart == QLatin1String("ZTIMAGE_FIRSTARRIVAL") || namePart == QLatin1String("ZTIMAGE_LASTARRIVAL"))
                needsArrivalTimes = true;
        }
        if (namePart == QLatin1String("ZTVISIT_DATE"))
            needsVisitDates = true;
        addRecord(std::move(record), group);
        return true;
    }

    // A field by name or alias, or by number.
    auto record = newRecord();
    if (numbers) {
        int n = 0;
        if (!isPositiveNumber(rawItem, &n))
            return invalid(rawItem);
        record->fieldIndex = n - 1;
    } else {
        record->text = rawItem;
    }
    addRecord(std::move(record), group);
    return true;
}

bool ExportInfo::setJoin(const QString &spec, bool all)
{
    joinItems.clear();
    joinPlates.clear();
    joinMode = true;
    joinKind = all;
    const QStringList parts = spec.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &rawPart : parts) {
        const QString part = rawPart.trimmed();
        const qsizetype open = part.indexOf(QLatin1Char('['));
        int plate = 0;
        if (open < 0 || !part.endsWith(QLatin1Char(']')) || !isPositiveNumber(part.left(open).trimmed(), &plate)) {
            errorText = tr("Invalid join specified.");
            return false;
        }
        const QString fields = part.mid(open + 1).trimmed().chopped(1).trimmed();
        if (fields.isEmpty()) {
            errorText = tr("Invalid join specified.");
            return false;
        }
        joinItems.append({plate, fields});
        if (!joinPlates.contains(plate))
            joinPlates.append(plate);
    }
    if (joinItems.size() < 2) {
        errorText = tr("Invalid join specified.");
        return false;
    }
    bool firstIsNumbers = false;
    for (int i = 0; i < joinItems.size(); ++i) {
        const JoinItem &item = joinItems.at(i);
        const QString &fields = item.fields;
        bool numbers = fields.startsWith(QLatin1String("NF")) || fields.at(0).isDigit();
        if (!numbers && fields.startsWith(QLatin1Char('\''))) {
            for (const QString &piece : prepareList(fields, true)) {
                if (!piece.isEmpty() && piece.at(0).isDigit())
                    numbers = true;
            }
        }
        if (!numbers && fields.at(0) != QLatin1Char('\'') && !fields.at(0).isLetter()) {
            errorText = tr("Invalid field name in join option.");
            return false;
        }
        if (i == 0)
            firstIsNumbers = numbers;
        else if (numbers != firstIsNumbers) {
            errorText = tr("Join can only use module field numbers or names.");
            return false;
        }
        if (numbers) {
            columnsByAliasOrNumber = true;
            allFields = false;
            const bool ok = fields.contains(QLatin1String("NF")) ? setFieldNumbers(fields, item.plate)
                                                                 : parseFieldNumbers(fields, nullptr, item.plate);
            if (!ok)
                return false;
        } else if (!setFieldNames(fields, false, item.plate)) {
            return false;
        }
    }
    if (joinPlates.size() < 2) {
        errorText = tr("two or more plates are required for join option.");
        return false;
    }
    return true;
}

bool ExportInfo::setHeaders(const QString &spec)
{
    QString text = spec;
    text.replace(QLatin1Char(' '), QLatin1Char(','));
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            headerNames.append(name);
    }
    if (headerNames.isEmpty()) {
        errorText = tr("Invalid headers specified.");
        return false;
    }
    return true;
}

namespace {

// Whether the "NF" at position at stands outside a quoted literal.
bool outsideLiteral(const QString &text, qsizetype at)
{
    auto decides = [](QChar c, bool *outside) {
        if (c == QLatin1Char(',') || c == QLatin1Char('+')) {
            *outside = true;
            return true;
        }
        if (c == QLatin1Char('\'')) {
            *outside = false;
            return true;
        }
        return false;
    };
    bool outside = true;
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (decides(text.at(i), &outside))
            return outside;
    }
    for (qsizetype i = at + 2; i < text.size(); ++i) {
        if (decides(text.at(i), &outside))
            return outside;
    }
    return true;
}

} // namespace

bool ExportInfo::expandNF(int columnCount)
{
    auto found = std::find_if(columnItems.begin(), columnItems.end(),
                              [](const std::unique_ptr<ColumnSpec> &c) { return !c->deferred.isEmpty(); });
    if (found == columnItems.end())
        return true;
    const std::unique_ptr<ColumnSpec> taken = std::move(*found);
    columnItems.erase(found);
    auto rejected = [this] {
        errorText = tr("Invalid value for option '-Fnum'");
        return false;
    };
    QString text = taken->deferred;
    for (;;) {
        qsizetype at = text.indexOf(QLatin1String("NF"));
        while (at >= 0 && !outsideLiteral(text, at))
            at = text.indexOf(QLatin1String("NF"), at + 2);
        if (at < 0)
            break;
        const qsizetype after = at + 2;
        if (after >= text.size()) {
            text.replace(at, 2, QString::number(columnCount));
            continue;
        }
        const QChar next = text.at(after);
        if (next.isDigit())
            return rejected();
        if (next == QLatin1Char('-')) {
            if (after + 1 >= text.size())
                return rejected();
            qsizetype end = after + 1;
            while (end < text.size() && text.at(end).isDigit())
                ++end;
            if (end > after + 1) {
                const int k = text.mid(after + 1, end - after - 1).toInt();
                if (k >= columnCount)
                    return rejected();
                text.replace(at, end - at, QString::number(columnCount - k));
                continue;
            }
        }
        text.replace(at, 2, QString::number(columnCount));
    }
    return parseFieldNumbers(text, taken.get(), taken->plate);
}

ExportInfo::ColumnList ExportInfo::copyColumns(const ColumnList &from)
{
    ColumnList copy;
    copy.reserve(from.size());
    for (const auto &spec : from)
        copy.push_back(std::make_unique<ColumnSpec>(*spec));
    return copy;
}
