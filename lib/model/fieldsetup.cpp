// Reading a style, a root-module field or an instance field from the setup document.
#include "model/field.h"

#include "base/processstate.h"
#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/setupjson.h"
#include "model/study.h"
#include "records/flagbits.h"

#include <QDebug>

using namespace SetupJson;

namespace {

quint32 bitmap(const QString &text)
{
    if (text.isEmpty() || text.size() > 32)
        return 0;
    bool ok = false;
    const quint32 bits = text.toUInt(&ok, 2);
    return ok ? bits : 0;
}

QColor colour(const QJsonObject &object, const char *key)
{
    const QString name = text(object, key);
    return QColor(name);
}

} // namespace

bool Field::readSetupJson(const QJsonObject &object, bool styleForm)
{
    if (object.isEmpty())
        return false;
    Study *study = m_study;
    const bool oldSetup = study ? study->setupBelow5_5() : true;
    m_lockedBitmap = 0;
    m_inheritedBitmap = bitmap(text(object, "inheritedBitmap"));
    const bool instanceField = !styleForm && m_moduleRef;

    if (styleForm) {
        m_number = number(object, "number");
        m_lockedBitmap = bitmap(text(object, "lockedBitmap"));
        if (oldSetup)
            setFlagBit(m_lockedBitmap, 29, false);
        const int type = keyword(text(object, "type"), {"Number", "String", "Date", "VAS", "Choice", "Check", "Time"}, 1, 0);
        if (type != 0)
            setType(type);
    } else {
        const int id = number(object, "id", -1);
        if (id >= 0)
            setId(quint32(id));
        if (instanceField) {
            const int plateNumber = number(object, "number");
            if (plateNumber > 5)
                m_number = plateNumber - 5 - ((m_plate && m_plate->isSequenceCoded()) ? 1 : 0);
            const int parentId = number(object, "fieldId", -1);
            Module *root = m_moduleRef->rootModule();
            Field *parent = (parentId >= 0 && root) ? root->getFieldById(parentId) : nullptr;
            if (!parent)
                return false;
            m_parent = parent;
            m_style = parent->style();
            m_groupFieldId = number(object, "groupFieldId");
            if (oldSetup)
                setFlagBit(m_inheritedBitmap, 29, true);
        } else {
            m_number = number(object, "number");
            m_lockedBitmap = bitmap(text(object, "lockedBitmap"));
            if (oldSetup) {
                setFlagBit(m_lockedBitmap, 29, false);
                setFlagBit(m_inheritedBitmap, 29, false);
            }
            const QString styleName = text(object, "styleName", 15);
            Field *found = (study && !styleName.trimmed().isEmpty()) ? study->getStyle(styleName) : nullptr;
            if (!found && study) {
                const QString type = text(object, "type");
                const char *fallback = "SimpleString";
                if (type == QLatin1String("Number")) fallback = "SimpleNumber";
                else if (type == QLatin1String("Choice")) fallback = "SimpleChoice";
                else if (type == QLatin1String("Check")) fallback = "SimpleCheck";
                else if (type == QLatin1String("Date")) fallback = "SimpleDate";
                else if (type == QLatin1String("Time")) fallback = "SimpleTime";
                else if (type == QLatin1String("VAS")) fallback = "SimpleVAS";
                found = study->getStyle(QLatin1String(fallback));
                Study::addSetupReaderWarning(
                        tr("Module: %1, Field: %2: Field with invalid style has been assigned the %3 style.")
                                .arg(m_module ? m_module->getName(false) : QString(), text(object, "name", 80),
                                     QLatin1String(fallback)));
            }
            m_style = found;
        }
        if (m_style && m_style->getType() == Unknown) {
            m_style->setType(String);
            Study::addSetupReaderWarning(
                    tr("Style: %1: Style with invalid type has been defined as String.").arg(m_style->getStyleName()));
        }
    }
    if (styleForm && m_type == Unknown) {
        m_type = String;
        Study::addSetupReaderWarning(
                tr("Style: %1: Style with invalid type has been defined as String.").arg(getStyleName()));
    }
    readCommonSetupKeys(object, styleForm, instanceField);
    return true;
}

void Field::readCommonSetupKeys(const QJsonObject &object, bool styleForm, bool instanceField)
{
    const int type = getType();
    const bool numberStringDate = type == Number || type == String || type == Date;
    setAttribute(AliasAttr, text(object, "alias", 80));
    setAttribute(NameAttr, text(object, "name", 80));
    setAttribute(DescriptionAttr, text(object, "description", 40));
    setAttribute(PromptAttr, text(object, "prompt", 1500));
    setAttribute(LegalAttr, text(object, "legal", 256));
    int level = number(object, "level");
    if (level < 0 || level > 7) {
        level = 0;
        QString warning;
        if (styleForm)
            warning = tr("Style: %1: Invalid reason level has been changed to None.").arg(getStyleName());
        else if (instanceField)
            warning = tr("Plate %1 Field %2: Invalid reason level has been changed to None.")
                              .arg(m_plate ? m_plate->number() : 0).arg(m_number);
        else
            warning = tr("Module: %1, Field: %2: Invalid reason level has been changed to None.")
                              .arg(m_module ? m_module->getName(false) : QString(), getName(false));
        Study::addSetupReaderWarning(warning);
    }
    setAttribute(LevelAttr, level);
    setReasonIfNonBlank(flag(object, "reasonIfNonBlank"));
    setAttribute(BlindedAttr, keyword(text(object, "blinded"), {"Yes", "Masked"}, 1, 0));
    setAttribute(ConstantAttr, flag(object, "constant"));
    setConstantValue(text(object, "constantValue", 4096));
    setRequired(keyword(text(object, "required"), {"Required", "Essential"}, 1, 0));
    if (instanceField) {
        const QJsonArray rects = array(object, "rects");
        for (int i = 0; i < rects.size(); ++i) {
            const QJsonObject rect = rects.at(i).toObject();
            if (rect.isEmpty()) {
                qDebug("Error: array element %d for rect not found\n", i);
                continue;
            }
            addRect(QRect(number(rect, "x"), number(rect, "y"), number(rect, "w"), number(rect, "h")));
        }
        m_onCrfRect = flag(object, "onCrfRect");
        if (m_onCrfRect && !m_rects.isEmpty())
            m_crfRect = m_rects.first();
        if (numberStringDate)
            setDisplay(number(object, "display"));
    }
    if (numberStringDate)
        setAttribute(StoreAttr, number(object, "store"));
    if (numberStringDate || type == Time)
        setAttribute(FormatAttr, text(object, "format"));
    if (numberStringDate)
        setAttribute(EncryptedAttr, flag(object, "encryptedData"));
    if (has(object, "codes")) {
        FieldCodings codings;
        const QJsonArray codes = array(object, "codes");
        for (int i = 0; i < codes.size(); ++i) {
            const QJsonObject code = codes.at(i).toObject();
            if (code.isEmpty()) {
                qDebug("Error: array element %d for codes not found\n", i);
                continue;
            }
            codings.setCode(i, qint16(quint16(number(code, "number") & 0xffff)));
            codings.setLabel(i, text(code, "label"));
            codings.setSubLabel(i, text(code, "subLabel"));
        }
        setCodings(codings);
    }
    setAttribute(HelpAttr, text(object, "help"));
    setAttribute(CommentAttr, text(object, "comment", 1500));
    setAttribute(InstructionAttr,
                 keyword(text(object, "instructionPosition"),
                         {"Above Prompt", "Above Field", "Below Field", "Below Prompt", "Field Right"}, 1, 0));
    setInstruction(text(object, "instruction", 1500));
    setAttribute(UnitsAttr, text(object, "units", 256));
    setAttribute(FieldEnterAttr, text(object, "fieldEnter", 500));
    setAttribute(FieldExitAttr, text(object, "fieldExit", 500));
    setAttribute(PlateEnterAttr, text(object, "plateEnter", 500));
    setAttribute(PlateExitAttr, text(object, "plateExit", 500));
    m_fillColor = colour(object, "fillColor");
    setSkipCondition(text(object, "skipCondition", 256));
    setAttribute(SkipAttr, number(object, "skipTo"));
    if (type == Choice && has(object, "codingColumns"))
        setAttribute(CodingColumnsAttr, number(object, "codingColumns"));
    if (type == Choice && has(object, "codingLabelPosition"))
        setCodingLabelPosition(keyword(text(object, "codingLabelPosition"), {"Right", "Top", "Left", "Bottom"}, 1, 0));
    if (type == Date) {
        setAttribute(YearCutoffAttr, number(object, "yearCutoff"));
        setAttribute(DateRoundingAttr, keyword(text(object, "dateRounding"), {"Beginning", "Middle", "End"}, 1, 0));
    }
    if (type == String || type == Date || type == Time || type == Choice)
        setAttribute(UseAttr,
                     keyword(text(object, "use"),
                             {"Visit Date", "eSignature Name", "eSignature Date", "eSignature Time",
                              "eSignature Reason", "Local Creation Timestamp", "Local Modification Timestamp",
                              "Local eSignature Timestamp", "Language"},
                             1, 0));
    setAttribute(MappingAttr, keyword(text(object, "mapping"), {"To Upper", "To Lower"}, 1, 0));
    setAttribute(LeftValueAttr, number(object, "leftValue"));
    setAttribute(RightValueAttr, number(object, "rightValue"));
    setAttribute(PrecisionAttr, number(object, "precision"));

    m_userProperties.clear();
    const QStringList used = readUserProperties(array(object, "userProperties"), "ZTVAR_USER", 11, m_userProperties);
    if (m_study) {
        for (const QString &name : used)
            m_study->addUsedUserProperty(name);
    }
}
