/*
 * Shows a timeline model as a widget. The model and the widget's size and palette go into a
 * drawing that is built on first need and kept in FDrawing; painting and tool tips both read it,
 * so a tip matches the mark on screen. Whatever changes one of those inputs has to reset FDrawing,
 * or the old picture stays.
 */
#include "TimelineStrip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "PaletteColours.h"

namespace {

QColor Colour(uint32_t Rgb) { return QColor::fromRgb(static_cast<QRgb>(Rgb)); }
// QColor::rgb() carries the alpha in its top byte; the mask removes it, so opaque white 0xFFFFFFFF
// becomes 0xFFFFFF.
uint32_t Rgb(const QColor& Colour) { return Colour.rgb() & 0xFFFFFF; }

// Lanes of names: up to this many tracks, each lane has room for its name;
// more get lanes of the least height.
constexpr int MostNamedLanes = 3;

}  // namespace

TTimelineColours TimelineColoursOn(const QPalette& Palette) {
    // A default-constructed set supplies the written colours, which are then adapted to the
    // palette's base.
    const TTimelineColours Light;
    const QColor Ground = Palette.color(QPalette::Base);
    const auto On = [&Ground](uint32_t Written) {
        return Rgb(LightPageColourOn(Colour(Written), Ground));
    };
    const auto Shades = [&On](const std::vector<uint32_t>& Written) {
        std::vector<uint32_t> Shown;
        for (const uint32_t Shade : Written) Shown.push_back(On(Shade));
        return Shown;
    };
    TTimelineColours Colours;
    Colours.Empty = Rgb(Ground);
    Colours.Frame = Rgb(Palette.color(QPalette::Mid));
    Colours.Video = Shades(Light.Video);
    Colours.Audio = Shades(Light.Audio);
    Colours.Subtitles = Shades(Light.Subtitles);
    // The maroon of the report's gaps.
    Colours.Gap = Rgb(RoleColour(TColourRole::LongGap, Palette, Ground));
    Colours.ExtraJump = On(Light.ExtraJump);
    Colours.Dropout = On(Light.Dropout);
    // Measured against Window while the lanes use Base: the two can differ in a palette, and a
    // colour readable on one may not be on the other.
    Colours.Text =
        Rgb(ReadableOn(Palette.color(QPalette::WindowText), Palette.color(QPalette::Window)));
    return Colours;
}

void PaintTimeline(QPainter& Painter, const TTimelineDrawing& Drawing) {
    Painter.save();
    Painter.setPen(Qt::NoPen);
    for (const TPictureBox& Box : Drawing.Boxes)
        Painter.fillRect(Box.X, Box.Y, Box.Width, Box.Height, Colour(Box.Colour));
    QFont Font(QStringLiteral("Arial"));
    Font.setPixelSize(Drawing.Size.FontPixels);
    Painter.setFont(Font);
    const QFontMetrics Metrics(Font);
    for (const TPictureText& Text : Drawing.Texts) {
        Painter.setPen(Colour(Text.Colour));
        // drawText starts at the left edge, so text anchored at its end is moved back by its
        // width: an end at 100 with a width of 30 starts at 70.
        const int X = Text.Anchor == TTextAnchor::End
                          ? Text.X - Metrics.horizontalAdvance(Text.Text)
                          : Text.X;
        Painter.drawText(X, Text.Y, Text.Text);
    }
    Painter.restore();
}

TTimelineStrip::TTimelineStrip(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

TTimelineSize TTimelineStrip::SizeAt(int Height) const {
    return {.Width = width(), .Height = Height, .Legend = true};
}

void TTimelineStrip::SetModel(TTimelineModel Model) {
    FModel = std::move(Model);
    FDrawing.reset();
    // The height is what is being worked out, so 0 stands in for it; the width is the present one.
    const TTimelineSize Size = SizeAt(0);
    setFixedHeight(FModel.Lanes.size() <= MostNamedLanes ? TimelineHeightWithNames(FModel, Size)
                                                         : TimelineHeightWithLanes(FModel, Size));
    // Needed even after setFixedHeight: a new model of the same height causes no resize, and so no
    // repaint by itself.
    update();
}

// The reference holds until the next reset of FDrawing, so callers should use it at once and not
// keep it across events.
const TTimelineDrawing& TTimelineStrip::Drawing() {
    if (!FDrawing) FDrawing = DrawTimeline(FModel, SizeAt(height()), TimelineColoursOn(palette()));
    return *FDrawing;
}

void TTimelineStrip::changeEvent(QEvent* Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange) {
        // The colours are stored in the drawing, so a repaint alone would show the old ones.
        FDrawing.reset();
        update();
    }
}

bool TTimelineStrip::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip) return QWidget::event(Event);
    const auto* Help = static_cast<QHelpEvent*>(Event);
    const QString Tip = TimelineTipAt(FModel, Drawing(), Help->pos().x(), Help->pos().y());
    if (Tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(Help->globalPos(), Tip, this);
    // The event counts as handled even without a tip, so QWidget's own tool tip handling does not
    // run.
    return true;
}

void TTimelineStrip::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    PaintTimeline(Painter, Drawing());
}

void TTimelineStrip::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    // The drawing was laid out for the old size; the next paint or tool tip builds a new one.
    FDrawing.reset();
}
