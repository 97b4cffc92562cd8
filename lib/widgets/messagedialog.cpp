#include "widgets/messagedialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>

QPixmap messageIconPixmap(int type)
{
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxQuestion;
    if (type == 1)
        which = QStyle::SP_MessageBoxInformation;
    else if (type == 2)
        which = QStyle::SP_MessageBoxWarning;
    else if (type == 3)
        which = QStyle::SP_MessageBoxCritical;
    QStyle *style = QApplication::style();
    const QIcon icon = style->standardIcon(which);
    if (icon.isNull())
        return QPixmap();
    const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return icon.pixmap(QSize(side, side), QIcon::Normal, QIcon::Off);
}

MessageDialog::MessageDialog(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
    // A message shown before or after the main window never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

MessageDialog::~MessageDialog() = default;

void MessageDialog::setFormWidgets(QLabel *iconLabel, QCheckBox *optionBox)
{
    m_iconLabel = iconLabel;
    m_optionBox = optionBox;
}

void MessageDialog::setIconType(int type)
{
    setPixmap(messageIconPixmap(type));
}

void MessageDialog::setPixmap(const QPixmap &pixmap)
{
    if (m_iconLabel)
        m_iconLabel->setPixmap(pixmap);
}

void MessageDialog::showOption(bool visible, const QString &text)
{
    if (!m_optionBox)
        return;
    m_optionBox->setVisible(visible);
    if (!text.isEmpty())
        m_optionBox->setText(text);
}

bool MessageDialog::optionTicked() const
{
    return m_optionBox && m_optionBox->isChecked();
}

#include "moc_messagedialog.cpp"
