#pragma once

#include <QByteArray>
#include <memory>

// Value of a yes/no style property.
enum TriState { TriFalse = 0, TriTrue = 1, TriNotGiven = 2 };

// Colours are kept as the attribute text of a color element: rgb="FFrrggbb" or indexed="n".
struct FontDef
{
    int size = -1;
    QByteArray color;
    QByteArray family;
    TriState bold = TriNotGiven;
    TriState italics = TriNotGiven;
};

struct FillDef
{
    QByteArray color;
};

struct BorderDef
{
    TriState top = TriNotGiven;
    TriState bottom = TriNotGiven;
    TriState right = TriNotGiven;
    TriState left = TriNotGiven;
};

struct AlignmentDef
{
    QByteArray horizontal;
    QByteArray vertical;
    TriState wrap = TriNotGiven;
};

// One parsed style of a style-spec text.
struct StyleDef
{
    QByteArray name;
    std::unique_ptr<FontDef> font;
    std::unique_ptr<FillDef> fill;
    std::unique_ptr<BorderDef> border;
    std::unique_ptr<AlignmentDef> alignment;
};
