/*
 * Paints the timeline drawing in a widget and answers tool tips from it. The drawing is computed
 * from the model when first asked for and kept until the model or the size changes, so that
 * painting and the search for the mark under the pointer use the same geometry.
 */
#include "TimelineStrip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QColor Colour(uint32_t Rgb) { return QColor::fromRgb(static_cast<QRgb>(Rgb)); }

}  // namespace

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
        // drawText starts at the left end of the baseline, so a text anchored at its end is moved
        // left by its width: with Text.X 200 and a width of 30 it starts at 170.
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

void TTimelineStrip::SetModel(TTimelineModel Model) {
    FModel = std::move(Model);
    FDrawing.reset();
    update();
}

const TTimelineDrawing& TTimelineStrip::Drawing() {
    if (!FDrawing) FDrawing = DrawTimeline(FModel, {.Width = width(), .Height = height()});
    return *FDrawing;
}

bool TTimelineStrip::event(QEvent* Event) {
    if (Event->type() != QEvent::ToolTip) return QWidget::event(Event);
    const auto* Help = static_cast<QHelpEvent*>(Event);
    const QString Tip = TimelineTipAt(FModel, Drawing(), Help->pos().x(), Help->pos().y());
    // An empty tip hides the one still shown for a mark the pointer has left.
    if (Tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(Help->globalPos(), Tip, this);
    return true;
}

void TTimelineStrip::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    PaintTimeline(Painter, Drawing());
}

void TTimelineStrip::resizeEvent(QResizeEvent* Event) {
    QWidget::resizeEvent(Event);
    FDrawing.reset();
}
