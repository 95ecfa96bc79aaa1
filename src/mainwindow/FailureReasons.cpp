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
        case TRepairFailure::FramesDiffer:
            return QStringLiteral(
                "The frames written do not read back as those of the original, so the repaired "
                "file was not kept: the disk or the memory may be failing.");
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

QString AnalysisFailureText(const FileReport& Report) {
    const QString Reason =
        AnalysisFailureReason(Report.analysisFailure, Report.failurePosition, Report.tempFolder);
    const QString Advice = AnalysisFailureAdvice(Report.analysisFailure);
    return Advice.isEmpty() ? Reason : Reason + u' ' + Advice;
}

namespace {

// Our reason, then mkvmerge's own lines.
QString RepairFailureText(const FileReport& Report) {
    QString Reason =
        Report.mkvmergeMissing
            ? QStringLiteral("mkvmerge cannot be run from '%1'.").arg(Report.mkvmergePath)
            : RepairFailureReason(Report.repairFailure);
    if (Reason.isEmpty()) Reason = QStringLiteral("mkvmerge reported an error or could not run.");
    for (const QString& Line : Report.mkvmergeErrors) Reason += u' ' + Line;
    return Reason;
}

QString VerificationFailureText(const FileReport& Report) {
    const QString Output = Report.output;
    if (!Report.left.empty())
        return QStringLiteral("The repaired file %1 still has %2 %3.")
            .arg(Output)
            .arg(Report.left.size())
            .arg(Report.left.size() == 1 ? QStringLiteral("gap") : QStringLiteral("gaps"));
    const FileReport* Check = Report.verification.get();
    if (Check && Check->failure == FileReport::Failure::Aborted)
        return QStringLiteral("The check of the repaired file %1 was stopped.").arg(Output);
    const QString Reason = Check ? AnalysisFailureReason(Check->analysisFailure,
                                                         Check->failurePosition, Check->tempFolder)
                                 : QString();
    return QStringLiteral("The repaired file %1 could not be analysed again.").arg(Output) +
           (Reason.isEmpty() ? QString() : u' ' + Reason);
}

}  // namespace

QString FileFailureText(const FileReport& Report) {
    const QString& File = Report.file;
    switch (Report.failure) {
        case FileReport::Failure::Open:
            return QStringLiteral("%1 cannot be opened: %2")
                .arg(File, OpenFailureReason(File, Report.openError));
        case FileReport::Failure::Analysis:
            return QStringLiteral("The analysis of %1 failed: %2")
                .arg(File, AnalysisFailureText(Report));
        case FileReport::Failure::Aborted:
            return QStringLiteral("The analysis of %1 was stopped.").arg(File);
        case FileReport::Failure::Repair:
            if (Report.repairFailure == TRepairFailure::Aborted)
                return QStringLiteral("The repair of %1 was stopped.").arg(File);
            return QStringLiteral("The repair of %1 failed: %2")
                .arg(File, RepairFailureText(Report));
        case FileReport::Failure::Verification:
            return VerificationFailureText(Report);
        case FileReport::Failure::None:
            break;
    }
    return {};
}
