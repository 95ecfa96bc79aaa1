// The element reader on raw bytes: IDs, sizes, integers, floats, skips, search.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "EbmlWriter.h"
#include "uMatroska.h"

namespace {

namespace id = ebml::mkv::id;

class Reader : public ::testing::Test {
protected:
    // Writes the bytes to a file and opens the reader on it. The file name is the same on each
    // call, so a test should be done with one reader before it opens the next. The check is an
    // EXPECT because an ASSERT cannot stand in a function that returns a value.
    std::unique_ptr<TAnalyseFichierMKV> Open(const QByteArray& bytes) {
        const QString path = WriteFile(dir.path(), QStringLiteral("bytes.bin"), bytes);
        auto file = std::make_unique<TAnalyseFichierMKV>(path);
        EXPECT_FALSE(file->OpenFailed);
        return file;
    }
    // GoogleTest builds a new fixture for each test, so each test has its own folder, removed with
    // its contents at the end.
    QTemporaryDir dir;
};

// Takes numbers instead of a string literal, because a literal turned into a QByteArray would end
// at its first zero byte.
QByteArray Bytes(std::initializer_list<uint8_t> values) {
    QByteArray bytes;
    for (uint8_t v : values) bytes += static_cast<char>(v);
    return bytes;
}

// The text is what the ID must show after the reading, also where the reading fails.
struct IdCase {
    QByteArray bytes;
    bool ok;
    const char* text;
};

// The leading zero bits of the first byte give the length: 0xE7 starts with a one and stands
// alone, 0x42 has one zero and takes 2 bytes, 0x2A has two and takes 3, 0x1A has three and takes
// 4. 0x05 has five zeros, more than an ID may have, and the reader stops at 4 bytes. The marker
// bit stays part of the ID.
TEST_F(Reader, ElementIdsKeepTheirMarkerBits) {
    const IdCase cases[] = {
        {Bytes({0x1A, 0x45, 0xDF, 0xA3}), true, "1A45DFA3"},
        {Bytes({0xE7}), true, "E7"},
        {Bytes({0x42, 0x86}), true, "4286"},
        {Bytes({0x2A, 0xD7, 0xB1}), true, "2AD7B1"},
        {Bytes({0x05, 0x01, 0x02, 0x03}), true, "05010203"},  // invalid, still 4 bytes
        {Bytes({0x1A, 0x45}), false, "1A45"},                 // cut short: digits so far
        {Bytes({}), false, ""},
    };
    for (const IdCase& c : cases) {
        auto file = Open(c.bytes);
        TElementId id;
        EXPECT_EQ(file->ReadElementId(id), c.ok) << c.text;
        // Checked on failure too: 1A 45 announces 4 bytes, has 2, and leaves "1A45".
        EXPECT_EQ(id.Text(), QByteArray(c.text));
    }
    EXPECT_EQ(ElementId("1A45DFA3"), IdEbmlHeader);
    EXPECT_NE(ElementId("05010203"), IdEbmlHeader);
}

// Size and unknown count only where ok is true.
struct SizeCase {
    QByteArray bytes;
    bool ok;
    uint64_t size;
    bool unknown;
};

// Unlike in an ID, the marker bit is taken off: 40 02 is 2, and 20 01 00 is 256. If all value bits
// are ones the size is unknown: 7F FF has 14 of them and gives 16383 with the flag set, while 7F
// FE is a plain 16382. A first byte of 0x00 has no marker bit and fails.
TEST_F(Reader, ElementSizesOfEveryLength) {
    const SizeCase cases[] = {
        {Bytes({0x81}), true, 1, false},
        {Bytes({0x40, 0x02}), true, 2, false},
        {Bytes({0x20, 0x01, 0x00}), true, 256, false},
        {Bytes({0x01, 0, 0, 0, 0, 0, 0, 0x05}), true, 5, false},
        {Bytes({0x00}), false, 0, false},
        {Bytes({0x41}), false, 0, false},  // second byte missing
        {Bytes({0xFF}), true, 127, true},
        {Bytes({0x7F, 0xFF}), true, 16383, true},
        {Bytes({0x3F, 0xFF, 0xFF}), true, (1u << 21) - 1, true},
        {Bytes({0x1F, 0xFF, 0xFF, 0xFF}), true, (1u << 28) - 1, true},
        {Bytes({0x0F, 0xFF, 0xFF, 0xFF, 0xFF}), true, (uint64_t{1} << 35) - 1, true},
        {Bytes({0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true, (uint64_t{1} << 42) - 1, true},
        {Bytes({0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true, (uint64_t{1} << 49) - 1, true},
        {Bytes({0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), true, (uint64_t{1} << 56) - 1,
         true},
        {Bytes({0x7F, 0xFE}), true, 16382, false},
    };
    for (const SizeCase& c : cases) {
        auto file = Open(c.bytes);
        // No case expects 99, so a reading that reports success without setting the size shows up.
        uint64_t size = 99;
        EXPECT_EQ(file->ReadElementSize(size), c.ok) << c.bytes.toHex().constData();
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.bytes.toHex().constData();
            // The flag is kept in the reader and tells about the last size read, so it has to be
            // asked before the next one.
            EXPECT_EQ(file->LastSizeUnknown(), c.unknown) << c.bytes.toHex().constData();
        }
    }
}

TEST_F(Reader, HeaderLeavesThePositionAtTheData) {
    // Four bytes of ID and one of size, where 0x84 without its marker is 4: the data begins at
    // position 5.
    auto file = Open(Bytes({0x1A, 0x45, 0xDF, 0xA3, 0x84, 1, 2, 3, 4}));
    TElementId id;
    uint64_t size = 0;
    ASSERT_TRUE(file->ReadElementHeader(id, size));
    EXPECT_EQ(id, IdEbmlHeader);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(file->Position(), 5);
    // A header whose size byte is 0x00 fails as a whole.
    auto bad = Open(Bytes({0xE7, 0x00, 0x01}));
    EXPECT_FALSE(bad->ReadElementHeader(id, size));
}

// The count is the length the element claims, which may be more than the bytes in the file.
struct UnsignedCase {
    QByteArray bytes;
    uint64_t count;
    bool ok;
    int64_t value;
};

// Bytes are read with the highest first: 0F 42 40 is 15 * 65536 + 66 * 256 + 64 = 1000000. A
// length of 0 is valid and gives 0. Eight bytes fill the signed result, so FF .. FE comes out as
// -2. If the file ends before the count is reached the reading fails.
TEST_F(Reader, UnsignedIntegers) {
    const UnsignedCase cases[] = {
        {Bytes({}), 0, true, 0},
        {Bytes({0x2A}), 1, true, 42},
        {Bytes({0x0F, 0x42, 0x40}), 3, true, 1000000},
        {Bytes({0x01, 0, 0, 0, 0, 0, 0, 0, 0x07}), 9, true, 7},  // the last 8 bytes stay
        {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}), 8, true, -2},
        {Bytes({0x01, 0x02}), 4, false, 0},  // file ends inside
        {Bytes({0x01, 0x02}), 40, false, 0},
    };
    for (const UnsignedCase& c : cases) {
        auto file = Open(c.bytes);
        // No case expects -1, so a value left unset is noticed.
        int64_t value = -1;
        EXPECT_EQ(file->ReadUnsigned(value, c.count), c.ok) << c.bytes.toHex().constData();
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.bytes.toHex().constData();
        }
    }
}

TEST_F(Reader, ValueElementsOfTwoGigabytesAndMoreKeepTheirLastBytes) {
    // Sparse files: a hole of zeros, then the element's last 8 bytes at its end.
    struct HugeCase {
        // The count is the element's claimed length; a file shorter than that must fail.
        uint64_t count;
        qint64 fileSize;
        bool ok;
    };
    constexpr uint64_t TwoGiB = uint64_t{1} << 31;
    // 2^31 is the first count a signed 32-bit integer cannot hold, and 2^32 + 3 cut down to 32
    // bits would be 3. The last file is one byte shorter than its element.
    const HugeCase cases[] = {
        {TwoGiB, static_cast<qint64>(TwoGiB), true},
        {TwoGiB + 8, static_cast<qint64>(TwoGiB + 8), true},
        {(uint64_t{1} << 32) + 3, static_cast<qint64>((uint64_t{1} << 32) + 3), true},
        {(uint64_t{1} << 32), static_cast<qint64>((uint64_t{1} << 32) - 1), false},  // cut off
    };
    const QByteArray last = Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08});
    for (const HugeCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("huge.bin"));
        {
            // The inner block closes the file, so that the bytes are written out before the reader
            // opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Resizing makes the zeros without writing them, which keeps gigabytes off the disk
            // where the file system supports holes.
            ASSERT_TRUE(file.resize(c.fileSize));
            ASSERT_TRUE(file.seek(static_cast<qint64>(c.count) - 8));
            // Writes only what fits in the planned size. The cut file gets (2^32 - 1) - (2^32 - 8)
            // = 7 bytes; all 8 would make it complete again and the case would no longer fail.
            file.write(last.left(static_cast<qsizetype>(c.fileSize - (c.count - 8))));
        }
        TAnalyseFichierMKV reader(path);
        int64_t value = -1;
        EXPECT_EQ(reader.ReadUnsigned(value, c.count), c.ok) << c.count;
        if (c.ok) {
            EXPECT_EQ(value, 0x0102030405060708) << c.count;
            EXPECT_EQ(reader.Position(), static_cast<qint64>(c.count));
        }
    }
}

TEST_F(Reader, FloatsOfFourAndEightBytesOthersSkipped) {
    struct FloatCase {
        QByteArray bytes;
        float duration;
        qint64 positionAfter;
    };
    const FloatCase cases[] = {
        {Bytes({0x45, 0x9C, 0x40, 0x00}), 5000.0f, 4},
        {Bytes({0x40, 0xB3, 0x88, 0, 0, 0, 0, 0}), 5000.0f, 8},
        {Bytes({0x45, 0x9C}), 0.0f, 2},
        {Bytes({}), 0.0f, 0},
    };
    for (const FloatCase& c : cases) {
        // The zeros behind the value let a reading that takes too many bytes succeed, so that the
        // position gives it away. A length of 2 is no float: it is passed over and Duration stays
        // 0.
        auto file = Open(c.bytes + QByteArray(8, '\0'));
        ASSERT_TRUE(file->ReadFloatValue(static_cast<uint64_t>(c.bytes.size())));
        EXPECT_FLOAT_EQ(file->Duration, c.duration);
        EXPECT_EQ(file->Position(), c.positionAfter);
    }
}

TEST_F(Reader, SkippingPastTheEndSucceedsAndTheNextReadFails) {
    auto file = Open(Bytes({0xE7, 0x81, 0x00}));
    // Skipping only moves the position, to 1000 in a file of 3 bytes; the end is noticed by the
    // next reading.
    ASSERT_TRUE(file->SkipElement(1000));
    EXPECT_EQ(file->Position(), 1000);
    uint8_t byte = 0;
    EXPECT_FALSE(file->ReadByte(byte));
    // A size near the top of the range does not wrap the position around.
    ASSERT_TRUE(file->SkipElement(UINT64_MAX));
    // UINT64_MAX taken as a signed number is -1 and would move the position back to 999.
    EXPECT_GT(file->Position(), 1000);
}

TEST_F(Reader, FindElementWalksSiblingsWithinItsRange) {
    using namespace ebml;
    // The element sought stands third, so the search must pass over a value and a Void by their
    // sizes. The TrackType behind it must not be reached.
    const QByteArray bytes = Unsigned(id::Timecode, 5) + Element(id::Void, QByteArray(10, 0)) +
                             Unsigned(id::TrackNumber, 3) + Unsigned(id::TrackType, 1);
    auto file = Open(bytes);
    uint64_t size = 0;
    ASSERT_TRUE(file->FindElement(IdTrackNumber, size, static_cast<uint64_t>(bytes.size())));
    EXPECT_EQ(size, 1u);
    // The search stops at the data: one byte of ID, 0xD7, and one of size lie before it.
    EXPECT_EQ(file->Position(), bytes.indexOf('\xD7') + 2);

    // Each search starts from the current position, so it is set back before the next.
    file->SetPosition(0);
    EXPECT_FALSE(file->FindElement(IdTrackNumber, size, 0));
    EXPECT_EQ(file->Position(), 0);  // nothing read
    file->SetPosition(0);
    EXPECT_FALSE(file->FindElement(IdTrackNumber, size, 3));  // starts beyond the range
    file->SetPosition(0);
    EXPECT_FALSE(file->FindElement(IdDuration, size, static_cast<uint64_t>(bytes.size())));
}

struct HeaderCase {
    const char* name;
    QByteArray header;
    bool ok;
    const char* docType;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of HeaderCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class EbmlHeader : public Reader, public ::testing::WithParamInterface<HeaderCase> {};

// The DocType is read wherever it stands in the header, and the reading ends
// after the header whatever it holds, where the Segment begins.
TEST_P(EbmlHeader, DocTypeAndThePositionAfterIt) {
    const HeaderCase& c = GetParam();
    // A Segment behind the header gives a reading that runs on something to run into.
    const QByteArray after = ebml::Element(id::Segment, "segment");
    auto file = Open(c.header + after);
    // Differs from the empty text, so the cases without a usable DocType show that the old value
    // was cleared.
    QByteArray docType = "unread";
    EXPECT_EQ(file->ReadEbmlHeader(docType), c.ok);
    if (!c.ok) return;
    EXPECT_EQ(docType, QByteArray(c.docType));
    EXPECT_EQ(file->Position(), c.header.size());
}

QByteArray HeaderOf(std::initializer_list<QByteArray> children) {
    return ebml::Master(id::EbmlHeader, children);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
// In ChildOverrunsTheHeader the 4 bytes are 2 of ID, 1 of size and 1 of data, where the child
// claims 100. A DocType that is too long gives an empty text, yet the header as a whole still
// succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, EbmlHeader,
    ::testing::Values(
        HeaderCase{"Matroska", ebml::mkv::Header(), true, "matroska"},
        HeaderCase{
            "WebmAfterOtherChildren",
            HeaderOf({ebml::Unsigned(id::EbmlVersion, 1), ebml::Unsigned(id::EbmlReadVersion, 1),
                      ebml::Element(id::DocType, "webm"), ebml::Unsigned(id::DocTypeVersion, 4)}),
            true, "webm"},
        HeaderCase{"PaddedWithZeros",
                   HeaderOf({ebml::Element(id::DocType, QByteArray("webm\0\0", 6))}), true, "webm"},
        HeaderCase{"NoDocType", HeaderOf({ebml::Unsigned(id::EbmlVersion, 1)}), true, ""},
        HeaderCase{"DocTypeTooLong",
                   HeaderOf({ebml::Element(id::DocType, QByteArray(MaxShortTextSize + 1, 'w'))}),
                   true, ""},
        // A child that claims more than the header holds ends at the header's end.
        HeaderCase{"ChildOverrunsTheHeader",
                   ebml::Id(id::EbmlHeader) + ebml::Size(4) + ebml::Id(id::EbmlVersion) +
                       ebml::Size(100) + "\x01",
                   true, ""},
        HeaderCase{"NoHeader", ebml::Element(id::Segment, "x"), false, ""}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The text has as many digits as the ID has bytes, two for each, without zeros in front to fill it
// up.
TEST(ElementIdTable, TextsAreTheKnownOnes) {
    EXPECT_EQ(IdSegment.Text(), "18538067");
    EXPECT_EQ(IdDefaultDuration.Text(), "23E383");
    EXPECT_EQ(IdTimecode.Text(), "E7");
    EXPECT_EQ(IdTags.Text(), "1254C367");
}

}  // namespace
