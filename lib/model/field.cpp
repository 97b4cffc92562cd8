#include "model/field.h"

#include "model/module.h"
#include "model/moduleref.h"
#include "model/plate.h"
#include "model/study.h"
#include "records/flagbits.h"

#include <QDebug>

namespace {

const int attributeCount = 32;

} // namespace

Field::Field(Module *module, bool newId, bool inheritAll)
{
    reset();
    m_module = module;
    if (module) {
        module->addField(this);
        m_study = module->study();
    }
    if (newId)
        takeNextId();
    if (inheritAll) {
        for (int k = 0; k < 31; ++k) {
            if (canOverride(k))
                setFlagBit(m_inheritedBitmap, uint(k), true);
        }
    }
}

Field::Field(ModuleRef *moduleRef, bool newId)
{
    reset();
    m_moduleRef = moduleRef;
    if (moduleRef) {
        m_plate = moduleRef->plate();
        m_study = m_plate ? m_plate->study() : moduleRef->study();
        moduleRef->addField(this);
    }
    if (newId)
        takeNextId();
}

Field::Field(Study *study, const QString &name, bool newId)
{
    reset();
    m_study = study;
    m_styleName = name;
    if (study)
        study->addStyle(name, this);
    if (newId)
        takeNextId();
}

QString Field::typeName(int type)
{
    static const char *const names[] = {"Unknown", "Number", "String", "Date", "VAS", "Choice", "Check", "Time"};
    return QLatin1String(type >= 0 && type <= 7 ? names[type] : names[0]);
}

void Field::reset()
{
    m_parent = nullptr;
    m_moduleRef = nullptr;
    m_module = nullptr;
    m_study = nullptr;
    m_style = nullptr;
    m_plate = nullptr;
    m_id = 0;
    m_groupFieldId = 0;
    m_number = 0;
    m_fillColor = QColor();
    m_leftValue = m_rightValue = 0;
    m_precision = 0;
    m_skipTo = 0;
    m_required = m_essential = false;
    m_blinded = 0;
    m_instructionPosition = 0;
    m_constant = m_encryptedData = false;
    m_use = m_mapping = m_dateRounding = m_level = 0;
    m_reasonIfNonBlank = false;
    m_type = 0;
    m_display = 0;
    m_designFlagA = m_designFlagB = false;
    m_usesStudyDateRounding = false;
    m_onCrfRect = false;
    m_lockedBitmap = m_inheritedBitmap = 0;
    m_store = 1;
    m_attribute31 = 1;
    m_codingLabelPosition = 1;
    m_codingColumns = 3;
    m_yearCutoff = 1940;
    m_instruction.clear();
    m_comment.clear();
    m_units.clear();
    m_constantValue.clear();
    m_format.clear();
    m_codings.clear();
    m_userProperties.clear();
}

void Field::takeNextId()
{
    if (!m_study)
        return;
    m_id = quint32(m_study->nextFieldId());
    m_study->setNextFieldId(int(m_id) + 1);
}

void Field::setId(quint32 id)
{
    m_id = id;
    if (m_study && qint64(id) >= qint64(m_study->nextFieldId()))
        m_study->setNextFieldId(int(id) + 1);
}

int Field::getNumber(bool absolute) const
{
    if (!absolute || !m_plate)
        return m_number;
    return m_number + 4 + (m_plate->isSequenceCoded() ? 1 : 0);
}

bool Field::isKeyField() const
{
    if (!m_plate)
        return false;
    const int absolute = getNumber(true);
    return absolute >= 4 && absolute <= 6;
}

void Field::setType(int type)
{
    m_type = m_style ? m_style->getType() : type;
}

int Field::getType() const
{
    const Field *f = this;
    while (f->m_style)
        f = f->m_style;
    return f->m_type;
}

void Field::setStyleName(const QString &name)
{
    if (!m_style && !name.isEmpty())
        m_styleName = name;
}

QString Field::getStyleName() const
{
    if (m_parent)
        return m_parent->getStyleName();
    if (m_style)
        return m_style->getStyleName();
    return m_styleName;
}

Module *Field::getModule() const
{
    if (m_moduleRef)
        return m_moduleRef->rootModule();
    return m_module;
}

QColor Field::getFillColor() const
{
    if (m_fillColor.isValid())
        return m_fillColor;
    if (m_plate)
        return m_plate->getFillColor(true);
    return QColor(Qt::white);
}

void Field::addRect(const QRect &rect)
{
    if (rect.isValid())
        m_rects.append(rect);
}

int Field::getFixedVisitNumber() const
{
    if (m_plate && getNumber(true) == 5)
        return m_plate->fixedVisit();
    return 0;
}

bool Field::isFixedVisitField() const
{
    return m_plate && getNumber(true) == 5 && m_plate->hasFixedVisit();
}

bool Field::hasSkip() const
{
    return getSkipTo() > 0 && !getSkipCondition().trimmed().isEmpty();
}

void Field::Copy(const Field *source)
{
    if (!source)
        return;
    if (!m_study)
        qDebug("Field::Copy - Study Pointer Error.");

    m_number = source->m_number;
    m_store = source->m_store;
    m_display = source->m_display;
    m_type = source->m_type;
    m_dateRounding = source->m_dateRounding;
    m_yearCutoff = source->m_yearCutoff;
    m_required = source->m_required;
    m_rects = source->m_rects;
    m_alias = source->m_alias;
    m_name = source->m_name;
    m_description = source->m_description;
    m_prompt = source->m_prompt;
    m_format = source->m_format;
    m_legal = source->m_legal;
    m_codings.assignFrom(source->m_codings);
    m_designFlagA = source->m_designFlagA;
    m_fieldEnter = source->m_fieldEnter;
    m_fieldExit = source->m_fieldExit;
    m_plateEnter = source->m_plateEnter;
    m_plateExit = source->m_plateExit;
    m_mapping = source->m_mapping;
    m_attribute31 = source->m_attribute31;
    m_use = source->m_use;
    m_designFlagB = source->m_designFlagB;
    m_usesStudyDateRounding = source->m_usesStudyDateRounding;
    m_leftValue = source->m_leftValue;
    m_rightValue = source->m_rightValue;
    m_precision = source->m_precision;
    m_help = source->m_help;
    m_comment = source->m_comment;
    m_units = source->m_units;
    m_skipTo = source->m_skipTo;
    m_skipCondition = source->m_skipCondition;
    m_level = source->m_level;
    m_reasonIfNonBlank = source->m_reasonIfNonBlank;
    m_blinded = source->m_blinded;
    m_constant = source->m_constant;
    m_constantValue = source->m_constantValue;
    m_encryptedData = source->m_encryptedData;
    m_essential = source->m_essential;
    m_styleName = source->m_styleName;

    m_style = nullptr;
    if (source->m_style && m_study) {
        const QString rootStyle = source->m_parent ? source->m_parent->getStyleName()
                                                   : source->m_style->getStyleName();
        m_style = m_study->getStyle(rootStyle);
    }

    m_lockedBitmap = source->m_lockedBitmap;
    m_inheritedBitmap = source->m_inheritedBitmap;
    m_onCrfRect = source->m_onCrfRect;
    m_crfRect = source->m_crfRect;
    m_fillColor = source->m_fillColor;
    m_codingLabelPosition = source->m_codingLabelPosition;
    m_codingColumns = source->m_codingColumns;
    m_instruction = source->m_instruction;
    m_instructionPosition = source->m_instructionPosition;
    m_userProperties = source->m_userProperties;
}

bool Field::isESignatureNameField() const { return getType() == String && getUse() == ESignatureNameUse; }
bool Field::isESignatureDateField() const { return getType() == Date && getUse() == ESignatureDateUse; }
bool Field::isESignatureTimeField() const { return getType() == Time && getUse() == ESignatureTimeUse; }

bool Field::isESignatureReasonField() const
{
    const int type = getType();
    return getUse() == ESignatureReasonUse && (type == String || type == Choice);
}

bool Field::isStringReasonField() const { return getType() == String && getUse() == ESignatureReasonUse; }
bool Field::isChoiceReasonField() const { return getType() == Choice && getUse() == ESignatureReasonUse; }
bool Field::isCreationTimestampField() const { return getType() == String && getUse() == LocalCreationTimestampUse; }

bool Field::isModificationTimestampField() const
{
    return getType() == String && getUse() == LocalModificationTimestampUse;
}

bool Field::isSignatureTimestampField() const
{
    return getType() == String && getUse() == LocalSignatureTimestampUse;
}

bool Field::isLanguageField() const { return getType() == String && getUse() == LanguageUse; }

bool Field::lessByAbsoluteNumber(const Field *a, const Field *b)
{
    // A missing item sorts first, so that the order stays a strict weak order.
    if (!a || !b)
        return !a && b;
    return a->getNumber(true) < b->getNumber(true);
}

// ---- The locking and inheritance rule ----

bool Field::isLocked(int k) const
{
    return (m_style && m_style->isLocked(k)) || (m_parent && m_parent->isLocked(k))
        || testFlagBit(m_lockedBitmap, uint(k));
}

bool Field::isInherited(int k) const
{
    return (m_style && m_style->isLocked(k)) || (m_parent && m_parent->isLocked(k))
        || testFlagBit(m_inheritedBitmap, uint(k));
}

bool Field::canOverride(int k) const
{
    return !(m_style && m_style->isLocked(k)) && !(m_parent && m_parent->isLocked(k));
}

void Field::setLocked(int k, bool on)
{
    setFlagBit(m_lockedBitmap, uint(k), on && canOverride(k));
}

void Field::setInherited(int k, bool on)
{
    setFlagBit(m_inheritedBitmap, uint(k), on && canOverride(k));
}

const Field *Field::holder(int k) const
{
    if (k < 0 || k >= attributeCount)
        return this;
    const quint32 bit = quint32(1) << k;
    // A field takes k from its source when the source locks it or the field
    // inherits it; both come down to the field's own inherited bit or a lock
    // somewhere above it.
    const Field *f = this;
    while (const Field *s = f->source()) {
        const bool fromSource = (f->m_inheritedBitmap & bit) || (f->m_parent && f->m_parent->locksBit(bit))
            || (f->m_style && f->m_style->locksBit(bit));
        if (!fromSource)
            return f;
        f = s;
    }
    return f;
}

bool Field::locksBit(quint32 bit) const
{
    return (m_lockedBitmap & bit) || (m_style && m_style->locksBit(bit)) || (m_parent && m_parent->locksBit(bit));
}

QVariant Field::ownAttribute(int k) const
{
    switch (k) {
    case NameAttr: return m_name;
    case AliasAttr: return m_alias;
    case DescriptionAttr: return m_description;
    case LegalAttr: return m_legal;
    case HelpAttr: return m_help;
    case BlindedAttr: return m_blinded;
    case DateRoundingAttr: return m_dateRounding;
    case YearCutoffAttr: return m_yearCutoff;
    case FormatAttr: return m_format;
    case LevelAttr: return m_level;
    case MappingAttr: return m_mapping;
    case FieldEnterAttr: return m_fieldEnter;
    case FieldExitAttr: return m_fieldExit;
    case PlateEnterAttr: return m_plateEnter;
    case PlateExitAttr: return m_plateExit;
    case SkipAttr: return m_skipTo;
    case LeftValueAttr: return int(m_leftValue);
    case RightValueAttr: return int(m_rightValue);
    case PrecisionAttr: return uint(m_precision);
    case StoreAttr: return m_store;
    case ConstantAttr: return m_constant;
    case PromptAttr: return m_prompt;
    case UseAttr: return m_use;
    case CommentAttr: return m_comment;
    case UnitsAttr: return m_units;
    case CodingColumnsAttr: return m_codingColumns;
    case InstructionAttr: return m_instructionPosition;
    case EncryptedAttr: return m_encryptedData;
    case Attribute31: return m_attribute31;
    default: return QVariant();
    }
}

QVariant Field::getAttribute(int k) const
{
    if (k < 0 || k >= attributeCount || k == RequiredAttr || k == 6 || k == CodesAttr)
        return QVariant();
    switch (k) {
    case BlindedAttr: return getBlinded();
    case DateRoundingAttr: return getDateRounding();
    case YearCutoffAttr: return getYearCutoff();
    default: return holder(k)->ownAttribute(k);
    }
}

void Field::setAttribute(int k, const QVariant &value)
{
    if (k < 0 || k >= 31 || k == RequiredAttr || k == 6 || k == CodesAttr)
        return;
    const Field *s = source();
    const QVariant v = (s && !canOverride(k)) ? s->getAttribute(k) : value;
    if (QString *text = textMember(k))
        *text = v.toString();
    else if (k == ConstantAttr || k == EncryptedAttr)
        storeFlag(k, v.toBool());
    else if (k == SkipAttr || k == LeftValueAttr || k == RightValueAttr || k == CodingColumnsAttr)
        storeNumber(k, v.toInt());
    else
        storeNumber(k, v.toUInt());
}

QString *Field::textMember(int k)
{
    switch (k) {
    case NameAttr: return &m_name;
    case AliasAttr: return &m_alias;
    case DescriptionAttr: return &m_description;
    case LegalAttr: return &m_legal;
    case HelpAttr: return &m_help;
    case FormatAttr: return &m_format;
    case FieldEnterAttr: return &m_fieldEnter;
    case FieldExitAttr: return &m_fieldExit;
    case PlateEnterAttr: return &m_plateEnter;
    case PlateExitAttr: return &m_plateExit;
    case PromptAttr: return &m_prompt;
    case CommentAttr: return &m_comment;
    case UnitsAttr: return &m_units;
    default: return nullptr;
    }
}

// Each member takes the low bits of the value, as the conversions of setAttribute give them.
void Field::storeNumber(int k, qint64 value)
{
    switch (k) {
    case BlindedAttr: m_blinded = isKeyField() ? 0 : quint32(value); break;
    case DateRoundingAttr: m_dateRounding = quint32(value); break;
    case YearCutoffAttr: m_yearCutoff = quint32(value); break;
    case LevelAttr: m_level = quint32(value); break;
    case MappingAttr: m_mapping = quint32(value); break;
    case SkipAttr: m_skipTo = int(value); break;
    case LeftValueAttr: m_leftValue = qint16(value); break;
    case RightValueAttr: m_rightValue = qint16(value); break;
    case PrecisionAttr: m_precision = quint16(value); break;
    case StoreAttr: m_store = quint32(value); break;
    case UseAttr: m_use = quint32(value); break;
    case CodingColumnsAttr: m_codingColumns = int(value); break;
    case InstructionAttr: m_instructionPosition = quint32(value); break;
    default: break;
    }
}

void Field::storeFlag(int k, bool on)
{
    if (k == ConstantAttr)
        m_constant = on;
    else if (k == EncryptedAttr)
        m_encryptedData = on;
}

quint32 Field::lockedBits() const
{
    return m_lockedBitmap | lockedAboveBits();
}

quint32 Field::lockedAboveBits() const
{
    return (m_style ? m_style->lockedBits() : 0) | (m_parent ? m_parent->lockedBits() : 0);
}

// The setup reader's way to setAttribute: typed, with the locks above looked up once per
// field. A locked attribute still takes the source's value through setAttribute.
void Field::readText(int k, const QString &text, quint32 lockedAbove)
{
    if (isLockedAbove(k, lockedAbove))
        setAttribute(k, text);
    else
        *textMember(k) = text;
}

void Field::readNumber(int k, int value, quint32 lockedAbove)
{
    if (isLockedAbove(k, lockedAbove))
        setAttribute(k, value);
    else
        storeNumber(k, value);
}

void Field::readFlag(int k, bool on, quint32 lockedAbove)
{
    if (isLockedAbove(k, lockedAbove))
        setAttribute(k, on);
    else
        storeFlag(k, on);
}

// ---- Typed getters ----

QString Field::getName(bool tr) const
{
    const QString &text = holder(NameAttr)->m_name;
    return tr ? translate(text) : text;
}

QString Field::getAlias(bool tr) const
{
    const QString &text = holder(AliasAttr)->m_alias;
    return tr ? translate(text) : text;
}

QString Field::getDescription(bool tr) const
{
    const QString &text = holder(DescriptionAttr)->m_description;
    return tr ? translate(text) : text;
}

QString Field::getLegal(bool tr) const
{
    const QString &text = holder(LegalAttr)->m_legal;
    return tr ? translate(text) : text;
}

QString Field::getHelp(bool tr) const
{
    const QString &text = holder(HelpAttr)->m_help;
    return tr ? translate(text) : text;
}

uint Field::getBlinded() const
{
    if (source() && isKeyField())
        return 0;
    return holder(BlindedAttr)->m_blinded;
}

uint Field::getDateRounding() const
{
    const Field *h = holder(DateRoundingAttr);
    if (!h->source() && h->m_study && h->isInherited(DateRoundingAttr))
        return h->m_study->dateRounding();
    return h->m_dateRounding;
}

uint Field::getYearCutoff() const
{
    const Field *h = holder(YearCutoffAttr);
    if (!h->source() && h->m_study && h->isInherited(YearCutoffAttr))
        return h->m_study->yearCutoff();
    return h->m_yearCutoff;
}

QString Field::getFormat() const { return holder(FormatAttr)->m_format; }
int Field::getReasonLevel() const { return int(holder(LevelAttr)->m_level); }
uint Field::getMapping() const { return holder(MappingAttr)->m_mapping; }
QString Field::getFieldEnter() const { return holder(FieldEnterAttr)->m_fieldEnter; }
QString Field::getFieldExit() const { return holder(FieldExitAttr)->m_fieldExit; }
QString Field::getPlateEnter() const { return holder(PlateEnterAttr)->m_plateEnter; }
QString Field::getPlateExit() const { return holder(PlateExitAttr)->m_plateExit; }
int Field::getSkipTo() const { return holder(SkipAttr)->m_skipTo; }
int Field::getLeftValue() const { return holder(LeftValueAttr)->m_leftValue; }
int Field::getRightValue() const { return holder(RightValueAttr)->m_rightValue; }
int Field::getScaleMinimum() const { return qMin(getLeftValue(), getRightValue()); }
int Field::getScaleMaximum() const { return qMax(getLeftValue(), getRightValue()); }
int Field::getPrecision() const { return holder(PrecisionAttr)->m_precision; }
uint Field::getStore() const { return holder(StoreAttr)->m_store; }
bool Field::isConstant() const { return holder(ConstantAttr)->m_constant; }

QString Field::getPrompt(bool tr) const
{
    const QString &text = holder(PromptAttr)->m_prompt;
    return tr ? translate(text) : text;
}

uint Field::getUse() const { return holder(UseAttr)->m_use; }

QString Field::getComment(bool tr) const
{
    const QString &text = holder(CommentAttr)->m_comment;
    return tr ? translate(text) : text;
}

QString Field::getUnits(bool tr) const
{
    const QString &text = holder(UnitsAttr)->m_units;
    return tr ? translate(text) : text;
}

int Field::getCodingColumns() const { return holder(CodingColumnsAttr)->m_codingColumns; }
uint Field::getInstructionPosition() const { return holder(InstructionAttr)->m_instructionPosition; }
bool Field::isEncrypted() const { return holder(EncryptedAttr)->m_encryptedData; }

bool Field::isRequired() const { return holder(RequiredAttr)->m_required; }

bool Field::isEssential() const
{
    if (isKeyField())
        return true;
    return holder(RequiredAttr)->m_essential;
}

bool Field::getReasonIfNonBlank() const { return holder(LevelAttr)->m_reasonIfNonBlank; }
QString Field::getSkipCondition() const { return holder(SkipAttr)->m_skipCondition; }
QString Field::getConstantValue() const { return holder(ConstantAttr)->m_constantValue; }

QString Field::getInstruction(bool tr) const
{
    const QString &text = holder(InstructionAttr)->m_instruction;
    return tr ? translate(text) : text;
}

int Field::getCodingLabelPosition() const { return holder(CodingColumnsAttr)->m_codingLabelPosition; }
uint Field::getAttribute31() const { return holder(Attribute31)->m_attribute31; }

// ---- Codings ----

FieldCodings Field::getCodings() const
{
    const Field *p = holder(CodesAttr);
    FieldCodings codings(p->m_codings);
    if (p->m_parent && p->canOverride(CodesAttr)) {
        const int type = p->getType();
        if (type == Check) {
            codings.truncate(2);
        } else if (type == Choice) {
            const bool paper = !p->m_plate || !p->m_plate->isECRF();
            const int rectangles = int(p->m_rects.size());
            if (paper && rectangles > 1)
                codings.truncate(rectangles + 1);
        }
    }
    return codings;
}

qint16 Field::getBoxCode(int box) const
{
    return holder(CodesAttr)->m_codings.code(box);
}

QString Field::getCodeLabel(int box, bool tr) const
{
    bool found = false;
    return holder(CodesAttr)->m_codings.getLabel(box, found, tr ? this : nullptr);
}

QString Field::getCodeSubLabel(int box, bool tr) const
{
    bool found = false;
    return holder(CodesAttr)->m_codings.getSubLabel(box, found, tr ? this : nullptr);
}

// ---- Setters with rules of their own ----

void Field::setConstantValue(const QString &text)
{
    const Field *s = source();
    m_constantValue = (s && !canOverride(ConstantAttr)) ? s->getConstantValue() : text;
}

void Field::setSkipCondition(const QString &text)
{
    const Field *s = source();
    m_skipCondition = (s && !canOverride(SkipAttr)) ? s->getSkipCondition() : text;
}

void Field::setInstruction(const QString &text)
{
    const Field *s = source();
    m_instruction = (s && !canOverride(InstructionAttr)) ? s->getInstruction(false) : text;
}

void Field::setCodingLabelPosition(int position)
{
    const Field *s = source();
    m_codingLabelPosition = (s && !canOverride(CodingColumnsAttr)) ? s->getCodingLabelPosition() : position;
}

void Field::setReasonIfNonBlank(bool on)
{
    const Field *s = source();
    m_reasonIfNonBlank = (s && !canOverride(LevelAttr)) ? s->getReasonIfNonBlank() : on;
}

void Field::setRequired(int value)
{
    const Field *s = source();
    if (s && !canOverride(RequiredAttr)) {
        m_required = s->isRequired();
        m_essential = s->isEssential();
        return;
    }
    if (isKeyField()) {
        m_required = m_essential = true;
        return;
    }
    switch (value) {
    case 0: m_required = m_essential = false; break;
    case 1: m_required = true; m_essential = false; break;
    case 2: m_required = m_essential = true; break;
    default: break;
    }
}

void Field::setCodings(const FieldCodings &codings)
{
    if (canOverride(CodesAttr))
        m_codings.assignFrom(codings);
}

void Field::setBoxCode(int box, qint16 code)
{
    const Field *s = source();
    m_codings.setCode(box, (s && !canOverride(CodesAttr)) ? s->getBoxCode(box) : code);
}

void Field::setCodeLabel(int box, const QString &text)
{
    const Field *s = source();
    m_codings.setLabel(box, (s && !canOverride(CodesAttr)) ? s->getCodeLabel(box, false) : text);
}

// ---- Mask maintenance ----

void Field::lockDefinedAttributes()
{
    const int type = getType();
    const bool isDate = type == Date;
    auto lock = [this](int k, bool on) { setLocked(k, on); };

    lock(AliasAttr, !getAlias().isEmpty());
    lock(NameAttr, !getName().isEmpty());
    lock(DescriptionAttr, !getDescription().isEmpty());
    lock(PromptAttr, !getPrompt().isEmpty());
    lock(LegalAttr, isDate ? (!getLegal().isEmpty() && !getFormat().isEmpty()) : !getLegal().isEmpty());
    lock(StoreAttr, isDate ? (getStore() >= 2 && !getFormat().isEmpty()) : getStore() > 1);
    lock(6, false);
    lock(FormatAttr, !getFormat().isEmpty());
    lock(HelpAttr, !getHelp().isEmpty());
    lock(CommentAttr, !getComment().isEmpty());
    lock(UnitsAttr, !getUnits().isEmpty());
    lock(FieldEnterAttr, !getFieldEnter().isEmpty());
    lock(FieldExitAttr, !getFieldExit().isEmpty());
    lock(PlateEnterAttr, !getPlateEnter().isEmpty());
    lock(PlateExitAttr, !getPlateExit().isEmpty());
    lock(RequiredAttr, isEssential() || isRequired());
    lock(BlindedAttr, getBlinded() != 0);
    lock(UseAttr, getUse() != 0);
    lock(DateRoundingAttr, getDateRounding() != 0);
    lock(PrecisionAttr, getPrecision() != 0);
    lock(LeftValueAttr, getLeftValue() != 0);
    lock(RightValueAttr, getRightValue() != 0);
    lock(ConstantAttr, isConstant());
    lock(EncryptedAttr, isEncrypted());
    lock(YearCutoffAttr, m_study ? getYearCutoff() != m_study->yearCutoff() : getYearCutoff() != 1940);
    lock(LevelAttr, m_level != 0);
    lock(MappingAttr, m_mapping != 0);
    lock(SkipAttr, getSkipTo() != 0 || !getSkipCondition().isEmpty());

    const FieldCodings codings = getCodings();
    bool codesDefined = !codings.isEmpty();
    if (codesDefined && m_study && m_study->setupOlderThan3_8()) {
        codesDefined = false;
        for (const int box : codings.boxes()) {
            if (codings.code(box) != 0 && !codings.labels.value(box).trimmed().isEmpty()) {
                codesDefined = true;
                break;
            }
        }
    }
    lock(CodesAttr, codesDefined);
    lock(CodingColumnsAttr, type == Choice && getCodingColumns() != 3);
    lock(InstructionAttr, getInstructionPosition() != 0);
    lock(Attribute31, getAttribute31() == 2);
}

void Field::computeInherited()
{
    const Field *s = source();
    if (!s)
        return;
    for (int k = 0; k < 31; ++k) {
        const QString theirs = s->getAttribute(k).toString();
        const QString mine = getAttribute(k).toString();
        bool inherit = false;
        if (m_parent) {
            inherit = mine == theirs;
        } else {
            bool isNumber = false;
            const double number = theirs.toDouble(&isNumber);
            inherit = !theirs.isEmpty() && (!isNumber || number != 0) && mine == theirs;
        }
        setInherited(k, inherit);
    }
}

#include "moc_field.cpp"
