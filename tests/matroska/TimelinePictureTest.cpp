// The timeline picture of a file whose gaps, jumps and drop-outs are known:
// the model read from its report, where the drawing puts each mark, what a
// tip says, and the same marks in the SVG the console writes.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "EbmlWriter.h"
#include "TimelinePicture.h"
#include "TimelineSvg.h"
#include "Workflow.h"

namespace {

using namespace ebml::mkv;

// Picture (40 ms) and sound (20 ms): a Cluster gap up to 5 s (from the first
// Cluster's timestamp, as the Cluster comparison reports it), the sound
// alone pausing from 6 s to 7 s, and a jump inside the last Cluster from 9 s
// to 10 s, which the Cluster comparison does not see. Ends at 11 s.
QByteArray KnownFile() {
    return File(
        {Info(1000000, 11000), Tracks({Track(1, Video, 40000000), Track(2, Audio, 20000000)}),
         RunsCluster(0, {{1, 40, 0, 960}, {2, 20, 0, 980}}),
         RunsCluster(5000, {{1, 40, 0, 960}, {2, 20, 0, 980}}),
         RunsCluster(6000, {{1, 40, 0, 960}}),
         RunsCluster(7000, {{1, 40, 0, 960}, {2, 20, 0, 980}}),
         RunsCluster(
             8000, {{1, 40, 0, 960}, {2, 20, 0, 980}, {1, 40, 2000, 2960}, {2, 20, 2000, 2980}})});
}

constexpr int64_t Ms = NsPerMs;

TTimeSpan Span(int64_t FromMs, int64_t ToMs) { return {FromMs * Ms, ToMs * Ms}; }

class Picture : public ::testing::Test {
protected:
    FileReport Analyse(bool precise) {
        const QString file = WriteFile(dir.path(), QStringLiteral("known.mkv"), KnownFile());
        TFileWorkflow work(file,
                           {.TempFolder = dir.path(), .GapTolerance = 500, .Precise = precise});
        EXPECT_TRUE(work.Open() && work.Analyse());
        return work.Report();
    }
    QTemporaryDir dir;
};

// 1100 pixels for the 11 s, from x = 1: a tenth of a millisecond per pixel.
const TTimelineSize Wide{.Width = 1102, .Height = 40};

const TPictureBox* BoxOf(const TTimelineDrawing& drawing, uint32_t colour) {
    for (const TPictureBox& box : drawing.Boxes)
        if (box.Colour == colour) return &box;
    return nullptr;
}

TEST_F(Picture, TheModelHasTheLanesAndTheMarksOfTheReport) {
    const TTimelineModel model = TimelineModel(Analyse(false));
    EXPECT_EQ(model.Extent, Span(0, 11000));
    ASSERT_EQ(model.Lanes.size(), 2u);
    EXPECT_EQ(model.Lanes[0].Kind, TLaneKind::Video);
    EXPECT_EQ(model.Lanes[1].Kind, TLaneKind::Audio);
    EXPECT_EQ(model.Lanes[1].TrackNumber, 2);
    EXPECT_EQ(model.Lanes[0].Covered,
              (std::vector<TTimeSpan>{Span(0, 1000), Span(5000, 9000), Span(10000, 11000)}));
    EXPECT_EQ(model.Lanes[1].Covered,
              (std::vector<TTimeSpan>{Span(0, 1000), Span(5000, 6000), Span(7000, 9000),
                                      Span(10000, 11000)}));
    ASSERT_EQ(model.Marks.size(), 3u);
    EXPECT_EQ(model.Marks[0].Kind, TMarkKind::Gap);
    EXPECT_EQ(model.Marks[0].Span, Span(0, 5000));
    // The jump from 1 s to 5 s lies in the gap; the other only the precise mode closes.
    EXPECT_EQ(model.Marks[1].Kind, TMarkKind::ExtraJump);
    EXPECT_EQ(model.Marks[1].Span, Span(9000, 10000));
    EXPECT_EQ(model.Marks[2].Kind, TMarkKind::Dropout);
    EXPECT_EQ(model.Marks[2].Span, Span(6000, 7000));
    EXPECT_EQ(model.Marks[2].Lane, 1);

    // In precise mode both jumps are what the repair closes.
    const TTimelineModel precise = TimelineModel(Analyse(true));
    ASSERT_EQ(precise.Marks.size(), 3u);
    EXPECT_EQ(precise.Marks[0].Kind, TMarkKind::Gap);
    EXPECT_EQ(precise.Marks[1].Kind, TMarkKind::Gap);
    EXPECT_EQ(precise.Marks[1].Span, Span(9000, 10000));
    EXPECT_EQ(precise.Marks[2].Kind, TMarkKind::Dropout);
}

TEST_F(Picture, MarksStandWhereTheirTimesAre) {
    const TTimelineModel model = TimelineModel(Analyse(false));
    const TTimelineDrawing drawing = DrawTimeline(model, Wide);
    const TPictureBox* gap = BoxOf(drawing, TimelineColour::Gap);
    const TPictureBox* jump = BoxOf(drawing, TimelineColour::ExtraJump);
    const TPictureBox* dropout = BoxOf(drawing, TimelineColour::Dropout);
    ASSERT_TRUE(gap && jump && dropout);
    EXPECT_EQ(std::make_pair(gap->X, gap->Width), std::make_pair(1, 500));
    EXPECT_EQ(std::make_pair(jump->X, jump->Width), std::make_pair(901, 100));
    EXPECT_EQ(std::make_pair(dropout->X, dropout->Width), std::make_pair(601, 100));
    // The gap and the jump cross every lane; the drop-out is the sound's alone.
    const TPictureBox* video = BoxOf(drawing, TimelineColour::Video);
    const TPictureBox* audio = BoxOf(drawing, TimelineColour::Audio);
    ASSERT_TRUE(video && audio);
    EXPECT_EQ(gap->Y, video->Y);
    EXPECT_EQ(gap->Y + gap->Height, audio->Y + audio->Height);
    EXPECT_EQ(dropout->Y, audio->Y);
    EXPECT_EQ(dropout->Height, audio->Height);
    EXPECT_EQ(std::make_pair(video->X, video->Width), std::make_pair(1, 100));

    // The times of the timeline under its ends.
    ASSERT_EQ(drawing.Texts.size(), 2u);
    EXPECT_EQ(drawing.Texts[0].Text, "00:00:00.000");
    EXPECT_EQ(drawing.Texts[1].Text, "00:00:11.000");
    EXPECT_EQ(drawing.Texts[1].Anchor, TTextAnchor::End);
    EXPECT_EQ(drawing.Texts[1].X, 1101);

    const int videoMiddle = video->Y + video->Height / 2;
    const int audioMiddle = audio->Y + audio->Height / 2;
    EXPECT_EQ(TimelineTipAt(model, drawing, 300, videoMiddle),
              "Gap 00:00:00.000-00:00:05.000 (5.000 s): the repair cuts it out");
    EXPECT_EQ(TimelineTipAt(model, drawing, 650, audioMiddle),
              "Drop-out of track 2 (audio) 00:00:06.000-00:00:07.000 (1.000 s): kept as it is");
    EXPECT_EQ(TimelineTipAt(model, drawing, 650, videoMiddle), "track 1 (video)");
    EXPECT_EQ(TimelineTipAt(model, drawing, 950, audioMiddle),
              "Jump 00:00:09.000-00:00:10.000 (1.000 s), found frame by frame: the precise "
              "mode closes it");
    EXPECT_EQ(TimelineTipAt(model, drawing, 300, drawing.Size.Height - 1), "");
}

// An hour with a jump every second: marks closer than a pixel merge into a
// band over the upper half of the lane, whose tip counts them; the lane
// shows under it, and the legend names the band.
TEST(PictureOfManyJumps, MarksCloserThanAPixelMergeIntoABand) {
    TTimelineModel model;
    model.Precise = true;
    model.Extent = Span(0, 3600 * 1000 + 1000);
    TTimelineLane lane{1, TLaneKind::Video, {}};
    for (int64_t s = 0; s < 3600; ++s) {
        lane.Covered.push_back(Span(s * 1000, s * 1000 + 500));
        model.Marks.push_back({TMarkKind::Gap, Span(s * 1000 + 500, s * 1000 + 1000)});
    }
    model.Lanes.push_back(lane);
    const TTimelineDrawing drawing =
        DrawTimeline(model, {.Width = 602, .Height = 60, .Legend = true});
    const TPictureBox* ground = nullptr;
    int marks = 0;
    std::vector<const TPictureBox*> bands;
    for (const TPictureBox& box : drawing.Boxes) {
        if (box.Part == TBoxPart::Ground) ground = &box;
        if (box.Part == TBoxPart::Mark) ADD_FAILURE() << "a mark alone at x = " << box.X;
        if (box.Part != TBoxPart::Band) continue;
        bands.push_back(&box);
        marks += box.MarkCount;
    }
    ASSERT_TRUE(ground);
    ASSERT_FALSE(bands.empty());
    EXPECT_EQ(marks, 3600);
    for (const TPictureBox* band : bands) {
        EXPECT_EQ(band->Colour, TimelineColour::Gap);
        EXPECT_EQ(band->Y, ground->Y);
        EXPECT_EQ(band->Height, ground->Height / 2);
    }
    EXPECT_EQ(TimelineTipAt(model, drawing, 300, ground->Y + 1),
              "3,600 jumps from 00:00:00.500 to 01:00:00.000, closer than a pixel here: the "
              "repair closes them");
    EXPECT_EQ(TimelineTipAt(model, drawing, 300, ground->Y + ground->Height - 1),
              "track 1 (video)");
    QStringList texts;
    for (const TPictureText& text : drawing.Texts) texts << text.Text;
    EXPECT_TRUE(texts.contains("jumps closer than a pixel")) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains("jump"));
}

// Gaps side by side, each wide enough to see, keep a box and a tip each:
// only marks narrower than a pixel merge.
TEST(PictureOfManyJumps, WideMarksSideBySideKeepTheirBoxes) {
    TTimelineModel model;
    model.Extent = Span(0, 11000);
    model.Lanes.push_back({1, TLaneKind::Video, {Span(10000, 11000)}});
    for (int64_t s = 0; s < 10; s += 5)
        model.Marks.push_back({TMarkKind::Gap, Span(s * 1000, (s + 5) * 1000)});
    const TTimelineDrawing drawing = DrawTimeline(model, Wide);
    std::vector<TPictureBox> marks;
    for (const TPictureBox& box : drawing.Boxes)
        if (box.Part == TBoxPart::Mark || box.Part == TBoxPart::Band) marks.push_back(box);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].Part, TBoxPart::Mark);
    EXPECT_EQ(marks[1].Part, TBoxPart::Mark);
    EXPECT_EQ(TimelineTipAt(model, drawing, 700, 10),
              "Gap 00:00:05.000-00:00:10.000 (5.000 s): the repair cuts it out");
}

// Five tracks: each lane is at least MinLaneHeight high at the height asked
// for, a second or third track of a kind takes another shade of its kind's
// colour, and the legend under the lanes shows each shade used.
TEST(PictureOfManyTracks, EachLaneHasRoomAndEachTrackOfAKindItsShade) {
    TTimelineModel model;
    model.Extent = Span(0, 1000);
    const TLaneKind kinds[] = {TLaneKind::Video, TLaneKind::Audio, TLaneKind::Audio,
                               TLaneKind::Audio, TLaneKind::Subtitles};
    for (int i = 0; i < 5; ++i) model.Lanes.push_back({i + 1, kinds[i], {Span(0, 1000)}});
    TTimelineSize size{.Width = 400, .Legend = true};
    size.Height = TimelineHeightWithLanes(model, size);
    const TTimelineColours colours;
    const TTimelineDrawing drawing = DrawTimeline(model, size, colours);
    std::vector<uint32_t> laneColours(5);
    int lowestLane = size.Height;
    int lanesBottom = 0;
    std::vector<uint32_t> keys;
    for (const TPictureBox& box : drawing.Boxes) {
        if (box.Part == TBoxPart::Ground) {
            lowestLane = std::min(lowestLane, box.Height);
            lanesBottom = std::max(lanesBottom, box.Y + box.Height);
        }
        if (box.Part == TBoxPart::Frames) laneColours[static_cast<size_t>(box.Lane)] = box.Colour;
        if (box.Part == TBoxPart::Key) {
            EXPECT_GT(box.Y, lanesBottom);
            keys.push_back(box.Colour);
        }
    }
    EXPECT_GE(lowestLane, MinLaneHeight);
    EXPECT_EQ(laneColours,
              (std::vector<uint32_t>{colours.Video[0], colours.Audio[0], colours.Audio[1],
                                     colours.Audio[2], colours.Subtitles[0]}));
    EXPECT_EQ(keys, (std::vector<uint32_t>{colours.Video[0], colours.Audio[0], colours.Audio[1],
                                           colours.Audio[2], colours.Subtitles[0]}));
    QStringList texts;
    for (const TPictureText& text : drawing.Texts) texts << text.Text;
    EXPECT_TRUE(texts.contains("audio frames"));
    EXPECT_TRUE(texts.contains("subtitles"));
    // Every text in the colour given for texts.
    for (const TPictureText& text : drawing.Texts) EXPECT_EQ(text.Colour, colours.Text);
}

// The SVG holds the drawing's marks at their places, each with its tip.
TEST_F(Picture, TheSvgHasTheMarksAtTheirPlaces) {
    const TTimelineModel model = TimelineModel(Analyse(false));
    const TTimelineDrawing drawing = DrawTimeline(model, Wide);
    const QByteArray svg = TimelineSvg(model, drawing, QStringLiteral("known.mkv"));
    struct Rect {
        QString fill;
        int x = 0;
        int width = 0;
        QString title;
    };
    std::vector<Rect> rects;
    QStringList texts;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"rect") {
            const auto attributes = reader.attributes();
            rects.push_back({attributes.value("fill").toString(),
                             attributes.value("x").toInt(),
                             attributes.value("width").toInt(),
                             {}});
        } else if (reader.isStartElement() && reader.name() == u"title" && !rects.empty() &&
                   rects.back().title.isEmpty()) {
            rects.back().title = reader.readElementText();
        } else if (reader.isStartElement() && reader.name() == u"text") {
            texts << reader.readElementText();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    const auto find = [&rects](const char* fill) {
        const auto found = std::find_if(rects.begin(), rects.end(),
                                        [fill](const Rect& r) { return r.fill == fill; });
        return found == rects.end() ? Rect{} : *found;
    };
    const Rect gap = find("#800000");
    EXPECT_EQ(std::make_pair(gap.x, gap.width), std::make_pair(1, 500));
    EXPECT_EQ(gap.title, "Gap 00:00:00.000-00:00:05.000 (5.000 s): the repair cuts it out");
    const Rect dropout = find("#a35200");
    EXPECT_EQ(std::make_pair(dropout.x, dropout.width), std::make_pair(601, 100));
    EXPECT_TRUE(dropout.title.startsWith("Drop-out of track 2 (audio)"));
    EXPECT_EQ(find("#c2185b").x, 901);
    EXPECT_EQ(texts, (QStringList{"00:00:00.000", "00:00:11.000"}));
}

}  // namespace
