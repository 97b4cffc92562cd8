#pragma once

#include "records/recordkey.h"

#include <QByteArray>
#include <QString>

class FieldPageCanvas;
class FieldWidget;
class QPixmap;
class Record;
class Study;

// What the field widgets need of the interactive edit-check host: running the
// checks of a trigger, its pending close-study or logout request, its busy and
// key-edit tests and its password prompt. The host registers itself with
// setInteractiveEcHost; tests register a scripted one.
class FieldEditCheckHost
{
public:
    virtual ~FieldEditCheckHost() = default;

    // True while the host runs checks or is otherwise occupied.
    virtual bool isBusy() const = 0;
    // Whether key fields may become editable now.
    virtual bool mayEditKeyFields() const = 0;
    // The password dialog before a save: 1 accepted, 0 refused, 255 no answer
    // (also when the host has no dialog); only 1 lets a save go on. The host records the outcome in the
    // password state.
    virtual int askPassword(const QByteArray &messageUtf8, int flag, const RecordKey &key, const QString &title,
                            const QPixmap &icon) = 0;
    // Trigger kinds: 0 plate enter, 1 field enter, 2 field exit, 3 plate exit.
    virtual void setTriggerContext(FieldWidget *widget, int triggerKind) = 0;
    virtual void runEditChecks(const QString &names, int triggerKind) = 0;
    // An edit check asked to close the study or to log out.
    virtual bool isExitRequestPending() const = 0;
    virtual void carryOutExitRequest() = 0;
    virtual void setStudy(Study *study) = 0;
    virtual void setCurrentFieldOwner(Record *record, FieldPageCanvas *canvas, int kind) = 0;
};
