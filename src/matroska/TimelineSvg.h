#pragma once
// The timeline picture as an SVG file: the boxes and texts the window paints,
// each mark with its tip as a title, which viewers show on hover.

#include <QByteArray>
#include <QString>

#include "TimelinePicture.h"

// Title names the picture (the file's name).
QByteArray TimelineSvg(const TTimelineModel& Model, const TTimelineDrawing& Drawing,
                       const QString& Title);
