#include "widgets/aboutdialog.h"

#include "base/clock.h"
#include "base/processstate.h"
#include "ui_aboutdialog.h"

#include <QApplication>

namespace {

const QString fontSize = QStringLiteral("0.9em");

// Programs whose names need the pictures moved: the label given a minimum width.
struct ProgramLayout
{
    const char *name;
    bool left;
    int width;
};

const ProgramLayout programLayouts[] = {
        {"ZTVERIFY", true, 154}, {"ZTdispatch", true, 144}, {"ZTdesign", true, 134},
        {"ZTmanage", true, 130}, {"ZTsrvctl", false, 40}};

} // namespace

QDate AboutDialog::buildDate(const QString &compilerDate)
{
    static const QStringList months{QStringLiteral("000"), QStringLiteral("Jan"), QStringLiteral("Feb"),
                                    QStringLiteral("Mar"), QStringLiteral("Apr"), QStringLiteral("May"),
                                    QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                                    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"),
                                    QStringLiteral("Dec")};
    const QStringList words = compilerDate.simplified().split(QLatin1Char(' '));
    const QDate date(words.value(2).toInt(), int(months.indexOf(words.value(0))), words.value(1).toInt());
    return date.isValid() ? date : Clock::today();
}

AboutDialog::AboutDialog(QWidget *parent, const QImage &icon, const QImage &namePicture, const QString &version)
    : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    const QString program = QApplication::applicationName();
    setWindowTitle(tr("%1 - About").arg(program));
    for (const ProgramLayout &layout : programLayouts) {
        if (program == QLatin1String(layout.name))
            (layout.left ? ui->leftSpacer : ui->rightSpacer)->setMinimumWidth(layout.width);
    }
    if (program == QLatin1String("ZTsrvctl"))
        ui->rightSpacer->setMaximumWidth(QWIDGETSIZE_MAX);

    ui->iconLbl->setScaledContents(true);
    ui->nameIconLbl->setScaledContents(true);
    setPictures(QPixmap::fromImage(icon), QPixmap::fromImage(namePicture));

    const QDate built = buildDate(QStringLiteral(__DATE__));
    ui->rightsLb->setText(tr("<p style='font-size:%1'>Copyright &copy; 2004-%2 "
                             "<a href=\"https://www.quorvane.com\">Quorvane</a></p>")
                                  .arg(fontSize)
                                  .arg(built.year()));
    if (isWebMode()) {
        ui->rightsLb->setTextInteractionFlags(Qt::NoTextInteraction);
        ui->rightsLb->setOpenExternalLinks(false);
    }
    ui->allLb->setText(tr("<p style='font-size:%1'>All rights reserved.</p>").arg(fontSize));
    ui->buildLb->setText(tr("<p style='font-size:%1'>Version %2 (Build: %3)</p>")
                                 .arg(fontSize, version.toHtmlEscaped(), built.toString(QStringLiteral("yyyy/MM/dd"))));
    ui->protocolLb->hide();
    ui->cipherLb->hide();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setConnectionInfo(const QString &cipher, const QString &protocol)
{
    if (cipher.isEmpty() || protocol.isEmpty()) {
        ui->protocolLb->clear();
        ui->cipherLb->clear();
        ui->protocolLb->hide();
        ui->cipherLb->hide();
        return;
    }
    ui->protocolLb->setText(tr("<p style='font-size:%1'>Protocol: %2</p>").arg(fontSize, protocol.toHtmlEscaped()));
    ui->cipherLb->setText(tr("<p style='font-size:%1'>Cipher: %2</p>").arg(fontSize, cipher.toHtmlEscaped()));
    ui->protocolLb->show();
    ui->cipherLb->show();
}

void AboutDialog::setPictures(const QPixmap &icon, const QPixmap &namePicture)
{
    ui->iconLbl->setPixmap(icon);
    ui->nameIconLbl->setPixmap(namePicture);
}

#include "moc_aboutdialog.cpp"
