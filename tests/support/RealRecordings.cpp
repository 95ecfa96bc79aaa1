/*
 * Makes recordings by running shell scripts around ffmpeg, GStreamer and mkvmerge, and measures
 * files with outside tools. MakeRecording runs Prelude followed by the script of one table entry.
 * The measuring functions start their tools through Capture and parse what these print or write to
 * files. ExtractedTracks supplies the frame times from which Holes and LongestFrameMs work without
 * starting a process. Scripts and extractions use fixed file names in the folder they are given,
 * so calls that run at the same time need separate folders.
 */
#include "RealRecordings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace {

// What every recording's script may use. Most holes are frames left out from
// 3 to 5 s, which ffmpeg writes inside a Cluster; GStreamer's come from a
// second source that starts 2 s late, joined after the first.
const char* const Prelude = R"(set -eu
ff() { ffmpeg -nostdin -v error -y "$@"; }
picture() { echo -f lavfi -i testsrc=size=160x120:rate=25:duration=$1; }
tone() { echo -f lavfi -i sine=frequency=440:duration=$1:sample_rate=48000; }
cutv="select='not(between(t,3,5))'"
cuta="a$cutv"
x264="-c:v libx264 -preset ultrafast -g 25"
vp8="-c:v libvpx -deadline realtime -cpu-used 8 -b:v 200k -g 25"
# mkvmerge ends with 1 on a warning.
merge() { mkvmerge -q "$@" || [ $? = 1 ]; }
gst_hole() {
  vcaps=video/x-raw,width=160,height=120,framerate=25/1
  acaps=audio/x-raw,rate=48000,channels=1
  gst-launch-1.0 -q $1 name=mux ! filesink location="$out" \
    concat name=v ! videoconvert ! $2 ! queue ! mux. \
    videotestsrc num-buffers=75 ! $vcaps ! v. \
    videotestsrc num-buffers=75 timestamp-offset=2000000000 ! $vcaps ! v. \
    concat name=a ! audioconvert ! $3 ! queue ! mux. \
    audiotestsrc num-buffers=100 samplesperbuffer=1440 ! $acaps ! a. \
    audiotestsrc num-buffers=100 samplesperbuffer=1440 timestamp-offset=2000000000 ! $acaps ! a.
}
)";

// Every script must leave its result at $out. Four of them share the name cut.mkv for their first
// step, which works in one folder because ff passes -y and overwrites. The between in cutv
// includes both ends: at 25 frames a second the picture loses the frames from 3.00 to 5.00 s, so
// the last one before the hole ends at 3000 ms and the next starts at 5040 ms. In gst_hole each
// source lasts 3 s, 75 / 25 for the picture and 100 * 1440 / 48000 for the sound, so both tracks
// break off together.
const std::vector<TRecording> AllRecordings = {
    {"FfmpegWithCrc32", "ffmpeg.mkv", "matroska", true,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $x264 \
          -c:a libvorbis "$out")"},
    {"FfmpegToAPipe", "pipe.mkv", "matroska", true,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $x264 \
          -c:a libopus -f matroska pipe:1 > "$out")"},
    {"FfmpegLiveWebm", "live.webm", "webm", false,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $vp8 \
          -c:a libopus -f webm -live 1 -cluster_time_limit 1000 "$out")"},
    {"FfmpegTwoVideoTracksTwoHoles", "two.mkv", "matroska", true,
     R"(two="select='not(between(t,2,3)+between(t,5,6.5))'"
        ff $(picture 8) -f lavfi -i testsrc2=size=160x120:rate=30:duration=8 \
          -filter_complex "[0:v]$two[a];[1:v]$two[b]" -map "[a]" -map "[b]" \
          -fps_mode passthrough $x264 "$out")"},
    {"FfmpegSoundBelowZero", "early.mkv", "matroska", true,
     R"(ff $(picture 8) -itsoffset -0.1 $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough \
          $x264 -c:a libvorbis -avoid_negative_ts disabled "$out")"},
    {"FfmpegChapters", "chapters.mkv", "matroska", true,
     R"(printf ';FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=2500\ntitle=One\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=5500\nEND=8000\ntitle=Two\n' > meta.txt
        ff $(picture 8) $(tone 8) -i meta.txt -map 0 -map 1 -map_chapters 2 -vf "$cutv" \
          -af "$cuta" -fps_mode passthrough $x264 -c:a libvorbis "$out")"},
    // The timeline starts at 0: a recording that starts late has a hole there.
    {"FfmpegLateStart", "late.mkv", "matroska", true,
     R"(ff $(picture 4) $(tone 4) $x264 -c:a libvorbis -output_ts_offset 2 "$out")"},
    {"FfmpegSoundAlone", "sound.mka", "matroska", true,
     R"(ff $(tone 8) -af "$cuta" -c:a libopus "$out")"},
    {"GstreamerMatroskamux", "gst.mkv", "matroska", false,
     R"(gst_hole matroskamux "vp8enc deadline=1" vorbisenc)"},
    {"GstreamerStreamableWebm", "gst.webm", "webm", false,
     R"(gst_hole "webmmux streamable=true" "vp8enc deadline=1" opusenc)"},
    {"MkvmergeAppendWithSync", "append.mkv", "matroska", false,
     R"(ff $(picture 3) $(tone 3) $x264 -c:a libvorbis a.mkv
        cp a.mkv b.mkv
        merge -o "$out" a.mkv + --sync 0:2000 --sync 1:2000 b.mkv)"},
    {"MkvmergeLacedVorbisAndChapters", "laced.mkv", "matroska", false,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $x264 \
          -c:a libvorbis cut.mkv
        printf '<?xml version="1.0"?>\n<Chapters><EditionEntry>%s%s</EditionEntry></Chapters>\n' \
          '<ChapterAtom><ChapterTimeStart>00:00:01.000</ChapterTimeStart><ChapterTimeEnd>00:00:02.500</ChapterTimeEnd></ChapterAtom>' \
          '<ChapterAtom><ChapterTimeStart>00:00:05.500</ChapterTimeStart><ChapterTimeEnd>00:00:07.000</ChapterTimeEnd></ChapterAtom>' \
          > chapters.xml
        merge -o "$out" --chapters chapters.xml cut.mkv)"},
    {"MkvmergeBlockGroupsAndSubtitles", "groups.mkv", "matroska", false,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough \
          -c:v libx264 -preset veryfast -g 50 -c:a libvorbis cut.mkv
        printf '1\n00:00:01,000 --> 00:00:02,000\none\n\n2\n00:00:04,000 --> 00:00:04,500\nin the hole\n\n3\n00:00:06,000 --> 00:00:07,000\nafter\n' \
          > text.srt
        merge -o "$out" --engage no_simpleblocks cut.mkv text.srt)"},
    {"MkvmergeTenthsOfAMillisecond", "fine.mkv", "matroska", false,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $x264 \
          -c:a libopus cut.mkv
        merge -o "$out" --timestamp-scale 100000 cut.mkv)"},
    {"MkvmergeStereoMk3d", "stereo.mk3d", "matroska", false,
     R"(ff $(picture 8) $(tone 8) -vf "$cutv" -af "$cuta" -fps_mode passthrough $x264 \
          -c:a libopus cut.mkv
        merge -o "$out" --stereo-mode 0:side_by_side_left_first cut.mkv)"},
};

// The output is kept when ok is false too, so a caller that needs a complete answer has to check
// ok itself.
struct TCaptured {
    bool ok = false;  // ran and exited with 0
    QByteArray out;
    QByteArray err;
};

TCaptured Capture(const QString& Program, const QStringList& Arguments,
                  const QString& Folder = {}) {
    QProcess process;
    if (!Folder.isEmpty()) process.setWorkingDirectory(Folder);
    process.start(Program, Arguments);
    // The tool sees the end of its input at once and cannot sit waiting for an answer.
    process.closeWriteChannel();
    TCaptured result;
    // Waits up to two minutes, collecting both outputs meanwhile so that a full pipe does not
    // block the tool. A tool that cannot be started also ends up here as false. The exit code
    // means something only after a normal exit, hence the order of the checks.
    result.ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// One time in milliseconds per line, with lines starting with # skipped. A file that cannot be
// opened gives the same empty list as a track without frames.
std::vector<double> ReadTimestampFile(const QString& Path) {
    QFile file(Path);
    std::vector<double> times;
    if (!file.open(QIODevice::ReadOnly)) return times;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith('#')) times.push_back(text.toDouble());
    }
    return times;
}

}  // namespace

// The table is filled during program start, so static initializers in other source files must not
// rely on it.
const std::vector<TRecording>& Recordings() { return AllRecordings; }

// Returns the path of the recording, or an empty string on failure. Folder should be absolute: the
// script runs inside it, and a relative $out would be resolved against it a second time.
QString MakeRecording(const TRecording& Recording, const QString& Folder) {
    const QString out = QDir(Folder).filePath(QString::fromLatin1(Recording.file));
    QProcess process;
    process.setWorkingDirectory(Folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Passed as a variable, the path needs no quoting when the script is put together, even with
    // spaces in it.
    environment.insert("out", out);
    process.setProcessEnvironment(environment);
    // What the tools complain about shows up directly in the output of the test run.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start("bash", {"-c", QString::fromLatin1(Prelude) + Recording.script});
    // The set -eu at the top of Prelude makes the script stop with an error at the first plain
    // command that fails, so the exit code speaks for all its steps.
    const bool made = process.waitForFinished(120000) &&
                      process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return made && QFileInfo(out).size() > 0 ? out : QString();
}

// A declared default duration wins. Otherwise the result is the median distance between frames,
// which a few holes do not shift: times 0, 40, 80 and 2080 give distances 40, 40 and 2000, so 40,
// where the mean would be 693.
double TExtractedTrack::FrameMs() const {
    if (defaultDurationMs > 0) return defaultDurationMs;
    std::vector<double> sorted = timesMs;
    // Sorted on a copy, so that distances lie between neighbours in time even if the list is in
    // another order.
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> distances;
    for (size_t i = 1; i < sorted.size(); ++i) {
        // Equal times are passed over; a distance of 0 would pull the median down.
        if (sorted[i] > sorted[i - 1]) distances.push_back(sorted[i] - sorted[i - 1]);
    }
    // Fewer than two different times leave nothing to measure, and such frames count as having no
    // length.
    if (distances.empty()) return 0;
    const auto middle = distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2);
    std::nth_element(distances.begin(), middle, distances.end());
    return *middle;
}

// Asks mkvmerge for the tracks, then has mkvextract write the times of all of them in one run, to
// t<id>.txt in Work. An empty result means that a tool failed or that there are no tracks.
std::vector<TExtractedTrack> ExtractedTracks(const QString& File, const QString& Work) {
    const TCaptured identified = Capture("mkvmerge", {"-J", File});
    if (!identified.ok) return {};
    std::vector<TExtractedTrack> tracks;
    QStringList arguments = {File, "timestamps_v2"};
    for (const QJsonValue& value : QJsonDocument::fromJson(identified.out)["tracks"].toArray()) {
        const QJsonObject track = value.toObject();
        TExtractedTrack extracted;
        // mkvextract and the file names go by this id; number is the track number stored in the
        // file, and the two can differ.
        extracted.id = track["id"].toInt();
        extracted.number = track["properties"].toObject()["number"].toInt();
        extracted.type = track["type"].toString();
        // Nanoseconds to milliseconds: 40000000 becomes 40. A missing property reads as 0, which
        // sends FrameMs to the median.
        extracted.defaultDurationMs =
            track["properties"].toObject()["default_duration"].toDouble() / 1e6;
        // Both %1 take the id, so track 1 gives 1:<Work>/t1.txt.
        arguments << QStringLiteral("%1:%2/t%1.txt").arg(extracted.id).arg(Work);
        tracks.push_back(extracted);
    }
    if (tracks.empty() || !Capture("mkvextract", arguments).ok) return {};
    for (TExtractedTrack& track : tracks)
        track.timesMs = ReadTimestampFile(QStringLiteral("%1/t%2.txt").arg(Work).arg(track.id));
    return tracks;
}

// Puts the frames of all tracks on one line and walks along it, so a hole is a stretch that no
// track covers. Frames 0 to 40, 40 to 80 and then one at 2080 give the hole 80 to 2080. Nothing is
// reported after the last frame.
std::vector<THole> Holes(const std::vector<TExtractedTrack>& Tracks, double ToleranceMs) {
    struct TFrame {
        double start;
        double end;
    };
    std::vector<TFrame> frames;
    for (const TExtractedTrack& track : Tracks) {
        // Tracks left out here neither fill a hole nor make one.
        if (!track.OnTimeline()) continue;
        const double length = track.FrameMs();
        for (double time : track.timesMs) frames.push_back({time, time + length});
    }
    std::sort(frames.begin(), frames.end(),
              [](const TFrame& a, const TFrame& b) { return a.start < b.start; });
    std::vector<THole> holes;
    // Starting from 0 makes a late first frame a hole, while frames below zero make none.
    double coveredEnd = 0;
    for (const TFrame& frame : frames) {
        // A gap of exactly ToleranceMs already counts.
        if (frame.start - coveredEnd >= ToleranceMs) holes.push_back({coveredEnd, frame.start});
        // A short frame may end inside a longer one of another track; without the maximum, the
        // covered end would move back and show a false hole.
        coveredEnd = std::max(coveredEnd, frame.end);
    }
    return holes;
}

double LongestFrameMs(const std::vector<TExtractedTrack>& Tracks) {
    double longest = 0;
    for (const TExtractedTrack& track : Tracks) {
        if (track.OnTimeline()) longest = std::max(longest, track.FrameMs());
    }
    return longest;
}

// The times "H:MM:SS.fraction" that follow Before in what mkvextract wrote to
// Xml, in nanoseconds.
std::vector<int64_t> ExtractedTimesNs(const QStringList& Arguments, const QString& Xml,
                                      const QString& Before) {
    // A file left by an earlier call must not be read as this one's answer when mkvextract writes
    // nothing.
    QFile::remove(Xml);
    std::vector<int64_t> times;
    QFile file(Xml);
    if (!Capture("mkvextract", Arguments).ok || !file.open(QIODevice::ReadOnly)) return times;
    // Before goes in as a pattern, not as plain text. It may group only with (?:...), since a
    // capturing group would shift the numbers 1 to 4 used below.
    const QRegularExpression time(Before + "(\\d+):(\\d\\d):(\\d\\d)\\.(\\d{1,9})<");
    for (auto match = time.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const int64_t seconds =
            (m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 +
            m.captured(3).toLongLong();
        // The fraction is padded on the right to nine digits: 00:00:02.5 gives 2 s plus 500000000
        // ns, so 2500000000.
        times.push_back(seconds * 1'000'000'000 + m.captured(4).leftJustified(9, '0').toLongLong());
    }
    return times;
}

std::vector<int64_t> ChapterTimesNs(const QString& File, const QString& Work) {
    const QString xml = Work + "/chapters.xml";
    // Starts and ends come back in one list, in the order of the XML.
    return ExtractedTimesNs({File, "chapters", xml}, xml, "<ChapterTime(?:Start|End)>");
}

std::vector<int64_t> DurationTagsNs(const QString& File, const QString& Work) {
    const QString xml = Work + "/tags.xml";
    // Only a String that directly follows its Name matches; the \s* allows for line breaks and
    // indentation between them.
    return ExtractedTimesNs({File, "tags", xml}, xml, "<Name>DURATION</Name>\\s*<String>");
}

// Returns -1 when mkvmerge fails or reports no duration. JSON numbers pass through a double, which
// is exact for whole nanoseconds up to 2^53, about 104 days.
int64_t DurationNs(const QString& File) {
    const TCaptured identified = Capture("mkvmerge", {"-J", File});
    const QJsonValue duration =
        QJsonDocument::fromJson(identified.out)["container"]["properties"]["duration"];
    return identified.ok && duration.isDouble() ? static_cast<int64_t>(duration.toDouble()) : -1;
}

std::vector<TCue> Cues(const QString& File) {
    const TCaptured info = Capture("mkvinfo", {"-a", File});
    std::vector<TCue> cues;
    // One pattern with two alternatives keeps times and tracks in the order printed. It matches
    // mkvinfo's English wording.
    static const QRegularExpression line(
        "Cue time: (\\d+):(\\d\\d):(\\d\\d)\\.(\\d{9})|Cue track: (\\d+)");
    for (auto match = line.globalMatch(QString::fromUtf8(info.out)); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // Group 5 is empty when a time matched, and a time opens a new cue. The track lines after
        // it belong to that cue; if there are several, the last one stays.
        if (m.captured(5).isEmpty()) {
            const int64_t seconds =
                (m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 +
                m.captured(3).toLongLong();
            // In milliseconds: 00:00:02.040000000 gives 2000 + 40 = 2040.
            cues.push_back({static_cast<double>(seconds) * 1e3 + m.captured(4).toDouble() / 1e6});
        } else if (!cues.empty()) {
            cues.back().track = m.captured(5).toInt();
        }
    }
    return cues;
}

std::map<int, int> PacketCounts(const QString& File) {
    const TCaptured probed = Capture(
        "ffprobe", {"-v", "error", "-show_entries", "packet=stream_index", "-of", "csv=p=0", File});
    std::map<int, int> counts;
    if (!probed.ok) return counts;
    for (const QByteArray& line : probed.out.split('\n')) {
        // ffprobe prints the stream index once per packet, so counting equal lines counts packets.
        // Keys are ffprobe's indices, not Matroska track numbers, and a stream without packets has
        // no entry.
        if (!line.trimmed().isEmpty()) ++counts[line.trimmed().toInt()];
    }
    return counts;
}

QString DocType(const QString& File) {
    const TCaptured info = Capture("mkvinfo", {File});
    const QRegularExpressionMatch match =
        QRegularExpression("Document type: (\\w+)").match(QString::fromUtf8(info.out));
    // An empty string means that no document type was printed, whether mkvinfo failed or not.
    return match.hasMatch() ? match.captured(1) : QString();
}

QStringList DecodeErrors(const QString& File) {
    const TCaptured decoded =
        Capture("ffmpeg", {"-nostdin", "-v", "error", "-i", File, "-f", "null", "-"});
    QStringList lines = QString::fromUtf8(decoded.err).split('\n', Qt::SkipEmptyParts);
    // Keeps the list from being empty when ffmpeg fails without a message, so empty means that it
    // ended well and reported nothing.
    if (!decoded.ok) lines << QStringLiteral("(ffmpeg failed)");
    return lines;
}

double SeekLandsAtMs(const QString& File, double AtMs) {
    // Seek there, then read one second: 5040 gives 5.040%+1. The fixed format avoids exponents for
    // long times.
    const QString interval = QString::number(AtMs / 1000, 'f', 3) + QStringLiteral("%+1");
    const TCaptured probed =
        Capture("ffprobe", {"-v", "error", "-select_streams", "0", "-read_intervals", interval,
                            "-show_entries", "packet=pts_time", "-of", "csv=p=0", File});
    // The first packet of stream 0 shows where the seek landed, which can be before AtMs, as
    // seeking goes to key frames. Empty output gives an empty string here, which fails as a number
    // and returns -1.
    const QByteArray first = probed.out.split('\n').value(0).trimmed();
    bool ok = false;
    const double seconds = first.toDouble(&ok);
    return probed.ok && ok ? seconds * 1000 : -1;
}
