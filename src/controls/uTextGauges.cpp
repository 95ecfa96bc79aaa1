/*
 * Draws a gauge widget that shows where an integer stands between two limits, as a bar, a pie, a
 * needle or bare text. The setters hold the value inside the limits and request repaints; a paint
 * rebuilds the whole picture off screen in FImage, then copies it to the widget in one step. Shape
 * and text are each drawn on a black overlay and XORed into FImage, shape first, since the text
 * takes its colours from what is already there. The shapes work from the truncated whole
 * percentage, not from the raw value.
 */
#include "uTextGauges.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>
#include <numbers>

namespace {
// Gives the free functions here a tr() whose translation context is TTextGauge.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TTextGauge)
};
}  // namespace

namespace {

constexpr QImage::Format kImageFormat = QImage::Format_RGB32;

// Takes edges, not sizes: (1, 1, 99, 49) gives a rectangle 98 wide and 48 high.
QRect ExclusiveRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The box of an outlined shape whose right and bottom edges are exclusive:
// Qt's one-pixel pen adds one pixel to the right and below.
QRect OutlineBox(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

// Ties go to the even neighbour under the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The angle of a point of the box's ellipse, in sixteenths of a degree as
// QPainter counts them (counter-clockwise from three o'clock).
int EllipseAngle(const QRect& box, QPoint point) {
    const QPointF center = QRectF(box).center();
    // The floor of 0.5 keeps the divisions below defined for a box without width or height.
    const double radiusX = std::max(box.width() / 2.0, 0.5);
    const double radiusY = std::max(box.height() / 2.0, 0.5);
    // Dividing by the radii turns the ellipse into a circle, and y is negated because it grows
    // downwards. In a box 100 by 100 at the origin, (100, 50) gives 0 and (50, 0) gives 1440, a
    // quarter turn.
    const double radians =
        std::atan2(-(point.y() - center.y()) / radiusY, (point.x() - center.x()) / radiusX);
    return qRound(radians * 180.0 / std::numbers::pi * 16.0);
}

// A pie slice drawn counter-clockwise from the ray through `start` to the ray
// through `end`; the whole ellipse when the two rays meet.
void DrawPieSlice(QPainter& painter, const QRect& box, QPoint start, QPoint end) {
    const int from = EllipseAngle(box, start);
    // The remainder keeps its sign in C++, so a span from 1440 to 0 comes out as -1440; adding a
    // full turn makes it 4320, the 270 degrees counter-clockwise.
    int span = (EllipseAngle(box, end) - from) % (360 * 16);
    if (span <= 0) span += 360 * 16;
    painter.drawPie(box, from, span);
}

// No gauge shows more characters than this; a caption asking for more padding
// (%999999999d) would otherwise take gigabytes.
constexpr int MaxPadding = 1000;

QString FormatOneValue(const QRegularExpressionMatch& match, qint64 value) {
    const bool leftAligned = !match.captured(1).isEmpty();
    // Digits beyond int's range read as 0 by toInt; whatever they ask, capped.
    const auto padding = [](const QString& digits) {
        return digits.size() > 4 ? MaxPadding : std::min(digits.toInt(), MaxPadding);
    };
    const int width = padding(match.captured(2));
    const int precision = padding(match.captured(3));
    const QChar type = match.captured(4).at(0).toLower();
    QString digits =
        type == u'x' ? QString::number(quint64(value), 16).toUpper() : QString::number(qAbs(value));
    // Zeros go in before the sign and spaces after it, so -7 under %6.3d becomes two spaces and
    // -007. Neither step shortens a longer number.
    digits = digits.rightJustified(precision, u'0');
    if (type != u'x' && value < 0) digits.prepend(u'-');
    return leftAligned ? digits.leftJustified(width) : digits.rightJustified(width);
}

QString RangeError(qint64 low, qint64 high) {
    return Texts::tr("Value must be between %1 and %2").arg(low).arg(high);
}

}  // namespace

// Y percent of Z, truncated: 50 percent of 99 is 49.
int SolveForX(qint64 Y, qint64 Z) { return static_cast<int>(Z * (Y * 0.01)); }

// X as a percentage of Z, truncated, so 199 of 200 is still 99. An empty range counts as 0
// percent.
int SolveForY(qint64 X, qint64 Z) {
    if (Z == 0) return 0;
    return static_cast<int>(X * 100.0 / Z);
}

QString FormatGaugeValue(const QString& format, qint64 value) {
    // The %% alternative comes first, so %%d yields a literal %d and takes no value. A percent
    // sign that fits neither form stays in the text as it is.
    static const QRegularExpression placeholder(
        QStringLiteral(R"(%%|%(-?)(\d*)(?:\.(\d+))?([dux]))"),
        QRegularExpression::CaseInsensitiveOption);
    QString text;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(format)) {
        text += format.mid(done, match.capturedStart() - done);
        text += match.captured() == u"%%" ? QStringLiteral("%") : FormatOneValue(match, value);
        done = match.capturedEnd();
    }
    return text + format.mid(done);
}

// Reallocates only when the size differs, but blacks out the pixels either way, so nothing of the
// previous paint is left to be XORed in.
void TBltBitmap::MakeLike(const QImage& bitmap) {
    if (size() != bitmap.size()) static_cast<QImage&>(*this) = QImage(bitmap.size(), kImageFormat);
    // Black is the window frame colour of every standard colour scheme.
    fill(Qt::black);
}

TTextGauge::TTextGauge(QWidget* parent) : QWidget(parent) {
    // Qt need not clear the background first, because paintEvent covers the whole widget with
    // FImage.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
    FImage = QImage(size(), kImageFormat);
    FOverlay.MakeLike(FImage);
    FTextOverlay.MakeLike(FImage);
}

QColor TTextGauge::Color() const { return palette().color(QPalette::Window); }

void TTextGauge::SetColor(const QColor& value) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, value);
    setPalette(colors);
}

int TTextGauge::PercentDone() const {
    // Widened before subtracting, since the distance between two int limits can exceed int.
    return SolveForY(qint64(FProgress) - FMinValue, qint64(FMaxValue) - FMinValue);
}

void TTextGauge::SetProgress(int value) {
    const int percentBefore = PercentDone();
    if (value < FMinValue)
        value = FMinValue;
    else if (value > FMaxValue)
        value = FMaxValue;
    if (value == FProgress) return;
    FProgress = value;
    // Redraw only when the whole percentage moves, however often the value is set.
    if (PercentDone() != percentBefore) update();
}

void TTextGauge::SetMinValue(int value) {
    if (value == FMinValue) return;
    // Thrown before anything changes. To move from 0..100 to 200..300, set the maximum first;
    // while FLoading is set, either order is accepted.
    if (value > FMaxValue && !FLoading)
        throw EInvalidOperation(RangeError(-2147483647, qint64(FMaxValue) - 1));
    FMinValue = value;
    if (FProgress < value) FProgress = value;
    update();
}

void TTextGauge::SetMaxValue(int value) {
    if (value == FMaxValue) return;
    // The mirror of SetMinValue: to move to a lower range, set the minimum first.
    if (value < FMinValue && !FLoading)
        throw EInvalidOperation(RangeError(qint64(FMinValue) + 1, 2147483647));
    FMaxValue = value;
    if (FProgress > value) FProgress = value;
    update();
}

void TTextGauge::paintEvent(QPaintEvent*) {
    PaintImage();
    QPainter(this).drawImage(0, 0, FImage);
}

void TTextGauge::PaintImage() {
    // Must precede DrawKind, whose shapes paint with FFillColor.
    FFillColor = ChooseFillColor();
    if (FImage.size() != size()) FImage = QImage(size(), kImageFormat);
    FImage.fill(Qt::black);
    const TEdges paint = PaintRect();
    FOverlay.MakeLike(FImage);
    FOverlay.fill(Qt::black);
    DrawKind(paint);
    // The image is black, so it now holds the drawing and a black border.
    CombineInto(FOverlay);
    if (FShowText) DrawText(paint);
}

// The comparison is on the raw value, not on the percentage.
QColor TTextGauge::ChooseFillColor() const {
    // With an alert value of 80, the two "done" kinds alert from 81 up, the others from 79 down.
    const bool countsUp = FTextKind == tkPercentDone || FTextKind == tkValueDone;
    const bool alert = countsUp ? FProgress > FAlertValue : FProgress < FAlertValue;
    return alert ? AlertColor : FForeColor;
}

TTextGauge::TEdges TTextGauge::PaintRect() const {
    // Leaves a one-pixel frame undrawn, and so black. R and B are exclusive: 100 by 50 gives 1, 1,
    // 99, 49.
    if (FBorderStyle == bsSingle) return {1, 1, width() - 1, height() - 1};
    return {0, 0, width(), height()};
}

void TTextGauge::DrawKind(const TEdges& paint) {
    QPainter painter(&FOverlay);
    switch (FGaugeKind) {
        case gkText:
            painter.fillRect(ExclusiveRect(paint.L, paint.T, paint.R, paint.B), FBackColor);
            break;
        case gkHorizontalBar:
        case gkVerticalBar:
            DrawBar(painter, paint);
            break;
        case gkPie:
            DrawPie(painter, paint);
            break;
        case gkNeedle:
            DrawNeedle(painter, paint);
            break;
    }
}

void TTextGauge::DrawBar(QPainter& painter, const TEdges& paint) {
    painter.fillRect(ExclusiveRect(paint.L, paint.T, paint.R, paint.B), FBackColor);
    const int W = paint.R - paint.L + 1;
    const int H = paint.B - paint.T + 1;
    const int P = PercentDone();
    if (FGaugeKind == gkHorizontalBar) {
        const int F = std::min(SolveForX(P, W), W);
        if (F >= 1) painter.fillRect(ExclusiveRect(paint.L, paint.T, F, H), FFillColor);
    } else {
        int F = SolveForX(P, H);
        // Keeps the frame's top row free: in a bordered gauge 50 high, H is 49 and F stops at 48,
        // so a full bar starts at row 1.
        if (F >= H) F = H - 1;
        painter.fillRect(ExclusiveRect(paint.L, H - F, W, H), FFillColor);
    }
}

void TTextGauge::DrawPie(QPainter& painter, const TEdges& paint) {
    // The extra pixel makes W and H equal paint.R and paint.B, so they serve below as right and
    // bottom edges, not as sizes.
    const int border = FBorderStyle == bsSingle ? 1 : 0;
    const int W = paint.R - paint.L + border;
    const int H = paint.B - paint.T + border;
    painter.fillRect(ExclusiveRect(paint.L, paint.T, paint.R, paint.B), Color());
    painter.setPen(QPen(FFillColor, 1));
    painter.setBrush(FBackColor);
    const QRect box = OutlineBox(paint.L, paint.T, W, H);
    painter.drawEllipse(box);
    const int P = PercentDone();
    // At 0 the two rays would meet at the top, which DrawPieSlice takes for the whole ellipse.
    if (P <= 0) return;
    painter.setBrush(FFillColor);
    const int MX = W / 2;
    const int MY = H / 2;
    // The slice grows clockwise from twelve o'clock, though it is drawn counter-clockwise from its
    // moving edge back to the top. At 25 percent A is pi, so the start lies at three o'clock; at
    // 100 both rays meet and the pie is full.
    const double A = std::numbers::pi * (P / 50.0 + 0.5);
    const QPoint start(RoundHalfEven(MX * (1 - std::cos(A))),
                       RoundHalfEven(MY * (1 - std::sin(A))));
    DrawPieSlice(painter, box, start, QPoint(MX, 0));
}

void TTextGauge::DrawNeedle(QPainter& painter, const TEdges& paint) {
    const int border = FBorderStyle == bsSingle ? 1 : 0;
    const int W = paint.R - paint.L + border;
    const int H = paint.B - paint.T + border;
    painter.fillRect(ExclusiveRect(paint.L, paint.T, paint.R, paint.B), Color());
    painter.setPen(QPen(FFillColor, 1));
    painter.setBrush(FBackColor);
    // The box is about twice the gauge's height, so the slice from lower right to lower left is
    // the upper half of an ellipse, a dome filling the gauge.
    DrawPieSlice(painter, OutlineBox(paint.L, paint.T, W, 2 * H - 1),
                 QPoint(paint.L + W, paint.B - 1), QPoint(paint.L, paint.B - 1));
    painter.drawLine(paint.L, paint.B, paint.L + W, paint.B);
    const int P = PercentDone();
    if (P <= 0) return;
    const int MX = width() / 2;
    // Sweeps from left to right over half a turn: at 50 percent A is pi/2 and the needle points
    // straight up.
    const double A = std::numbers::pi * P / 100.0;
    painter.drawLine(MX, paint.B - 1, RoundHalfEven(MX * (1 - std::cos(A))),
                     RoundHalfEven((paint.B - 1) * (1 - std::sin(A))));
}

// A custom text is the caption verbatim; otherwise the caption is a format for the value kinds and
// unused by the percentage kinds.
QString TTextGauge::Text() const {
    if (FCustomText) return FCaption;
    const int P = PercentDone();
    switch (FTextKind) {
        case tkPercentDone:
            return QString::number(P) + u'%';
        case tkValueDone:
            return FormatGaugeValue(FCaption, FProgress);
        case tkValueRemaining:
            return FormatGaugeValue(FCaption, qint64(FMaxValue) - FProgress);
        case tkPercentRemaining:
            // Taken from the truncated percentage, so done and remaining add up to 100: one of
            // three gives 33 and 67.
            return QString::number(100 - P) + u'%';
    }
    return QString();
}

void TTextGauge::DrawText(const TEdges& paint) {
    const QString text = Text();
    FTextOverlay.MakeLike(FImage);
    FTextOverlay.fill(Qt::black);
    {
        // The inner block ends this painter before the overlay is read by CombineInto.
        QPainter painter(&FTextOverlay);
        painter.setFont(font());
        painter.setPen(Qt::white);
        // Text too large for the gauge is cut here rather than inverting the frame.
        painter.setClipRect(ExclusiveRect(paint.L, paint.T, paint.R, paint.B));
        const QFontMetrics metrics(font());
        const int left = (paint.R - paint.L - metrics.horizontalAdvance(text) + 1) / 2;
        const int top = (paint.B - paint.T - metrics.height() + 1) / 2;
        // drawText places the baseline, hence the ascent added to the top.
        painter.drawText(QPoint(left, top + metrics.ascent()), text);
    }
    // The text shows in the inverse of the colours beneath it.
    CombineInto(FTextOverlay);
}

void TTextGauge::CombineInto(const QImage& overlay) {
    QPainter painter(&FImage);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.drawImage(0, 0, overlay);
}
