#pragma once

#include <QMenu>

// One row of a menu's text table: the entry's text (translated in the context
// "QCoreApplication"), how it is built, and what it triggers. A row with a
// submenu member makes that submenu, titled with the row's text, and keeps a
// bare placeholder action at the row's index.
template <class Set>
struct MenuEntry
{
    enum Flag : unsigned {
        Separator = 0x1, // a separator follows the entry
        SeparatorOutsideWeb = 0x2, // a separator follows it outside web mode only
        Checkable = 0x4,
        HiddenInWeb = 0x8,
        OnlyInWeb = 0x10, // hidden outside web mode ("&Email...")
        Hidden = 0x20, // hidden after building
        Disabled = 0x40, // disabled after building
        NoRole = 0x80, // never moved into a platform's application menu
        QuitRole = 0x100,
    };

    const char *text;
    unsigned flags = 0;
    void (Set::*slot)() = nullptr;
    QMenu *Set::*submenu = nullptr;
};
