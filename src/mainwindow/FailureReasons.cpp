#include "FailureReasons.h"

#include <QDir>

#include "VxSnippets.h"

QString RepairFailureReason(TRepairFailure Failure) {
    switch (Failure) {
        case TRepairFailure::SourceChanged:
            return QStringLiteral("The file changed since it was analysed: analyse it again.");
        case TRepairFailure::OutputFolder:
            return QStringLiteral("No file can be written in the destination folder.");
        case TRepairFailure::OutputName:
            return QStringLiteral("The repaired file could not be given its name.");
        case TRepairFailure::NoOutput:
            return QStringLiteral("mkvmerge ended without writing the file.");
        case TRepairFailure::NotMatroska:
            return QStringLiteral("What mkvmerge wrote is not a Matroska file.");
        default:
            return {};
    }
}

QString AnalysisFailureReason(TAnalyseFailure Failure, qint64 Position, const QString& TempFolder) {
    const QString At = QString::fromLatin1(CountText(Position));
    switch (Failure) {
        case TAnalyseFailure::NotMatroska:
            return QStringLiteral("This is not a Matroska file.");
        case TAnalyseFailure::NoInfo:
            return QStringLiteral(
                "The file is damaged: it has no Info element, which holds its timing.");
        case TAnalyseFailure::NoTracks:
            return QStringLiteral(
                "The file is damaged: it has no Tracks element, the list of its tracks.");
        case TAnalyseFailure::TooManyTracks:
            return QStringLiteral(
                       "The file is damaged: it declares more than %1 tracks (at byte "
                       "%2).")
                .arg(QString::fromLatin1(CountText(static_cast<int64_t>(MaxTrackCount))), At);
        case TAnalyseFailure::NoVideoTrack:
            return QStringLiteral(
                "The file has no video track: gaps are measured on the video. Turn the precise "
                "mode on in the Settings (F10, Advanced) to analyse sound alone.");
        case TAnalyseFailure::CutOff:
            return QStringLiteral(
                       "The file is cut off at byte %1: a recording that was "
                       "interrupted, or a copy that did not finish.")
                .arg(At);
        case TAnalyseFailure::Damaged:
            return QStringLiteral("The file is damaged: the element at byte %1 cannot be read.")
                .arg(At);
        case TAnalyseFailure::TimestampFiles:
            return QStringLiteral(
                       "The timestamp files could not be written in the folder %1. "
                       "Choose another folder for the temporary files in the Settings "
                       "(F10, Advanced).")
                .arg(QDir::toNativeSeparators(TempFolder));
        case TAnalyseFailure::None:
            break;
    }
    return QString();
}
