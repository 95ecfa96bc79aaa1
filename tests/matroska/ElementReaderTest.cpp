// The element reader over a window of bytes: a child cut to its parent's end
// is flagged, and a walk of children tells how and where it ended.

#include <gtest/gtest.h>

#include <vector>

#include "EbmlWriter.h"
#include "ElementReader.h"

namespace {

using namespace ebml;
using namespace ebml::mkv;
using TEnd = TElementReader::TChildren::TEnd;
using TChild = TElementReader::TChild;

// A window far into a file: every position the reader gives is the file's.
constexpr qint64 Base = 1'000'000;

struct Walked {
    TElementReader::TChildren children;
    std::vector<TElementHeader> headers;
    qint64 endedAt = 0;
};

// The children of Bytes (taken as one element's content), each handled as Handle says.
Walked WalkChildren(const QByteArray& Bytes, qint64 Length,
                    TChild (*Handle)(const TElementHeader&) = nullptr, int Steps = 1000) {
    TElementReader reader(reinterpret_cast<const uint8_t*>(Bytes.constData()), Bytes.size(), Base);
    Walked walked;
    walked.children = reader.ForEachChild(
        Base + Length, [&] { return Steps-- > 0; },
        [&](const TElementHeader& child) {
            walked.headers.push_back(child);
            return Handle != nullptr ? Handle(child) : TChild::Handled;
        },
        [] { return false; });
    walked.endedAt = reader.Position();
    return walked;
}

TEST(ElementReader, AChildRunningPastItsParentIsCutAndFlagged) {
    const QByteArray first = Unsigned(id::Timecode, 5);
    // Declares 100 bytes; the parent holds 10 of them.
    const QByteArray overrun = Id(id::SimpleBlock) + Size(100) + QByteArray(10, 'x');
    const Walked walked = WalkChildren(first + overrun, first.size() + overrun.size());
    ASSERT_TRUE(walked.children.Ok());
    ASSERT_EQ(walked.headers.size(), 2u);
    EXPECT_FALSE(walked.headers[0].Clipped());
    const TElementHeader& cut = walked.headers[1];
    EXPECT_TRUE(cut.Clipped());
    EXPECT_EQ(cut.Start, Base + first.size());
    EXPECT_EQ(cut.DeclaredSize, 100u);
    EXPECT_EQ(cut.Size, 10u);
    EXPECT_EQ(cut.End(), Base + first.size() + overrun.size());
    EXPECT_EQ(walked.endedAt, cut.End());

    // An unknown size runs to the parent's end by its nature: not damage.
    const QByteArray open = Id(id::Cluster) + UnknownSize(8) + first;
    const Walked unknown = WalkChildren(open, open.size(), [](const TElementHeader& child) {
        return child.SizeUnknown ? TChild::OutsideParent : TChild::Handled;
    });
    ASSERT_EQ(unknown.headers.size(), 1u);
    EXPECT_TRUE(unknown.headers[0].SizeUnknown);
    EXPECT_FALSE(unknown.headers[0].Clipped());
    // Declared outside, it ends its parent where it begins.
    EXPECT_EQ(unknown.endedAt, Base);
}

TEST(ElementReader, AWalkOfChildrenTellsHowAndWhereItEnded) {
    const QByteArray a = Unsigned(id::Timecode, 1);
    const QByteArray b = Unsigned(id::TrackNumber, 2);
    struct Case {
        const char* name;
        QByteArray bytes;
        qint64 length;  // of the parent's content
        TChild (*handle)(const TElementHeader&);
        int steps;
        TEnd end;
        qint64 at;  // from the window's start
        qint64 endedAt;
    };
    const Case cases[] = {
        {"to the parent's end", a + b, a.size() + b.size(), nullptr, 1000, TEnd::Done, 0,
         a.size() + b.size()},
        {"a size of first byte 0", a + Id(id::Void) + QByteArray(1, '\0'), a.size() + 2, nullptr,
         1000, TEnd::BadHeader, a.size(), a.size() + 2},
        {"the bytes end inside a header", a + Id(id::Info).left(2), a.size() + 10, nullptr, 1000,
         TEnd::BadHeader, a.size(), a.size() + 10},
        {"a handler that fails", a + b, a.size() + b.size(),
         [](const TElementHeader& child) {
             return child.Id == ElementId("D7") ? TChild::Failed : TChild::Handled;
         },
         1000, TEnd::Failed, a.size(), a.size() + b.size()},
        {"stopped before the second", a + b, a.size() + b.size(), nullptr, 1, TEnd::Stopped,
         a.size(), a.size() + b.size()},
    };
    for (const Case& c : cases) {
        const Walked walked = WalkChildren(c.bytes, c.length, c.handle, c.steps);
        EXPECT_EQ(walked.children.End, c.end) << c.name;
        if (c.end != TEnd::Done) {
            EXPECT_EQ(walked.children.At, Base + c.at) << c.name;
        }
        EXPECT_EQ(walked.endedAt, Base + c.endedAt) << c.name;
    }
}

TEST(ElementReader, AValueBeyondTheWindowFailsAndSaysTheBytesEnded) {
    const QByteArray bytes = QByteArray::fromHex("0102030405060708090A");
    TElementReader reader(reinterpret_cast<const uint8_t*>(bytes.constData()), bytes.size(), Base);
    int64_t value = 0;
    // Ten bytes keep the last eight.
    ASSERT_TRUE(reader.ReadValue(value, 10));
    EXPECT_EQ(value, 0x030405060708090A);
    EXPECT_FALSE(reader.ReadPastEnd());
    reader.SetPosition(Base + 4);
    EXPECT_FALSE(reader.ReadValue(value, 9));
    EXPECT_TRUE(reader.ReadPastEnd());
    // Before the window is outside it too.
    reader.SetReadPastEnd(false);
    reader.SetPosition(Base - 1);
    uint8_t byte = 0;
    EXPECT_FALSE(reader.ReadByte(byte));
    EXPECT_TRUE(reader.ReadPastEnd());
}

}  // namespace
