#pragma once
// The timeline picture in the window: the report's file along its time, one
// lane per track, painted from the same drawing the console writes as SVG; a
// tool tip gives the times of the mark under the pointer.

#include <QWidget>
#include <optional>

#include "TimelinePicture.h"

class QPainter;
class QPalette;

// Paints the drawing's boxes, then its texts, at the painter's origin.
void PaintTimeline(QPainter& Painter, const TTimelineDrawing& Drawing);

// The picture's colours on a palette: its lanes on the base, its texts on
// the window, each readable there.
TTimelineColours TimelineColoursOn(const QPalette& Palette);

class TTimelineStrip : public QWidget {
    Q_OBJECT
public:
    explicit TTimelineStrip(QWidget* Parent = nullptr);

    // The strip takes the height at which every lane shows, with the legend under it.
    void SetModel(TTimelineModel Model);
    const TTimelineModel& Model() const { return FModel; }
    // The drawing at the widget's present size.
    const TTimelineDrawing& Drawing();

protected:
    bool event(QEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    TTimelineSize SizeAt(int Height) const;

    TTimelineModel FModel;
    std::optional<TTimelineDrawing> FDrawing;
};
