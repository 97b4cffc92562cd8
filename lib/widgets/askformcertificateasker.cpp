#include "widgets/askformcertificateasker.h"

#include "widgets/askform.h"

#include <QCoreApplication>
#include <QLabel>

bool AskFormCertificateAsker::askToContinue(const QString &title, const QString &message)
{
    // No parent: a window closed while the question is open cannot take the
    // dialog with it.
    AskForm dialog;
    dialog.setMessage(title, message, QString(), true);
    if (QLabel *info = dialog.findChild<QLabel *>(QStringLiteral("infoLbl")))
        info->setTextFormat(Qt::RichText); // escaped by the connection
    dialog.setIconType(2);
    dialog.setButtonText(QCoreApplication::translate("DB", "&Continue"),
                         QCoreApplication::translate("DB", "&Abort"));
    dialog.setDefaultButton(1);
    dialog.setMinimumSize(dialog.sizeHint() + QSize(40, 0));
    return dialog.exec() == QDialog::Accepted;
}
