#include "fields/fieldvaluerules.h"

#include "fields/fieldeditcheckhost.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/study.h"
#include "records/displaycolors.h"
#include "records/fielddata.h"

#include <QCoreApplication>

bool isLegalFieldValue(const Field *field, const QString &value)
{
    if (!field || value.isEmpty())
        return false;
    FieldData rules(0, 0, 0);
    rules.study = currentStudy();
    return rules.isLegalValue(field, value);
}

void rememberEntryText(FieldWidget *widget)
{
    if (widget)
        widget->entryText = widget->value();
}

bool askPasswordToSave(const QString &message, const RecordKey &key, const QString &title, const QPixmap &icon)
{
    // Nobody to ask means no password was given: the save does not go on.
    FieldEditCheckHost *host = interactiveEcHost();
    if (!host)
        return false;
    QString text = message;
    if (text.isEmpty()) {
        const Study *study = currentStudy();
        if (study && study->isSsoSession())
            text = QCoreApplication::translate(
                "QCoreApplication",
                "<p align=\"center\"><b><font color=\"red\" size=\"+1\">Password is required to save this "
                "page.</font></b></p>");
        else
            text = QCoreApplication::translate(
                "QCoreApplication",
                "<p align=\"center\"><b><font color=\"red\" size=\"+1\">Password is required to save this "
                "page.</font></b></p><p align=\"center\"><b>Enter password:</b></p>");
    }
    // Only an accepted password lets the save go on: 255 says the host had no
    // dialog to ask with, which is no answer.
    return host->askPassword(text.toUtf8(), 0, key, title, icon) == 1;
}

void applySchemeBackground(FieldWidget *widget)
{
    if (!widget)
        return;
    const QColor background = displayColors().schemeBackground();
    QPalette shade = widget->palette();
    shade.setColor(QPalette::Window, background);
    shade.setColor(QPalette::Base, background);
    widget->setPalette(shade);
    widget->setColorState(widget->colorState(), true);
    Q_EMIT widget->ChangeBackgroundColor(background, false);
}
