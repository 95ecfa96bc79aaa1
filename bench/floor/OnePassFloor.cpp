// A measuring stick for the analysis, never used by the program: one plain
// pass over a Matroska file on one thread, read in 1 MiB pieces, walking the
// EBML header, the Segment, Info, Tracks, the Clusters and their blocks, the
// events taken by the program's own timeline, and one timestamp file per
// track written as the analysis writes them. What it takes is what any
// analysis with the same results must at least take.
//
//     one-pass-floor FILE OUT_FOLDER
//
// writes OUT_FOLDER/NAME_trackN.txt (NAME the file's name without its
// extension, N the track's index in Tracks) for each track with a frame. It
// reads only files laid out as muxers write them, Info and Tracks before the
// first Cluster, and stops at the first thing it does not expect.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Ebml.h"
#include "Elements.h"
#include "Timeline.h"

namespace {

constexpr size_t PieceSize = size_t{1} << 20;

// The file's bytes at a position that only moves forward: a move beyond the
// piece in hand reads the piece that starts where it lands.
class TPieceReader {
public:
    explicit TPieceReader(int Handle) : FHandle(Handle), FPiece(new char[PieceSize]) {
        const off_t end = lseek(Handle, 0, SEEK_END);
        FSize = end < 0 ? 0 : end;
    }

    bool Next(uint8_t& Byte) {
        if (FPosition - FPieceStart >= FPieceLength && !ReadPieceAt(FPosition)) return false;
        Byte = static_cast<uint8_t>(FPiece[FPosition++ - FPieceStart]);
        return true;
    }
    auto Bytes() {
        return [this](uint8_t& Byte) { return Next(Byte); };
    }
    int64_t Position() const { return FPosition; }
    void MoveTo(int64_t Position) { FPosition = Position; }
    int64_t Size() const { return FSize; }

private:
    bool ReadPieceAt(int64_t Position) {
        if (Position >= FSize) return false;
        const ssize_t got = pread(FHandle, FPiece.get(), PieceSize, Position);
        if (got <= 0) return false;
        FPieceStart = Position;
        FPieceLength = got;
        return true;
    }

    int FHandle;
    std::unique_ptr<char[]> FPiece;
    int64_t FSize = 0;
    int64_t FPieceStart = 0;
    int64_t FPieceLength = 0;
    int64_t FPosition = 0;
};

struct TElement {
    TElementId Id;
    int64_t Start = 0;  // of its header
    int64_t DataStart = 0;
    uint64_t Size = 0;
    bool SizeUnknown = false;
    int64_t End() const { return DataStart + static_cast<int64_t>(Size); }
};

class TFloorWalk {
public:
    explicit TFloorWalk(int Handle) : FReader(Handle) {}

    // Walks the file into the tracks' lists; false, saying why on standard
    // error, at what it does not expect.
    bool Walk() {
        TElement header;
        if (!ReadHeader(header) || header.Id != IdEbmlHeader) return Stop("no EBML header", 0);
        FReader.MoveTo(header.End());
        TElement segment;
        if (!ReadHeader(segment) || segment.Id != IdSegment)
            return Stop("no Segment", header.End());
        const int64_t end = segment.SizeUnknown ? FReader.Size() : segment.End();
        TElement child;
        while (FReader.Position() < end && ReadHeader(child)) {
            bool ok = true;
            if (child.Id == IdInfo) {
                ok = ReadInfo(child);
            } else if (child.Id == IdTracks) {
                ok = ReadTracks(child);
            } else if (child.Id == IdCluster) {
                // It ends where its reading stopped.
                if (!ReadCluster(child)) return false;
                continue;
            }
            if (!ok) return false;
            if (child.SizeUnknown) return Stop("an unknown size outside a Cluster", child.Start);
            FReader.MoveTo(child.End());
        }
        return true;
    }

    // Sorts each track's list and writes it into Folder; false when one
    // cannot be written.
    bool WriteFiles(const std::string& Folder, const std::string& Name) {
        for (size_t i = 0; i < FTracks.size(); ++i) {
            TTimecodeList& list = FTracks[i]->Timecodes;
            if (list.Count() <= 1) continue;
            list.Sort();
            const std::string path = Folder + "/" + Name + "_track" + std::to_string(i) + ".txt";
            if (!WriteList(list, path)) {
                std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), std::strerror(errno));
                return false;
            }
        }
        return true;
    }

private:
    static bool Stop(const char* What, int64_t At) {
        std::fprintf(stderr, "%s at %lld\n", What, static_cast<long long>(At));
        return false;
    }

    bool ReadHeader(TElement& Element) {
        Element.Start = FReader.Position();
        if (Ebml::DecodeId(FReader.Bytes(), Element.Id) != Ebml::TDecoded::Ok ||
            Ebml::DecodeNumber(FReader.Bytes(), Element.Size, Element.SizeUnknown) !=
                Ebml::TDecoded::Ok)
            return false;
        Element.DataStart = FReader.Position();
        return true;
    }

    bool ReadValue(const TElement& Element, uint64_t& Value) {
        return Element.Size <= MaxNumberSize &&
               Ebml::DecodeUnsigned(FReader.Bytes(), Element.Size, Value) == Ebml::TDecoded::Ok;
    }

    // Each child of Parent, its header read, to Handle; the position is moved
    // past each child after it.
    template <typename THandle>
    bool ForEachChild(const TElement& Parent, THandle Handle) {
        if (Parent.SizeUnknown) return Stop("an unknown size", Parent.Start);
        TElement child;
        while (FReader.Position() < Parent.End()) {
            if (!ReadHeader(child) || child.SizeUnknown || !Handle(child))
                return Stop("a damaged element", child.Start);
            FReader.MoveTo(child.End());
        }
        return true;
    }

    bool ReadInfo(const TElement& Info) {
        return ForEachChild(Info, [&](const TElement& child) {
            uint64_t value = 0;
            if (child.Id != IdTimecodeScale) return true;
            if (!ReadValue(child, value)) return false;
            FTimecodeScale = static_cast<int64_t>(value);
            return true;
        });
    }

    bool ReadTracks(const TElement& Tracks) {
        const bool read = ForEachChild(Tracks, [&](const TElement& entry) {
            if (entry.Id != IdTrackEntry) return true;
            auto track = std::make_unique<TTrack>();
            const bool entryRead = ForEachChild(entry, [&](const TElement& child) {
                uint64_t value = 0;
                if (child.Id != IdTrackNumber && child.Id != IdTrackType &&
                    child.Id != IdDefaultDuration)
                    return true;
                if (!ReadValue(child, value)) return false;
                if (child.Id == IdTrackNumber) track->TrackNumber = static_cast<int32_t>(value);
                if (child.Id == IdTrackType) track->TrackType = static_cast<uint8_t>(value);
                if (child.Id == IdDefaultDuration)
                    track->DefaultDuration = static_cast<int64_t>(value);
                return true;
            });
            FTracks.push_back(std::move(track));
            return entryRead;
        });
        FTimeline.Start({.TimecodeScale = FTimecodeScale, .AcceptsAudioOnly = true});
        FTracksRead = read;
        return read;
    }

    bool ReadCluster(const TElement& Cluster) {
        if (!FTracksRead) return Stop("a Cluster before the Tracks", Cluster.Start);
        // A Cluster of unknown size ends at the next element of the Segment.
        const int64_t end = Cluster.SizeUnknown ? FReader.Size() : Cluster.End();
        TElement child;
        while (FReader.Position() < end) {
            if (!ReadHeader(child)) return Stop("a damaged element", child.Start);
            if (Cluster.SizeUnknown && StandsAtSegmentLevel(child.Id)) {
                FReader.MoveTo(child.Start);
                return true;
            }
            if (child.SizeUnknown) return Stop("an unknown size", child.Start);
            bool ok = true;
            if (child.Id == IdTimecode) {
                uint64_t raw = 0;
                ok = ReadValue(child, raw) &&
                     Take({TClusterEvent::TKind::Timecode, 0, 0, 0, child.Start, raw});
            } else if (child.Id == IdSimpleBlock) {
                ok = ReadBlock(child);
            } else if (child.Id == IdBlockGroup) {
                ok = ForEachChild(child, [&](const TElement& inner) {
                    return inner.Id != IdBlock || ReadBlock(inner);
                });
            }
            if (!ok) return Stop("a damaged element", child.Start);
            FReader.MoveTo(child.End());
        }
        return true;
    }

    bool ReadBlock(const TElement& Block) {
        uint64_t track = 0;
        bool unknown = false;
        uint64_t time = 0;
        uint8_t flags = 0;
        uint8_t laceCount = 0;
        if (Ebml::DecodeNumber(FReader.Bytes(), track, unknown) != Ebml::TDecoded::Ok ||
            Ebml::DecodeUnsigned(FReader.Bytes(), 2, time) != Ebml::TDecoded::Ok ||
            !FReader.Next(flags) || ((flags & 0x06) != 0 && !FReader.Next(laceCount)))
            return false;
        const auto size =
            static_cast<uint32_t>(std::min<int64_t>(Block.End() - Block.Start, UINT32_MAX));
        return Take({TClusterEvent::TKind::Block, laceCount, static_cast<int16_t>(time), size,
                     Block.Start, track});
    }

    bool Take(const TClusterEvent& Event) { return FTimeline.Take(Event); }

    static bool WriteList(const TTimecodeList& List, const std::string& Path) {
        const int handle =
            open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (handle < 0) return false;
        constexpr size_t room = 256 << 10;
        constexpr size_t lineRoom = TTimecodeList::MaxLineLength + 2;
        const auto buffer = std::make_unique<char[]>(room);
        char* out = buffer.get();
        const auto flush = [&] {
            const auto length = static_cast<size_t>(out - buffer.get());
            out = buffer.get();
            return write(handle, buffer.get(), length) == static_cast<ssize_t>(length);
        };
        bool written = true;
        for (int line = 0; written && line < List.Count(); ++line) {
            out = List.PrintLine(line, out);
            *out++ = '\r';
            *out++ = '\n';
            if (out + lineRoom > buffer.get() + room) written = flush();
        }
        written = written && flush();
        return close(handle) == 0 && written;
    }

    TPieceReader FReader;
    int64_t FTimecodeScale = DefaultTimecodeScale;
    bool FTracksRead = false;
    std::vector<std::unique_ptr<TTrack>> FTracks;
    std::vector<std::unique_ptr<TGap>> FGaps;
    TTimeline FTimeline{FTracks, FGaps};
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: one-pass-floor FILE OUT_FOLDER\n");
        return 2;
    }
    const int handle = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (handle < 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 2;
    }
    TFloorWalk walk(handle);
    const bool walked = walk.Walk();
    close(handle);
    if (!walked) return 1;
    return walk.WriteFiles(argv[2], std::filesystem::path(argv[1]).stem().string()) ? 0 : 1;
}
