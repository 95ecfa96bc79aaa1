/*
 * Turns the failure codes and details of a FileReport into translated sentences. FileFailureText
 * is the entry for a whole report: it picks the stage that failed and has the helpers add the
 * reason, the advice or mkvmerge's own lines. An empty string from a helper means it has nothing
 * to say, and the callers test for that before joining texts.
 */
#include "FailureReasons.h"

#include <QCoreApplication>

namespace {
// Gives the free functions here a tr() whose translation context is "FailureReasons"; under
// another context name the existing translations would no longer be found.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FailureReasons)
};
}  // namespace

QString RepairFailureReason(TRepairFailure Failure) {
    switch (Failure) {
        case TRepairFailure::SourceChanged:
            return Texts::tr("The file changed since it was analysed: analyse it again.");
        case TRepairFailure::OutputFolder:
            return Texts::tr("No file can be written in the destination folder.");
        case TRepairFailure::OutputName:
            return Texts::tr("The repaired file could not be given its name.");
        case TRepairFailure::NoOutput:
            return Texts::tr("mkvmerge ended without writing the file.");
        case TRepairFailure::NotMatroska:
            return Texts::tr("What mkvmerge wrote is not a Matroska file.");
        case TRepairFailure::FramesDiffer:
            return Texts::tr(
                "The frames written do not read back as those of the original, so the repaired "
                "file was not kept: the disk or the memory may be failing.");
        // RepairFailureText relies on this empty result to put in its general sentence.
        default:
            return {};
    }
}

QString AnalysisFailureAdvice(TAnalyseFailure Failure) {
    switch (Failure) {
        case TAnalyseFailure::NoVideoTrack:
            return Texts::tr(
                "Turn the precise mode on in the Settings (F10, Advanced) to analyse sound alone.");
        case TAnalyseFailure::TimestampFiles:
            return Texts::tr(
                "Choose another folder for the temporary files in the Settings (F10, Advanced).");
        default:
            return {};
    }
}

QString AnalysisFailureText(const FileReport& Report) {
    const QString Reason =
        AnalysisFailureReason(Report.analysisFailure, Report.failurePosition, Report.tempFolder);
    // The joining space is added only when there is advice, so the text never ends in a blank.
    const QString Advice = AnalysisFailureAdvice(Report.analysisFailure);
    return Advice.isEmpty() ? Reason : Reason + u' ' + Advice;
}

namespace {

// Our reason, then mkvmerge's own lines.
QString RepairFailureText(const FileReport& Report) {
    // A missing mkvmerge is tested first and takes precedence over whatever repairFailure holds.
    QString Reason = Report.mkvmergeMissing
                         ? Texts::tr("mkvmerge cannot be run from '%1'.").arg(Report.mkvmergePath)
                         : RepairFailureReason(Report.repairFailure);
    if (Reason.isEmpty()) Reason = Texts::tr("mkvmerge reported an error or could not run.");
    // Joined with blanks instead of line breaks, to keep the message on one line.
    for (const QString& Line : Report.mkvmergeErrors) Reason += u' ' + Line;
    return Reason;
}

QString VerificationFailureText(const FileReport& Report) {
    const QString Output = Report.output;
    // Gaps left over are reported before the check's own outcome is looked at. One gap gives
    // "still has 1 gap.", three give "still has 3 gaps."
    if (!Report.left.empty())
        return Texts::tr("The repaired file %1 still has %2 %3.")
            .arg(Output)
            .arg(Report.left.size())
            .arg(Report.left.size() == 1 ? Texts::tr("gap") : Texts::tr("gaps"));
    // Borrowed from the report, which keeps the check alive. It may be null; the text then names
    // the file without a reason.
    const FileReport* Check = Report.verification.get();
    if (Check && Check->failure == FileReport::Failure::Aborted)
        return Texts::tr("The check of the repaired file %1 was stopped.").arg(Output);
    // Takes the reason alone, without the advice that AnalysisFailureText would add.
    const QString Reason = Check ? AnalysisFailureReason(Check->analysisFailure,
                                                         Check->failurePosition, Check->tempFolder)
                                 : QString();
    return Texts::tr("The repaired file %1 could not be analysed again.").arg(Output) +
           (Reason.isEmpty() ? QString() : u' ' + Reason);
}

}  // namespace

QString FileFailureText(const FileReport& Report) {
    const QString& File = Report.file;
    switch (Report.failure) {
        case FileReport::Failure::Open:
            // Both strings go into one arg call, so a "%2" inside a file name is not taken for the
            // second placeholder.
            return Texts::tr("%1 cannot be opened: %2")
                .arg(File, OpenFailureReason(File, Report.openError));
        case FileReport::Failure::Analysis:
            return Texts::tr("The analysis of %1 failed: %2")
                .arg(File, AnalysisFailureText(Report));
        case FileReport::Failure::Aborted:
            return Texts::tr("The analysis of %1 was stopped.").arg(File);
        case FileReport::Failure::Repair:
            // Must come before the general text: RepairFailureReason has no sentence for Aborted,
            // so a stopped repair would read as an mkvmerge error.
            if (Report.repairFailure == TRepairFailure::Aborted)
                return Texts::tr("The repair of %1 was stopped.").arg(File);
            return Texts::tr("The repair of %1 failed: %2").arg(File, RepairFailureText(Report));
        case FileReport::Failure::Verification:
            return VerificationFailureText(Report);
        // Listed by name instead of a default, so that a compiler which checks enum switches can
        // point out a new Failure value not handled here.
        case FileReport::Failure::None:
            break;
    }
    return {};
}
