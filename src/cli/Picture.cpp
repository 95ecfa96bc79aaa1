/*
 * Turns the report into a timeline model, draws that as SVG in memory and hands the finished bytes
 * to SaveWhole, whose reason for a failure goes into the translated error.
 */
#include "Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "SaveWhole.h"
#include "TimelinePicture.h"
#include "TimelineSvg.h"

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Picture)
};
}  // namespace

namespace {

// Wide enough to tell apart the jumps of an hour a few seconds apart.
constexpr int PictureWidth = 960;

}  // namespace

bool WritePicture(const FileReport& report, const QString& folder, const QString& name,
                  QString& error) {
    const TTimelineModel model = TimelineModel(report);
    TTimelineSize size{.Width = PictureWidth, .Legend = true};
    // Asked for last, since it is worked out from a size whose width and legend are already set.
    size.Height = TimelineHeightWithNames(model, size);
    const QByteArray svg =
        TimelineSvg(model, DrawTimeline(model, size), QFileInfo(report.file).fileName());
    const QString file = QDir(folder).filePath(name + QStringLiteral(".svg"));
    QString reason;
    if (SaveWhole(file, svg, &reason)) return true;
    error = Texts::tr("cannot write %1: %2").arg(file, reason);
    return false;
}
