#include "recordview/rawselect.h"

#include "base/rangelist.h"
#include "model/field.h"
#include "model/plate.h"
#include "model/study.h"
#include "model/visitmap.h"
#include "model/visitrecord.h"
#include "navigation/modelevelboxes.h"
#include "records/edcuserperm.h"
#include "records/ztroleperm.h"
#include "ui_rawselect.h"
#include "widgets/askform.h"
#include "widgets/lookform.h"
#include "widgets/mesgform.h"
#include "widgets/zteditmenu.h"

#include <QEvent>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr quint64 kMaxSubjectId = Q_UINT64_C(281474976710655);
constexpr int kMaxSubjects = 999;
constexpr quint32 kMaxVisit = 65535;
constexpr quint32 kMaxPlate = 501;

} // namespace

RawSelect::RawSelect(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::RawSelect>())
{
    ui->setupUi(this);
    setWindowTitle(QCoreApplication::applicationName() + tr(" - EDC Data Entry"));
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette red = ui->msgLbl->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        red.setColor(group, QPalette::WindowText, Qt::red);
    ui->msgLbl->setPalette(red);
    ui->msgLbl->clear();
    for (int level = 1; level <= 7; ++level)
        ui->levelBox->addItem(QString::number(level));
    ui->levelBox->setCurrentIndex(0);
    editMenu = new ZTeditMenu(this, true, false);
    for (QWidget *editor : {static_cast<QWidget *>(ui->pidVal), static_cast<QWidget *>(ui->vstVal),
                            static_cast<QWidget *>(ui->pltVal), static_cast<QWidget *>(ui->caseVal)}) {
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        editor->installEventFilter(this);
    }
    for (QLineEdit *line : {ui->pidVal, ui->vstVal, ui->pltVal})
        connect(line, &QWidget::customContextMenuRequested, this, &RawSelect::slotCustomContextMenuRequested);
    connect(ui->pidVal, &QLineEdit::textChanged, this, &RawSelect::slotPatientChanged);
    connect(ui->vstVal, &QLineEdit::textChanged, this, &RawSelect::slotVisitChanged);
    connect(ui->pltVal, &QLineEdit::textChanged, this, &RawSelect::slotPlateChanged);
    okButton = ui->buttonBox->button(QDialogButtonBox::Ok);
    cancelButton = ui->buttonBox->button(QDialogButtonBox::Cancel);
    okButton->setText(tr("&OK"));
    cancelButton->setText(tr("&Cancel"));
    connect(okButton, &QPushButton::clicked, this, &RawSelect::slotOkBtn);
    connect(cancelButton, &QPushButton::clicked, this, &RawSelect::slotCancelBtn);
    connect(ui->plateBtn, &QToolButton::clicked, this, &RawSelect::slotPlateLookup);
    connect(ui->visitBtn, &QToolButton::clicked, this, &RawSelect::slotVisitLookup);
    slotEnableOk();
}

RawSelect::~RawSelect() = default;

void RawSelect::setStudy(Study *value)
{
    study = value;
    ui->levelBox->clear();
    ui->levelBox->setEnabled(false);
    ui->ecCk->setChecked(true);
    ui->ecCk->setEnabled(false);
    ui->caseVal->setEnabled(subjectText().isEmpty());
    if (study) {
        ModeLevelBoxes::fillLevels(ui->levelBox, study, ModeLevelBoxes::userLevels(study), true);
        ui->ecCk->setEnabled(ModeLevelBoxes::mayDisableEditChecks(study));
        if (!study->addPidEnabled()) {
            ui->pidVal->clear();
            ui->pidVal->setEnabled(false);
        }
    }
    if (ui->levelBox->count() > 0) {
        ui->levelBox->setEnabled(true);
        ui->levelBox->setCurrentIndex(0);
        ui->levelBox->setFocus(Qt::OtherFocusReason);
    }
    slotEnableOk();
}

QString RawSelect::simplifiedText(const QLineEdit *field)
{
    const QString text = field->text().simplified();
    return text == QLatin1String("*") ? QString() : text;
}

QString RawSelect::subjectText() const
{
    return simplifiedText(ui->pidVal);
}

QString RawSelect::visitText() const
{
    return simplifiedText(ui->vstVal);
}

QString RawSelect::plateText() const
{
    return simplifiedText(ui->pltVal);
}

QString RawSelect::selectionText() const
{
    return QStringLiteral("r|") + subjectText() + QLatin1Char('|') + visitText() + QLatin1Char('|') + plateText()
        + QLatin1Char('|') + QString::number(ui->caseVal->value());
}

void RawSelect::setSelectionText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() < 5 || parts.at(0) != QLatin1String("r"))
        return;
    ui->pidVal->setText(parts.at(1));
    ui->vstVal->setText(parts.at(2));
    ui->pltVal->setText(parts.at(3));
    bool ok = false;
    const int cases = parts.at(4).toInt(&ok);
    ui->caseVal->setValue(ok && cases >= 2 && cases <= 999 ? cases : 1);
    slotEnableOk();
}

int RawSelect::saveLevel() const
{
    return ModeLevelBoxes::levelOf(ui->levelBox);
}

bool RawSelect::editChecksEnabled() const
{
    return ui->ecCk->isChecked();
}

void RawSelect::slotEnableOk()
{
    okButton->setEnabled(!subjectText().isEmpty() || !visitText().isEmpty() || !plateText().isEmpty());
}

void RawSelect::slotPatientChanged()
{
    ui->caseVal->setEnabled(subjectText().isEmpty());
    ui->msgLbl->clear();
    slotEnableOk();
}

void RawSelect::slotVisitChanged()
{
    ui->msgLbl->clear();
    slotEnableOk();
}

void RawSelect::slotPlateChanged()
{
    ui->msgLbl->clear();
    slotEnableOk();
}

bool RawSelect::fail(QLineEdit *field, const QString &message)
{
    ui->msgLbl->setText(message);
    field->setFocus(Qt::OtherFocusReason);
    okButton->setEnabled(false);
    keys.clear();
    return false;
}

bool RawSelect::parseSubjects(QList<quint64> *subjects)
{
    const QString text = subjectText();
    if (text.isEmpty())
        return true;
    IdRangeList ranges;
    if (!ranges.parse(text))
        return fail(ui->pidVal, tr("Error in subject ID list specification."));
    for (const auto &range : ranges.ranges()) {
        if (range.high < range.low || range.high > kMaxSubjectId)
            continue;
        for (quint64 id = range.low;; ++id) {
            if (!subjects->contains(id)) {
                subjects->append(id);
                if (subjects->size() > kMaxSubjects)
                    return fail(ui->pidVal, tr("Too many subject IDs specified."));
            }
            if (id == range.high)
                break;
        }
    }
    if (subjects->isEmpty())
        return fail(ui->pidVal, tr("Invalid subject ID list specified."));
    return true;
}

bool RawSelect::expandNumbers(const QString &text, quint32 maximum, const std::function<bool(int)> &take,
                              QList<int> *numbers)
{
    RangeList ranges;
    if (!ranges.parse(text))
        return false;
    for (const auto &range : ranges.ranges()) {
        // A range reaching past the largest number is skipped whole.
        if (range.high < range.low || range.high > maximum)
            continue;
        for (quint32 number = range.low; number <= range.high; ++number) {
            if (take(int(number)) && !numbers->contains(int(number)))
                numbers->append(int(number));
        }
    }
    return true;
}

bool RawSelect::parseVisits(QList<int> *visits)
{
    VisitMap *map = study->visitMap();
    const QString text = visitText();
    if (text.isEmpty()) {
        if (map)
            *visits = map->firstVisits();
    } else {
        const QList<int> defined = map ? map->allVisits() : QList<int>();
        if (!expandNumbers(text, kMaxVisit, [&defined](int visit) { return defined.contains(visit); }, visits))
            return fail(ui->vstVal, tr("Error in visit list specification."));
    }
    if (visits->isEmpty())
        return fail(ui->vstVal, tr("Invalid visit list specified."));
    return true;
}

bool RawSelect::parsePlates(QList<int> *plates)
{
    const QString text = plateText();
    if (text.isEmpty())
        return true;
    if (!expandNumbers(text, kMaxPlate, [this](int plate) { return hasSubjectIdField(plate); }, plates))
        return fail(ui->pltVal, tr("Error in plate list specification."));
    if (plates->isEmpty())
        return fail(ui->pltVal, tr("Invalid plate list specified."));
    return true;
}

QList<int> RawSelect::visitPlates(int visit) const
{
    VisitRecord *record = study->visitMap() ? study->visitMap()->getVisit(visit) : nullptr;
    if (!record)
        return {};
    QList<int> plates = record->requiredPlates;
    plates += record->optionalPlates;
    if (record->missedPlate > 0)
        plates.append(record->missedPlate);
    return plates;
}

bool RawSelect::plateBelongsToVisit(int plate, int visit) const
{
    return plate == int(kMaxPlate) || visitPlates(visit).contains(plate);
}

bool RawSelect::hasSubjectIdField(int plate) const
{
    Plate *definition = study->getPlate(plate);
    return definition && definition->getField(6);
}

bool RawSelect::permitsVisitAndPlate(int visit, int plate) const
{
    EdcUserPerm *permissions = study->permissions();
    if (!permissions)
        return false;
    for (const ZTrolePerm *permission : permissions->permissions) {
        if (permission->visits.contains(quint32(visit)) && permission->plates.contains(quint32(plate)))
            return true;
    }
    return false;
}

bool RawSelect::permitsPlate(int plate) const
{
    EdcUserPerm *permissions = study->permissions();
    if (!permissions)
        return false;
    for (const ZTrolePerm *permission : permissions->permissions) {
        if (permission->plates.contains(quint32(plate)))
            return true;
    }
    return false;
}

void RawSelect::addKey(int plate, const QString &visit, const QString &subject)
{
    if (keys.size() >= KeyLimit)
        return;
    keys.append(QStringLiteral("0|0|%1||%2|%3|%4|").arg(tr("EDC data")).arg(plate).arg(visit, subject));
}

bool RawSelect::buildKeys()
{
    QList<quint64> subjects;
    QList<int> visits;
    QList<int> plates;
    if (!parseSubjects(&subjects) || !parseVisits(&visits) || !parsePlates(&plates))
        return false;
    const bool visitGiven = !visitText().isEmpty();
    if (subjects.isEmpty()) {
        for (int c = 0; c < ui->caseVal->value() && keys.size() < KeyLimit; ++c) {
            if (visitGiven) {
                for (int visit : visits) {
                    for (int plate : plates.isEmpty() ? visitPlates(visit) : plates) {
                        if (plateBelongsToVisit(plate, visit) && hasSubjectIdField(plate)
                            && permitsVisitAndPlate(visit, plate))
                            addKey(plate, QString::number(visit), QString());
                    }
                }
            } else {
                for (int plate : plates) {
                    if (permitsPlate(plate))
                        addKey(plate, QString(), QString());
                }
            }
        }
        return true;
    }
    EdcUserPerm *permissions = study->permissions();
    for (quint64 subject : subjects) {
        for (int visit : visits) {
            if (!study->visitMap() || !study->visitMap()->getVisit(visit))
                continue;
            for (int plate : plates.isEmpty() ? visitPlates(visit) : plates) {
                Plate *definition = study->getPlate(plate);
                Field *idField = definition ? definition->getField(6) : nullptr;
                if (!idField || !permissions || !permissions->hasPermissionRecord(subject, visit, plate)
                    || !plateBelongsToVisit(plate, visit))
                    continue;
                // An id wider than the plate's subject field could not be written on the page.
                const QString limit = QStringLiteral("1") + QString(idField->getDisplay(), QLatin1Char('0'));
                if (idField->getDisplay() < 20 && subject >= limit.toULongLong())
                    continue;
                addKey(plate, QString::number(visit), QString::number(subject));
            }
        }
    }
    return true;
}

void RawSelect::slotOkBtn()
{
    keys.clear();
    if (!study || !buildKeys())
        return;
    if (keys.isEmpty()) {
        ui->pidVal->setFocus(Qt::OtherFocusReason);
        okButton->setEnabled(false);
        showCritical(this, windowTitle(), tr("No records match the specification."));
        return;
    }
    AskForm ask(this);
    ask.setMessage(windowTitle(), tr("<b>%1</b> records match the specification.").arg(keys.size()),
                   tr("Perform EDC data entry?"));
    ask.setButtonText(tr("&Yes"), tr("&No"));
    if (ask.exec() == QDialog::Accepted)
        accept();
}

void RawSelect::slotCancelBtn()
{
    reject();
}

void RawSelect::runLookup(const QString &title, const QStringList &entries, QLineEdit *below, bool plates)
{
    LookForm picker(this);
    picker.setWindowTitle(QCoreApplication::applicationName() + title);
    picker.setEntries(entries);
    picker.move(below->mapToGlobal(QPoint(0, below->height())));
    connect(&picker, &LookForm::ValueSelected, this,
            plates ? &RawSelect::slotPlateValueSelected : &RawSelect::slotVisitValueSelected);
    picker.exec();
    below->setFocus(Qt::OtherFocusReason);
}

void RawSelect::slotPlateLookup()
{
    if (!study)
        return;
    QStringList entries;
    for (Plate *plate : study->plates()) {
        if (permitsPlate(plate->number()))
            entries.append(QStringLiteral("%1 - %2").arg(plate->number(), 3, 10, QLatin1Char('0'))
                                   .arg(plate->getDescription(true)));
    }
    entries.sort(Qt::CaseSensitive);
    runLookup(tr(" - Plates..."), entries, ui->pltVal, true);
}

void RawSelect::slotPlateValueSelected(const QString &id_label)
{
    if (!id_label.isEmpty())
        ui->pltVal->setText(id_label.section(QStringLiteral(" - "), 0, 0).trimmed());
}

void RawSelect::slotVisitLookup()
{
    if (!study || !study->visitMap())
        return;
    runLookup(tr(" - Visits..."), study->visitMap()->getVisitLookupList(), ui->vstVal, false);
}

void RawSelect::slotVisitValueSelected(const QString &value)
{
    if (!value.isEmpty())
        ui->vstVal->setText(value.section(QStringLiteral(" - "), 0, 0).trimmed());
}

void RawSelect::slotCustomContextMenuRequested(const QPoint &position)
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor)
        return;
    editMenu->setEditor(editor);
    editMenu->menu()->popup(editor->mapToGlobal(position));
}

bool RawSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            editMenu->setEditor(line);
    }
    return QDialog::eventFilter(watched, event);
}

#include "moc_rawselect.cpp"
