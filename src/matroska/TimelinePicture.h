#pragma once
// A picture of a file's timeline, from its report: one lane per track along the
// file's time, the time its frames cover filled, and the marks of what the
// analysis found: the gaps (the jumps in precise mode) that a repair closes,
// the jumps that only the precise mode would close, and the drop-outs of one
// track. The picture is laid out once here, as boxes and texts in pixels;
// the window paints them and the console writes them as SVG, so both show the
// same picture.
//
//     const TTimelineModel model = TimelineModel(work.Report());
//     const TTimelineDrawing drawing = DrawTimeline(model, {.Width = 600, .Height = 40});
//     ... paint drawing.Boxes, then drawing.Texts ...
//     QString tip = TimelineTipAt(model, drawing, x, y);

#include <QString>
#include <cstdint>
#include <vector>

#include "Jumps.h"
#include "Workflow.h"

enum class TLaneKind { Video, Audio, Subtitles, Other };

struct TTimelineLane {
    int32_t TrackNumber = 0;
    TLaneKind Kind = TLaneKind::Other;
    std::vector<TTimeSpan> Covered;  // in time order
};

enum class TMarkKind {
    Gap,        // what the report lists and a repair closes
    ExtraJump,  // a jump outside every gap: the precise mode would close it
    Dropout,    // one track pauses while the others go on
};

struct TTimelineMark {
    TMarkKind Kind = TMarkKind::Gap;
    TTimeSpan Span;
    int Lane = -1;  // a drop-out's lane; -1 for the whole timeline
};

struct TTimelineModel {
    TTimeSpan Extent;  // from the start of the timeline to its end
    bool Precise = false;
    std::vector<TTimelineLane> Lanes;
    std::vector<TTimelineMark> Marks;  // each kind in time order
};

// The picture of an analysed report.
TTimelineModel TimelineModel(const FileReport& Report);

// The colours of a light page, as 0xRRGGBB: each reads at 4.5:1 on the
// white of an empty lane. A window works its own out from its palette.
namespace TimelineColour {
inline constexpr uint32_t Frame = 0x767676;
inline constexpr uint32_t Empty = 0xFFFFFF;
inline constexpr uint32_t Video = 0x2B5C9E;
inline constexpr uint32_t Audio = 0x2E7D32;
inline constexpr uint32_t Subtitles = 0x6A4C9C;
inline constexpr uint32_t Gap = 0x800000;  // maroon, as the report lists the gaps
inline constexpr uint32_t ExtraJump = 0xC2185B;
inline constexpr uint32_t Dropout = 0xA35200;
inline constexpr uint32_t Text = 0x000000;
}  // namespace TimelineColour

// The colours a drawing is made with.
struct TTimelineColours {
    uint32_t Frame = TimelineColour::Frame;
    uint32_t Empty = TimelineColour::Empty;
    // Shades of each kind's colour, one per track of that kind, in turn,
    // each further from the empty lane's white.
    std::vector<uint32_t> Video{TimelineColour::Video, 0x173A6B, 0x0B1F3D};
    std::vector<uint32_t> Audio{TimelineColour::Audio, 0x1B4D1E, 0x0E2A10};
    std::vector<uint32_t> Subtitles{TimelineColour::Subtitles, 0x43306A, 0x251A3B};
    uint32_t Gap = TimelineColour::Gap;
    uint32_t ExtraJump = TimelineColour::ExtraJump;
    uint32_t Dropout = TimelineColour::Dropout;
    uint32_t Text = TimelineColour::Text;
};

enum class TBoxPart {
    Frame,   // the line around the lanes
    Ground,  // a lane's empty time
    Frames,  // the time a track's frames cover
    Mark,    // a gap, a jump or a drop-out
    Band,    // marks closer than a pixel, merged: over the upper half of each lane
    Key,     // a colour of the legend
};

// A filled rectangle, in pixels from the picture's top left.
struct TPictureBox {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    uint32_t Colour = 0;
    int Lane = -1;      // the lane it belongs to, for its tip
    int Mark = -1;      // the first mark it shows, for its tip
    int MarkCount = 0;  // marks closer than a pixel share a box
    TBoxPart Part = TBoxPart::Frame;
    int LastMark = -1;  // of a band: the last mark it shows
};

enum class TTextAnchor { Start, End };

// One line of text; Y is its baseline, X its start or end.
struct TPictureText {
    int X = 0;
    int Y = 0;
    TTextAnchor Anchor = TTextAnchor::Start;
    QString Text;
    uint32_t Colour = TimelineColour::Text;
};

struct TTimelineSize {
    int Width = 600;
    int Height = 40;
    int FontPixels = 10;
    // Under the times, a line that names the colours.
    bool Legend = false;
};

// A lane lower than this hides its colour.
inline constexpr int MinLaneHeight = 6;

// What the picture is made of: the boxes in drawing order, then the texts.
struct TTimelineDrawing {
    TTimelineSize Size;
    std::vector<TPictureBox> Boxes;
    std::vector<TPictureText> Texts;
};

TTimelineDrawing DrawTimeline(const TTimelineModel& Model, const TTimelineSize& Size,
                              const TTimelineColours& Colours = {});
// The height at which every lane of the model has room for its name.
int TimelineHeightWithNames(const TTimelineModel& Model, const TTimelineSize& Size);
// The height at which every lane is MinLaneHeight high.
int TimelineHeightWithLanes(const TTimelineModel& Model, const TTimelineSize& Size);

// "track 2 (audio)", as the report names a track.
QString LaneName(const TTimelineLane& Lane);
// A mark's kind and times: "Gap 00:00:18.021-00:00:30.011 (11.990 s): the repair cuts it out".
QString MarkTip(const TTimelineModel& Model, int Mark);
// What a box of marks says: its mark's tip, or for marks merged, how many
// there are from the first to the last.
QString BoxTip(const TTimelineModel& Model, const TPictureBox& Box);
// What lies at (X, Y) of the drawing: the tip of the mark drawn on top there,
// else the name of the lane; empty outside the lanes.
QString TimelineTipAt(const TTimelineModel& Model, const TTimelineDrawing& Drawing, int X, int Y);
