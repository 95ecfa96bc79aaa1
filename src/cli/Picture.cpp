#include "Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "TimelinePicture.h"
#include "TimelineSvg.h"

namespace {

// Wide enough to tell apart the jumps of an hour a few seconds apart.
constexpr int PictureWidth = 960;

}  // namespace

bool WritePicture(const FileReport& report, const QString& folder, const QString& name,
                  QString& error) {
    const TTimelineModel model = TimelineModel(report);
    TTimelineSize size{.Width = PictureWidth, .Legend = true};
    size.Height = TimelineHeightWithNames(model, size);
    const QByteArray svg =
        TimelineSvg(model, DrawTimeline(model, size), QFileInfo(report.file).fileName());
    QSaveFile file(QDir(folder).filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}
