#pragma once

class FieldWidget;

// What every field editor keeps beside its Qt widget: its field widget, the
// blinding pair and the colour state it paints.
struct FieldEditorMarks
{
    explicit FieldEditorMarks(bool blindedAtStart) : blinded(blindedAtStart) {}

    // Hidden while blinded and not lifted.
    bool isBlindedHidden() const { return blinded && !unblinded; }

    FieldWidget *owner = nullptr;
    bool blinded = false;
    bool unblinded = true;
    // Index into the field-state colours: 0 plain, 2 orange, 3 red, 4 blue, 5 green.
    int colorState = 0;
};
