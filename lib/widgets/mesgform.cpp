#include "widgets/mesgform.h"

#include "ui_mesgform.h"

MesgForm::MesgForm(QWidget *parent)
    : MessageDialog(parent), ui(std::make_unique<Ui::MesgForm>())
{
    ui->setupUi(this);
    initForm(ui->iconLbl, ui->mesgLbl, ui->okBtn);
    resize(380, 150);
}

MesgForm::MesgForm(QWidget *parent, OwnForm)
    : MessageDialog(parent)
{
}

MesgForm::~MesgForm() = default;

void MesgForm::initForm(QLabel *iconLbl, QLabel *mesgLbl, QPushButton *okBtn)
{
    m_mesgLbl = mesgLbl;
    m_okBtn = okBtn;
    setFormWidgets(iconLbl, nullptr);
    setIconType(1);
    okBtn->setDefault(true);
    // Messages carry server and record texts: a link in them is shown, never
    // followed by the label on its own.
    mesgLbl->setOpenExternalLinks(false);
    connect(okBtn, &QPushButton::clicked, this, &MesgForm::slotOk);
}

void MesgForm::setIconSize(const QSize &size)
{
    if (!size.isValid() || !iconLabel())
        return;
    iconLabel()->setFixedSize(size);
    iconLabel()->setScaledContents(true);
}

void MesgForm::setMessage(const QString &text, bool wordWrap)
{
    m_mesgLbl->setWordWrap(wordWrap);
    m_mesgLbl->setText(text);
}

void MesgForm::setButtonText(const QString &text)
{
    m_okBtn->setText(text);
}

void MesgForm::setButtonEnabled(bool enabled)
{
    m_okBtn->setEnabled(enabled);
}

void MesgForm::slotOk()
{
    accept();
}

namespace {

void showMessage(QWidget *parent, int iconType, const QString &title, const QString &text, const QString &buttonText)
{
    MesgForm dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setIconType(iconType);
    dialog.setMessage(text, true);
    if (!buttonText.isEmpty())
        dialog.setButtonText(buttonText);
    dialog.exec();
}

} // namespace

void showInformation(QWidget *parent, const QString &title, const QString &text, const QString &buttonText)
{
    showMessage(parent, 1, title, text, buttonText);
}

void showWarning(QWidget *parent, const QString &title, const QString &text, const QString &buttonText)
{
    showMessage(parent, 2, title, text, buttonText);
}

void showCritical(QWidget *parent, const QString &title, const QString &text, const QString &buttonText)
{
    showMessage(parent, 3, title, text, buttonText);
}

#include "moc_mesgform.cpp"
