#pragma once
// Recordings made at test time by other people's tools (ffmpeg, GStreamer,
// mkvmerge), each with holes of its own, and what MKVToolNix and ffprobe say
// about a file: its tracks, every frame's timestamp, its packets, its
// container. The holes a file has are worked out from mkvextract's timestamps
// alone, so that the program's reader is checked against a judge of its own.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

struct TRecording {
    const char* name;  // a test name: letters and digits
    const char* file;  // its name, whose extension is the container's
    const char* docType;
    bool crc32;  // written with CRC-32 elements
    // A bash script that writes the recording to "$out", run in a folder of its own.
    const char* script;
};

// Test output names a recording by its name.
inline void PrintTo(const TRecording& Recording, std::ostream* Out) { *Out << Recording.name; }

// Every recording, each a different tool, layout or feature of the format.
const std::vector<TRecording>& Recordings();
// Makes the recording in Folder; its path, or empty when a tool failed.
QString MakeRecording(const TRecording& Recording, const QString& Folder);

// A track as mkvmerge numbers it, and mkvextract's timestamps of its frames.
struct TExtractedTrack {
    int id = 0;
    int number = 0;                // the TrackNumber its blocks carry
    QString type;                  // "video", "audio", "subtitles"
    double defaultDurationMs = 0;  // 0 when the track has none
    std::vector<double> timesMs;   // in the order mkvextract writes them

    bool OnTimeline() const { return type == "video" || type == "audio"; }
    // Its DefaultDuration, else the median distance between its frames that
    // are not at the same time (mkvextract gives the frames of a lace their
    // block's time).
    double FrameMs() const;
};

struct THole {
    double startMs = 0;
    double endMs = 0;
};

// The file's tracks with their timestamps, by mkvmerge -J and mkvextract
// (whose files go into Work); empty when either failed.
std::vector<TExtractedTrack> ExtractedTracks(const QString& File, const QString& Work);
// The stretches of at least ToleranceMs, from 0 on, where no frame of a video
// or audio track lies, each frame lasting its track's FrameMs.
std::vector<THole> Holes(const std::vector<TExtractedTrack>& Tracks, double ToleranceMs);
// The longest frame of a timeline track: how far apart two ways of measuring
// where a hole starts may be.
double LongestFrameMs(const std::vector<TExtractedTrack>& Tracks);

// Every chapter's start and end in nanoseconds, in file order, as mkvextract
// writes them (its files go into Work).
std::vector<int64_t> ChapterTimesNs(const QString& File, const QString& Work);
// The statistics tags "DURATION" of every track, in nanoseconds.
std::vector<int64_t> DurationTagsNs(const QString& File, const QString& Work);
// The Segment's Duration in nanoseconds as mkvmerge reads it; -1 without one.
int64_t DurationNs(const QString& File);

// An entry of the Cues: where a player seeks to.
struct TCue {
    double timeMs = 0;
    int track = 0;  // its TrackNumber
};
// The Cues as mkvinfo reads them.
std::vector<TCue> Cues(const QString& File);

// ffprobe's packets per stream index.
std::map<int, int> PacketCounts(const QString& File);
// The EBML DocType mkvinfo reads.
QString DocType(const QString& File);
// What ffmpeg prints as it decodes the whole file with -v error, one entry a line.
QStringList DecodeErrors(const QString& File);
// Where ffprobe lands when it seeks to AtMs: the time in milliseconds of the
// first packet of the file's first stream it reads from there; -1 when none.
double SeekLandsAtMs(const QString& File, double AtMs);
