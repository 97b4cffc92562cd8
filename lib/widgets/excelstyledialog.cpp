#include "widgets/excelstyledialog.h"

#include "ui_excelstyledialog.h"
#include "widgets/excelstyle.h"

#include <QApplication>
#include <QPushButton>

ExcelStyleDialog::ExcelStyleDialog(QWidget *parent, const QString &title)
    : QDialog(parent), ui(new Ui::ExcelStyleDialog)
{
    ui->setupUi(this);
    m_ok = ui->buttonBox->button(QDialogButtonBox::Ok);
    m_reset = ui->buttonBox->button(QDialogButtonBox::Reset);
    m_cancel = ui->buttonBox->button(QDialogButtonBox::Cancel);
    setWindowModality(Qt::WindowModal);
    ui->hPlaceholder->setTitle(tr("Header Style"));
    ui->cPlaceholder->setTitle(tr("Cell Style"));
    m_ok->setText(tr("&OK"));
    m_reset->setText(tr("&Reset"));
    m_cancel->setText(tr("&Cancel"));
    setWindowTitle((title.isEmpty() ? QApplication::applicationName() : title) + tr(" - Excel Export Style"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    headerLook();
    setFixedSize(sizeHint());
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ExcelStyleDialog::slotOk);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ExcelStyleDialog::slotCancel);
    connect(m_reset, &QPushButton::clicked, this, &ExcelStyleDialog::resetFormat);
}

ExcelStyleDialog::~ExcelStyleDialog()
{
    delete ui;
}

ExcelStyle *ExcelStyleDialog::headerStyle() const
{
    return ui->hPlaceholder;
}

ExcelStyle *ExcelStyleDialog::cellStyle() const
{
    return ui->cPlaceholder;
}

void ExcelStyleDialog::headerLook()
{
    ui->hPlaceholder->selectHorizontal(QStringLiteral("center"));
    ui->hPlaceholder->setBold(true);
}

void ExcelStyleDialog::setStyleValues(const ExcelStyleValues &values, bool isHeader)
{
    (isHeader ? ui->hPlaceholder : ui->cPlaceholder)->setValues(values);
}

ExcelStyleValues ExcelStyleDialog::styleValues(bool isHeader) const
{
    return (isHeader ? ui->hPlaceholder : ui->cPlaceholder)->values();
}

QString ExcelStyleDialog::styleSpec() const
{
    return QStringLiteral("style default cell {font{color:000000;}Alignment{horizontal:left;vertical:bottom;wrap:false;}} "
                          "style header {")
           + ui->hPlaceholder->makeStyle(false, false) + QStringLiteral("} style cell {")
           + ui->cPlaceholder->makeStyle(false, false) + QStringLiteral("} style shade {")
           + ui->cPlaceholder->makeStyle(true, false) + QStringLiteral("} style global {")
           + ui->hPlaceholder->makeStyle(false, true) + QStringLiteral("}");
}

void ExcelStyleDialog::resetFormat()
{
    ui->hPlaceholder->resetDefaults();
    ui->cPlaceholder->resetDefaults();
    headerLook();
}

void ExcelStyleDialog::slotOk()
{
    ui->hPlaceholder->storeValues();
    ui->cPlaceholder->storeValues();
    accept();
}

void ExcelStyleDialog::slotCancel()
{
    reject();
}

void ExcelStyleDialog::reject()
{
    resetFormat();
    ui->hPlaceholder->setValues(ui->hPlaceholder->values());
    ui->cPlaceholder->setValues(ui->cPlaceholder->values());
    QDialog::reject();
}

#include "moc_excelstyledialog.cpp"
