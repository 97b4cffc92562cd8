#pragma once

#include <QColor>
#include <QPalette>

// The colours the field widgets paint display states 2 to 5 with, shared by the
// whole process. The views that know the user's display settings set the flags.
struct DisplayColors
{
    // The dark mark, set with the black-background preference: 1, the field
    // widgets use the colours below; 0, their own darker ones.
    quint8 useTable = 0;
    // Set by the page canvas when the page image has colour.
    quint8 colourImage = 0;
    QColor colors[7] = {QColor(225, 225, 0),   QColor(255, 153, 0), QColor(255, 0, 0),  QColor(102, 204, 255),
                        QColor(0, 204, 0),     QColor(204, 255, 204), QColor(234, 234, 225)};
    // 0 with useTable 0, else 1 or 2 (field backgrounds near-white).
    int scheme = 0;

    bool isDark() const { return useTable != 0; }
    // Schemes 1 and 2 are light: near-white fields with black text.
    bool isLightScheme() const { return scheme == 1 || scheme == 2; }
    QColor schemeBackground() const;
    QColor schemeText() const;
    // The background of check boxes and editors: near-white, dark slate grey on black.
    QColor boxBackground() const;
    // The colour of a field's query and reason state: 0 plain, 2 orange, 3 red,
    // 4 blue, 5 green.
    QColor stateColor(int state) const;
    // The text colour of an editor in a colour state: the scheme's text when plain.
    QColor stateTextColor(int state) const { return state == 0 ? schemeText() : stateColor(state); }
    // An editor's palette: the fill as window and base, the text colour as text
    // and highlight, the scheme's background as highlighted text.
    QPalette editorPalette(QPalette shade, const QColor &fill, const QColor &text) const;
    // A field's fill colour as the scheme shows it: unchanged in scheme 2, grey
    // in scheme 1, inverted grey in scheme 0; a colour that is not valid gives
    // black, or the sixth colour with the dark mark.
    QColor fillColorFor(const QColor &fill) const;
    // The shading of page rows and scale labels: the eCRF background, grey on the
    // black scheme, translucent unless opaque.
    QColor grayFor(bool opaque) const;
    // The shading of the web-style page's rows and tables: as grayFor, with the
    // grey of the black scheme taken from the exact average, truncated.
    QColor pageShade(bool opaque) const;
};

// The process-wide record, built on first use.
DisplayColors &displayColors();
