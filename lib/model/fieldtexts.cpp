#include "model/field.h"

#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"

#include <QStringList>

QString Field::translate(const QString &text, const QString &extra) const
{
    if (!m_study)
        return text;
    const QString context = m_plate ? QStringLiteral("PLATE:%1").arg(m_plate->number()) : QString();
    return m_study->translate(text, context, extra);
}

QString Field::expandMetaWords(const QString &text, const Plate *plate, int fieldNumber)
{
    if (!plate || !text.contains(QLatin1String("$(")))
        return text;
    QString out = text;
    out.replace(QLatin1String("$(rplate)"), QString::number(plate->number()));
    out.replace(QLatin1String("$(plate)"), QStringLiteral("%1").arg(plate->number(), 3, 10, QLatin1Char('0')));
    out.replace(QLatin1String("$(field)"), QString::number(fieldNumber));
    return out;
}

QString Field::getExpandedName(bool tr) const
{
    const QString text = expandMetaWords(getName(false), m_plate, getNumber(true) + 1);
    return tr ? translate(text) : text;
}

QString Field::getExpandedAlias(bool tr) const
{
    const QString text = expandMetaWords(getAlias(false), m_plate, getNumber(true) + 1);
    return tr ? translate(text) : text;
}

QString Field::getExpandedDescription(bool tr) const
{
    const QString text = expandMetaWords(getDescription(false), m_plate, getNumber(true) + 1);
    return tr ? translate(text) : text;
}

QString Field::getExpandedPrompt(bool tr) const
{
    const QString text = expandMetaWords(getPrompt(false), m_plate, getNumber(true) + 1);
    return tr ? translate(text) : text;
}

QString Field::getExpandedLegal() const
{
    QString legal = getLegal(false);
    const int type = getType();
    if (type == VAS) {
        legal.replace(QLatin1String("$(min)"), QString::number(getScaleMinimum()));
        legal.replace(QLatin1String("$(max)"), QString::number(getScaleMaximum()));
    } else if ((type == Choice || type == Check) && legal.contains(QLatin1Char('$'))) {
        const bool onECRF = m_plate && m_plate->isECRF();
        const int n = (onECRF || m_rects.size() <= 1) ? getCodings().count() : int(m_rects.size()) + 1;
        QStringList codes;
        for (int box = 0; box < n; ++box)
            codes.append(QString::number(quint16(getBoxCode(box))));
        legal = codes.join(QLatin1Char(','));
    }
    return legal;
}

QString Field::getExpandedHelp(bool tr) const
{
    QString help = getHelp(false);
    if (help.contains(QLatin1String("$(legal)"))) {
        const QString legal = getExpandedLegal();
        help.replace(QLatin1String("$(legal)"), legal.isEmpty() ? QStringLiteral("(undefined)") : legal);
    }
    return tr ? translate(help) : help;
}

QString Field::getCodeText(int box, bool preferSubLabel, bool tr) const
{
    QString text;
    if (preferSubLabel) {
        if (m_study && m_study->blankSubLabel() && box == getBoxCode(0))
            return QString();
        text = getCodeSubLabel(box, tr);
    }
    if (text.isEmpty())
        text = getCodeLabel(box, tr);
    if (text.isEmpty())
        text = QString::number(quint16(getBoxCode(box)));
    return text;
}

QString Field::getPropertyText(int index, int value) const
{
    switch (index) {
    case 0: return getExpandedDescription(true);
    case 1: return typeName(getType());
    case 2: return getExpandedPrompt(true);
    case 3: return getUnits(true);
    case 4: return getComment(true);
    case 5:
    case 6: {
        if (value < 0)
            return QString();
        for (const int box : getCodings().boxes()) {
            if (getBoxCode(box) == value)
                return index == 5 ? getCodeLabel(box, true) : getCodeText(box, true, true);
        }
        return QString();
    }
    case 7: return getExpandedHelp(true);
    case 8: return getInstruction(true);
    case 9: return m_moduleRef ? QString::number(m_moduleRef->instance()) : QString();
    case 10: return m_moduleRef ? m_moduleRef->getModuleName(false) : QString();
    case 11: {
        const Module *module = m_moduleRef ? m_moduleRef->rootModule() : nullptr;
        return module ? module->getDescription(true) : QString();
    }
    default:
        break;
    }
    if (index >= 12 && index <= 31) {
        const auto it = m_userProperties.constFind(index);
        return it == m_userProperties.constEnd() ? QString() : translate(it.value());
    }
    return QString();
}

QString Field::getPrintLabel() const
{
    if (!m_study)
        return getName(false);
    const int setting = m_study->fieldLabelSetting();
    if (setting == -1)
        return getExpandedAlias(false);
    if (setting >= 0 && setting <= 19) {
        const QString text = getPropertyText(12 + setting);
        if (!text.isEmpty())
            return text;
        return m_study->fieldLabelFallback() ? getName(false) : getExpandedAlias(false);
    }
    return getName(false);
}
