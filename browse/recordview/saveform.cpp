#include "recordview/saveform.h"

#include "fields/fieldvaluerules.h"
#include "fields/fieldwidgetstate.h"
#include "model/pagemap.h"
#include "model/plate.h"
#include "model/sitelist.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "records/record.h"
#include "ui_saveform.h"
#include "widgets/messagedialog.h"
#include "widgets/statuspainter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

SaveForm::SaveForm(QWidget *parent, bool checkMissed)
    : QDialog(parent)
    , ui(std::make_unique<Ui::SaveForm>())
    , checkMissed(checkMissed)
{
    ui->setupUi(this);
    setWindowTitle(QCoreApplication::applicationName() + tr(" - Save"));
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->iconLbl->setPixmap(messageIconPixmap(1));
    setModal(true);
    ui->lostBtn->hide();
    const int width = qMax(140, ui->discardBtn->sizeHint().width());
    for (QAbstractButton *button : allButtons()) {
        button->setMinimumWidth(width);
        button->setFixedHeight(24);
        button->installEventFilter(this);
    }
    connect(ui->lostBtn, &QPushButton::clicked, this, &SaveForm::slotSaveLost);
    connect(ui->finalBtn, &QPushButton::clicked, this, &SaveForm::slotSaveFinal);
    connect(ui->incompleteBtn, &QPushButton::clicked, this, &SaveForm::slotSaveIncomplete);
    connect(ui->pendingBtn, &QPushButton::clicked, this, &SaveForm::slotSavePending);
    connect(ui->discardBtn, &QPushButton::clicked, this, &SaveForm::slotDiscardChange);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &SaveForm::slotCancel);
}

SaveForm::~SaveForm() = default;

QList<QAbstractButton *> SaveForm::allButtons() const
{
    return {ui->lostBtn, ui->finalBtn, ui->incompleteBtn, ui->pendingBtn, ui->discardBtn, ui->cancelBtn};
}

bool SaveForm::remainOnPage() const
{
    return ui->gotoChk->isChecked();
}

void SaveForm::setMessage(const QString &text, bool finalEnabled, bool incompleteEnabled, bool pendingEnabled,
                          bool remainOnPage, bool passwordRequired)
{
    this->passwordRequired = passwordRequired;
    ui->problemLbl->setText(text);
    ui->gotoChk->setChecked(remainOnPage);
    ui->gotoChk->setVisible(remainOnPage);
    ui->discardBtn->setEnabled(false);
    ui->finalBtn->setEnabled(finalEnabled);
    ui->incompleteBtn->setEnabled(incompleteEnabled);
    ui->pendingBtn->setEnabled(pendingEnabled);
    focusFirstStatus(true);
}

QString SaveForm::pageHeader(Study *study, Record *record)
{
    if (!study || !record || record->fieldCount() == 0)
        return QString();
    const quint64 subject = record->subjectId();
    const int visit = int(record->visitNumber());
    const int plateNumber = int(record->plateNumber());
    const int site = study->siteList() ? study->siteList()->getSiteForSubject(subject) : 0;
    QString visitLabel = study->visitMap() ? study->visitMap()->getVisitLabel(visit) : QString();
    if (visitLabel.isEmpty())
        visitLabel = QString::number(visit) + QLatin1Char(' ') + tr("(none)");
    QString pageLabel;
    if (Plate *plate = study->getPlate(plateNumber)) {
        if (study->pageMap())
            pageLabel = study->pageMap()->getPageLabel(plate, visit, QString(), nullptr, true, -1);
        if (pageLabel.isEmpty())
            pageLabel = plate->getDescription(true);
    }
    return tr("<b>Site:</b> %1").arg(site) + tr("<br><b>Subject:</b> %1").arg(study->subjectAlias(subject))
        + tr("<br><b>Visit:</b> %1").arg(visitLabel) + tr("<br><b>Page:</b> %1").arg(pageLabel);
}

void SaveForm::setRecord(Study *value, Record *record, bool finalEnabled, bool incompleteEnabled,
                         bool pendingEnabled, int illegalCount, int unresolvedQueryCount, int requiredCount,
                         int rejectedReasonCount)
{
    study = value;
    ui->problemLbl->clear();
    passwordRequired = false;
    plateHasSignatureFields = false;
    signingFinalOnly = true;
    signing = false;
    ui->gotoChk->hide();
    ui->discardBtn->setEnabled(true);

    const QString header = pageHeader(value, record);
    bool missed = false;
    if (!header.isEmpty()) {
        missed = checkMissed && record->isMissed();
        if (Plate *plate = value->getPlate(int(record->plateNumber()))) {
            plateHasSignatureFields = plate->hasSignatureFields(false);
            signingFinalOnly = plate->isSigningFinalOnly();
        }
    }

    QString lines;
    if (illegalCount > 0)
        lines += tr("<br>%1 illegal values").arg(illegalCount);
    if (requiredCount > 0)
        lines += tr("<br>%1 required values").arg(requiredCount);
    if (unresolvedQueryCount > 0)
        lines += tr("<br>%1 unresolved queries").arg(unresolvedQueryCount);
    if (rejectedReasonCount > 0)
        lines += tr("<br>%1 rejected reasons").arg(rejectedReasonCount);
    const QString problems = lines.isEmpty() ? QString() : tr("<br><b>Problems:</b> %1<br>").arg(lines);
    const QString unsaved = tr("There are unsaved changes on this page.");
    ui->problemLbl->setTextFormat(Qt::RichText);
    if (missed)
        ui->problemLbl->setText(header + QStringLiteral("<br><br><b><font size=+1>") + unsaved);
    else
        ui->problemLbl->setText(header + QStringLiteral("<br>") + problems + QStringLiteral("<br><b><font size=+1>")
                                + unsaved);

    ui->lostBtn->setVisible(missed);
    ui->finalBtn->setVisible(!missed);
    ui->incompleteBtn->setVisible(!missed);
    ui->pendingBtn->setVisible(!missed);
    if (missed) {
        ui->lostBtn->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui->finalBtn->setEnabled(finalEnabled);
    ui->incompleteBtn->setEnabled(incompleteEnabled);
    ui->pendingBtn->setEnabled(pendingEnabled);
    focusFirstStatus(false);
}

void SaveForm::focusFirstStatus(bool preferCancel)
{
    if (ui->finalBtn->isEnabled())
        ui->finalBtn->setFocus(Qt::OtherFocusReason);
    else if (ui->pendingBtn->isEnabled())
        ui->pendingBtn->setFocus(Qt::OtherFocusReason);
    else if (ui->incompleteBtn->isEnabled() || !preferCancel)
        ui->incompleteBtn->setFocus(Qt::OtherFocusReason);
    else
        ui->cancelBtn->setFocus(Qt::OtherFocusReason);
}

void SaveForm::chooseStatus(int code, bool signingStatus)
{
    signing = signingStatus;
    if (!confirmSave())
        return;
    m_choice = code;
    accept();
}

void SaveForm::slotSaveLost()
{
    chooseStatus(5, false);
}

void SaveForm::slotSaveFinal()
{
    chooseStatus(1, plateHasSignatureFields);
}

void SaveForm::slotSaveIncomplete()
{
    chooseStatus(2, plateHasSignatureFields && !signingFinalOnly);
}

void SaveForm::slotSavePending()
{
    chooseStatus(3, false);
}

void SaveForm::slotDiscardChange()
{
    m_choice = 4;
    accept();
}

void SaveForm::slotCancel()
{
    m_choice = 0;
    reject();
}

bool SaveForm::confirmSave()
{
    if (!passwordRequired) {
        if (plateHasSignatureFields)
            setWidgetStateFlagB(2);
        return true;
    }
    // The password prompt belongs to the edit-check host; without one the save
    // is refused rather than let through unconfirmed.
    return askPasswordToSave(QString(), currentRecordKey(), QString(), QPixmap());
}

void SaveForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (ui->lostBtn->isVisible())
        ui->lostBtn->setFocus(Qt::OtherFocusReason);
    else if (ui->finalBtn->isEnabled())
        ui->finalBtn->setFocus(Qt::OtherFocusReason);
    else if (ui->incompleteBtn->isEnabled())
        ui->incompleteBtn->setFocus(Qt::OtherFocusReason);
}

bool SaveForm::paintButton(QAbstractButton *button)
{
    int kind = 0;
    if (button == ui->finalBtn)
        kind = 2;
    else if (button == ui->incompleteBtn)
        kind = 3;
    else if (button == ui->pendingBtn)
        kind = 4;
    const bool emphasise = button == ui->incompleteBtn && !ui->finalBtn->isEnabled();
    QPainter painter(button);
    StatusPainter::paintStatusButton(button, &painter, kind, emphasise, pressedButton == button,
                                     hoveredButton == button);
    return true;
}

bool SaveForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !allButtons().contains(button))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        return paintButton(button);
    case QEvent::Enter:
        hoveredButton = button->isEnabled() ? button : nullptr;
        button->update();
        break;
    case QEvent::Leave:
        hoveredButton = nullptr;
        button->update();
        break;
    case QEvent::MouseButtonPress:
        hoveredButton = nullptr;
        pressedButton = button;
        button->update();
        break;
    case QEvent::MouseButtonRelease:
        hoveredButton = nullptr;
        pressedButton = nullptr;
        button->update();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_saveform.cpp"
