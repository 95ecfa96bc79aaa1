/*
 * Checks how a TTextGauge draws itself and how it works out its values, texts and limits. The
 * paint tests set up a gauge, render it to an image and compare single pixels with fixed colours;
 * a small subclass gives them a known size and kind. The value tests use a plain gauge or call the
 * formatting and percentage functions directly. Most expected numbers rest on the default range of
 * 0 to 100 and a frame one pixel wide. The gauges are widgets, so a QApplication must exist before
 * a test body runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <climits>

#include "uTextGauges.h"

namespace {

const QColor kFore(192, 220, 192);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// White gives black and kFore gives (63, 35, 63). No channel can equal its own inverse, because
// 255 is odd.
QColor Inverse(const QColor& color) {
    return QColor(255 - color.red(), 255 - color.green(), 255 - color.blue());
}

// The widget is rendered without being shown. The tests use widget coordinates as image
// coordinates, which holds at a device pixel ratio of 1.
QImage Painted(TTextGauge& gauge) { return gauge.grab().toImage(); }

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// A gauge drawn without its text, so that every pixel is the drawing's, and
// with the fill never in the alert colour.
struct Gauge : TTextGauge {
    Gauge(int width, int height, TGaugeKind kind) {
        resize(width, height);
        SetGaugeKind(kind);
        SetShowText(false);
        // No progress can exceed INT_MAX. A remaining kind alerts below the value instead, so a
        // test that picks one must set its own alert value.
        SetAlertValue(INT_MAX);
    }
};

// The width 561 less 1 is 560, and half of that is 280. Column 0 is frame, so the fill covers 1 to
// 279 and the background starts at 280.
TEST(TextGaugePaint, HorizontalBarAtHalfFillsColumnsOneTo279) {
    Gauge gauge(561, 20, gkHorizontalBar);
    gauge.SetProgress(50);
    const QImage image = Painted(gauge);
    for (int y : {1, 10, 18}) {
        EXPECT_EQ(At(image, 0, y), kBlack);
        EXPECT_EQ(At(image, 1, y), kFore);
        EXPECT_EQ(At(image, 279, y), kFore);
        EXPECT_EQ(At(image, 280, y), kWhite);
        EXPECT_EQ(At(image, 559, y), kWhite);
        EXPECT_EQ(At(image, 560, y), kBlack);
    }
    for (int x : {0, 100, 300, 560}) {
        EXPECT_EQ(At(image, x, 0), kBlack);
        EXPECT_EQ(At(image, x, 19), kBlack);
    }
}

TEST(TextGaugePaint, HorizontalBarEmptyAndFull) {
    Gauge gauge(101, 10, gkHorizontalBar);
    EXPECT_EQ(At(Painted(gauge), 1, 5), kWhite);
    gauge.SetProgress(100);
    const QImage full = Painted(gauge);
    EXPECT_EQ(At(full, 1, 5), kFore);
    EXPECT_EQ(At(full, 99, 5), kFore);
    EXPECT_EQ(At(full, 100, 5), kBlack);
}

// At 100 % the fill is held to H - 1 rows, measured from the paint
// rectangle's height plus one: without a border the top row keeps the
// background, with one the fill starts at the paint rectangle's top.
TEST(TextGaugePaint, VerticalBarAtFull) {
    Gauge bare(20, 50, gkVerticalBar);
    bare.SetBorderStyle(bsNone);
    bare.SetProgress(100);
    const QImage noBorder = Painted(bare);
    EXPECT_EQ(At(noBorder, 5, 0), kWhite);
    EXPECT_EQ(At(noBorder, 5, 1), kFore);
    EXPECT_EQ(At(noBorder, 5, 49), kFore);

    Gauge framed(20, 50, gkVerticalBar);
    framed.SetProgress(100);
    const QImage border = Painted(framed);
    EXPECT_EQ(At(border, 5, 0), kBlack);
    EXPECT_EQ(At(border, 5, 1), kFore);
    EXPECT_EQ(At(border, 5, 48), kFore);
    EXPECT_EQ(At(border, 5, 49), kBlack);
}

TEST(TextGaugePaint, VerticalBarGrowsFromTheBottom) {
    Gauge gauge(20, 101, gkVerticalBar);
    gauge.SetProgress(50);  // H = 100, F = 50: rows 50 to 99
    const QImage image = Painted(gauge);
    EXPECT_EQ(At(image, 5, 49), kWhite);
    EXPECT_EQ(At(image, 5, 50), kFore);
    EXPECT_EQ(At(image, 5, 99), kFore);
}

// The done kinds alert above the alert value, the remaining kinds below it, and an equal value
// keeps the normal colour. The progress itself is compared, not the remainder: in the last row 20
// percent remain, less than 80, yet there is no alert.
TEST(TextGaugePaint, AlertColourAboveOrBelowTheAlertValue) {
    struct Case {
        TTextKind Kind;
        int AlertValue, Progress;
        QColor Fill;
    };
    const Case cases[] = {
        {tkPercentDone, 80, 80, kFore},
        {tkPercentDone, 80, 81, TTextGauge::AlertColor},
        {tkValueDone, 80, 81, TTextGauge::AlertColor},
        {tkPercentDone, 120, 100, kFore},  // the main window's setting
        {tkValueRemaining, 80, 79, TTextGauge::AlertColor},
        {tkPercentRemaining, 80, 80, kFore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Progress);
        Gauge gauge(50, 10, gkHorizontalBar);
        gauge.SetTextKind(c.Kind);
        gauge.SetAlertValue(c.AlertValue);
        gauge.SetProgress(c.Progress);
        // The lowest progress here is 79, so column 1 lies in the fill in every case.
        EXPECT_EQ(At(Painted(gauge), 1, 5), c.Fill);
    }
}

TEST(TextGaugePaint, TextIsTheInverseOfWhatLiesBeneath) {
    Gauge gauge(201, 40, gkHorizontalBar);
    QFont font = gauge.font();
    // Smoothed glyph edges would be blends, neither the drawn colour nor its inverse, and would
    // fail the assertion in the loop.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(20);
    gauge.setFont(font);
    gauge.SetTextKind(tkPercentDone);
    gauge.SetProgress(50);
    gauge.SetShowText(true);
    ASSERT_EQ(gauge.Text(), "50%");
    const QImage image = Painted(gauge);
    int invertedFill = 0, invertedBack = 0;
    for (int y = 1; y < 39; ++y) {
        for (int x = 1; x < 200; ++x) {
            const QColor pixel = At(image, x, y);
            // Half of 201 - 1 is 100, so the last filled column is 99.
            const bool inFill = x < 100;
            const QColor drawn = inFill ? kFore : kWhite;
            ASSERT_TRUE(pixel == drawn || pixel == Inverse(drawn)) << x << "," << y;
            if (pixel != drawn) ++(inFill ? invertedFill : invertedBack);
        }
    }
    // The loop alone would also pass on an image without text. The counts prove that the text is
    // there and crosses the edge of the fill.
    EXPECT_GT(invertedFill, 10);
    EXPECT_GT(invertedBack, 10);
}

TEST(TextGaugePaint, PieSliceGrowsClockwiseFromTheTop) {
    Gauge gauge(101, 101, gkPie);
    const QColor back = kWhite;
    // One point on the diagonal of each quarter, well away from the slice edges at 25 and 75
    // percent.
    const QPoint topRight(75, 25), bottomRight(75, 75), bottomLeft(25, 75), topLeft(25, 25);
    EXPECT_EQ(At(Painted(gauge), topRight.x(), topRight.y()), back);
    gauge.SetProgress(25);
    QImage image = Painted(gauge);
    EXPECT_EQ(At(image, topRight.x(), topRight.y()), kFore);
    EXPECT_EQ(At(image, bottomRight.x(), bottomRight.y()), back);
    gauge.SetProgress(75);
    image = Painted(gauge);
    for (QPoint p : {topRight, bottomRight, bottomLeft}) EXPECT_EQ(At(image, p.x(), p.y()), kFore);
    EXPECT_EQ(At(image, topLeft.x(), topLeft.y()), back);
    gauge.SetProgress(100);
    EXPECT_EQ(At(Painted(gauge), topLeft.x(), topLeft.y()), kFore);
}

// At half the needle covers the middle column, while (25, 30) stays white, which tells it from a
// filled sector.
TEST(TextGaugePaint, NeedlePointsUpAtHalfOverAHalfDisc) {
    Gauge gauge(101, 61, gkNeedle);
    gauge.SetColor(Qt::darkBlue);
    const QImage empty = Painted(gauge);
    EXPECT_EQ(At(empty, 50, 30), kWhite);              // inside the dial
    EXPECT_EQ(At(empty, 3, 3), QColor(Qt::darkBlue));  // outside it
    gauge.SetProgress(50);
    const QImage half = Painted(gauge);
    EXPECT_EQ(At(half, 50, 30), kFore);
    EXPECT_EQ(At(half, 25, 30), kWhite);
}

TEST(TextGaugeValues, ProgressIsClampedToTheRange) {
    TTextGauge gauge;
    gauge.SetProgress(-5);
    EXPECT_EQ(gauge.Progress(), 0);
    gauge.SetProgress(250);
    EXPECT_EQ(gauge.Progress(), 100);
    // A narrower range moves the stored progress too: here 100 drops to 50, and below a minimum of
    // 10 lifts -20 to 10.
    gauge.SetMaxValue(50);
    EXPECT_EQ(gauge.Progress(), 50);
    gauge.SetMinValue(-20);
    gauge.SetProgress(-30);
    EXPECT_EQ(gauge.Progress(), -20);
    gauge.SetMinValue(10);
    EXPECT_EQ(gauge.Progress(), 10);
}

TEST(TextGaugeValues, TextsOfTheFourKindsAndCustomText) {
    TTextGauge gauge;
    gauge.SetProgress(30);
    const std::pair<TTextKind, const char*> table[] = {{tkPercentDone, "30%"},
                                                       {tkValueDone, "30"},
                                                       {tkValueRemaining, "70"},
                                                       {tkPercentRemaining, "70%"}};
    for (const auto& [kind, text] : table) {
        gauge.SetTextKind(kind);
        EXPECT_EQ(gauge.Text(), text);
    }
    gauge.SetTextKind(tkValueRemaining);
    // The caption is the format for the kind's value, here 100 - 30 = 70. With custom text on, it
    // is shown unformatted.
    gauge.SetCaption("%d left");
    EXPECT_EQ(gauge.Text(), "70 left");
    gauge.SetCustomText(true);
    EXPECT_EQ(gauge.Text(), "%d left");
}

// Unsupported specifiers and a lone percent sign stay as text and use up no value, so the %d after
// %s and %n still gets the 1.
TEST(TextGaugeValues, CaptionFormats) {
    const std::tuple<const char*, qint64, const char*> table[] = {
        {"%d", 70, "70"},           {"%5d|", 70, "   70|"}, {"%-5d|", 70, "70   |"},
        {"%.3d", 7, "007"},         {"%x", 255, "FF"},      {"%d%%", 5, "5%"},
        {"%s %n %d", 1, "%s %n 1"}, {"100%", 1, "100%"},    {"%d", -4, "-4"},
    };
    for (const auto& [format, value, text] : table)
        EXPECT_EQ(FormatGaugeValue(format, value), text) << format;
}

// The 1001 is the capped field plus the bar after it. The twenty-digit width exceeds 64 bits and
// must still end at the cap.
TEST(TextGaugeValues, PaddingIsCapped) {
    // Widths and precisions beyond what any gauge shows give 1000 characters.
    const std::pair<const char*, qsizetype> table[] = {
        {"%999999999d", 1000},  {"%-2000000000d|", 1001},
        {"%.999999999d", 1000}, {"%99999999999999999999d", 1000},
        {"%1000d", 1000},       {"%999d", 999},
    };
    for (const auto& [format, length] : table)
        EXPECT_EQ(FormatGaugeValue(format, 7).size(), length) << format;
}

TEST(TextGaugeValues, SolveForXAndY) {
    EXPECT_EQ(SolveForX(50, 560), 280);
    EXPECT_EQ(SolveForX(100, 49), 49);
    // Percentages round down, so half a percent gives 0. A total of zero also gives 0 instead of a
    // division by zero.
    EXPECT_EQ(SolveForY(5, 1000), 0);
    EXPECT_EQ(SolveForY(10, 1000), 1);
    EXPECT_EQ(SolveForY(7, 0), 0);
    EXPECT_EQ(SolveForY(50'000'000, 100'000'000), 50);  // beyond 32 bits once times 100

    TTextGauge gauge;
    // This range spans 4294967295, more than an int holds. Progress 0 lies 2147483648 above the
    // minimum, just over half, which rounds down to 50.
    gauge.SetMinValue(INT_MIN);
    gauge.SetMaxValue(INT_MAX);
    gauge.SetProgress(INT_MAX);
    EXPECT_EQ(gauge.PercentDone(), 100);
    gauge.SetProgress(0);
    EXPECT_EQ(gauge.PercentDone(), 50);
}

// The limits must stay at least 1 apart, hence 99 under a maximum of 100 and 21 over a minimum of
// 20. A refused value leaves the old one in place.
TEST(TextGaugeValues, RangeErrorsUnlessLoading) {
    TTextGauge gauge;
    try {
        gauge.SetMinValue(200);
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "Value must be between -2147483647 and 99");
    }
    EXPECT_EQ(gauge.MinValue(), 0);

    // While loading, the limits may cross for a moment, here a minimum of 20 over a maximum of 10.
    gauge.SetLoading(true);
    gauge.SetMaxValue(10);
    gauge.SetMinValue(20);
    gauge.SetMaxValue(30);
    gauge.SetLoading(false);
    EXPECT_EQ(gauge.MinValue(), 20);
    try {
        gauge.SetMaxValue(10);
        FAIL() << "no error";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.Message(), "Value must be between 21 and 2147483647");
    }
    EXPECT_EQ(gauge.MaxValue(), 30);
}

class PaintCounter : public QObject {
public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++Paints;
        // False passes the event on, so the gauge still paints.
        return false;
    }
};

TEST(TextGaugeValues, RepaintsOnlyWhenTheWholePercentageChanges) {
    TTextGauge gauge;
    gauge.SetTextKind(tkValueDone);
    gauge.show();
    // The first paint must be over before the counter is installed, or it could be counted.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gauge));
    PaintCounter counter;
    gauge.installEventFilter(&counter);
    // Pending updates can merge into one paint, so each change is settled before the next to be
    // counted apart.
    const auto settle = [] { QApplication::processEvents(); };
    gauge.SetMaxValue(1000);
    settle();
    EXPECT_EQ(counter.Paints, 1);
    // Of 1000, both 5 and 9 are 0 percent and 10 is 1 percent. The text kind shows the value, yet
    // a new value alone brings no repaint.
    gauge.SetProgress(5);
    settle();
    gauge.SetProgress(9);
    settle();
    EXPECT_EQ(gauge.Progress(), 9);
    EXPECT_EQ(counter.Paints, 1);
    gauge.SetProgress(10);
    settle();
    EXPECT_EQ(counter.Paints, 2);
}

}  // namespace
