/*
 * Turns an analysis report into a model of lanes and marks, lays that model out as coloured boxes
 * and texts in pixels, and finds the tip for a pixel. DrawTimeline maps times to columns through
 * one axis and stores indexes of lanes and marks in the boxes; TimelineTipAt follows those indexes
 * back, so a drawing has to be queried with the model it was made from. The order of the boxes
 * carries meaning: later boxes are painted over earlier ones, the search for a tip runs from the
 * end, and MakeBands rewrites the tail that holds the marks.
 */
#include "TimelinePicture.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

#include "VxSnippets.h"

namespace {
// Gives the free functions of this file a tr() with the translation context TimelinePicture.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TimelinePicture)
};
}  // namespace

namespace {

// A mark narrower than this would not be seen.
constexpr int MinMarkWidth = 2;
constexpr int LaneGap = 1;
// Hovering a mark of two pixels is easier with a pixel's slack on each side.
constexpr int MarkSlack = 1;

TLaneKind KindOf(uint8_t TrackType) {
    switch (TrackType) {
        case TrackTypeVideo:
            return TLaneKind::Video;
        case TrackTypeAudio:
            return TLaneKind::Audio;
        case TrackTypeSubtitle:
            return TLaneKind::Subtitles;
        default:
            return TLaneKind::Other;
    }
}

// The lane's shade of its kind's colour: the n-th track of a kind takes the n-th shade.
uint32_t CoveredColour(const TTimelineColours& Colours, const TTimelineModel& Model, size_t Lane) {
    const TLaneKind Kind = Model.Lanes[Lane].Kind;
    const std::vector<uint32_t>& Shades = Kind == TLaneKind::Video   ? Colours.Video
                                          : Kind == TLaneKind::Audio ? Colours.Audio
                                                                     : Colours.Subtitles;
    // Besides choosing a fallback colour, this keeps the modulo below from dividing by zero.
    if (Shades.empty()) return Colours.Frame;
    const auto SameKind = [&Model, Kind](const TTimelineLane& Other) {
        // Subtitles and other tracks share their colour.
        const auto Group = [](TLaneKind K) {
            return K == TLaneKind::Other ? TLaneKind::Subtitles : K;
        };
        return Group(Other.Kind) == Group(Kind);
    };
    // Counts the lanes of the same group before this one. With three audio shades, the third audio
    // track has two before it and takes shade 2; the fourth has three, and 3 % 3 brings it back to
    // shade 0.
    const auto Before = std::count_if(
        Model.Lanes.begin(), Model.Lanes.begin() + static_cast<std::ptrdiff_t>(Lane), SameKind);
    return Shades[static_cast<size_t>(Before) % Shades.size()];
}

// Spans that merely touch do not overlap: 0-10 and 10-20 fail because 10 < 10 is false. A span of
// no length strictly inside the other does count.
bool Overlap(const TTimeSpan& A, int64_t Start, int64_t End) {
    return A.Start < End && Start < A.End;
}

// From the timeline's time to the picture's columns.
struct TAxis {
    int Left = 0;
    int Right = 0;  // past the last column
    int64_t Start = 0;
    // X() divides by this, so it must not be zero; DrawTimeline raises it to at least 1.
    int64_t Length = 1;

    // The result keeps its fraction, because TBoxRow rounds the two ends of a span in opposite
    // directions and compares unrounded widths. With Left 1, Right 599 and a length of 10 s, a
    // time 5 s after Start gives 1 + 0.5 * 598 = 300.
    double X(int64_t Ns) const {
        return Left +
               static_cast<double>(Ns - Start) * (Right - Left) / static_cast<double>(Length);
    }
};

// Boxes of one colour in one band, from spans in time order: spans that the
// picture cannot tell apart become one box. A mark joins another only when
// both are narrower than a pixel: a mark wide enough to see keeps its box
// and its tip, even beside another.
class TBoxRow {
public:
    TBoxRow(std::vector<TPictureBox>& Boxes, const TAxis& Axis, int Y, int Height, uint32_t Colour,
            int Lane, int MinWidth, TBoxPart Part)
        : FBoxes(Boxes),
          FAxis(Axis),
          FY(Y),
          FHeight(Height),
          FColour(Colour),
          FLane(Lane),
          FMinWidth(MinWidth),
          FPart(Part) {}

    // Spans must come in order of their start: a joined box can grow to the right but never moves
    // its left edge. Mark is an index into the model's marks, or -1 for covered time, which has no
    // tip of its own.
    void Add(const TTimeSpan& Span, int Mark = -1) {
        int x0 = static_cast<int>(std::floor(FAxis.X(Span.Start)));
        // Rounding outwards and then applying the minimum keeps a tiny span visible: columns 300.4
        // to 300.6 with a minimum of 2 give 300 to 302.
        int x1 = std::max(x0 + FMinWidth, static_cast<int>(std::ceil(FAxis.X(Span.End))));
        x1 = std::min(x1, FAxis.Right);
        // At the right edge the box is pushed back to the left so that it keeps its minimum width.
        // With Right 599 and a minimum of 2, a span from 598.7 to 599 ends at 599 and starts at
        // 597. Left has the last word, so on a very narrow axis the box may be smaller than the
        // minimum.
        x0 = std::max(FAxis.Left, std::min(x0, x1 - FMinWidth));
        const int marks = Mark >= 0 ? 1 : 0;
        // Measured before rounding, since the rounded box is at least FMinWidth wide wherever
        // there is room and would hide how short the span is.
        const bool thin = FAxis.X(Span.End) - FAxis.X(Span.Start) < 1.0;
        // This must read FLastThin before the next line replaces it with the state of the current
        // span.
        const bool joins = Mark < 0 || (thin && FLastThin);
        FLastThin = thin;
        // Boxes that touch join as well: after a box at 300 of width 2, a span starting at column
        // 302 extends it. For the first span FLast lies beyond the vector, so a new box is opened.
        if (joins && FLast < FBoxes.size() && x0 <= FBoxes[FLast].X + FBoxes[FLast].Width) {
            TPictureBox& last = FBoxes[FLast];
            // The maximum keeps the box from shrinking when the new span ends inside it.
            last.Width = std::max(last.Width, x1 - last.X);
            if (last.Mark < 0) last.Mark = Mark;
            // Mark stays at the first mark and LastMark moves on, so that BoxTip can give the time
            // from the start of one to the end of the other.
            if (Mark >= 0) last.LastMark = Mark;
            last.MarkCount += marks;
            return;
        }
        FLast = FBoxes.size();
        FBoxes.push_back({x0, FY, x1 - x0, FHeight, FColour, FLane, Mark, marks, FPart, Mark});
    }

private:
    // The vector and the axis are held by reference and must outlive the row.
    std::vector<TPictureBox>& FBoxes;
    const TAxis& FAxis;
    int FY;
    int FHeight;
    uint32_t FColour;
    int FLane;
    int FMinWidth;
    TBoxPart FPart;
    // An index rather than a pointer, because push_back may move the boxes, and because other rows
    // may append to the same vector between two calls of Add. The maximum means that this row has
    // no box yet.
    size_t FLast = std::numeric_limits<size_t>::max();
    bool FLastThin = false;
};

struct TLaneGeometry {
    int Top = 0;
    int Height = 0;  // of one lane
    int Count = 0;

    // With Top 1 and Height 14, lane 2 starts at 1 + 2 * 15 = 31.
    int Y(int Lane) const { return Top + Lane * (Height + LaneGap); }
    // One past the last pixel row of the last lane: where a further lane would start, less the gap
    // before it. Three such lanes give 46 - 1 = 45.
    int Bottom() const { return Y(Count) - LaneGap; }
};

int TextRow(const TTimelineSize& Size) { return Size.FontPixels + 4; }
int LegendRow(const TTimelineSize& Size) { return Size.Legend ? Size.FontPixels + 6 : 0; }
// Room for "subtitles 12".
int NameColumn(const TTimelineSize& Size) { return Size.FontPixels * 6; }
// TimelineHeightWithNames grants each lane FontPixels + 4, which passes this test with two pixels
// to spare.
bool NamesFit(int LaneHeight, const TTimelineSize& Size) {
    return LaneHeight >= Size.FontPixels + 2;
}

// The short form written beside a lane; tips use LaneName instead.
QString LaneLabel(const TTimelineLane& Lane) {
    switch (Lane.Kind) {
        case TLaneKind::Video:
            return Texts::tr("video ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Audio:
            return Texts::tr("audio ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Subtitles:
            return Texts::tr("subtitles ") + QString::number(Lane.TrackNumber);
        case TLaneKind::Other:
            break;
    }
    return Texts::tr("track ") + QString::number(Lane.TrackNumber);
}

QString SpanText(const TTimeSpan& Span) {
    return SpanTimeText(Span.Start) + u'-' + SpanTimeText(Span.End) + QStringLiteral(" (") +
           QString::number(static_cast<double>(Span.Length()) / 1e9, 'f', 3) +
           QStringLiteral(" s)");
}

// The word of a kind of mark, of one or of many: each language has its own plural.
QString MarkWord(const TTimelineModel& Model, TMarkKind Kind, bool Many) {
    switch (Kind) {
        case TMarkKind::Gap:
            // In precise mode the report's gaps are called jumps. TimelineModel adds no ExtraJump
            // in that mode, so the two kinds do not appear side by side under one word.
            if (Model.Precise) return Many ? Texts::tr("jumps") : Texts::tr("jump");
            return Many ? Texts::tr("gaps") : Texts::tr("gap");
        case TMarkKind::ExtraJump:
            return Many ? Texts::tr("jumps") : Texts::tr("jump");
        case TMarkKind::Dropout:
            return Many ? Texts::tr("drop-outs") : Texts::tr("drop-out");
    }
    return {};
}

// The legend's word: a jump found only frame by frame says so.
QString LegendWord(const TTimelineModel& Model, TMarkKind Kind, bool Many) {
    if (Kind != TMarkKind::ExtraJump) return MarkWord(Model, Kind, Many);
    return Many ? Texts::tr("jumps (precise mode)") : Texts::tr("jump (precise mode)");
}

QString CountOf(const TTimelineModel& Model, int Count, TMarkKind Kind) {
    return CountText(Count) + u' ' + MarkWord(Model, Kind, Count != 1);
}

// One colour of the legend: its keys (a square each, or a band's upper half), then its name.
struct TLegendItem {
    std::vector<uint32_t> Keys;
    QString Text;
    bool Band = false;
};

// Boxes must already have been through MakeBands, because the entries for marks depend on whether
// a box is still a Mark or has become a Band.
std::vector<TLegendItem> LegendItems(const TTimelineModel& Model, const TTimelineColours& Colours,
                                     const std::vector<TPictureBox>& Boxes) {
    std::vector<TLegendItem> items;
    const auto shadesOf = [&](const QString& Name, std::initializer_list<TLaneKind> Kinds) {
        TLegendItem item{{}, Name};
        for (size_t lane = 0; lane < Model.Lanes.size(); ++lane) {
            if (std::find(Kinds.begin(), Kinds.end(), Model.Lanes[lane].Kind) == Kinds.end())
                continue;
            const uint32_t shade = CoveredColour(Colours, Model, lane);
            // Shades repeat once a kind has more tracks than shades; a repeated shade gets one
            // key.
            if (std::find(item.Keys.begin(), item.Keys.end(), shade) == item.Keys.end())
                item.Keys.push_back(shade);
        }
        // A kind without a lane has no key and so no entry in the legend.
        if (!item.Keys.empty()) items.push_back(std::move(item));
    };
    shadesOf(Texts::tr("video frames"), {TLaneKind::Video});
    shadesOf(Texts::tr("audio frames"), {TLaneKind::Audio});
    shadesOf(Texts::tr("subtitles"), {TLaneKind::Subtitles, TLaneKind::Other});
    // Only what the picture shows: a kind all of whose marks went into bands
    // has a band's key alone.
    const auto drawn = [&Model, &Boxes](TMarkKind Kind, TBoxPart Part) {
        // Looking at the first mark of a box is enough to know its kind, since DrawTimeline gives
        // each kind its own rows. The test for Mark >= 0 has to come before the lookup, as at()
        // would throw for -1.
        const auto found = std::find_if(Boxes.begin(), Boxes.end(), [&](const TPictureBox& Box) {
            return Box.Part == Part && Box.Mark >= 0 &&
                   Model.Marks.at(static_cast<size_t>(Box.Mark)).Kind == Kind;
        });
        return found == Boxes.end() ? nullptr : &*found;
    };
    // A kind can get two entries, one for its single marks and one for its bands, when the picture
    // holds both.
    for (const TMarkKind kind : {TMarkKind::Gap, TMarkKind::ExtraJump, TMarkKind::Dropout}) {
        if (const TPictureBox* mark = drawn(kind, TBoxPart::Mark))
            items.push_back({{mark->Colour}, LegendWord(Model, kind, false)});
        if (const TPictureBox* band = drawn(kind, TBoxPart::Band))
            items.push_back({{band->Colour},
                             Texts::tr("%1 closer than a pixel").arg(LegendWord(Model, kind, true)),
                             true});
    }
    return items;
}

// The colours the picture uses, named in a line under it.
void AddLegend(const TTimelineModel& Model, const TTimelineSize& Size,
               const TTimelineColours& Colours, int Y, TTimelineDrawing& Drawing) {
    const int square = Size.FontPixels - 2;
    int x = 1;
    // LegendItems returns finished copies before the first pass of the loop, so appending keys to
    // the vector it searched does not disturb the loop.
    for (const TLegendItem& item : LegendItems(Model, Colours, Drawing.Boxes)) {
        for (const uint32_t key : item.Keys) {
            const int height = item.Band ? square / 2 : square;
            // Lane and Mark are both -1, which keeps the keys out of the search in TimelineTipAt.
            // At a font of 10 pixels a square is 8 high and a band's key 4, both starting at the
            // same top.
            Drawing.Boxes.push_back({x, Y - square, square, height, key, -1, -1, 0, TBoxPart::Key});
            x += square + 1;
        }
        // The next item starts after an estimated text width, because no font is measured here. At
        // 10 pixels, "video frames" has 12 characters and advances x by 3 + 72 + 12 = 87.
        Drawing.Texts.push_back({x + 3, Y, TTextAnchor::Start, item.Text, Colours.Text});
        // Wide enough for Arial and its substitutes at this size.
        x += 3 + static_cast<int>(item.Text.size() * Size.FontPixels * 0.6) + 12;
    }
}

// Marks merged into one box become a band over the upper half of each lane
// they cross, so that the lanes still show under many marks.
void MakeBands(std::vector<TPictureBox>& Boxes, size_t FirstMark, const TLaneGeometry& Lanes) {
    // The marks are copied out and put back in the same order, so the painting order between kinds
    // survives although one box may turn into several.
    std::vector<TPictureBox> marks(Boxes.begin() + static_cast<std::ptrdiff_t>(FirstMark),
                                   Boxes.end());
    Boxes.resize(FirstMark);
    // Half a lane, but at least 3 pixels: a lane of 14 gives 7 and a lane of 5 gives 3. The limit
    // to the lane's own height further down matters for lanes of 1 or 2 pixels.
    const int height = std::max(MinLaneHeight / 2, Lanes.Height / 2);
    for (TPictureBox box : marks) {
        if (box.MarkCount < 2) {
            Boxes.push_back(box);
            continue;
        }
        box.Part = TBoxPart::Band;
        box.Height = std::min(height, Lanes.Height);
        // A drop-out's band stays in its own lane. A gap or jump has Lane -1 and is repeated in
        // every lane, and each copy keeps the same marks and count, so the tip is the same in all
        // of them.
        const int first = box.Lane >= 0 ? box.Lane : 0;
        const int last = box.Lane >= 0 ? box.Lane : Lanes.Count - 1;
        for (int lane = first; lane <= last; ++lane) {
            box.Y = Lanes.Y(lane);
            Boxes.push_back(box);
        }
    }
}

}  // namespace

TTimelineModel TimelineModel(const FileReport& Report) {
    TTimelineModel model;
    model.Precise = Report.precise;
    // Both ends begin at 0, so the timeline includes time zero even if the first frame comes
    // later; only a negative time moves the start.
    int64_t start = 0;
    int64_t end = 0;
    const auto take = [&start, &end](const TTimeSpan& Span) {
        start = std::min(start, Span.Start);
        end = std::max(end, Span.End);
    };
    for (const TrackReport& track : Report.tracks) {
        // The position in Lanes is what marks and boxes store as their lane, so lanes must not be
        // reordered once the drop-outs below have been added.
        model.Lanes.push_back({track.track, KindOf(track.trackType), track.covered});
        for (const TTimeSpan& span : track.covered) take(span);
    }
    for (const GapReport& gap : Report.gaps) {
        model.Marks.push_back({TMarkKind::Gap, {gap.startNs, gap.endNs}});
        take(model.Marks.back().Span);
    }
    if (!Report.precise) {
        for (const SpanReport& jump : Report.jumps) {
            const TTimeSpan span{jump.startNs, jump.endNs};
            // A jump that overlaps a gap is already shown by that gap's mark, so it gets none of
            // its own.
            const bool inGap = std::any_of(
                Report.gaps.begin(), Report.gaps.end(),
                [&span](const GapReport& Gap) { return Overlap(span, Gap.startNs, Gap.endNs); });
            if (inGap) continue;
            model.Marks.push_back({TMarkKind::ExtraJump, span});
            take(span);
        }
    }
    for (const DropoutReport& dropout : Report.dropouts) {
        const auto lane = std::find_if(
            model.Lanes.begin(), model.Lanes.end(),
            [&dropout](const TTimelineLane& Lane) { return Lane.TrackNumber == dropout.track; });
        // A drop-out whose track number has no lane is left out, and its times do not stretch the
        // timeline either.
        if (lane == model.Lanes.end()) continue;
        model.Marks.push_back({TMarkKind::Dropout,
                               {dropout.startNs, dropout.endNs},
                               static_cast<int>(lane - model.Lanes.begin())});
        take(model.Marks.back().Span);
    }
    // A file without a frame still has a picture, of one empty second.
    model.Extent = {start, end > start ? end : start + 1000 * NsPerMs};
    return model;
}

// The counterpart of the division in DrawTimeline, so the two must change together. Three lanes at
// a font of 10 without a legend need 2 + 42 + 2 + 14 = 60; DrawTimeline then finds bottom 45 and
// (45 - 1 - 2) / 3 = 14 per lane.
int TimelineHeightWithNames(const TTimelineModel& Model, const TTimelineSize& Size) {
    const int lanes = std::max<int>(1, static_cast<int>(Model.Lanes.size()));
    const int laneHeight = Size.FontPixels + 4;
    // The leading 2 is the frame's line above and below the lanes.
    return 2 + lanes * laneHeight + (lanes - 1) * LaneGap + TextRow(Size) + LegendRow(Size);
}

int TimelineHeightWithLanes(const TTimelineModel& Model, const TTimelineSize& Size) {
    const int lanes = std::max<int>(1, static_cast<int>(Model.Lanes.size()));
    return 2 + lanes * MinLaneHeight + (lanes - 1) * LaneGap + TextRow(Size) + LegendRow(Size);
}

TTimelineDrawing DrawTimeline(const TTimelineModel& Model, const TTimelineSize& Size,
                              const TTimelineColours& Colours) {
    TTimelineDrawing drawing;
    drawing.Size = Size;
    std::vector<TPictureBox>& boxes = drawing.Boxes;

    TLaneGeometry lanes;
    // A model without tracks still gets one lane, which also keeps the division below from having
    // a zero divisor.
    lanes.Count = std::max<int>(1, static_cast<int>(Model.Lanes.size()));
    lanes.Top = 1;
    const int bottom = Size.Height - TextRow(Size) - LegendRow(Size) - 1;
    // What the division leaves over stays unused below the lanes. At the default height of 40 and
    // font of 10, two lanes get (25 - 1 - 1) / 2 = 11 pixels, one short of the 12 that names need,
    // so the names are dropped and the axis starts at the left edge.
    lanes.Height = std::max(1, (bottom - lanes.Top - (lanes.Count - 1) * LaneGap) / lanes.Count);
    const bool names = NamesFit(lanes.Height, Size) && !Model.Lanes.empty();

    TAxis axis;
    axis.Left = names ? NameColumn(Size) : 1;
    // One column is kept free on the right for the frame, and the axis is at least one column
    // wide.
    axis.Right = std::max(axis.Left + 1, Size.Width - 1);
    axis.Start = Model.Extent.Start;
    axis.Length = std::max<int64_t>(Model.Extent.Length(), 1);

    // A filled box, one pixel larger than the lanes on each side. The lanes are painted over it,
    // so its colour remains as the outline and as the lines between lanes; it therefore has to be
    // the first box.
    boxes.push_back({axis.Left - 1, lanes.Top - 1, axis.Right - axis.Left + 2,
                     lanes.Bottom() - lanes.Top + 2, Colours.Frame});
    for (int lane = 0; lane < lanes.Count; ++lane)
        boxes.push_back({axis.Left, lanes.Y(lane), axis.Right - axis.Left, lanes.Height,
                         Colours.Empty, lane < static_cast<int>(Model.Lanes.size()) ? lane : -1, -1,
                         0, TBoxPart::Ground});
    for (size_t lane = 0; lane < Model.Lanes.size(); ++lane) {
        const TTimelineLane& source = Model.Lanes[lane];
        const int index = static_cast<int>(lane);
        TBoxRow row(boxes, axis, lanes.Y(index), lanes.Height, CoveredColour(Colours, Model, lane),
                    index, 1, TBoxPart::Frames);
        // Passed without a mark, spans join whenever their columns touch, so a hole too small for
        // the picture disappears here and shows only through a mark.
        for (const TTimeSpan& span : source.Covered) row.Add(span);
        // Centres the text in the lane: a lane at 1 with height 14 and a font of 10 puts the
        // baseline at 1 + 12 - 1 = 12.
        if (names)
            drawing.Texts.push_back({2, lanes.Y(index) + (lanes.Height + Size.FontPixels) / 2 - 1,
                                     TTextAnchor::Start, LaneLabel(source), Colours.Text});
    }

    // The marks, the most telling last, on top.
    const size_t firstMark = boxes.size();
    const int allHeight = lanes.Bottom() - lanes.Top;
    TBoxRow extraJumps(boxes, axis, lanes.Top, allHeight, Colours.ExtraJump, -1, MinMarkWidth,
                       TBoxPart::Mark);
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        if (Model.Marks[m].Kind == TMarkKind::ExtraJump)
            extraJumps.Add(Model.Marks[m].Span, static_cast<int>(m));
    }
    // One row per lane, because a row compares a mark with its own last box: with a shared row,
    // drop-outs of different tracks could merge.
    std::vector<TBoxRow> dropouts;
    for (int lane = 0; lane < static_cast<int>(Model.Lanes.size()); ++lane)
        dropouts.emplace_back(boxes, axis, lanes.Y(lane), lanes.Height, Colours.Dropout, lane,
                              MinMarkWidth, TBoxPart::Mark);
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        const TTimelineMark& mark = Model.Marks[m];
        if (mark.Kind == TMarkKind::Dropout && mark.Lane >= 0 &&
            mark.Lane < static_cast<int>(dropouts.size()))
            dropouts[static_cast<size_t>(mark.Lane)].Add(mark.Span, static_cast<int>(m));
    }
    TBoxRow gaps(boxes, axis, lanes.Top, allHeight, Colours.Gap, -1, MinMarkWidth, TBoxPart::Mark);
    for (size_t m = 0; m < Model.Marks.size(); ++m) {
        if (Model.Marks[m].Kind == TMarkKind::Gap)
            gaps.Add(Model.Marks[m].Span, static_cast<int>(m));
    }
    // Must follow the last Add: it replaces the tail of the vector, and the indexes the rows
    // remember no longer fit afterwards.
    MakeBands(boxes, firstMark, lanes);

    // Bottom() + 1 steps over the frame's line, and the 3 leaves room below the baseline. With the
    // lanes ending at 45 and a font of 10, the baseline is 45 + 1 + 14 - 3 = 57.
    const int timesBaseline = lanes.Bottom() + 1 + TextRow(Size) - 3;
    drawing.Texts.push_back({axis.Left, timesBaseline, TTextAnchor::Start,
                             SpanTimeText(Model.Extent.Start), Colours.Text});
    drawing.Texts.push_back({axis.Right, timesBaseline, TTextAnchor::End,
                             SpanTimeText(Model.Extent.End), Colours.Text});
    // Comes after MakeBands because the legend is built from the finished boxes.
    if (Size.Legend) AddLegend(Model, Size, Colours, timesBaseline + LegendRow(Size), drawing);
    return drawing;
}

QString LaneName(const TTimelineLane& Lane) {
    QString name = Texts::tr("track ") + QString::number(Lane.TrackNumber);
    switch (Lane.Kind) {
        case TLaneKind::Video:
            return name + Texts::tr(" (video)");
        case TLaneKind::Audio:
            return name + Texts::tr(" (audio)");
        case TLaneKind::Subtitles:
            return name + Texts::tr(" (subtitles)");
        case TLaneKind::Other:
            break;
    }
    return name;
}

QString MarkTip(const TTimelineModel& Model, int Mark) {
    // Mark must be a valid index: at() throws std::out_of_range otherwise, also for -1, which the
    // cast turns into a huge number.
    const TTimelineMark& mark = Model.Marks.at(static_cast<size_t>(Mark));
    switch (mark.Kind) {
        case TMarkKind::Gap:
            return (Model.Precise ? Texts::tr("Jump %1: the repair closes it")
                                  : Texts::tr("Gap %1: the repair cuts it out"))
                .arg(SpanText(mark.Span));
        case TMarkKind::ExtraJump:
            return Texts::tr("Jump %1, found frame by frame: the precise mode closes it")
                .arg(SpanText(mark.Span));
        case TMarkKind::Dropout:
            return Texts::tr("Drop-out of %1 %2: kept as it is")
                .arg(LaneName(Model.Lanes.at(static_cast<size_t>(mark.Lane))), SpanText(mark.Span));
    }
    return {};
}

QString BoxTip(const TTimelineModel& Model, const TPictureBox& Box) {
    if (Box.Mark < 0) return {};
    if (Box.MarkCount < 2) return MarkTip(Model, Box.Mark);
    const TTimelineMark& first = Model.Marks.at(static_cast<size_t>(Box.Mark));
    const TTimelineMark& last =
        Model.Marks.at(static_cast<size_t>(std::max(Box.Mark, Box.LastMark)));
    // The number comes from MarkCount, not from the distance between the indexes, since drop-outs
    // of other lanes may lie between them: marks 4 and 6 in one lane with mark 5 in another make a
    // count of 2.
    const QString count = CountOf(Model, Box.MarkCount, first.Kind);
    const QString from = SpanTimeText(first.Span.Start);
    const QString to = SpanTimeText(last.Span.End);
    const QString tip =
        first.Kind == TMarkKind::Dropout
            ? Texts::tr("%1 of %2 from %3 to %4, closer than a pixel here: ")
                  .arg(count, LaneName(Model.Lanes.at(static_cast<size_t>(first.Lane))), from, to)
            : Texts::tr("%1 from %2 to %3, closer than a pixel here: ").arg(count, from, to);
    switch (first.Kind) {
        case TMarkKind::Gap:
            return tip + (Model.Precise ? Texts::tr("the repair closes them")
                                        : Texts::tr("the repair cuts them out"));
        case TMarkKind::ExtraJump:
            return tip + Texts::tr("found frame by frame, the precise mode closes them");
        case TMarkKind::Dropout:
            return tip + Texts::tr("kept as they are");
    }
    return tip;
}

QString TimelineTipAt(const TTimelineModel& Model, const TTimelineDrawing& Drawing, int X, int Y) {
    // The right and bottom edges are exclusive, and the slack widens a box sideways but not up or
    // down. A mark at 300 of width 2 answers to columns 299 to 302.
    const auto inside = [X, Y](const TPictureBox& Box, int Slack) {
        return X >= Box.X - Slack && X < Box.X + Box.Width + Slack && Y >= Box.Y &&
               Y < Box.Y + Box.Height;
    };
    const auto& boxes = Drawing.Boxes;
    // Marks are searched before lanes, so the pixel just beside a mark gives the mark's tip, not
    // the lane's name.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (box->Mark < 0 || !inside(*box, MarkSlack)) continue;
        return BoxTip(Model, *box);
    }
    // Reached also below a band, which covers only part of a lane's height, so the lane's name can
    // still be found there. The lines between lanes, the texts and the legend match no lane and
    // give an empty tip.
    for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
        if (box->Lane >= 0 && inside(*box, 0))
            return LaneName(Model.Lanes.at(static_cast<size_t>(box->Lane)));
    }
    return {};
}
