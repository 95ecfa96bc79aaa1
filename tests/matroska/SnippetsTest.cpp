/*
 * Pins down the helpers that turn times, counts, paths and a tool's banner into text, and those
 * that choose file names and folders. Most checks run a table of inputs against literal results,
 * so a new edge case is one more row. The name helpers build on one rule, that the extension
 * starts at the last dot after the last slash, and are tested as pure text on paths that need not
 * exist. Only the unique-name and folder tests touch the disk, the former inside a temporary
 * folder of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <limits>

#include "VxSnippets.h"

namespace {

// Hours grow past two digits and never wrap; a time before 0 has one sign.
TEST(Snippets, TimeTexts) {
    // 64 bits wide so that 10'000 * hour, 36,000,000,000 ms, does not overflow an int.
    constexpr int64_t hour = 3'600'000;
    // Worked for 2^31 ms: 2,147,483,648 less 596 hours leaves 1,883,648, which is 31 minutes and
    // 23,648 ms. The smallest value has no positive counterpart in 64 bits, so negating it before
    // splitting would overflow; its text ends one millisecond above the largest value's.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00.000"},
        {999, "00:00:00.999"},
        {59999, "00:00:59.999"},
        {65000, "00:01:05.000"},
        {3600000, "01:00:00.000"},
        {3723004, "01:02:03.004"},
        {360000000, "100:00:00.000"},
        {int64_t{1} << 31, "596:31:23.648"},  // past the 32-bit range
        {1000 * hour, "1000:00:00.000"},
        {1000 * hour + 10'001, "1000:00:10.001"},
        {10'000 * hour, "10000:00:00.000"},
        {-1500, "-00:00:01.500"},
        {-(int64_t{1} << 31) - 1, "-596:31:23.649"},
        {std::numeric_limits<int64_t>::max(), "2562047788015:12:55.807"},
        {std::numeric_limits<int64_t>::min(), "-2562047788015:12:55.808"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(MsToTimeText(ms), QLatin1String(text)) << ms;
}

TEST(Snippets, CountTexts) {
    EXPECT_EQ(CountText(1234567), "1,234,567");
    EXPECT_EQ(CountText(12345), "12,345");
    EXPECT_EQ(CountText(999), "999");
    EXPECT_EQ(CountText(0), "0");
    // The sign is no digit: it neither counts towards a group of three nor gets a separator after
    // it.
    EXPECT_EQ(CountText(-1234), "-1,234");
    // Each language groups the digits its own way; French with a no-break space.
    EXPECT_EQ(CountText(1234567, QStringLiteral("Fr")), QStringLiteral("1\u00A0234\u00A0567"));
    EXPECT_EQ(CountText(1234567, QStringLiteral("De")), QStringLiteral("1.234.567"));
}

TEST(Snippets, FileNames) {
    struct Case {
        const char* path;
        const char* base;
        const char* extension;
        const char* fixed;  // with "_fixed.mkv" in place of the extension
    };
    const Case cases[] = {
        {"/a.b/clip.final.mkv", "clip.final", ".mkv", "/a.b/clip.final_fixed.mkv"},
        {"/films/video", "video", "", "/films/video_fixed.mkv"},
        {"movie.mkv", "movie", ".mkv", "movie_fixed.mkv"},
        {"/films.old/video", "video", "", "/films.old/video_fixed.mkv"},
        {"/films/.mkv", "", ".mkv", "/films/_fixed.mkv"},
        {"/films/clip.", "clip", ".", "/films/clip_fixed.mkv"},
        {"/films/CLIP.MKV", "CLIP", ".MKV", "/films/CLIP_fixed.mkv"},
        {"", "", "", "_fixed.mkv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileBaseName(c.path), QLatin1String(c.base)) << c.path;
        EXPECT_EQ(FileExtension(c.path), QLatin1String(c.extension)) << c.path;
        EXPECT_EQ(WithExtension(c.path, "_fixed.mkv"), QLatin1String(c.fixed)) << c.path;
        // Cutting the extension off and putting it back must rebuild the path, even for a lone
        // final dot: "/films/clip" plus ".".
        EXPECT_EQ(WithExtension(c.path, "") + FileExtension(c.path), QLatin1String(c.path))
            << c.path;
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct FamilyCase {
    const char* name;
    const char* path;
    bool taken;         // one of the Matroska family
    const char* fixed;  // where its repair goes beside it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FamilyCase; without it a failure shows the struct's raw bytes.
void PrintTo(const FamilyCase& c, std::ostream* out) { *out << c.name; }

class MatroskaFamily : public ::testing::TestWithParam<FamilyCase> {};

// A path that is taken keeps its extension, letter case included; one that is not gets ".mkv" in
// place of its last extension, so clip.mp4 gives clip_fixed.mkv.
TEST_P(MatroskaFamily, IsTakenAndKeepsItsExtensionWhenRepaired) {
    const FamilyCase& c = GetParam();
    EXPECT_EQ(IsMatroskaName(QString::fromUtf8(c.path)), c.taken);
    EXPECT_EQ(FixedFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.fixed));
}

INSTANTIATE_TEST_SUITE_P(
    Names, MatroskaFamily,
    ::testing::Values(
        FamilyCase{"Video", "/films/clip.mkv", true, "/films/clip_fixed.mkv"},
        FamilyCase{"WebM", "/films/call.webm", true, "/films/call_fixed.webm"},
        FamilyCase{"Sound", "/rec/take 1.mka", true, "/rec/take 1_fixed.mka"},
        FamilyCase{"Stereoscopic", "/films/3d.mk3d", true, "/films/3d_fixed.mk3d"},
        FamilyCase{"UpperCase", "/films/CLIP.MKV", true, "/films/CLIP_fixed.MKV"},
        FamilyCase{"MixedCase", "/films/Call.WebM", true, "/films/Call_fixed.WebM"},
        FamilyCase{"UpperCaseSound", "/rec/TAKE.MKA", true, "/rec/TAKE_fixed.MKA"},
        FamilyCase{"UpperCase3d", "/films/x.MK3D", true, "/films/x_fixed.MK3D"},
        FamilyCase{"OnlyTheLastExtension", "/films/clip.mkv.part", false,
                   "/films/clip.mkv_fixed.mkv"},
        FamilyCase{"DotInTheFolder", "/films.mkv/clip", false, "/films.mkv/clip_fixed.mkv"},
        FamilyCase{"OtherVideo", "/films/clip.mp4", false, "/films/clip_fixed.mkv"},
        FamilyCase{"NoExtension", "/films/clip", false, "/films/clip_fixed.mkv"},
        // The Kelvin sign lower-cases to "k" in Unicode, but is no ASCII letter.
        FamilyCase{"KelvinSign", "/films/clip.m\u212Av", false, "/films/clip_fixed.mkv"},
        FamilyCase{"Empty", "", false, "_fixed.mkv"}),
    [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

TEST(Snippets, UniqueFileNamesSkipExistingFilesOnly) {
    QTemporaryDir dir;
    const QString name = dir.filePath("movie_fixed.mkv");
    EXPECT_EQ(UniqueFileName(name), name);
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement.
    QFile(name).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFileName(name), dir.filePath("movie_fixed_001.mkv"));
    QFile(dir.filePath("movie_fixed_001.mkv")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("movie_fixed_002.mkv");  // a folder does not count
    EXPECT_EQ(UniqueFileName(name), dir.filePath("movie_fixed_002.mkv"));

    // A link that leads nowhere still holds its name.
    const QString linked = dir.filePath("linked_fixed.mkv");
    // Stops here on failure, since without the link the next check would test a free name.
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), linked));
    EXPECT_EQ(UniqueFileName(linked), dir.filePath("linked_fixed_001.mkv"));

    // With no extension to stay in front of, the number goes at the very end.
    const QString bare = dir.filePath("x");
    QFile(bare).open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueFileName(bare), dir.filePath("x_001"));
}

TEST(Snippets, TempAndDefaultFolders) {
    EXPECT_TRUE(SystemTempFolder().endsWith('/'));
    EXPECT_TRUE(QDir(SystemTempFolder()).exists());
    // Holds for the whole process and is not switched back, so later tests in the same run see it
    // too.
    QStandardPaths::setTestModeEnabled(true);
    EXPECT_FALSE(DefaultVideoFolder().isEmpty());
    EXPECT_TRUE(QDir(DefaultDocumentsFolder()).exists());
}

// Missing parts are filled with zeros up to four, as 9.18 becomes 9.18.0.0. In the last banner the
// "v" of "version" has no digit after it, and the result is empty.
TEST(Snippets, VersionTexts) {
    EXPECT_EQ(VersionTextFromBanner("mkvmerge v74.0.0 ('You Oughta Know') 64-bit"), "74.0.0.0");
    EXPECT_EQ(VersionTextFromBanner("mkvmerge v9.18 ('x') 64bit"), "9.18.0.0");
    EXPECT_EQ(VersionTextFromBanner("no version here"), "");
}

}  // namespace
