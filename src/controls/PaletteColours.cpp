#include "PaletteColours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

struct TRoleWritten {
    TColourRole Role;
    QRgb LightPage;  // the colour as the texts name it, for a light page
};

const std::array<TRoleWritten, 7> kRoles{{
    {TColourRole::Body, qRgb(0, 0, 0)},
    {TColourRole::Link, qRgb(0, 0, 128)},
    {TColourRole::LongGap, qRgb(128, 0, 0)},
    {TColourRole::Finding, qRgb(255, 0, 0)},
    {TColourRole::Good, qRgb(0, 128, 0)},
    {TColourRole::FileName, qRgb(128, 0, 128)},
    {TColourRole::Heading, qRgb(0, 0, 255)},
}};

QRgb LightPageColour(TColourRole Role) {
    for (const TRoleWritten& Entry : kRoles)
        if (Entry.Role == Role) return Entry.LightPage;
    return qRgb(0, 0, 0);
}

// WCAG's relative luminance.
double Luminance(const QColor& Color) {
    const auto Channel = [](double C) {
        return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Channel(Color.redF()) + 0.7152 * Channel(Color.greenF()) +
           0.0722 * Channel(Color.blueF());
}

// Colours that tell two things apart differ at least this much.
constexpr double ApartContrast = 1.3;

}  // namespace

double ContrastRatio(const QColor& A, const QColor& B) {
    const double La = Luminance(A), Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

bool IsDarkBackground(const QColor& Background) {
    return ContrastRatio(Background, Qt::white) > ContrastRatio(Background, Qt::black);
}

namespace {

// The colour's lightness walked away from the background, its hue kept, to
// the first that Enough accepts; none when even the far end does not.
template <typename TEnough>
std::optional<QColor> WalkedAway(const QColor& Colour, const QColor& Background, TEnough&& Enough) {
    const QColor Hsl = Colour.toHsl();
    const int Step = IsDarkBackground(Background) ? 1 : -1;
    for (int Lightness = Hsl.lightness(); Lightness >= 0 && Lightness <= 255; Lightness += Step) {
        const QColor Moved = QColor::fromHsl(Hsl.hslHue(), Hsl.hslSaturation(), Lightness).toRgb();
        if (Enough(Moved)) return Moved;
    }
    return std::nullopt;
}

// The colour moved away from the background until it stands apart from the other one.
QColor ApartFrom(const QColor& Colour, const QColor& Other, const QColor& Background) {
    return WalkedAway(Colour, Background,
                      [&Other](const QColor& Moved) {
                          return ContrastRatio(Moved, Other) >= ApartContrast;
                      })
        .value_or(Colour);
}

}  // namespace

QColor ReadableOn(const QColor& Color, const QColor& Background) {
    if (!Color.isValid() || ContrastRatio(Color, Background) >= MinimumContrast) return Color;
    const QColor FarEnd = IsDarkBackground(Background) ? QColor(Qt::white) : QColor(Qt::black);
    return WalkedAway(Color, Background,
                      [&Background](const QColor& Moved) {
                          return ContrastRatio(Moved, Background) >= MinimumContrast;
                      })
        .value_or(FarEnd);
}

QColor RoleColour(TColourRole Role, const QPalette& Palette, const QColor& Background) {
    switch (Role) {
        case TColourRole::Body:
            return ReadableOn(Palette.color(QPalette::Text), Background);
        case TColourRole::Link:
            return ReadableOn(Palette.color(QPalette::Link), Background);
        default:
            break;
    }
    const QColor Colour = LightPageColourOn(QColor(LightPageColour(Role)), Background);
    if (Role != TColourRole::LongGap) return Colour;
    // A long gap's maroon stays apart from a finding's red: on a dark ground
    // the red, made readable, comes close to the maroon turned over, which
    // then goes further from the ground.
    const QColor Finding = RoleColour(TColourRole::Finding, Palette, Background);
    return ApartFrom(Colour, Finding, Background);
}

QColor LightPageColourOn(const QColor& Written, const QColor& Background) {
    if (!Written.isValid() || !IsDarkBackground(Background)) return ReadableOn(Written, Background);
    const QColor Hsl = Written.toHsl();
    const QColor Turned = QColor::fromHsl(Hsl.hslHue(), Hsl.hslSaturation(), 255 - Hsl.lightness());
    return ReadableOn(Turned.toRgb(), Background);
}

QColor PaletteColour(const QColor& Written, const QPalette& Palette, const QColor& Background) {
    for (const TRoleWritten& Entry : kRoles)
        if (Written.isValid() && Written.rgb() == Entry.LightPage)
            return RoleColour(Entry.Role, Palette, Background);
    return ReadableOn(Written, Background);
}

QColor MixedColour(const QColor& From, const QColor& To, double Share) {
    const auto Mix = [Share](int X, int Y) { return qRound(X + (Y - X) * Share); };
    return QColor(Mix(From.red(), To.red()), Mix(From.green(), To.green()),
                  Mix(From.blue(), To.blue()));
}

QColor TintedGround(const QPalette& Palette, TColourRole Role, double Share) {
    const QColor Base = Palette.color(QPalette::Base);
    return MixedColour(Base, RoleColour(Role, Palette, Base), Share);
}

QColor GreyGround(const QPalette& Palette, double Share) {
    return MixedColour(Palette.color(QPalette::Base), Palette.color(QPalette::Text), Share);
}
