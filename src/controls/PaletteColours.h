#pragma once

// The program's colours, taken from the palette of the widget that shows
// them. The colours that texts and pictures name (the maroon of a long gap
// or an error, the red of a finding, the green of a good outcome, the navy
// of a link, the purple of a file name, the blue of a heading, the black of
// the body) stand for roles; each role's colour is worked out against the
// background it is shown on, so that it reads on a light palette and on a
// dark one alike.
//
//     const QColor Gap = PaletteColour(QColor(128, 0, 0), Edit->palette(), Background);

#include <QColor>
#include <QPalette>

// What a text needs against its background (WCAG AA for normal text).
inline constexpr double MinimumContrast = 4.5;

// The WCAG contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor& A, const QColor& B);

// A background darker than the middle grey: black would read worse on it than white.
bool IsDarkBackground(const QColor& Background);

// The colour made darker on a light background, or lighter on a dark one,
// its hue kept, until it reads at MinimumContrast; as it is when it does.
QColor ReadableOn(const QColor& Color, const QColor& Background);

enum class TColourRole {
    Body,      // black
    Link,      // navy
    LongGap,   // maroon: a long gap, an error, a warning
    Finding,   // red: what the analysis found
    Good,      // green: nothing to mend, comments of a script
    FileName,  // purple
    Heading,   // blue
};

// The role's colour on that background, from the palette: the body takes
// the palette's text, a link its link colour, the others their colour of a
// light page, whose lightness is turned over on a dark background so that
// dark ones stay apart from bright ones; each then made readable.
QColor RoleColour(TColourRole Role, const QPalette& Palette, const QColor& Background);

// A colour chosen for a light page, on this background: on a dark one its
// lightness turned over (a dark shade stays the stronger of two), then made
// readable.
QColor LightPageColourOn(const QColor& Written, const QColor& Background);

// A colour as written for a light page (a markup name, a property): a role's
// colour when it is one, else the colour made readable on the background.
QColor PaletteColour(const QColor& Written, const QPalette& Palette, const QColor& Background);

// A share (0 to 1) of the way from one colour to another.
QColor MixedColour(const QColor& From, const QColor& To, double Share);

// A ground that a page of the palette tints: its base mixed with a share
// (0 to 1) of the role's colour, or of its text for a grey ground.
QColor TintedGround(const QPalette& Palette, TColourRole Role, double Share);
QColor GreyGround(const QPalette& Palette, double Share);
