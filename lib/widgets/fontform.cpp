#include "widgets/fontform.h"

#include "ui_fontform.h"

#include <QPushButton>
#include <QSignalBlocker>

FontForm::FontForm(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FontForm>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&OK"));
    ui->buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("&Cancel"));
    for (const int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18})
        ui->sizeBox->addItem(QString::number(size));
    ui->sizeBox->setCurrentText(QStringLiteral("12"));
    ui->preview->setHtml(QStringLiteral("Welcome to ZTbrowse!<br>欢迎使用ZTbrowse!"));

    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &FontForm::slotOk);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &FontForm::slotCancel);
    connect(ui->fontBox, &QComboBox::currentTextChanged, this, &FontForm::slotFontChanged);
    connect(ui->sizeBox, &QComboBox::currentTextChanged, this, &FontForm::slotFontChanged);
    connect(ui->allCk, &QCheckBox::toggled, this, &FontForm::slotShowAllFonts);
}

FontForm::~FontForm() = default;

void FontForm::fillFamilies(const QStringList &families)
{
    ui->fontBox->clear();
    ui->fontBox->addItems(families);
}

void FontForm::setFontLists(const QStringList &allFamilies, const QStringList &preferredFamilies)
{
    m_allFamilies = allFamilies;
    m_preferredFamilies = preferredFamilies;
    ui->fontBox->clear();
    if (preferredFamilies.isEmpty()) {
        const QSignalBlocker quiet(ui->allCk);
        ui->allCk->setChecked(true);
        ui->allCk->hide();
    } else {
        ui->allCk->show();
    }
    fillFamilies(ui->allCk->isChecked() ? m_allFamilies : m_preferredFamilies);
    if (ui->fontBox->count() > 0)
        ui->fontBox->setCurrentIndex(0);
}

void FontForm::selectFont(const QString &family, int pointSize)
{
    const int familyAt = ui->fontBox->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (familyAt >= 0)
        ui->fontBox->setCurrentIndex(familyAt);
    const int sizeAt = ui->sizeBox->findText(QString::number(pointSize), Qt::MatchExactly);
    if (sizeAt >= 0)
        ui->sizeBox->setCurrentIndex(sizeAt);
    if (familyAt < 0 && m_switchAllowed && m_allFamilies.contains(family)) {
        ui->allCk->setChecked(true);
        fillFamilies(m_allFamilies);
        ui->fontBox->setCurrentIndex(ui->fontBox->findText(family, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    ui->preview->setFont(selectedFont());
}

QFont FontForm::selectedFont() const
{
    QFont font(ui->fontBox->currentText());
    font.setPointSize(ui->sizeBox->currentText().toInt());
    return font;
}

void FontForm::setPreviewText(const QString &text, bool html)
{
    if (html)
        ui->preview->setHtml(text);
    else
        ui->preview->setPlainText(text);
}

void FontForm::slotOk()
{
    accept();
}

void FontForm::slotCancel()
{
    reject();
}

void FontForm::slotFontChanged()
{
    ui->preview->setFont(selectedFont());
}

void FontForm::slotShowAllFonts()
{
    QFont remembered = selectedFont();
    const bool all = ui->allCk->isChecked();
    fillFamilies(all ? m_allFamilies : m_preferredFamilies);
    if (!all && !m_preferredFamilies.contains(remembered.family())) {
        const QSignalBlocker quiet(ui->sizeBox);
        ui->sizeBox->setCurrentText(QStringLiteral("12"));
        remembered.setPointSize(12);
    }
    m_switchAllowed = false;
    selectFont(remembered.family(), remembered.pointSize());
    m_switchAllowed = true;
}

#include "moc_fontform.cpp"
