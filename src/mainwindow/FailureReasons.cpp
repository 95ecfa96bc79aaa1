/*
 * Turns failure codes of the repair and of the analysis into fixed sentences for the user. Both
 * functions are plain lookups without state, and a code that has no case gives an empty string,
 * which the window takes as nothing to add.
 */
#include "FailureReasons.h"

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
        // The default also takes values added to the enum later, so a new failure stays without a
        // sentence until it gets its own case.
        default:
            return {};
    }
}

QString AnalysisFailureAdvice(TAnalyseFailure Failure) {
    switch (Failure) {
        case TAnalyseFailure::NoVideoTrack:
            return QStringLiteral(
                "Turn the precise mode on in the Settings (F10, Advanced) to analyse sound alone.");
        case TAnalyseFailure::TimestampFiles:
            return QStringLiteral(
                "Choose another folder for the temporary files in the Settings (F10, Advanced).");
        default:
            return {};
    }
}
