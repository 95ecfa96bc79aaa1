/*
 * Puts a finished FileReport into words: a sentence for its failure, a JSON object, or indented
 * plain text. FailureMessage picks the sentence by the kind of failure and leaves analysis, repair
 * and verification to a helper each. The JSON carries that sentence beside the results, while the
 * plain text leaves it to the caller. The reports are read and not changed, and the wording leans
 * on their flags agreeing with each other: failure, precise, fixed, verified and the list of what
 * is left. Sentences for people are translated; JSON keys and the fixed names among the values are
 * not.
 */
#include "FileReport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "Jumps.h"
#include "VxSnippets.h"

namespace {

// Gives the free functions of this file a tr() whose translation context is "FileReport".
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FileReport)
};

// An empty reason falls back to a general sentence. The hint for a file without video begins with
// a space because it follows the reason as a second sentence.
QString AnalysisFailureMessage(const FileReport& report) {
    const QString reason =
        AnalysisFailureReason(report.analysisFailure, report.failurePosition, report.tempFolder);
    if (reason.isEmpty()) return Texts::tr("The file could not be analysed.");
    if (report.analysisFailure == TAnalyseFailure::NoVideoTrack)
        return reason + Texts::tr(" Sound alone is analysed with --precise.");
    return reason;
}

// An empty path means that no program was found at all; otherwise the one tried is named, so the
// user can see which path is wrong.
QString MissingMkvmergeMessage(const QString& path) {
    if (path.isEmpty())
        return Texts::tr("mkvmerge was not found: install MKVToolNix, or name it with --mkvmerge.");
    return Texts::tr("mkvmerge cannot be run from '%1'.").arg(path);
}

// A failed repair deletes what mkvmerge wrote; only a stop after the repaired
// file got its name leaves it, and the user must know.
QString UnfinishedFileNote(const FileReport& report) {
    // Both notes begin with a space, as they are put behind a finished sentence.
    if (report.unfinishedOutput.isEmpty()) return Texts::tr(" No file was written.");
    return Texts::tr(" Its unfinished output was left at %1.").arg(report.unfinishedOutput);
}

// mkvmerge's own words on its failure, after ours.
QString MkvmergeSaid(const FileReport& report) {
    // The lines are joined with spaces, so that the message stays on one line.
    if (report.mkvmergeErrors.isEmpty()) return {};
    return Texts::tr(" mkvmerge said: %1").arg(report.mkvmergeErrors.join(u' '));
}

// The missing program is dealt with before the switch, whose closing sentence would merely say
// that mkvmerge did not finish. Of the two tests, the one with a refusal comes first: the plain
// one would be true as well and would hide why mkvmerge was needed.
QString RepairFailureMessage(const FileReport& report) {
    if (report.mkvmergeMissing && !report.inPlaceRefusal.isEmpty())
        return MissingMkvmergeMessage(report.mkvmergePath) +
               Texts::tr(
                   " It is needed here because the jumps cannot be closed in place: "
                   "%1.")
                   .arg(report.inPlaceRefusal);
    if (report.mkvmergeMissing) return MissingMkvmergeMessage(report.mkvmergePath);
    // There is no default, so a compiler can warn when a new kind of failure has no case.
    switch (report.repairFailure) {
        // FixFile also sets this when Ctrl+C comes after the repaired file is complete. It then
        // moves the output's path into unfinishedOutput, and the note names that file.
        case TRepairFailure::Aborted:
            return Texts::tr("The repair was interrupted: mkvmerge was stopped.") +
                   UnfinishedFileNote(report);
        // No note here: the sentence itself says that nothing was written.
        case TRepairFailure::NoOutput:
            return Texts::tr("mkvmerge ended without writing the repaired file.");
        case TRepairFailure::SourceChanged:
            return Texts::tr("The file changed since it was analysed: analyse it again.") +
                   UnfinishedFileNote(report);
        case TRepairFailure::OutputFolder:
            return Texts::tr("No file can be written in the output folder.");
        case TRepairFailure::OutputName:
            return Texts::tr("The repaired file could not be given its name.") +
                   UnfinishedFileNote(report);
        case TRepairFailure::NotMatroska:
            return Texts::tr("mkvmerge ended, but what it wrote is not a Matroska file.") +
                   UnfinishedFileNote(report);
        case TRepairFailure::TimestampFiles:
            return Texts::tr("The closed timestamp files could not be written.");
        case TRepairFailure::NothingToRepair:
            return Texts::tr("There is nothing to repair.");
        case TRepairFailure::NotWritten:
            return Texts::tr("The repaired file could not be written (is the disk full?).") +
                   UnfinishedFileNote(report);
        case TRepairFailure::WrittenWrong:
            return Texts::tr(
                       "The repaired file does not read back as it was written: the disk may be "
                       "failing.") +
                   UnfinishedFileNote(report);
        case TRepairFailure::FramesDiffer:
            return Texts::tr(
                       "The frames written do not read back as those of the original, so the "
                       "repaired file was not kept: the disk or the memory may be failing.") +
                   UnfinishedFileNote(report);
        // These share the closing sentence below, the one place where mkvmerge's own errors are
        // added.
        case TRepairFailure::NotStarted:
        case TRepairFailure::MkvmergeFailed:
        case TRepairFailure::None:
            break;
    }
    return Texts::tr("mkvmerge did not finish the repair: it reported an error or could not run.") +
           UnfinishedFileNote(report) + MkvmergeSaid(report);
}

// The order decides which finding is told. Gaps that are left outrank the rest, since the first
// three sentences need an empty list; frames that differ outrank a missing index. With both of
// those and no gap left, the user reads about the frames.
QString VerificationMessage(const FileReport& report) {
    if (report.indexLeft && report.left.empty() && !report.framesDiffer)
        return Texts::tr("The repaired file still has no index or no duration.");
    if (report.framesDiffer && report.left.empty())
        return Texts::tr("The repaired file does not hold every frame of the original as it was.");
    // Nothing left and no other finding means that the second analysis failed. Its own report is
    // held in verification, and FailureMessage is called again on that one to give the reason;
    // without such a report the text ends at the colon.
    if (report.left.empty()) {
        return Texts::tr("The repaired file could not be analysed again: %1")
            .arg(report.verification ? FailureMessage(*report.verification) : QString());
    }
    // In a frame-level run the list holds jumps, otherwise Cluster gaps. One entry gives "1 jump",
    // three give "3 jumps".
    const bool one = report.left.size() == 1;
    return Texts::tr("The repaired file still has %1 %2.")
        .arg(report.left.size())
        .arg(report.precise ? (one ? Texts::tr("jump") : Texts::tr("jumps"))
                            : (one ? Texts::tr("gap") : Texts::tr("gaps")));
}

// Works on the UTF-8 bytes. Those of a character outside ASCII are all 0x80 or above, so they
// match no case and pass unchanged, which JSON allows. Quotes, backslashes and control characters
// must be escaped, or the output could not be parsed.
QByteArray JsonString(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
                else
                    out += c;
        }
    }
    return out + "\"";
}

QByteArray JsonBool(bool value) { return value ? "true" : "false"; }

// Keys in the order given, so the output reads the same every time.
class JsonObject {
public:
    // The value goes in as it is, so it must be JSON already: text has to pass through JsonString
    // first. A key given twice would appear twice. Returning the object lets the calls be chained.
    JsonObject& add(const char* key, const QByteArray& jsonValue) {
        if (!FText.isEmpty()) FText += ", ";
        FText += JsonString(QLatin1String(key)) + ": " + jsonValue;
        return *this;
    }
    // The braces are put around a copy, so more keys may still be added afterwards.
    QByteArray text() const { return "{" + FText + "}"; }

private:
    // The members so far, without the braces; empty means that the next one needs no comma before
    // it.
    QByteArray FText;
};

// Takes any list that can be looped over, with a function that turns one item into JSON. An empty
// list gives "[]". The flag is needed for the commas because the text is never empty: it starts
// with the bracket.
template <typename T, typename ToJson>
QByteArray JsonArray(const T& items, ToJson toJson) {
    QByteArray text = "[";
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += ", ";
        text += toJson(item);
        first = false;
    }
    return text + "]";
}

// Programs read these names, so they are not translated, and changing one would break its readers.
const char* FailureName(FileReport::Failure failure) {
    switch (failure) {
        case FileReport::Failure::Open:
            return "open";
        case FileReport::Failure::Analysis:
            return "analysis";
        case FileReport::Failure::Aborted:
            return "aborted";
        case FileReport::Failure::Repair:
            return "repair";
        case FileReport::Failure::Verification:
            return "verification";
        case FileReport::Failure::None:
            break;
    }
    return "";
}

// Works on the caller's object, so keys can be put before the span, as for a drop-out, or after
// it, as for a gap. The times appear twice: as quoted text to read, and in milliseconds without
// quotes, so MsNumberText has to give a plain JSON number.
JsonObject& AddSpan(JsonObject& object, const SpanReport& span) {
    return object.add("start", JsonString(span.start))
        .add("end", JsonString(span.end))
        .add("start_ms", MsNumberText(span.startNs))
        .add("end_ms", MsNumberText(span.endNs));
}

QByteArray GapJson(const GapReport& gap) {
    JsonObject object;
    return AddSpan(object, gap).add("marked", JsonBool(gap.marked)).text();
}

QByteArray SpanJson(const SpanReport& span) {
    JsonObject object;
    return AddSpan(object, span).text();
}

// The track is added first, as the keys come out in the order in which they went in.
QByteArray DropoutJson(const DropoutReport& dropout) {
    JsonObject object;
    object.add("track", QByteArray::number(dropout.track));
    return AddSpan(object, dropout).text();
}

// The type stays untranslated here; KeptText translates the same name for people.
QByteArray KeptJson(const KeptFrames& kept) {
    JsonObject object;
    return object.add("track", QByteArray::number(kept.track))
        .add("type", JsonString(QLatin1String(TrackTypeName(kept.trackType))))
        .add("frames", QByteArray::number(kept.frames))
        .add("kept", QByteArray::number(kept.kept))
        .text();
}

// The untranslated counterpart of MethodText. The empty name for None does not reach the output,
// because ReportJson leaves the key out then.
const char* MethodName(FileReport::Method method) {
    switch (method) {
        case FileReport::Method::InPlace:
            return "in place";
        case FileReport::Method::Mkvmerge:
            return "mkvmerge";
        case FileReport::Method::Streamed:
            return "streamed";
        case FileReport::Method::None:
            break;
    }
    return "";
}

// Worded to stand in brackets behind the path of the repaired file.
QString MethodText(FileReport::Method method) {
    switch (method) {
        case FileReport::Method::InPlace:
            return Texts::tr("the closing written in place");
        case FileReport::Method::Streamed:
            return Texts::tr("written anew with an index and a duration");
        case FileReport::Method::Mkvmerge:
        case FileReport::Method::None:
            break;
    }
    return Texts::tr("by mkvmerge");
}

// "every frame kept", or per track "kept 550 of 600 video frames".
QString KeptText(const FileReport& report) {
    // all_of is true for an empty list, so a report without counts reads "every frame kept" as
    // well.
    const bool all = std::all_of(report.kept.begin(), report.kept.end(),
                                 [](const KeptFrames& k) { return k.kept == k.frames; });
    if (all) return Texts::tr("every frame kept");
    QStringList parts;
    // Once one track has lost a frame, each track is listed, those that kept everything too.
    for (const KeptFrames& kept : report.kept) {
        parts << Texts::tr("kept %1 of %2 %3 frames")
                     .arg(CountText(kept.kept), CountText(kept.frames),
                          QCoreApplication::translate("TrackType", TrackTypeName(kept.trackType)));
    }
    return parts.join(Texts::tr(", "));
}

QString SpanText(const SpanReport& span) { return span.start + " - " + span.end; }

// Everything but 1 takes the plural, 0 included. Both words arrive already translated.
QString Counted(size_t count, const QString& one, const QString& many) {
    return QString::number(qsizetype(count)) + " " + (count == 1 ? one : many);
}

// Which keys appear depends on how far the file got: the first three are there for each file, the
// results after an analysis, and those of the repair when one was asked for.
QByteArray ReportJson(const FileReport& report) {
    JsonObject object;
    object.add("file", JsonString(report.file))
        .add("format_version", QByteArray::number(JsonFormatVersion))
        .add("ok", JsonBool(report.ok()));
    const QByteArray error = JsonString(QLatin1String(FailureName(report.failure)));
    // The results are left out altogether rather than given as empty lists, so a reader cannot
    // take a file that failed for one without gaps.
    if (!report.analysed()) {
        return object.add("error", error).add("message", JsonString(FailureMessage(report))).text();
    }
    object.add("clusters", QByteArray::number(report.clusters))
        .add("recordings", QByteArray::number(report.recordings))
        .add("gaps", JsonArray(report.gaps, GapJson))
        .add("split", JsonString(report.split))
        .add("jumps", JsonArray(report.jumps, SpanJson))
        .add("dropouts", JsonArray(report.dropouts, DropoutJson))
        .add("no_index", JsonBool(report.noIndex))
        .add("no_duration", JsonBool(report.noDuration))
        .add("cut_off", JsonBool(report.cutOff))
        .add("timestamp_files", JsonArray(report.timestampFiles, JsonString));
    // FixFile sets repairAsked before it looks whether there is anything to repair, so a file that
    // needed none still gets "fixed" in its object.
    if (report.repairAsked) {
        if (!report.output.isEmpty()) object.add("output", JsonString(report.output));
        object.add("fixed", JsonBool(report.fixed));
        if (report.method != FileReport::Method::None)
            object.add("method", JsonString(QLatin1String(MethodName(report.method))));
        // Does not depend on fixed: the reason is also given when the repair through mkvmerge
        // failed afterwards.
        if (!report.inPlaceRefusal.isEmpty())
            object.add("in_place_refused", JsonString(report.inPlaceRefusal));
        // Without a repaired file, a false here would read as a check that was made and failed.
        if (report.fixed) object.add("verified", JsonBool(report.verified));
        if (!report.kept.empty()) object.add("kept", JsonArray(report.kept, KeptJson));
    }
    // For a file that was analysed and failed later, in the repair or its check: the error stands
    // beside the results instead of replacing them.
    if (!report.ok()) object.add("error", error).add("message", JsonString(FailureMessage(report)));
    return object.text();
}

}  // namespace

// For a failed check this can lead back here, through VerificationMessage, with the report of the
// second analysis.
QString FailureMessage(const FileReport& report) {
    switch (report.failure) {
        case FileReport::Failure::Open:
            return OpenFailureReason(report.file, report.openError);
        case FileReport::Failure::Analysis:
            return AnalysisFailureMessage(report);
        case FileReport::Failure::Aborted:
            // skipped tells a file whose turn never came from one stopped halfway.
            return report.skipped ? Texts::tr("Not analysed: the program was interrupted.")
                                  : Texts::tr("The analysis was interrupted.");
        case FileReport::Failure::Repair:
            return RepairFailureMessage(report);
        case FileReport::Failure::Verification:
            return VerificationMessage(report);
        case FileReport::Failure::None:
            break;
    }
    return {};
}

// All reports go into one array, so that standard output is a single JSON text; the caller has to
// gather them before it prints. No reports give "[]" and a line end.
QByteArray JsonReports(const std::vector<FileReport>& reports) {
    return JsonArray(reports, ReportJson) + "\n";
}

// The file's name stands at the margin, its results two spaces in and the entries of a list four.
// Each piece ends its own line, so the reports of several files can be printed one after another.
QByteArray PlainReport(const FileReport& report) {
    // A file not analysed has no results: its failure goes to standard error.
    if (!report.analysed()) return {};
    QString text = report.file + "\n";
    text += "  " +
            (report.clusters == 1 ? Texts::tr("%1 cluster analysed")
                                  : Texts::tr("%1 clusters analysed"))
                .arg(CountText(report.clusters)) +
            "\n";
    if (report.recordings > 1)
        text += "  " +
                Texts::tr("this file holds %1 recordings; only the first is analysed")
                    .arg(report.recordings) +
                "\n";
    // The list called gaps holds jumps in a frame-level run, so just the word changes. The same
    // pair serves again for what is left after a repair.
    const QString one = report.precise ? Texts::tr("jump") : Texts::tr("gap");
    const QString many = report.precise ? Texts::tr("jumps") : Texts::tr("gaps");
    if (report.gaps.empty()) {
        text += "  " + (report.precise ? Texts::tr("no jump") : Texts::tr("no gap")) + "\n";
    } else {
        //: A count of gaps or jumps, before their list
        text += "  " + Texts::tr("%1:").arg(Counted(report.gaps.size(), one, many)) + "\n";
        for (const GapReport& gap : report.gaps) {
            text += "    " + SpanText(gap) +
                    (gap.marked ? "  " + Texts::tr("(longer than the tolerance)") + "\n" : "\n");
        }
    }
    for (const QString& finding : RecordingFindings(report)) text += "  " + finding + "\n";
    // Shown for a frame-level run alone, whereas the JSON writes its list of drop-outs either way.
    if (report.precise && !report.dropouts.empty()) {
        text += "  " +
                Counted(report.dropouts.size(), Texts::tr("drop-out"), Texts::tr("drop-outs")) +
                Texts::tr(" (one track pauses, the others go on; not repaired):") + "\n";
        for (const DropoutReport& dropout : report.dropouts)
            text +=
                "    " + Texts::tr("track %1: %2").arg(dropout.track).arg(SpanText(dropout)) + "\n";
    }
    // The text advises a run without --by-cluster, so it fits a Cluster run alone. The mode is not
    // asked here: the count must stay 0 in a frame-level run.
    if (report.jumpsOutsideGaps > 0) {
        text += "  " +
                Counted(report.jumpsOutsideGaps, Texts::tr("more jump"), Texts::tr("more jumps")) +
                Texts::tr(
                    " frame by frame, outside the gaps: without --by-cluster they are found "
                    "and closed") +
                "\n";
    }
    if (!report.timestampFiles.isEmpty()) {
        text += "  " + Texts::tr("timestamp files:") + "\n";
        for (const QString& file : report.timestampFiles) text += "    " + file + "\n";
    }
    // A repair that failed adds nothing here, since its sentence comes from FailureMessage. That
    // holds after Ctrl+C too, as FixFile takes fixed back then.
    if (report.fixed) {
        text += "  " +
                Texts::tr("repaired into %1 (%2)").arg(report.output, MethodText(report.method)) +
                "\n";
        // With a repaired file, a refusal means that closing in place was turned down and mkvmerge
        // did the work.
        if (!report.inPlaceRefusal.isEmpty())
            text += "  " +
                    Texts::tr("through mkvmerge, as it cannot be written in place: %1")
                        .arg(report.inPlaceRefusal) +
                    "\n";
        // Three outcomes: verified, with the count of frames kept; not verified, with the gaps
        // still there; or neither, for instance when the second analysis failed. The last prints
        // nothing here, as VerificationMessage explains it.
        if (report.verified) {
            text += "  " +
                    (report.precise ? Texts::tr("verified: no jump left, %1")
                                    : Texts::tr("verified: no gap left, %1"))
                        .arg(KeptText(report)) +
                    "\n";
        } else if (!report.left.empty()) {
            text += "  " +
                    Texts::tr("not verified: the repaired file still has %1:")
                        .arg(Counted(report.left.size(), one, many)) +
                    "\n";
            for (const GapReport& gap : report.left) text += "    " + SpanText(gap) + "\n";
        }
    }
    return text.toUtf8();
}
