#include "fields/fieldtriggers.h"

#include "fields/fieldeditcheckhost.h"
#include "fields/fieldwidget.h"
#include "fields/fieldwidgetstate.h"
#include "model/field.h"

namespace {

// Runs the named checks of the trigger kind; false when they left a
// close-study or logout request.
bool runChecks(FieldWidget *widget, const QString &names, int kind)
{
    FieldEditCheckHost *host = interactiveEcHost();
    if (!host || names.isEmpty())
        return true;
    host->setTriggerContext(widget, kind);
    host->runEditChecks(names, kind);
    return !host->isExitRequestPending();
}

} // namespace

bool runEnterEditChecks(FieldWidget *widget, bool fieldLevel)
{
    FieldWidget *target = widget ? widget : currentFieldWidget();
    if (!target || !target->field || !currentDataWidget() || !triggersEnabled() || !fieldEnterArmed())
        return true;
    if (!currentRecord())
        return true;
    const QString names = fieldLevel ? target->field->getFieldEnter() : target->field->getPlateEnter();
    return runChecks(target, names, fieldLevel ? 1 : 0);
}

bool runExitEditChecks(FieldWidget *widget, bool fieldLevel)
{
    FieldWidget *target = widget ? widget : currentFieldWidget();
    if (!target || !target->field || !currentDataWidget() || !triggersEnabled() || !currentRecord())
        return true;
    const QString names = fieldLevel ? target->field->getFieldExit() : target->field->getPlateExit();
    return runChecks(target, names, fieldLevel ? 2 : 3);
}

void armEditCheckTriggers(const RecordKey &key, int field)
{
    setWidgetStateFlagA(true);
    setFieldEnterArmed(true);
    if (key != currentRecordKey())
        setWidgetStateFlagA(false);
    if (field == currentFieldNumber()) {
        setWidgetStateFlagA(false);
        setFieldEnterArmed(false);
    }
}

bool applyEditCheckExitRequest(bool carryOut)
{
    FieldEditCheckHost *host = interactiveEcHost();
    if (!host || !host->isExitRequestPending())
        return false;
    if (carryOut)
        host->carryOutExitRequest();
    return true;
}
