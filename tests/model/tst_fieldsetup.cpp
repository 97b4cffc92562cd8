// Every key of a style or field object of the setup document reaches the model:
// each row sets one key to a value other than its default, in the form that reads
// it, and looks the value up again through the field's own getters.
#include "model/field.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <QTextStream>
#include <QtTest>

namespace {

// The eight basic styles, and one that locks its description (2), store (22)
// and constant (23).
const char *const styles = R"(
    {"styleName": "SimpleCheck", "type": "Check"}, {"styleName": "SimpleChoice", "type": "Choice"},
    {"styleName": "SimpleDate", "type": "Date"}, {"styleName": "SimpleDateYYYY", "type": "Date"},
    {"styleName": "SimpleNumber", "type": "Number"}, {"styleName": "SimpleString", "type": "String"},
    {"styleName": "SimpleTime", "type": "Time"}, {"styleName": "SimpleVAS", "type": "VAS"},
    {"styleName": "Locking", "type": "String", "description": "Style text", "store": 9, "constant": true,
     "constantValue": "K", "lockedBitmap": "110000000000000000000100"})";

// A document with a style "Tested", a module field and its instance on a plate;
// the keys of the row go into the object of its form.
QString document(const QString &form, const QString &style, const QString &keys)
{
    const QString extra = keys.isEmpty() ? QString() : QStringLiteral(", ") + keys;
    const QString tested = QStringLiteral(R"({"styleName": "Tested")")
            + QStringLiteral(R"(, "type": "Number")") + (form == QLatin1String("style") ? extra : QString())
            + QLatin1Char('}');
    const QString moduleField = QStringLiteral(R"({"id": 10001, "number": 1, "name": "F", "alias": "F", "styleName": "%1"%2})")
            .arg(style, form == QLatin1String("module") ? extra : QString());
    const QString fieldRef = QStringLiteral(R"({"id": 10101, "fieldId": 10001, "number": 7%1})")
            .arg(form == QLatin1String("instance") ? extra : QString());
    return QStringLiteral(R"({"study": {"setupVersion": "5.11", "styles": [%1, %2],
        "modules": [{"id": 5001, "name": "MOD", "fields": [%3]}],
        "plates": [{"number": 1, "moduleRefs": [{"id": 5101, "moduleId": 5001, "fieldRefs": [%4]}]}]}})")
            .arg(QLatin1String(styles), tested, moduleField, fieldRef);
}

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The field's value of one property, as text; "own " before the name reads the
// field's stored value with every lock above it lifted.
QString fieldProperty(Field *f, QString name)
{
    if (name.startsWith(QLatin1String("own "))) {
        name = name.mid(4);
        for (Field *above = f->source(); above; above = above->source())
            above->setLockedBitmap(0);
    }
    const QMap<QString, std::function<QString()>> readers {
            {"alias", [f] { return f->getAlias(); }},
            {"name", [f] { return f->getName(); }},
            {"description", [f] { return f->getDescription(); }},
            {"prompt", [f] { return f->getPrompt(); }},
            {"legal", [f] { return f->getLegal(); }},
            {"level", [f] { return QString::number(f->getReasonLevel()); }},
            {"reasonIfNonBlank", [f] { return QString::number(f->getReasonIfNonBlank()); }},
            {"blinded", [f] { return QString::number(f->getBlinded()); }},
            {"constant", [f] { return QString::number(f->isConstant()); }},
            {"constantValue", [f] { return f->getConstantValue(); }},
            {"required", [f] { return QStringLiteral("%1 %2").arg(f->isRequired()).arg(f->isEssential()); }},
            {"store", [f] { return QString::number(f->getStore()); }},
            {"format", [f] { return f->getFormat(); }},
            {"encrypted", [f] { return QString::number(f->isEncrypted()); }},
            {"codes",
             [f] {
                 QStringList boxes;
                 const FieldCodings codings = f->getCodings();
                 for (int box : codings.boxes()) {
                     bool found = false;
                     boxes << QStringLiteral("%1:%2:%3:%4")
                                      .arg(box)
                                      .arg(codings.code(box))
                                      .arg(codings.getLabel(box, found), codings.getSubLabel(box, found));
                 }
                 return boxes.join(QLatin1Char(' '));
             }},
            {"help", [f] { return f->getHelp(); }},
            {"comment", [f] { return f->getComment(); }},
            {"instructionPosition", [f] { return QString::number(f->getInstructionPosition()); }},
            {"instruction", [f] { return f->getInstruction(); }},
            {"units", [f] { return f->getUnits(); }},
            {"fieldEnter", [f] { return f->getFieldEnter(); }},
            {"fieldExit", [f] { return f->getFieldExit(); }},
            {"plateEnter", [f] { return f->getPlateEnter(); }},
            {"plateExit", [f] { return f->getPlateExit(); }},
            {"fillColor", [f] { return f->ownFillColor().name(); }},
            {"skipCondition", [f] { return f->getSkipCondition(); }},
            {"skipTo", [f] { return QString::number(f->getSkipTo()); }},
            {"codingColumns", [f] { return QString::number(f->getCodingColumns()); }},
            {"codingLabelPosition", [f] { return QString::number(f->getCodingLabelPosition()); }},
            {"yearCutoff", [f] { return QString::number(f->getYearCutoff()); }},
            {"dateRounding", [f] { return QString::number(f->getDateRounding()); }},
            {"use", [f] { return QString::number(f->getUse()); }},
            {"mapping", [f] { return QString::number(f->getMapping()); }},
            {"leftValue", [f] { return QString::number(f->getLeftValue()); }},
            {"rightValue", [f] { return QString::number(f->getRightValue()); }},
            {"precision", [f] { return QString::number(f->getPrecision()); }},
            {"userProperties",
             [f] {
                 QStringList entries;
                 for (auto it = f->userProperties().cbegin(); it != f->userProperties().cend(); ++it)
                     entries << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
                 return entries.join(QLatin1Char(' '));
             }},
            {"lockedBitmap", [f] { return QString::number(f->lockedBitmap()); }},
            {"inheritedBitmap", [f] { return QString::number(f->inheritedBitmap()); }},
            {"number", [f] { return QString::number(f->getNumber(false)); }},
            {"id", [f] { return QString::number(f->getId()); }},
            {"style", [f] { return f->getStyleName(); }},
            {"type", [f] { return QString::number(f->getType()); }},
            {"groupFieldId", [f] { return QString::number(f->getGroupFieldId()); }},
            {"rects",
             [f] {
                 QStringList rects;
                 for (const QRect &r : f->rects())
                     rects << rectText(r);
                 return rects.join(QLatin1Char(' '));
             }},
            {"crfRect", [f] { return f->onCrfRect() ? rectText(f->crfRect()) : QStringLiteral("none"); }},
            {"display", [f] { return QString::number(f->getDisplay()); }},
    };
    return readers.contains(name) ? readers.value(name)() : QStringLiteral("no such property");
}

} // namespace

class tst_FieldSetup : public QObject
{
    Q_OBJECT
private slots:
    void everyKeyReachesTheField_data();
    void everyKeyReachesTheField();
    void aFieldWithEveryKeyReadsAsWithEachAlone();
    void neighboursWithOtherKeysReadTheirOwn();
};

void tst_FieldSetup::everyKeyReachesTheField_data()
{
    QTest::addColumn<QString>("form");   // style, module or instance
    QTest::addColumn<QString>("style");  // the module field's style
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("expected");

    auto row = [](const char *name, const char *form, const char *style, const char *keys, const char *property,
                  const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(form) << QString::fromLatin1(style) << QString::fromUtf8(keys)
                            << QString::fromLatin1(property) << QString::fromUtf8(expected);
    };
    // Keys every form reads, on a root module field.
    row("alias", "module", "SimpleString", R"("alias": "AL")", "alias", "AL");
    row("name", "module", "SimpleString", R"("name": "NM")", "name", "NM");
    row("description", "module", "SimpleString", R"("description": "Größe")", "description", "Größe");
    row("prompt", "module", "SimpleString", R"("prompt": "Ask")", "prompt", "Ask");
    row("legal", "module", "SimpleNumber", R"("legal": "1-5")", "legal", "1-5");
    row("level", "module", "SimpleString", R"("level": 3)", "level", "3");
    row("reasonIfNonBlank", "module", "SimpleString", R"("reasonIfNonBlank": true)", "reasonIfNonBlank", "1");
    row("blinded", "module", "SimpleString", R"("blinded": "Masked")", "blinded", "2");
    row("constant", "module", "SimpleString", R"("constant": true)", "constant", "1");
    row("constantValue", "module", "SimpleString", R"("constantValue": "C")", "constantValue", "C");
    row("required", "module", "SimpleString", R"("required": "Essential")", "required", "1 1");
    row("store", "module", "SimpleString", R"("store": 7)", "store", "7");
    row("format", "module", "SimpleTime", R"("format": "hh:mm")", "format", "hh:mm");
    row("encryptedData", "module", "SimpleDate", R"("encryptedData": true)", "encrypted", "1");
    row("codes", "module", "SimpleChoice", R"("codes": [{"number": 3, "label": "L", "subLabel": "S"}])", "codes",
        "0:3:L:S");
    row("help", "module", "SimpleString", R"("help": "Hint")", "help", "Hint");
    row("comment", "module", "SimpleString", R"("comment": "Note")", "comment", "Note");
    row("instructionPosition", "module", "SimpleString", R"("instructionPosition": "Below Field")",
        "instructionPosition", "3");
    row("instruction", "module", "SimpleString", R"("instruction": "Read")", "instruction", "Read");
    row("units", "module", "SimpleNumber", R"("units": "kg")", "units", "kg");
    row("fieldEnter", "module", "SimpleString", R"j("fieldEnter": "fe()")j", "fieldEnter", "fe()");
    row("fieldExit", "module", "SimpleString", R"j("fieldExit": "fx()")j", "fieldExit", "fx()");
    row("plateEnter", "module", "SimpleString", R"j("plateEnter": "pe()")j", "plateEnter", "pe()");
    row("plateExit", "module", "SimpleString", R"j("plateExit": "px()")j", "plateExit", "px()");
    row("fillColor", "module", "SimpleString", R"("fillColor": "#102030")", "fillColor", "#102030");
    row("skipCondition", "module", "SimpleString", R"("skipCondition": "x == 1")", "skipCondition", "x == 1");
    row("skipTo", "module", "SimpleString", R"("skipTo": 9)", "skipTo", "9");
    row("codingColumns", "module", "SimpleChoice", R"("codingColumns": 5)", "codingColumns", "5");
    row("codingLabelPosition", "module", "SimpleChoice", R"("codingLabelPosition": "Left")", "codingLabelPosition",
        "3");
    row("yearCutoff", "module", "SimpleDate", R"("yearCutoff": 1950)", "yearCutoff", "1950");
    row("dateRounding", "module", "SimpleDate", R"("dateRounding": "End")", "dateRounding", "3");
    row("use", "module", "SimpleString", R"("use": "Language")", "use", "9");
    row("mapping", "module", "SimpleString", R"("mapping": "To Lower")", "mapping", "2");
    row("leftValue", "module", "SimpleVAS", R"("leftValue": -4)", "leftValue", "-4");
    row("rightValue", "module", "SimpleVAS", R"("rightValue": 90)", "rightValue", "90");
    row("precision", "module", "SimpleNumber", R"("precision": 2)", "precision", "2");
    row("userProperties", "module", "SimpleString", R"("userProperties": [{"name": "ZTVAR_USER3", "value": "v"}])",
        "userProperties", "14=v");
    row("inheritedBitmap", "module", "SimpleString", R"("inheritedBitmap": "110")", "inheritedBitmap", "6");
    // Keys of one form.
    row("module field number", "module", "SimpleString", R"("number": 4)", "number", "4");
    row("instance id", "instance", "SimpleString", R"("id": 10150)", "id", "10150");
    row("module field lockedBitmap", "module", "SimpleString", R"("lockedBitmap": "101")", "lockedBitmap", "5");
    row("module field styleName", "module", "SimpleDate", "", "style", "SimpleDate");
    row("style type", "style", "SimpleString", R"("type": "Time")", "type", "7");
    row("style number", "style", "SimpleString", R"("number": 3)", "number", "3");
    row("style lockedBitmap", "style", "SimpleString", R"("lockedBitmap": "11")", "lockedBitmap", "3");
    row("style description", "style", "SimpleString", R"("description": "Styled")", "description", "Styled");
    row("instance number", "instance", "SimpleString", R"("number": 9)", "number", "4");
    row("instance groupFieldId", "instance", "SimpleString", R"("groupFieldId": 12)", "groupFieldId", "12");
    row("instance rects", "instance", "SimpleString", R"("rects": [{"x": 1, "y": 2, "w": 3, "h": 4}, {"x": 5, "y": 6, "w": 7, "h": 8}])",
        "rects", "1,2,3,4 5,6,7,8");
    row("instance onCrfRect", "instance", "SimpleString", R"("rects": [{"x": 1, "y": 2, "w": 3, "h": 4}], "onCrfRect": true)",
        "crfRect", "1,2,3,4");
    row("instance display", "instance", "SimpleString", R"("display": 6)", "display", "6");
    row("instance description", "instance", "SimpleString", R"("description": "Here")", "description", "Here");
    // A key for another type is not read.
    row("use of a number field", "module", "SimpleNumber", R"("use": "Language")", "use", "0");
    row("store of a choice field", "module", "SimpleChoice", R"("store": 7)", "store", "1");
    // A lock above keeps the style's value, stored in the field as its own.
    row("locked description", "module", "Locking", R"("description": "Mine")", "own description", "Style text");
    row("locked store", "module", "Locking", R"("store": 3)", "own store", "9");
    row("locked constant", "module", "Locking", R"("constant": false, "constantValue": "M")", "own constant", "1");
    row("locked constant value", "module", "Locking", R"("constantValue": "M")", "own constantValue", "K");
    row("unlocked key beside locked ones", "module", "Locking", R"("prompt": "Mine")", "own prompt", "Mine");
}

void tst_FieldSetup::everyKeyReachesTheField()
{
    QFETCH(QString, form);
    QFETCH(QString, style);
    QFETCH(QString, keys);
    QFETCH(QString, property);
    QFETCH(QString, expected);

    Study study;
    QString text = document(form, style, keys);
    QTextStream stream(&text, QIODevice::ReadOnly);
    QVERIFY2(study.readSetupJson(stream, false), qPrintable(Study::lastSetupError()));
    QVERIFY2(study.setupWarnings().isEmpty(), qPrintable(study.setupWarnings().join('\n')));
    Field *field = nullptr;
    if (form == QLatin1String("style"))
        field = study.getStyle(QStringLiteral("Tested"));
    else if (form == QLatin1String("module"))
        field = study.getModule(5001)->getFieldById(10001);
    else
        field = study.getPlate(1)->moduleRefs().first()->fields().first();
    QVERIFY(field);
    QCOMPARE(fieldProperty(field, property), expected);
}

// All keys at once give what each gives alone: reading one key never spoils another.
void tst_FieldSetup::aFieldWithEveryKeyReadsAsWithEachAlone()
{
    const QString keys = QStringLiteral(
            R"j("alias": "AL", "name": "NM", "description": "D", "prompt": "P", "legal": "1-5", "level": 3,
               "reasonIfNonBlank": true, "blinded": "Yes", "constant": true, "constantValue": "C",
               "required": "Required", "store": 7, "format": "99", "encryptedData": true, "help": "H",
               "comment": "CM", "instructionPosition": "Field Right", "instruction": "I", "units": "kg",
               "fieldEnter": "fe()", "fieldExit": "fx()", "plateEnter": "pe()", "plateExit": "px()",
               "fillColor": "#A0B0C0", "skipCondition": "x", "skipTo": 9, "mapping": "To Upper",
               "leftValue": 2, "rightValue": 4, "precision": 1,
               "userProperties": [{"name": "ZTVAR_USER1", "value": "one"}, {"name": "ZTVAR_USER20", "value": "twenty"}],
               "inheritedBitmap": "0", "lockedBitmap": "1000")j");
    Study study;
    QString text = document(QStringLiteral("module"), QStringLiteral("SimpleNumber"), keys);
    QTextStream stream(&text, QIODevice::ReadOnly);
    QVERIFY2(study.readSetupJson(stream, false), qPrintable(Study::lastSetupError()));
    Field *f = study.getModule(5001)->getFieldById(10001);
    QVERIFY(f);
    const QStringList expected {
            "alias=AL", "name=NM", "description=D", "prompt=P", "legal=1-5", "level=3", "reasonIfNonBlank=1",
            "blinded=1", "constant=1", "constantValue=C", "required=1 0", "store=7", "format=99",
            "encrypted=1", "help=H", "comment=CM", "instructionPosition=5", "instruction=I", "units=kg",
            "fieldEnter=fe()", "fieldExit=fx()", "plateEnter=pe()", "plateExit=px()", "fillColor=#a0b0c0",
            "skipCondition=x", "skipTo=9", "mapping=1", "leftValue=2", "rightValue=4", "precision=1",
            "userProperties=12=one 31=twenty", "inheritedBitmap=0", "lockedBitmap=8"};
    QStringList found;
    for (const QString &entry : expected) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        found << name + QLatin1Char('=') + fieldProperty(f, name);
    }
    QCOMPARE(found, expected);
}

// Field objects in a row that differ in their keys, some of them in the same number,
// each give only their own values.
void tst_FieldSetup::neighboursWithOtherKeysReadTheirOwn()
{
    QString text = QStringLiteral(R"({"study": {"setupVersion": "5.11", "styles": [%1],
        "modules": [{"id": 5001, "name": "MOD", "fields": [
            {"id": 10001, "number": 1, "name": "A", "alias": "A", "styleName": "SimpleString"},
            {"id": 10002, "number": 2, "name": "B", "alias": "B", "styleName": "SimpleString"}]}],
        "plates": [{"number": 1, "moduleRefs": [{"id": 5101, "moduleId": 5001, "fieldRefs": [
            {"id": 10101, "fieldId": 10001, "number": 7, "rects": [{"x": 1, "y": 2, "w": 3, "h": 4}]},
            {"id": 10102, "fieldId": 10002, "number": 8, "display": 6},
            {"id": 10103, "fieldId": 10001, "number": 9, "rects": [{"x": 5, "y": 6, "w": 7, "h": 8}]},
            {"id": 10104, "fieldId": 10002, "number": 10, "display": 2, "description": "D"},
            {"id": 10105, "fieldId": 10001, "number": 11, "rects": [{"x": 9, "y": 9, "w": 9, "h": 9}], "comment": "C"},
            {"id": 10106, "fieldId": 10002, "number": 12, "display": 3, "unknownKey": 1},
            {"id": 10107, "fieldId": 10001, "number": 13, "display": 4, "help": "H"}]}]}]}})")
                           .arg(QLatin1String(styles));
    Study study;
    QTextStream stream(&text, QIODevice::ReadOnly);
    QVERIFY2(study.readSetupJson(stream, false), qPrintable(Study::lastSetupError()));
    QStringList found;
    for (Field *f : study.getPlate(1)->moduleRefs().first()->fields()) {
        found << QStringLiteral("%1 %2 rects=%3 display=%4 description=%5 comment=%6 help=%7")
                         .arg(f->getId())
                         .arg(f->getNumber(false))
                         .arg(fieldProperty(f, QStringLiteral("rects")))
                         .arg(f->getDisplay())
                         .arg(f->getDescription(), f->getComment(), f->getHelp());
    }
    QCOMPARE(found, (QStringList {"10101 2 rects=1,2,3,4 display=0 description= comment= help=",
                                  "10102 3 rects= display=6 description= comment= help=",
                                  "10103 4 rects=5,6,7,8 display=0 description= comment= help=",
                                  "10104 5 rects= display=2 description=D comment= help=",
                                  "10105 6 rects=9,9,9,9 display=0 description= comment=C help=",
                                  "10106 7 rects= display=3 description= comment= help=",
                                  "10107 8 rects= display=4 description= comment= help=H"}));
}

QTEST_GUILESS_MAIN(tst_FieldSetup)
#include "tst_fieldsetup.moc"
