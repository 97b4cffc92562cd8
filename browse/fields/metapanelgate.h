#pragma once

// The record navigator's (or image navigator's) check before a field is left:
// pending edits of its record meta panel are applied; false keeps the focus.
class MetaPanelGate
{
public:
    virtual ~MetaPanelGate() = default;
    virtual bool applyMetaPanelEdits() = 0;
};
