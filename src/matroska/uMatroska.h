#pragma once
// Reading a Matroska file: its EBML elements, its Clusters and the timestamps of
// every frame; finding the gaps in the timeline; writing one timestamp file per
// track for mkvmerge.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "AnalysisRun.h"
#include "BufferedFile.h"
#include "ClusterScan.h"
#include "Ebml.h"
#include "ElementReader.h"
#include "Elements.h"
#include "SeekingFacts.h"
#include "Timeline.h"

// The DocType of WebM, Matroska's subset for the web.
inline constexpr const char* WebmDocType = "webm";
// Disc remuxes with every language and commentary hold a few hundred tracks at
// most; a table far beyond that is damage, and each entry costs memory and time.
inline constexpr size_t MaxTrackCount = 10'000;

class TClusterReaders;
class TClusterRuns;
struct TRunElement;
class TReadPlan;
class TStreamAhead;

class TFichierMKV {
public:
    // Opens the file; OpenFailed tells whether that failed, and then nothing
    // else of the object may be used.
    explicit TFichierMKV(const QString& FileName);
    // Reads through Handle, already open on the file (another reader's), which
    // stays open: the file is not looked up by its name again.
    TFichierMKV(const QString& FileName, int Handle);
    virtual ~TFichierMKV();
    TFichierMKV(const TFichierMKV&) = delete;
    TFichierMKV& operator=(const TFichierMKV&) = delete;

    QString FileName;
    bool OpenFailed = false;
    // Why the open failed: the system's error number, EINVAL for anything but
    // a regular file.
    int OpenError() const { return FStream.openError(); }
    float Duration = 0;
    int64_t TimecodeScale = 0;
    std::vector<std::unique_ptr<TTrack>> Tracks;
    std::vector<std::unique_ptr<TGap>> Gaps;
    int32_t GapCount = 0;
    int32_t ClusterCount = 0;

protected:
    void ClearTracksAndGaps();
    BufferedFile FStream;
};

// The lines of the list, each ended by CR LF, into the new file FileName:
// false when anything is already there.
bool WriteTimecodeFile(const TTimecodeList& Timecodes, const QString& FileName);

// Appends a gap to the file's Gaps: the ends as time texts, marked when the gap
// is longer than the tolerance.
void RecordGap(TFichierMKV& File, int64_t StartTimecode, int64_t EndTimecode, int32_t GapTolerance);

class TAnalyseFichierMKV : public TFichierMKV {
public:
    using TFichierMKV::TFichierMKV;

    // Reads the whole file, records its gaps in Gaps and tells Run's observer,
    // and writes its timestamp files into the run's folder. True when the
    // whole Segment was read, no abort came and the files were written; else
    // Failure tells why, unless Run.AbortAnalysis is set. Not re-entrant: one
    // Analyse at a time on one analyser.
    bool Analyse(TAnalysisRun& Run);
    // The same, for a caller that neither watches nor stops the analysis.
    bool Analyse(const TAnalysisOptions& Options);

    // Element reading at the current position; each answers false on failure.
    bool ReadByte(uint8_t& B);
    bool ReadElementId(TElementId& Id);
    bool ReadElementSize(uint64_t& Size);
    bool ReadElementHeader(TElementId& Id, uint64_t& Size);
    bool ReadUnsigned(int64_t& Value, uint64_t Count);
    bool ReadFloatValue(uint64_t Size);
    bool SkipElement(uint64_t Size);
    bool FindElement(const TElementId& Id, uint64_t& Size, uint64_t Range);
    // Reads the EBML header at the current position and goes past it; Type
    // becomes its DocType ("matroska", "webm"), empty when it names none.
    // False when no EBML header is there.
    bool ReadEbmlHeader(QByteArray& Type);

    qint64 Position() const { return FStream.pos(); }
    void SetPosition(qint64 Position) { FStream.seek(Position); }
    // Whether the last size read had all its value bits set: EBML's unknown size.
    bool LastSizeUnknown() const { return FLastSizeUnknown; }

    static int ExtraLengthBytes(uint8_t FirstByte);
    static float BigEndianSingle(const uint8_t Bytes[4]);
    static double BigEndianDouble(const uint8_t Bytes[8]);

    // The file's DocType, read by Analyse: a repair keeps it.
    QByteArray DocType;
    // The run's folder of the timestamp files, with a trailing separator, and
    // what they are named after: set by Analyse.
    QString TempFolder;
    QString TimecodeBaseName;
    // The analysis' own folder inside TempFolder for its timestamp files, made
    // at the first one; empty before. No other run, nor another user, can
    // reach a name in it.
    QString TimecodeFolder;
    // Makes TimecodeFolder unless it is there; false when it cannot be made.
    bool MakeTimecodeFolder();
    // Removes every track's timestamp file, and the folder once empty: after a
    // write that failed, no cut file stays to be taken for a whole one.
    void RemoveTimecodeFiles();
    // Where the timestamp file of the track of that index in Tracks goes:
    // TimecodeFolder + base name + "_track" + index + ".txt", the base name
    // shortened where the file system's limit asks.
    QString TimecodeFileName(size_t TrackIndex) const;
    TTrack* CurrentTrack = nullptr;
    int64_t LastTimecode = 0;
    int64_t ClusterTimecode = 0;
    int32_t OverlapCount = 0;
    // Clusters that the workers' window scan left to the exact reading, out of the ordinary.
    int ClustersReadAgain = 0;
    // Elements of the Segment whose size ran past their parent's end, cut to
    // it and read through: damage. Counted by an analysis that succeeded.
    int ClippedChildren = 0;
    // The Segments of the file, one after another: more than one when
    // recordings were joined end to end (as `cat` joins them). Only the first
    // is analysed. Set by a scan that read the first whole.
    int SegmentCount = 0;
    // The analysed file's open handle, for reads of the worker's own.
    int FileHandle() const { return FStream.handle(); }
    // Where the file stops when it ends inside its Segment (its size), and it
    // was analysed up to there; 0 for a whole file.
    qint64 CutOffAt = 0;
    // What a player needs to seek, from the Segment's headers as the walk met them.
    const TSeekingFacts& Seeking() const { return FSeeking.Facts(); }
    // Set when Analyse answers false for another reason than an abort.
    TAnalyseFailure Failure = TAnalyseFailure::None;
    qint64 FailurePosition = 0;

protected:
    bool ScanFile();
    // One file per track with timestamps, in TempFolder, on up to the options'
    // threads beside the calling one; false when one cannot be written.
    bool WriteTimecodeFiles(const TAnalysisOptions& Options);
    bool ReadSegment(uint64_t Size, bool SizeUnknown);
    // The Segments from the current position on, by top-level headers only.
    int SegmentsAfter();
    bool ReadInfo(uint64_t Size);
    bool ReadTracks(uint64_t Size);
    bool ReadTrackEntry(uint64_t Size);
    // Reads the Cluster here, its events taken at once.
    bool ReadCluster(uint64_t Size, bool SizeUnknown);

private:
    using TChild = TElementReader::TChild;
    // Where the Clusters the walk reads itself send their events.
    class TWalkSink;
    template <typename Handler, typename Done>
    bool ReadChildren(uint64_t Size, bool SizeUnknown, Handler HandleChild, Done StopCondition);
    // The same, taking the headers the runs read ahead where they hold one.
    template <typename Handler, typename Done>
    bool ReadChildrenWithRuns(uint64_t Size, bool SizeUnknown, Handler HandleChild,
                              Done StopCondition);
    template <typename Handler, typename Done, typename Known>
    bool ReadChildrenKnown(uint64_t Size, bool SizeUnknown, Handler HandleChild, Done StopCondition,
                           Known KnownHeader);
    // Starts the runs ahead of the walk from the Cluster of Size bytes at the
    // position on, where the file's index tells where to start them.
    void StartRuns(uint64_t Size);
    bool ElementStep();
    // The Segment's child whose header was read, for the facts a player seeks by.
    void TakeSeekingFacts(const TElementHeader& Child);
    bool ReadValueChild(int64_t& Value, uint64_t Size);
    bool HandleCluster(uint64_t Size, bool SizeUnknown);
    bool TakeCluster(qint64 Start, uint64_t Size, const TClusterContent& Content);
    // Reads the Cluster of Size bytes at Start on this thread, and comes back.
    bool ReadClusterHere(qint64 Start, uint64_t Size);
    // Reads the Cluster of Size bytes here on the walk, as a worker would,
    // for the plan to measure it, and takes it.
    bool ReadClusterMeasured(uint64_t Size);
    // The workers, started when the file is in memory; null when none could be.
    TClusterReaders* StartedReaders();
    // Takes the read Clusters in order while more than MaxPending wait or the
    // oldest is done.
    bool TakeReadClusters(size_t MaxPending);
    bool TakeRemainingClusters(bool WalkedOk);
    // Records the first failure (the innermost one) and answers false.
    bool Fail(TAnalyseFailure Why, qint64 At);
    // A read that failed inside the element at ElementStart: the file ends
    // before it, or its bytes are wrong.
    bool ReadFailed(qint64 ElementStart);

    TElementReader FReader{FStream};
    bool FLastSizeUnknown = false;
    // Where the element being handled begins, for the failure it may report.
    qint64 FElementStart = 0;
    qint64 FTimecodeScaleStart = 0;
    qint64 FSegmentEnd = 0;
    TSeekingRecord FSeeking;
    // Where the Clusters' events go, in file order.
    TTimeline FTimeline{Tracks, Gaps};
    // Takes one event into the timeline, recording its failure as the analysis'.
    bool TakeEvent(const TClusterEvent& Event);
    // The timeline's findings into the analysis' own fields.
    void KeepTimelineFindings();
    uint32_t FElementSteps = 0;
    TClusterReaders* FClusterReaders = nullptr;
    bool FClusterTakeFailed = false;
    // In memory, a dense file's Clusters beyond the first ones are read ahead
    // in runs, once, where the index tells; FRunElement is the element they
    // read at the walk's position.
    std::unique_ptr<TClusterRuns>* FRuns = nullptr;
    bool FRunsTried = false;
    const TRunElement* FRunElement = nullptr;
    qint64 FSegmentStart = 0;
    // How the Clusters handed over are read, and the streaming ahead of the walk.
    TReadPlan* FReadPlan = nullptr;
    TStreamAhead* FStreamAhead = nullptr;
    // The file is in memory: the workers are started at the first Cluster
    // handed over, into FLateReaders; in a small file, a dense region is read
    // by the walk itself.
    bool FInMemory = false;
    bool FWalkReadsDense = false;
    std::unique_ptr<TClusterReaders>* FLateReaders = nullptr;
    // A Cluster the walk read itself, before it is taken; kept for the next.
    TClusterContent FWalkContent;
    // The run under way, and the flag that stops this reader (the run's).
    TAnalysisRun* FRun = nullptr;
    const std::atomic<bool>* FAbort = &NeverAborted;
};
