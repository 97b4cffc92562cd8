#include "widgets/excelstyle.h"

#include "ui_excelstyle.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>

namespace {
QIcon winIcon(const char *name)
{
    return QIcon(QStringLiteral(":/win") + QLatin1String(name));
}
} // namespace

ExcelStyle::ExcelStyle(QWidget *parent)
    : QWidget(parent), ui(new Ui::ExcelStyle), m_swatch(16, 16), m_textColor(0, 0, 0, 255)
{
    ui->setupUi(this);
    chooseColor = [](const QColor &initial, QWidget *parentWidget) {
        return QColorDialog::getColor(initial, parentWidget);
    };
    m_swatch.fill(Qt::white);
    ui->backColorTB->setIcon(QIcon(m_swatch));

    auto *horizontalGroup = new QActionGroup(this);
    auto *horizontalMenu = new QMenu(tr("&Align"), this);
    m_left = horizontalMenu->addAction(winIcon("/textleft.png"), tr("&Left"));
    m_center = horizontalMenu->addAction(winIcon("/textcenter.png"), tr("C&enter"));
    m_right = horizontalMenu->addAction(winIcon("/textright.png"), tr("&Right"));
    for (QAction *a : {m_left, m_center, m_right}) {
        a->setCheckable(true);
        horizontalGroup->addAction(a);
    }
    ui->horizontalAlignTB->setMenu(horizontalMenu);

    auto *verticalGroup = new QActionGroup(this);
    auto *verticalMenu = new QMenu(tr("Vertical Alignment"), this);
    m_top = verticalMenu->addAction(winIcon("/texttop.png"), tr("Top"));
    m_middle = verticalMenu->addAction(winIcon("/textmiddle.png"), tr("C&enter"));
    m_bottom = verticalMenu->addAction(winIcon("/textbottom.png"), tr("Bottom"));
    for (QAction *a : {m_top, m_middle, m_bottom}) {
        a->setCheckable(true);
        verticalGroup->addAction(a);
    }
    ui->verticalAlignTB->setMenu(verticalMenu);
    textAlign(m_left);
    vertTextAlign(m_top);

    ui->fontComboBox->addItems(QFontDatabase::families());
    ui->fontComboBox->addItem(QStringLiteral("Calibri"));
    ui->fontComboBox->setCurrentText(QStringLiteral("Calibri"));
    ui->fontWarning->hide();
    m_fontCheck.setSingleShot(true);

    connect(ui->textColorTB, &QToolButton::clicked, this, &ExcelStyle::textColor);
    connect(ui->backColorTB, &QToolButton::clicked, this, &ExcelStyle::backgroundColor);
    connect(horizontalGroup, &QActionGroup::triggered, this, &ExcelStyle::textAlign);
    connect(verticalGroup, &QActionGroup::triggered, this, &ExcelStyle::vertTextAlign);
    connect(ui->fontComboBox, &QComboBox::currentTextChanged, this, &ExcelStyle::checkFont);
    connect(&m_fontCheck, &QTimer::timeout, this, &ExcelStyle::isValidFont);
}

ExcelStyle::~ExcelStyle()
{
    delete ui;
}

QColor ExcelStyle::swatchColor() const
{
    return m_swatch.toImage().pixelColor(1, 1);
}

void ExcelStyle::fillSwatch(const QColor &color)
{
    m_swatch.fill(color);
    ui->backColorTB->setIcon(QIcon(m_swatch));
}

QString ExcelStyle::makeStyle(bool isBorder, bool isGlobal)
{
    const QString family = ui->fontComboBox->currentText();
    QString body = QStringLiteral("font{family:") + (family.isEmpty() ? QStringLiteral("Times New Roman") : family);
    const int size = isGlobal ? std::min(ui->fontSizeSB->value(), 409) : ui->fontSizeSB->value();
    body += QStringLiteral(";size:") + QString::number(size);
    body += QStringLiteral(";color:") + m_textColor.name().mid(1);
    body += QStringLiteral(";bold:") + (ui->boldTB->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    body += QStringLiteral(";italics:") + (ui->italicTB->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    body += QStringLiteral(";}");
    if (m_fillChosen) {
        const QString fill = swatchColor().name();
        if (fill != QLatin1String("#ffffff"))
            body += QStringLiteral("fill{color:") + fill.mid(1) + QStringLiteral(";}");
    }
    body += QStringLiteral("alignment{horizontal:") + (isGlobal ? QStringLiteral("left") : m_horizontal);
    body += QStringLiteral(";vertical:") + m_vertical;
    body += QStringLiteral(";wrap:")
            + (!isGlobal && ui->wrapCB->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    body += QStringLiteral(";}");
    if (isBorder)
        body += QStringLiteral("border {top:true;}");
    return body;
}

void ExcelStyle::textColor()
{
    const QColor chosen = chooseColor(m_textColor, this);
    if (chosen.isValid())
        m_textColor = chosen;
}

void ExcelStyle::backgroundColor()
{
    const QColor chosen = chooseColor(swatchColor(), this);
    if (!chosen.isValid())
        return;
    fillSwatch(chosen);
    m_fillChosen = true;
}

void ExcelStyle::textAlign(QAction *a)
{
    a->setChecked(true);
    const char *icon = nullptr;
    if (a == m_left) {
        m_horizontal = QStringLiteral("left");
        icon = "/textleft.png";
    } else if (a == m_center) {
        m_horizontal = QStringLiteral("center");
        icon = "/textcenter.png";
    } else if (a == m_right) {
        m_horizontal = QStringLiteral("right");
        icon = "/textright.png";
    }
    if (icon)
        ui->horizontalAlignTB->setIcon(winIcon(icon));
}

void ExcelStyle::vertTextAlign(QAction *a)
{
    a->setChecked(true);
    const char *icon = nullptr;
    if (a == m_top) {
        m_vertical = QStringLiteral("top");
        icon = "/texttop.png";
    } else if (a == m_middle) {
        m_vertical = QStringLiteral("center");
        icon = "/textmiddle.png";
    } else if (a == m_bottom) {
        m_vertical = QStringLiteral("bottom");
        icon = "/textbottom.png";
    }
    if (icon)
        ui->verticalAlignTB->setIcon(winIcon(icon));
}

void ExcelStyle::selectHorizontal(const QString &value)
{
    if (value == QLatin1String("left"))
        textAlign(m_left);
    else if (value == QLatin1String("center"))
        textAlign(m_center);
    else if (value == QLatin1String("right"))
        textAlign(m_right);
}

void ExcelStyle::selectVertical(const QString &value)
{
    if (value == QLatin1String("top"))
        vertTextAlign(m_top);
    else if (value == QLatin1String("center"))
        vertTextAlign(m_middle);
    else if (value == QLatin1String("bottom"))
        vertTextAlign(m_bottom);
}

void ExcelStyle::setBold(bool bold)
{
    ui->boldTB->setChecked(bold);
}

void ExcelStyle::checkFont()
{
    m_fontCheck.start(2000);
}

void ExcelStyle::showFontWarning(bool show)
{
    ui->fontWarning->setVisible(show);
    // The spacer narrows while the warning shows, so the row keeps its length.
    ui->warningSpacer->changeSize(show ? 30 : 54, 32, QSizePolicy::Fixed, QSizePolicy::Minimum);
    ui->horizontalLayout_2->invalidate();
}

void ExcelStyle::isValidFont()
{
    const QString family = ui->fontComboBox->currentText();
    QFont font;
    font.setFamily(family);
    const QString resolved = QFontInfo(font).family();
    const bool known = resolved.compare(family, Qt::CaseInsensitive) == 0
                       || family.compare(QLatin1String("Calibri"), Qt::CaseInsensitive) == 0;
    showFontWarning(!known);
}

void ExcelStyle::setValues(const ExcelStyleValues &values)
{
    if (values.unset)
        return;
    ui->fontComboBox->setCurrentText(values.font);
    ui->fontSizeSB->setValue(values.size);
    ui->boldTB->setChecked(values.bold);
    ui->italicTB->setChecked(values.italic);
    ui->wrapCB->setChecked(values.wrap);
    selectHorizontal(values.horizontal);
    selectVertical(values.vertical);
    m_textColor = values.textColor;
    fillSwatch(values.backgroundColor);
    m_fillChosen = true;
    storeValues();
}

void ExcelStyle::storeValues()
{
    m_values.unset = 0;
    m_values.font = ui->fontComboBox->currentText();
    m_values.backgroundColor = swatchColor();
    m_values.textColor = m_textColor;
    m_values.size = ui->fontSizeSB->value();
    m_values.bold = ui->boldTB->isChecked();
    m_values.italic = ui->italicTB->isChecked();
    m_values.wrap = ui->wrapCB->isChecked();
    m_values.horizontal = m_horizontal;
    m_values.vertical = m_vertical;
}

void ExcelStyle::resetDefaults()
{
    ui->fontComboBox->setCurrentText(QStringLiteral("Calibri"));
    showFontWarning(false);
    ui->fontSizeSB->setValue(12);
    ui->boldTB->setChecked(false);
    ui->italicTB->setChecked(false);
    ui->wrapCB->setChecked(true);
    textAlign(m_left);
    vertTextAlign(m_top);
    m_textColor = QColor(0, 0, 0, 255);
    fillSwatch(QColor(255, 255, 255, 255));
}

void ExcelStyle::setTitle(const QString &title)
{
    ui->groupBox->setTitle(title);
}

#include "moc_excelstyle.cpp"
