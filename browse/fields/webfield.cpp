// Building a row of the web-style page from its field.
#include "fields/webfield.h"

#include "fields/choicegroup.h"
#include "fields/fieldpreferences.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "fields/webframe.h"
#include "fields/webtable.h"
#include "fields/zttextwidget.h"
#include "fields/ztvaswidget.h"
#include "model/field.h"
#include "model/fieldcodings.h"
#include "model/plate.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kPromptWidth = 220;
const int kHelpWidth = 24;

QFrame *plainFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

QLabel *richLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(true);
    return label;
}

// The height a word-wrapped label needs at its width.
int wrappedHeight(const QLabel *label)
{
    const int forWidth = label->heightForWidth(label->width());
    return forWidth > 0 ? forWidth : label->sizeHint().height();
}

// Breaks a long help text into lines of about 50 characters for its tooltip.
QString brokenHelp(QString help)
{
    if (help.size() <= 60)
        return help;
    qsizetype lastBreak = 0;
    for (qsizetype i = 50; i < help.size(); ++i) {
        if (help.at(i) == QLatin1Char(' ') && i - lastBreak >= 50) {
            help[i] = QLatin1Char('\n');
            lastBreak = i;
        }
    }
    return help;
}

} // namespace

WebField::WebField(QList<WebField *> *pageRows, FieldGroupRegistry *groups, Plate *plate, Field *field,
                   QWidget *parent, bool isCell, int cellWidth, bool cellShowsLabels)
    : QWidget(parent), cell(isCell), m_container(parent), m_plate(plate), m_field(field), m_pageRows(pageRows),
      m_groups(groups), m_cellWidth(cellWidth), m_cellShowsLabels(cellShowsLabels)
{
    baseHeight = cell ? 28 : 50;
    m_minLabelWidth = cell ? 40 : 60;
    if (plate && plate->isLandscape()) {
        m_wideExtra = 40;
        rowWidth = 1100;
        m_rightExtra = 240;
    }
    buildTree();
    buildContents(cellShowsLabels);
    m_colourLabels << promptLabel << unitsLabel;
    if (fieldWidget) {
        fieldWidget->setGuardedOverlay(this);
        fieldWidget->inCell = cell;
        fieldWidget->installEventFilter(this);
    }
    for (QWidget *watched : {static_cast<QWidget *>(promptLabel), static_cast<QWidget *>(helpMark),
                             static_cast<QWidget *>(statusStrip), static_cast<QWidget *>(mainLine),
                             static_cast<QWidget *>(abovePromptFrame), static_cast<QWidget *>(aboveFieldFrame),
                             static_cast<QWidget *>(belowFieldFrame), static_cast<QWidget *>(belowPromptFrame)})
        watched->installEventFilter(this);
}

QFrame *WebField::instructionFrame(const char *frameName, const char *layoutName, const char *spacerName,
                                   const char *labelName, QLabel **label, QLabel **leading)
{
    QFrame *frame = plainFrame(this, frameName);
    frame->setFixedWidth(rowWidth);
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (leading) {
        *leading = new QLabel(frame);
        (*leading)->setObjectName(QString::fromLatin1(spacerName));
        (*leading)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        layout->addWidget(*leading);
    }
    *label = richLabel(frame, labelName);
    (*label)->setFixedWidth(rowWidth);
    layout->addWidget(*label);
    return frame;
}

void WebField::buildTree()
{
    setFixedWidth(rowWidth);
    setFixedHeight(34);
    vLayout = new QVBoxLayout(this);
    vLayout->setObjectName(QStringLiteral("m_vLyt"));
    vLayout->setSpacing(0);
    vLayout->setContentsMargins(0, 0, 0, 0);

    spacer = new QLabel(this);
    spacer->setObjectName(QStringLiteral("m_tLb"));
    spacer->setFixedHeight(8);
    QLabel *aboveSpacer = nullptr;
    QLabel *belowSpacer = nullptr;
    abovePromptFrame = instructionFrame("m_apFm", "apLyt", nullptr, "m_apLb", &abovePromptLabel, nullptr);
    abovePromptLabel->setIndent(2);
    aboveFieldFrame = instructionFrame("m_afFm", "afLyt", "m_alLb", "m_afLb", &aboveFieldLabel, &aboveSpacer);
    belowFieldFrame = instructionFrame("m_bfFm", "bfLyt", "m_blLb", "m_bfLb", &belowFieldLabel, &belowSpacer);
    belowPromptFrame = instructionFrame("m_bpFm", "bpLyt", nullptr, "m_bpLb", &belowPromptLabel, nullptr);
    belowPromptLabel->setIndent(2);

    mainLine = plainFrame(this, "m_widFm");
    mainLine->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    mainLine->setMinimumSize(rowWidth, 34);
    mainLine->setMaximumSize(rowWidth, 34);
    hLayout = new QHBoxLayout(mainLine);
    hLayout->setObjectName(QStringLiteral("m_hLyt"));
    hLayout->setSpacing(2);
    hLayout->setContentsMargins(1, 1, 1, 1);

    promptLabel = new QLabel(mainLine);
    promptLabel->setObjectName(QStringLiteral("m_fLb"));
    promptLabel->setMinimumSize(40, 0);
    promptLabel->setFixedWidth(kPromptWidth);
    promptLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    promptLabel->setTextFormat(Qt::RichText);
    promptLabel->setOpenExternalLinks(true);
    promptLabel->setWordWrap(true);
    QFont bold = promptLabel->font();
    bold.setWeight(QFont::Bold);
    promptLabel->setFont(bold);

    helpMark = new QLabel(mainLine);
    helpMark->setObjectName(QStringLiteral("m_hLb"));
    helpMark->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    helpMark->setFixedSize(kHelpWidth, 24);
    helpMark->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    helpMark->setScaledContents(true);

    statusStrip = new QLabel(mainLine);
    statusStrip->setObjectName(QStringLiteral("m_sLb"));
    statusStrip->setFixedSize(cell ? 10 : 24, 30);
    statusStrip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    editorFrame = plainFrame(mainLine, "m_wFm");
    editorFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    editorFrame->setMinimumSize(cell ? 30 : 200, 30);
    editorFrame->setFixedHeight(30);

    unitsLabel = new QLabel(mainLine);
    unitsLabel->setObjectName(QStringLiteral("m_uLb"));
    unitsLabel->setMinimumSize(0, 0);
    unitsLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    unitsLabel->setIndent(4);
    QFont smaller = unitsLabel->font();
    smaller.setPointSize(qMax(1, smaller.pointSize() - 1));
    unitsLabel->setFont(smaller);

    rightLabel = new QLabel(mainLine);
    rightLabel->setObjectName(QStringLiteral("m_rLb"));
    rightLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rightLabel->setMinimumHeight(30);
    rightLabel->setWordWrap(true);
    rightLabel->setTextFormat(Qt::RichText);
    rightLabel->setOpenExternalLinks(true);

    hLayout->addWidget(promptLabel);
    hLayout->addWidget(helpMark);
    hLayout->addWidget(statusStrip);
    if (cell) {
        hLayout->addWidget(editorFrame);
    } else {
        auto *editorBox = new QVBoxLayout;
        editorBox->setSpacing(0);
        editorBox->setContentsMargins(0, 0, 0, 0);
        editorBox->addWidget(editorFrame);
        QFrame *filler = plainFrame(mainLine, "m_fillFm");
        filler->setMinimumHeight(0);
        filler->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        editorBox->addWidget(filler);
        hLayout->addLayout(editorBox);
    }
    hLayout->addWidget(unitsLabel);
    hLayout->addWidget(rightLabel);

    vLayout->addWidget(spacer);
    vLayout->addWidget(abovePromptFrame);
    vLayout->addWidget(aboveFieldFrame);
    vLayout->addWidget(mainLine);
    vLayout->addWidget(belowFieldFrame);
    vLayout->addWidget(belowPromptFrame);

    const int promptBlock = kHelpWidth + statusStrip->width() + kPromptWidth + 6;
    aboveSpacer->setFixedWidth(promptBlock);
    belowSpacer->setFixedWidth(promptBlock);
    aboveFieldLabel->setFixedWidth(rowWidth - promptBlock);
    belowFieldLabel->setFixedWidth(rowWidth - promptBlock);
    for (QWidget *optional : {static_cast<QWidget *>(spacer), static_cast<QWidget *>(abovePromptFrame),
                              static_cast<QWidget *>(aboveFieldFrame), static_cast<QWidget *>(belowFieldFrame),
                              static_cast<QWidget *>(belowPromptFrame)})
        optional->hide();
}

int WebField::placeInstruction(const QString &instruction, int position)
{
    QLabel *label = nullptr;
    QFrame *frame = nullptr;
    switch (position) {
    case 1:
        label = abovePromptLabel;
        frame = abovePromptFrame;
        break;
    case 2:
        label = aboveFieldLabel;
        frame = aboveFieldFrame;
        break;
    case 3:
        label = belowFieldLabel;
        frame = belowFieldFrame;
        break;
    case 4:
        label = belowPromptLabel;
        frame = belowPromptFrame;
        break;
    default:
        return 0;
    }
    const int height = setRichLabelText(label, label->width(), instruction, true);
    frame->setFixedHeight(height);
    frame->show();
    if (position == 2 || position == 3)
        m_colourLabels << label;
    return height;
}

void WebField::registerGroup(const QString &prompt)
{
    const int groupId = m_field->getGroupFieldId();
    const int key = groupId != 0 ? groupId : int(m_field->getId());
    continuesGroup = groupId != 0 && groupId != int(m_field->getId());
    headsGroup = groupId != 0 && groupId == int(m_field->getId());
    if (!m_groups)
        return;
    FieldGroup *entry = m_groups->value(key, nullptr);
    if (!entry) {
        entry = new FieldGroup;
        entry->key = key;
        m_groups->insert(key, entry);
    }
    const int number = m_field->getNumber(true);
    if (!entry->fieldNumbers.contains(number))
        entry->fieldNumbers.append(number);
    if (!entry->rows.contains(this))
        entry->rows.append(this);
    if (headsGroup) {
        groupTitle = prompt;
        entry->title = prompt;
    }
}

void WebField::buildContents(bool cellShowsLabels)
{
    if (!m_field || !m_plate)
        return;
    QString prompt = m_field->getExpandedPrompt(true);
    const QString help = brokenHelp(m_field->getExpandedHelp(true));
    const QString units = m_field->getUnits(true);
    const QString instruction = m_field->getInstruction(true);
    const int position = cell ? 0 : int(m_field->getInstructionPosition());
    const int promptBlock = kHelpWidth + statusStrip->width() + kPromptWidth + 6;
    int editorWidth = m_rightExtra - promptBlock + 854;
    if (!instruction.isEmpty())
        placeInstruction(instruction, position);
    if (prompt.isEmpty())
        prompt = m_field->getExpandedDescription(true);
    if (prompt.isEmpty())
        prompt = m_field->getExpandedName(true);
    m_prompt = prompt;
    registerGroup(prompt);
    if (!continuesGroup) {
        spacer->show();
        promptLabel->setText(prompt);
    }
    unitsLabel->setText(units);
    helpMark->setToolTip(help);
    helpText = help;
    int unitsWidth = 0;
    if (units.isEmpty()) {
        unitsLabel->hide();
        unitsLabel->setFixedWidth(0);
    } else {
        unitsWidth = QFontMetrics(unitsLabel->font()).horizontalAdvance(units) + 6;
        unitsLabel->setFixedWidth(unitsWidth);
    }
    if (cell && m_cellWidth >= 1) {
        int room = m_cellWidth - unitsWidth;
        if (room < 30) {
            unitsLabel->hide();
            unitsWidth = 0;
            room = m_cellWidth;
            if (m_cellWidth < 30) {
                statusStrip->hide();
                statusStrip->setFixedWidth(0);
                editorWidth = m_cellWidth;
            } else {
                editorWidth = room - statusStrip->width();
            }
        } else {
            editorWidth = room - statusStrip->width();
        }
    }
    promptLabel->setIndent(showsRequiredMark(false) ? 10 : 5);
    buildEditor(editorWidth, prompt, instruction, position, unitsWidth, cellShowsLabels);

    if (!cell) {
        if (!fieldWidget || fieldWidget->widgetType != FieldWidget::TextBox) {
            const int grow = wrappedHeight(promptLabel) - promptLabel->height();
            if (grow > 0) {
                mainLine->setFixedHeight(mainLine->height() + grow + 4);
                setFixedHeight(height() + grow + 4);
            }
        }
        if (!continuesGroup)
            setFixedHeight(height() + spacer->height());
        for (QFrame *frame : {abovePromptFrame, aboveFieldFrame, belowFieldFrame, belowPromptFrame}) {
            if (frame->isHidden())
                continue;
            setFixedHeight(height() + frame->height());
            if (fieldWidget && fieldWidget->widgetType == FieldWidget::TextBox)
                instructionHeight = frame->height();
        }
    }
    m_rowHeight = height();
    m_promptHeight = promptLabel->height();
    m_helpHeight = helpMark->height();
    m_statusHeight = statusStrip->height();
    m_mainHeight = mainLine->height();
    if (fieldWidget) {
        connect(fieldWidget, &FieldWidget::VisibleChanged, this, &WebField::slotVisibleChanged);
        connect(fieldWidget, &FieldWidget::ResizeHeight, this, &WebField::slotResizeHeight);
        connect(fieldWidget, &FieldWidget::ResizeWidth, this, &WebField::slotResizeWidth);
    }
}

void WebField::prepare(bool withInputMask)
{
    if (!fieldWidget)
        return;
    if (withInputMask)
        fieldWidget->setupInputMask();
    fieldWidget->setEditable(!fieldWidget->isKeyField());
    fieldWidget->setBlinded(m_field->getBlinded() == 1);
    fieldWidget->setEditorToolTip(m_prompt);
}

void WebField::buildEditor(int editorWidth, const QString &prompt, const QString &instruction, int position,
                           int unitsWidth, bool cellShowsLabels)
{
    Q_UNUSED(prompt);
    const int type = m_field->getType();
    int inner = editorWidth;
    if (cell && (type == Field::Number || type == Field::String || type == Field::Date || type == Field::Time))
        inner = editorWidth - 4;
    else if (cell && type == Field::VAS)
        inner = editorWidth - 12;
    const int width = qMax(inner, 16);
    int frameWidthForRight = editorWidth;
    switch (type) {
    case Field::Number: {
        const bool controlDate = m_plate->isControlNumberPlate() && m_field->getNumber(true) == 8;
        buildNumberEditor(controlDate ? FieldWidget::DateLine : FieldWidget::NumberLine, width);
        break;
    }
    case Field::Time:
        buildNumberEditor(FieldWidget::TimeLine, width);
        break;
    case Field::String:
        buildStringEditor(inner, instruction, position, unitsWidth);
        break;
    case Field::Date:
        buildDateEditor(width);
        break;
    case Field::Choice:
        if (position == 5)
            frameWidthForRight = editorWidth - 80 - m_wideExtra;
        buildChoiceEditor(editorWidth, position, cellShowsLabels);
        break;
    case Field::Check:
        buildCheckEditor(editorWidth, cellShowsLabels);
        break;
    case Field::VAS:
        buildScaleEditor(width);
        break;
    default:
        break;
    }
    if (fieldWidget && fieldWidget->widgetType != FieldWidget::TextBox)
        placeRightInstruction(frameWidthForRight, unitsWidth, instruction, position);
}

void WebField::placeRightInstruction(int editorWidth, int unitsWidth, const QString &instruction, int position)
{
    if (instruction.isEmpty() || position != 5)
        return;
    int room = m_rightExtra + editorWidth - unitsWidth - editorFrame->width() - 2;
    if (fieldWidget && (fieldWidget->widgetType == FieldWidget::ChoiceBoxes
                        || fieldWidget->widgetType == FieldWidget::ComboBox))
        room = qMax(room, m_wideExtra + 80);
    if (room <= 49)
        return;
    setRichLabelText(rightLabel, room, instruction, false);
    rightLabel->setFixedWidth(room);
    const int labelHeight = wrappedHeight(rightLabel);
    if (labelHeight > editorFrame->height()) {
        rightLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        editorFrame->setFixedHeight(labelHeight);
        mainLine->setFixedHeight(labelHeight);
        setFixedHeight(labelHeight);
    }
    m_colourLabels << rightLabel;
}

void WebField::buildNumberEditor(int widgetType, int width)
{
    const QString name = editorName();
    fieldWidget = new FieldWidget(widgetType, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setLineGeometry(QRect(2, 0, width, 28));
    prepare(true);
    if (fieldWidget->width() > width) {
        if (QWidget *editor = fieldWidget->editorWidget())
            editor->resize(width - 4, editor->height());
        fieldWidget->resize(width, fieldWidget->height());
        editorFrame->setFixedWidth(width);
    } else {
        editorFrame->setFixedWidth(fieldWidget->width());
    }
}

void WebField::buildStringEditor(int inner, const QString &instruction, int position, int unitsWidth)
{
    const int store = int(m_field->getStore());
    bool longText = store > 40;
    const int width = cell && inner >= 100 ? qMax(inner - 10, 16) : qMax(inner, 16);
    if (cell && store <= 40)
        longText = QFontMetrics(font()).horizontalAdvance(QString(store, QLatin1Char('A'))) > width;
    const QString name = editorName();
    if ((m_plate->number() == 501 && m_field->getNumber(true) == 6) || !longText) {
        const int type = m_plate->number() == 501 && m_field->getNumber(true) == 6 ? FieldWidget::NumberLine
                                                                                     : FieldWidget::StringLine;
        fieldWidget = new FieldWidget(type, editorFrame, name, true);
        fieldWidget->field = m_field;
        fieldWidget->setLineGeometry(QRect(2, 0, width, 28));
        editorFrame->setFixedWidth(fieldWidget->width());
        prepare(true);
        return;
    }
    rightLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!cell)
        baseHeight = qMax(baseHeight, wrappedHeight(promptLabel));
    if (!instruction.isEmpty() && position == 5 && m_rightExtra - unitsWidth > 49) {
        baseHeight = qMax(baseHeight, setRichLabelText(rightLabel, m_rightExtra - unitsWidth, instruction, false));
        m_colourLabels << rightLabel;
    }
    const QRect box(1, 1, qMax(width - 6, 16), baseHeight);
    mainLine->setFixedHeight(baseHeight + 8);
    editorFrame->setFixedHeight(baseHeight + 4);
    fieldWidget = new FieldWidget(FieldWidget::TextBox, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setTextGeometry(box);
    editorFrame->setFixedWidth(fieldWidget->width() + 4);
    helpMark->setFixedHeight(baseHeight + 4);
    statusStrip->setFixedHeight(baseHeight + 4);
    setFixedHeight(baseHeight + 8);
    if (fieldWidget->textEditor) {
        m_savedEditorRect = fieldWidget->textEditor->boxRect;
        m_savedEditorOuterRect = fieldWidget->textEditor->expandedRect;
        m_savedEditorHeight = fieldWidget->textEditor->height();
    }
    prepare(true);
}

void WebField::buildDateEditor(int width)
{
    const QString name = editorName();
    fieldWidget = new FieldWidget(FieldWidget::DateLine, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setLineGeometry(QRect(2, 0, width, 28));
    prepare(true);
    const int shown = fieldWidget->width();
    if (!cell || shown + 30 < width) {
        editorFrame->setFixedWidth(shown + 30);
    } else if (shown < width) {
        editorFrame->setFixedWidth(width);
        fieldWidget->dateButtonShift = width - shown;
    } else {
        if (QWidget *editor = fieldWidget->editorWidget())
            editor->resize(width - 4, editor->height());
        fieldWidget->resize(width, fieldWidget->height());
        editorFrame->setFixedWidth(width);
        fieldWidget->dateButtonShift = 0;
    }
}

QLabel *WebField::codeLabel(const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, editorFrame);
    label->setAlignment(alignment);
    label->setIndent(0);
    label->setToolTip(text);
    m_codeLabels << label;
    return label;
}

int WebField::fitCodeLabel(QLabel *label, int width, int *rowMax)
{
    label->setFixedWidth(width);
    label->setWordWrap(true);
    m_colourLabels << label;
    const int wanted = wrappedHeight(label);
    if (wanted >= 31)
        *rowMax = qMax(*rowMax, wanted);
    const int height = wanted < 31 ? 30 : wanted;
    label->setFixedHeight(height);
    return height;
}

QList<int> WebField::sortedCodes() const
{
    QList<int> codes;
    for (const qint16 code : m_field->getCodings().boxCodes)
        codes << int(quint16(code));
    std::sort(codes.begin(), codes.end());
    return codes;
}

QString WebField::codeText(int code) const
{
    const FieldCodings codings = m_field->getCodings();
    for (auto it = codings.boxCodes.cbegin(); it != codings.boxCodes.cend(); ++it) {
        if (int(quint16(it.value())) == code) {
            bool found = false;
            return codings.getLabel(it.key(), found, m_field);
        }
    }
    return QString();
}

void WebField::buildChoiceEditor(int editorWidth, int position, bool cellShowsLabels)
{
    const QList<int> codes = sortedCodes();
    const int n = int(codes.size());
    if (m_field->rects().size() == 1 && n - 1 > 1) {
        for (int i = 1; i <= n - 2; ++i)
            m_field->addRect(QRect(i + 24, i, 20, 20));
    }
    const int columns = m_field->getCodingColumns();
    int labelPosition = m_field->getCodingLabelPosition();
    int width = editorWidth;
    if (position == 5)
        width -= 80 + m_wideExtra;
    if (cell)
        labelPosition = !cellShowsLabels ? 0 : (labelPosition == 0 ? 1 : labelPosition);
    const bool beside = labelPosition == 1 || labelPosition == 3;
    if (columns < 1 || width < columns * (beside ? 40 : 28))
        buildDropDown(width, codes);
    else
        buildChoiceGroup(width, columns, labelPosition, codes, cellShowsLabels);
}

void WebField::buildChoiceGroup(int editorWidth, int columns, int labelPosition, const QList<int> &codes,
                                bool showLabels)
{
    const QString name = editorName();
    fieldWidget = new FieldWidget(FieldWidget::ChoiceBoxes, editorFrame, name, true);
    fieldWidget->field = m_field;
    const auto labelOf = [this](int code) { return codeText(code); };
    const int n = int(codes.size());
    const int columnWidth = (cell ? editorWidth - 4 : editorWidth) / columns;
    const int labelWidth = columnWidth - 28;
    QList<int> rowHeights;
    int total = 0;
    int trim = -1;
    int rows = 1;
    const auto sumBefore = [&rowHeights](bool withGaps) {
        int sum = 0;
        for (int i = 0; i + 1 < rowHeights.size(); ++i)
            sum += rowHeights.at(i) + (withGaps && rowHeights.at(i) > 30 ? 8 : 0);
        return sum;
    };
    const auto noteRow = [&](int column, int &rowMax) {
        if (columns == 1 || column == 0 || column == columns) {
            rowHeights.append(rowMax);
            if (columns == 1)
                rowMax = 30;
        }
        if (column > 0 && rowHeights.last() < rowMax)
            rowHeights.last() = rowMax;
    };
    if (labelPosition == 1 || labelPosition == 3) {
        int x = 2;
        int rowRight = 2;
        int column = 0;
        int rowMax = 30;
        for (int i = 1; i < n; ++i) {
            QLabel *label = codeLabel(labelOf(codes.at(i)), labelPosition == 3
                                                                ? Qt::AlignRight | Qt::AlignVCenter
                                                                : Qt::AlignLeft | Qt::AlignVCenter);
            const int hint = label->sizeHint().width();
            if (columns < 2 || n - 1 <= columns) {
                const int shown = qMin(qMax(hint, m_minLabelWidth), labelWidth);
                if (columns == n - 1) {
                    const int slack = shown - qMax(hint, 20);
                    trim = trim < 0 ? slack : qMin(trim, slack);
                }
            }
            const int labelHeight = fitCodeLabel(label, labelWidth, &rowMax);
            noteRow(column, rowMax);
            if (column == columns) {
                x = 2;
                rowRight = 2;
                column = 0;
                ++rows;
            }
            const int y = sumBefore(true);
            if (labelPosition == 1) {
                fieldWidget->addChoiceBox(i - 1, QRect(x, y + 6, 18, 18));
                label->move(x + 20, labelHeight > 30 ? y + 6 : y);
                x += 20 + labelWidth + 8;
            } else {
                label->move(x, labelHeight > 30 ? y + 6 : y);
                fieldWidget->addChoiceBox(i - 1, QRect(x + labelWidth + 3, y + 6, 18, 18));
                x += labelWidth + 29;
            }
            rowRight = qMax(rowRight, x);
            total = qMax(total, rowRight);
            ++column;
            if (column == columns)
                rowMax = 30;
        }
    } else if (labelPosition == 2 || labelPosition == 4) {
        int widest = 0;
        if (columns == 1) {
            const QFontMetrics metrics(font());
            for (int i = 1; i < n; ++i)
                widest = qMax(widest,
                              metrics.horizontalAdvance(metrics.elidedText(labelOf(codes.at(i)), Qt::ElideRight,
                                                                           labelWidth)));
        }
        const int half = columnWidth / 2;
        int left = 0;
        int column = 0;
        int rowMax = 30;
        for (int i = 1; i < n; ++i) {
            QLabel *label = codeLabel(labelOf(codes.at(i)), Qt::AlignHCenter | Qt::AlignVCenter);
            fitCodeLabel(label, columns == 1 ? widest + 2 : columnWidth - 8, &rowMax);
            noteRow(column, rowMax);
            if (column == columns) {
                left = 0;
                column = 0;
                ++rows;
            }
            const int boxX = columns == 1 ? widest / 2 + left - 6 : half + left - 6;
            const int labelX = columns == 1 ? left + 2 : left + 6;
            const int rowCount = int(rowHeights.size());
            const int before = sumBefore(false);
            if (labelPosition == 2) {
                const int labelY = 30 * rowCount + before - 30;
                label->move(labelX, labelY);
                fieldWidget->addChoiceBox(i - 1, QRect(boxX, labelY + rowHeights.last() + 4, 18, 18));
            } else {
                fieldWidget->addChoiceBox(i - 1, QRect(boxX, before + 30 * rowCount - 26, 18, 18));
                label->move(labelX, before + 30 * rowCount);
            }
            left = boxX + half + 6;
            total = qMax(total, left);
            ++column;
            if (column == columns)
                rowMax = 30;
        }
        if (labelPosition == 2)
            setPromptAligned(rows == 1 ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        const int half = columnWidth / 2;
        int y = 6;
        int x = 0;
        int column = 0;
        for (int i = 1; i < n; ++i) {
            if (columns == 1 || column == 0 || column == columns) {
                rowHeights.append(30);
                if (column == columns) {
                    x = 0;
                    column = 0;
                    y += 30;
                    ++rows;
                }
            }
            x += half - 6;
            if (cell && (i == 1 || columns == 1))
                x = 24;
            fieldWidget->addChoiceBox(i - 1, QRect(x, y, 18, 18));
            x += half + 6;
            total = qMax(total, x);
            ++column;
        }
    }
    const bool trimmed = cell && showLabels && trim > 0 && labelPosition == 1;
    editorFrame->setFixedWidth(trimmed ? total - trim : total);
    int height = 0;
    if (labelPosition == 2 || labelPosition == 4) {
        for (const int rowHeight : std::as_const(rowHeights))
            height += rowHeight + (labelPosition == 4 && rowHeight > 30 ? 8 : 0);
        height += 30 * rows;
    } else {
        for (const int rowHeight : std::as_const(rowHeights))
            height += rowHeight + (rowHeight > 30 ? 16 : 0);
    }
    editorFrame->setFixedHeight(height);
    mainLine->setFixedHeight(height);
    if (cell && rows > 1) {
        setFixedHeight(height + 5 * rows);
        vLayout->addStretch(0);
    } else {
        setFixedHeight(height);
    }
    prepare(false);
}

void WebField::buildDropDown(int editorWidth, const QList<int> &codes)
{
    const int width = qMax(cell ? editorWidth - 14 : editorWidth, 16);
    const FieldPreferences *preferences = preferenceForm();
    const QFont listFont = preferences ? preferences->fieldFont() : QFont();
    const QFontMetrics metrics(listFont);
    int widest = 80;
    for (int i = 0; i < codes.size(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(m_field->getCodeLabel(i, true)));
    const QString name = editorName();
    fieldWidget = new FieldWidget(FieldWidget::ComboBox, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setComboGeometry(QRect(2, 4, qMin(width, widest + 20) - 4, 24));
    if (QWidget *editor = fieldWidget->editorWidget())
        editor->setAutoFillBackground(true);
    editorFrame->setFixedWidth(fieldWidget->width() + 6);
    prepare(false);
}

void WebField::buildCheckEditor(int editorWidth, bool cellShowsLabels)
{
    int boxY = 6;
    const int promptHeight = wrappedHeight(promptLabel);
    if (!cell && !groupTitle.isEmpty() && promptHeight > 28) {
        boxY = (promptHeight - 28) / 2 + 6;
        editorFrame->setMinimumHeight(promptHeight);
    }
    const QString name = editorName();
    fieldWidget = new FieldWidget(FieldWidget::CheckBox, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setCheckGeometry(QRect(2, boxY, 16, 16));
    const QString text = cell && !cellShowsLabels ? QString() : m_field->getCodeLabel(1, true);
    auto *label = new QLabel(text, editorFrame);
    m_colourLabels << label;
    label->setFixedWidth(!cell ? editorWidth - 24 : (cellShowsLabels ? editorWidth - 28 : 4));
    label->setWordWrap(true);
    int labelHeight = wrappedHeight(label);
    if (editorFrame->height() < labelHeight) {
        labelHeight += 8;
        label->setFixedHeight(labelHeight);
        editorFrame->setFixedHeight(labelHeight);
        mainLine->setFixedHeight(labelHeight);
        setFixedHeight(labelHeight);
    } else {
        label->setFixedHeight(editorFrame->height());
    }
    label->move(24, 0);
    label->setToolTip(text);
    m_codeLabels << label;
    prepare(false);
    editorFrame->setFixedWidth(label->width() + fieldWidget->width());
}

void WebField::buildScaleEditor(int width)
{
    mainLine->setFixedHeight(40);
    editorFrame->setFixedHeight(28);
    const QString name = editorName();
    fieldWidget = new FieldWidget(FieldWidget::Scale, editorFrame, name, true);
    fieldWidget->field = m_field;
    fieldWidget->setVasGeometry(QRect(3, 3, qMin(width, 400), 28));
    prepare(false);
    if (fieldWidget->vasEditor)
        fieldWidget->vasEditor->setRange(m_field->getScaleMinimum(), m_field->getScaleMaximum(),
                                         m_field->getPrecision());
    editorFrame->setFixedSize(fieldWidget->width() + 3, 34);
    statusStrip->setFixedHeight(34);
    setFixedHeight(40);
}

QString WebField::editorName() const
{
    return QStringLiteral("plt%1_%2")
        .arg(m_plate->number(), 3, 10, QLatin1Char('0'))
        .arg(m_field->getNumber(true), 3, 10, QLatin1Char('0'));
}

void WebField::setPromptAligned(Qt::Alignment alignment)
{
    promptLabel->setAlignment(alignment);
}

WebTable *WebField::table() const
{
    return m_table.data();
}

void WebField::setTable(WebTable *table)
{
    m_table = table;
}

int WebField::fieldNumber() const
{
    return fieldWidget && m_field ? m_field->getNumber(true) : 0;
}

FieldGroup *WebField::group() const
{
    return m_groups ? findFieldGroup(m_groups, fieldNumber()) : nullptr;
}

int WebField::rowNumber() const
{
    return fieldWidget ? fieldWidget->rowOrdinal : 0;
}

int WebField::contentWidth() const
{
    int width = editorFrame->width();
    if (statusStrip->width() > 0)
        width += statusStrip->width() + 2;
    if (unitsLabel->width() > 0)
        width += unitsLabel->width() + 2;
    if (fieldWidget && fieldWidget->widgetType == FieldWidget::DateLine)
        width += 2;
    return width;
}
