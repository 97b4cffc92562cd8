#include "fields/fieldwidgetstate.h"

namespace {

struct FieldWidgetState
{
    FieldWidget *currentField = nullptr;
    bool ecSuspended = false;
    bool batchTabActive = false;
    FieldEditFinisher finisher;
};

FieldWidgetState &state()
{
    static FieldWidgetState module;
    return module;
}

} // namespace

FieldWidget *currentFieldWidget()
{
    return state().currentField;
}

void resetFieldWidgetState()
{
    state().currentField = nullptr;
}

bool isEcSuspended()
{
    return state().ecSuspended;
}

void setEcSuspended(bool on)
{
    state().ecSuspended = on;
}

bool isClientBusy()
{
    return isEcSuspended();
}

bool isBatchTabActive()
{
    return state().batchTabActive;
}

void setBatchTabActive(bool on)
{
    state().batchTabActive = on;
}

bool finishFieldEdit(bool check, bool clearFlag, bool allowDde)
{
    const FieldEditFinisher &finisher = state().finisher;
    return finisher ? finisher(check, clearFlag, allowDde) : true;
}

void installFieldEditFinisher(FieldEditFinisher finisher)
{
    state().finisher = std::move(finisher);
}
