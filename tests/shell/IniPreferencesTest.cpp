/*
 * Checks a settings store that holds an ini file as lines in memory and writes it back as UTF-16.
 * Most tests put a file in a temporary folder, open a store on it, change values and look at
 * Lines(), or at the bytes on disk once the store was saved or destroyed. Reads and writes go to
 * the section that is open at the time, so the tests also check which section a call leaves open.
 * The rest covers what must not be lost: a file that cannot be read, a write that fails halfway,
 * and a file reached through a link.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "TestPrograms.h"
#include "uPreferences.h"

namespace {

// The result is empty for a missing file as well as for an empty one.
QByteArray ReadBytes(const QString& FileName) {
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// ASSERT_TRUE can only be used in a function that returns void, which is why this one reports no
// result.
void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(Bytes);
}

// What the store writes: byte-order mark, then UTF-16 LE lines each ended by CR LF.
QByteArray IniBytes(const QStringList& Lines) {
    // The encoder writes no byte-order mark unless asked to, so the mark is put in front by hand,
    // once for the whole file.
    QStringEncoder Encoder(QStringConverter::Utf16LE);
    QByteArray Bytes("\xFF\xFE");
    for (const QString& Line : Lines) Bytes += Encoder(Line + "\r\n");
    return Bytes;
}

// Each test has a folder of its own. Destroying a store writes its file, so a test that wants to
// see the bytes resets the store or saves first.
class IniStore : public testing::Test {
protected:
    QString FileName() const { return Dir.filePath("Varnock.ini"); }
    std::unique_ptr<TIniPreferencesMan> Open() {
        return std::make_unique<TIniPreferencesMan>(FileName(), true);
    }
    void Write(const QStringList& Lines) { WriteBytes(FileName(), IniBytes(Lines)); }

    QTemporaryDir Dir;
};

TEST_F(IniStore, NewFileIsTheRootHeaderWithByteOrderMarkAndCrLf) {
    Open().reset();
    // The length is given because the text is full of zero bytes, at which a plain C string would
    // end: two bytes for the mark and two for each of [, ], CR and LF make 10.
    EXPECT_EQ(ReadBytes(FileName()), QByteArray("\xFF\xFE[\0]\0\r\0\n\0", 10));
}

// Main exists before the root values are written, yet they must come above it: below its header
// they would belong to Main. An empty line keeps the two sections apart.
TEST_F(IniStore, RootValueGoesRightAfterRootHeaderAndSectionsAtTheEnd) {
    auto Store = Open();
    ASSERT_TRUE(Store->OpenSection("Main", true));
    Store->WriteString("Folder", "/home/me/Vidéos");
    Store->CloseSection();
    Store->WriteString("Version", "Varnock 2.4.4 En");
    Store->WriteInteger("Count", -12);
    Store.reset();
    EXPECT_EQ(ReadBytes(FileName()), IniBytes({"[]", "Version=Varnock 2.4.4 En", "Count=-12", "",
                                               "[Main]", "Folder=/home/me/Vidéos"}));
}

// B stands after the empty line and so is not in Main, although no other header comes between. A
// failed read leaves the caller's variable alone, and C goes in before the empty line, or it would
// be lost to Main as well.
TEST_F(IniStore, EmptyLineEndsSectionAndNewValuesGoBeforeIt) {
    Write({"[]", "[Main]", "A=1", "", "B=2"});
    auto Store = Open();
    ASSERT_TRUE(Store->OpenSection("main", true));
    QString Value = "untouched";
    EXPECT_FALSE(Store->ReadString("B", Value));
    EXPECT_EQ(Value, "untouched");
    Store->WriteString("C", "3");
    EXPECT_EQ(Store->Lines(), QStringList({"[]", "[Main]", "A=1", "C=3", "", "B=2"}));
}

// Names are found in whatever case, but the line takes the spelling of the last write: Left=1
// becomes left=5 in the same place, with no second line.
TEST_F(IniStore, NameInOtherCaseRewritesTheLineWhereItStands) {
    Write({"[]", "Left=1", "Top=2"});
    auto Store = Open();
    Store->WriteString("left", "5");
    EXPECT_EQ(Store->Lines(), QStringList({"[]", "left=5", "Top=2"}));
    std::int32_t Value = 0;
    EXPECT_TRUE(Store->ReadInteger("LEFT", Value));
    EXPECT_EQ(Value, 5);
    EXPECT_TRUE(Store->DeleteValue("TOP"));
    EXPECT_EQ(Store->Lines(), QStringList({"[]", "left=5"}));
}

TEST_F(IniStore, BooleansAreExactlyTrueOrFalse) {
    struct Case {
        QString Text;
        bool Read;
        bool Value;
    };
    // In the rows that do not read, the last column is true because that is what the variable
    // holds before the call.
    const Case Cases[] = {{"True", true, true},   {"False", true, false}, {"true", false, true},
                          {"FALSE", false, true}, {"1", false, true},     {"", false, true}};
    auto Store = Open();
    for (const Case& C : Cases) {
        Store->WriteString("Flag", C.Text);
        bool Value = true;
        EXPECT_EQ(Store->ReadBool("Flag", Value), C.Read) << qPrintable(C.Text);
        EXPECT_EQ(Value, C.Value) << qPrintable(C.Text);
    }
    bool Value = true;
    EXPECT_FALSE(Store->ReadBool("Missing", Value));
    Store->WriteBool("Flag", false);
    EXPECT_EQ(Store->Lines().last(), "Flag=False");
}

// Two outcomes are told apart: a value that is there but is no number reads as 0 and reports true,
// while a missing one reports false and leaves the variable as it was.
TEST_F(IniStore, NumbersThatAreNoNumbersReadAsZero) {
    // Spaces around a number are ignored. 99999999999 is above 2147483647, the largest 32-bit
    // integer, and reads as 0 rather than as the nearest limit.
    Write({"[]", "Int= 42 ", "Bad=4x2", "Huge=99999999999", "Float=2.5", "NoFloat=abc"});
    auto Store = Open();
    std::int32_t Int = -1;
    EXPECT_TRUE(Store->ReadInteger("Int", Int));
    EXPECT_EQ(Int, 42);
    EXPECT_TRUE(Store->ReadInteger("Bad", Int));
    EXPECT_EQ(Int, 0);
    // Set back to -1, or the 0 of the read before would pass for the result of this one.
    Int = -1;
    EXPECT_TRUE(Store->ReadInteger("Huge", Int));
    EXPECT_EQ(Int, 0);
    Int = -1;
    EXPECT_FALSE(Store->ReadInteger("Missing", Int));
    EXPECT_EQ(Int, -1);

    double Float = -1;
    EXPECT_TRUE(Store->ReadFloat("Float", Float));
    EXPECT_EQ(Float, 2.5);
    EXPECT_TRUE(Store->ReadFloat("NoFloat", Float));
    EXPECT_EQ(Float, 0.0);
    Store->WriteFloat("Third", 1.0 / 3.0);
    EXPECT_TRUE(Store->ReadFloat("Third", Float));
    // Not an exact comparison: the store writes 15 decimals of 1/3, which loses about 3e-16.
    EXPECT_NEAR(Float, 1.0 / 3.0, 1e-14);
}

// A rectangle in Main named FormSave becomes the section [Main\FormSave] with one line for each
// edge. Reading or writing one must put the caller back in Main, which the value After shows.
TEST_F(IniStore, RectanglesAreSubSections) {
    auto Store = Open();
    ASSERT_TRUE(Store->OpenSection("Main", true));
    ASSERT_TRUE(Store->WriteRect("FormSave", {10, 20, 810, -620}));
    Store->WriteString("After", "x");  // back in Main after the rectangle
    TRect R;
    ASSERT_TRUE(Store->ReadRect("formsave", R));
    EXPECT_EQ(R, (TRect{10, 20, 810, -620}));

    // A rectangle never written: nothing read, its empty header stays and a
    // later write fills that same section.
    R = {1, 2, 3, 4};
    EXPECT_FALSE(Store->ReadRect("Other", R));
    EXPECT_EQ(R, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Store->SectionPath(), "Main");
    EXPECT_EQ(Store->Lines(),
              QStringList({"[]", "", "[Main]", "After=x", "", "[Main\\FormSave]", "Left=10",
                           "Top=20", "Right=810", "Bottom=-620", "", "[Main\\Other]"}));
    ASSERT_TRUE(Store->WriteRect("Other", {5, 6, 7, 8}));
    // Eleven lines stand before the header that the failed read left. The write adds its four
    // lines below it and no second header.
    EXPECT_EQ(Store->Lines().mid(11),
              QStringList({"[Main\\Other]", "Left=5", "Top=6", "Right=7", "Bottom=8"}));
}

// The backslash makes a path two levels below Main, so going back up a single level would end in
// Main\A and put After there.
TEST_F(IniStore, ARectangleNamedWithABackslashLeavesTheCallerInItsSection) {
    auto Store = Open();
    ASSERT_TRUE(Store->OpenSection("Main", true));
    ASSERT_TRUE(Store->WriteRect("A\\B", {1, 2, 3, 4}));
    EXPECT_EQ(Store->SectionPath(), "Main");
    TRect R;
    EXPECT_TRUE(Store->ReadRect("a\\b", R));
    EXPECT_EQ(R, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(Store->SectionPath(), "Main");
    Store->WriteString("After", "x");
    EXPECT_EQ(Store->Lines().mid(0, 4), QStringList({"[]", "", "[Main]", "After=x"}));
}

// Right is missing, so the read as a whole fails even though three edges are there. The section
// must be closed on this way out too.
TEST_F(IniStore, PartlyWrittenRectangleReadsAsFailure) {
    Write({"[]", "[R]", "Top=1", "Left=2", "Bottom=4"});
    auto Store = Open();
    TRect R{9, 9, 9, 9};
    EXPECT_FALSE(Store->ReadRect("R", R));
    EXPECT_EQ(Store->SectionPath(), "");
}

TEST_F(IniStore, NamesOfValuesAndSections) {
    // Y has an empty value and still counts as a name. Section names are given relative to S and
    // at every depth, so S\T\U appears as T\U, and Other, outside S, is left out.
    Write({"[]", "A=1", "", "[S]", "X=1", "Y=", "", "[S\\T]", "", "[S\\T\\U]", "", "[Other]"});
    auto Store = Open();
    ASSERT_TRUE(Store->OpenSection("S", false));
    QStringList Names;
    EXPECT_TRUE(Store->ReadValueNames(Names));
    EXPECT_EQ(Names, QStringList({"X", "Y"}));
    Names.clear();
    EXPECT_TRUE(Store->ReadSectionNames(Names));
    EXPECT_EQ(Names, QStringList({"T", "T\\U"}));
}

TEST_F(IniStore, ReadsTheFourEncodings) {
    // The line ends are mixed on purpose of the check: CR LF and a bare LF must both end a line,
    // and neither may stay in the text.
    const QString Text = "[]\r\nName=Dérivé €\r\n\r\n[Main]\nOther=ü\n";
    struct Case {
        const char* Label;
        QByteArray Bytes;
    };
    const Case Cases[] = {
        {"utf-16 le", QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE)(Text)},
        {"utf-16 be", QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE)(Text)},
        {"utf-8", QByteArray("\xEF\xBB\xBF") + Text.toUtf8()},
        {"no mark", QStringEncoder(QStringConverter::System)(Text)},
    };
    for (const Case& C : Cases) {
        WriteBytes(FileName(), C.Bytes);
        auto Store = Open();
        EXPECT_EQ(Store->Lines(), QStringList({"[]", "Name=Dérivé €", "", "[Main]", "Other=ü"}))
            << C.Label;
        Store.reset();
        // Whatever encoding was read, the file comes back as UTF-16 LE with CR LF, even though no
        // value was changed.
        EXPECT_EQ(ReadBytes(FileName()), IniBytes({"[]", "Name=Dérivé €", "", "[Main]", "Other=ü"}))
            << C.Label;
    }
}

TEST_F(IniStore, FailedWriteLeavesThePreviousFileWhole) {
    Write({"[]", "Kept=1"});
    const QByteArray Before = ReadBytes(FileName());
    auto Store = Open();
    // 4000 characters take 8000 bytes in UTF-16, well over the limit of 1024 set below.
    Store->WriteString("Long", QString(4000, u'x'));

    // A file size limit stands for a full disk, and binds root as well.
    const auto OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit Old{};
    getrlimit(RLIMIT_FSIZE, &Old);
    rlimit Small = Old;
    // Only the soft limit goes down. A process without privileges may raise that again up to the
    // hard limit, but could not restore a lowered hard limit.
    Small.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &Small);
    const bool Saved = Store->Save();
    // The limit holds for the whole process, so it is lifted before the checks, whose messages may
    // go to a file as well.
    setrlimit(RLIMIT_FSIZE, &Old);
    std::signal(SIGXFSZ, OldHandler);

    EXPECT_FALSE(Saved);
    EXPECT_EQ(ReadBytes(FileName()), Before);
    // The failed save must leave no temporary file behind either.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList("Varnock.ini"));
}

TEST_F(IniStore, ValuesWithLineBreaksReadBackAsWritten) {
    Write({"[]", "", "[Main]", "Before=1", "After=2"});
    // These are values that could be mistaken for the file's own syntax: line breaks, a line that
    // looks like a header, quotes, and backslashes at the end.
    const QString Values[] = {
        "two\nlines", "\r\n\r\nblank lines\n[Other]\n", "C:\\Films\\new\\", "\"quoted\"",
        "\"",         "ends with a backslash\\\n",      "plain value",      "\"C:\\new\"",
    };
    for (const QString& Value : Values) {
        {
            // The store lives in a block of its own: its end writes the file, and the next store
            // reads the value back from disk rather than from memory.
            auto Store = Open();
            ASSERT_TRUE(Store->OpenSection("Main", true));
            Store->WriteString("Before", Value);
        }
        auto Store = Open();
        ASSERT_TRUE(Store->OpenSection("Main", true));
        QString Read;
        EXPECT_TRUE(Store->ReadString("Before", Read));
        EXPECT_EQ(Read, Value);
        // The values after it are still in their section.
        EXPECT_TRUE(Store->ReadString("After", Read));
        EXPECT_EQ(Read, "2");
        // However many line breaks the value has, it takes one line of the file: the root header,
        // an empty line, [Main], Before and After.
        EXPECT_EQ(Store->Lines().size(), 5);
    }
    // Plain values are written as they are: files of earlier versions read the same.
    auto Store = Open();
    Store->WriteString("Folder", "C:\\Films\\new");
    // The \n in \new is a folder name here and must not be turned into a line break, nor its
    // backslash doubled.
    EXPECT_EQ(Store->Lines()[1], "Folder=C:\\Films\\new");
}

TEST_F(IniStore, DecimalsAreWrittenWithAPointAndReadInBothForms) {
    // The default locale of the program, German here, changes nothing.
    const QLocale Before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A comma alone is taken as the decimal sign. With both a point and a comma, as in 1.000,5,
    // the text is no number and reads as 0.
    Write({"[]", "Point=2.5", "Comma=2,5", "Negative=-0,125", "Grouped=1.000,5"});
    auto Store = Open();
    Store->WriteFloat("Third", 1.0 / 3.0);
    Store->WriteFloat("Big", 1234567.25);
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. Both WriteFloat calls ran under the German one.
    QLocale::setDefault(Before);
    EXPECT_EQ(Store->Lines()[5], "Third=0.333333333333333");
    EXPECT_EQ(Store->Lines()[6], "Big=1234567.25");
    const std::pair<const char*, double> Table[] = {{"Point", 2.5},
                                                    {"Comma", 2.5},
                                                    {"Negative", -0.125},
                                                    {"Grouped", 0.0},
                                                    {"Big", 1234567.25}};
    for (const auto& [Name, Expected] : Table) {
        double Value = -1;
        EXPECT_TRUE(Store->ReadFloat(Name, Value)) << Name;
        EXPECT_EQ(Value, Expected) << Name;
    }
}

TEST_F(IniStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    struct Case {
        const char* Label;
        std::function<bool()> Make;  // false: the case cannot be made here
    };
    const QString Name = FileName();
    const Case Cases[] = {
        // open() fails on a socket, for root too.
        {"a socket", [&Name] { return MakeUnopenableFile(Name); }},
        // Root reads it all the same.
        {"no permission",
         [this] {
             Write({"[]", "Kept=1"});
             QFile::setPermissions(FileName(), QFileDevice::Permissions());
             // Root can open a file without any permission, so the case would prove nothing there
             // and is skipped.
             return ::geteuid() != 0;
         }},
        // Text that is not of the encoding its mark names: a damaged file.
        {"not UTF-16",
         [&Name] {
             // After "K=" comes the code unit D800, the first half of a surrogate pair, followed
             // by CR instead of its second half, which is not valid UTF-16. The length of 20 is
             // given because of the zero bytes.
             return WriteText(Name, QByteArray("\xFF\xFE[\0]\0\r\0\n\0K\0=\0\x00\xD8\r\0\n\0", 20));
         }},
        {"not UTF-8", [&Name] { return WriteText(Name, "\xEF\xBB\xBF[]\r\nKept=\xFF\r\n"); }},
        {"binary", [&Name] { return WriteText(Name, QByteArray("[]\r\nK\0\x01\x02", 8)); }},
        // Last: the next case could not remove it.
        {"a folder", [&Name] { return QDir().mkpath(Name); }},
    };
    for (const Case& C : Cases) {
        QFile::remove(Name);
        if (!C.Make()) continue;
        const QFileInfo Before(Name);
        {
            // Leaving this block destroys the store, which is a moment when a readable one writes
            // its file.
            auto Store = Open();
            EXPECT_TRUE(Store->Unreadable()) << C.Label;
            QString Value;
            EXPECT_FALSE(Store->ReadString("Kept", Value)) << C.Label;
            // Gives the store something to save, which it must still refuse to do.
            Store->WriteString("New", "x");
            EXPECT_FALSE(Store->Save()) << C.Label;
        }
        const QFileInfo After(Name);
        EXPECT_EQ(After.size(), Before.size()) << C.Label;
        EXPECT_EQ(After.isFile(), Before.isFile()) << C.Label;
        EXPECT_EQ(After.lastModified(), Before.lastModified()) << C.Label;
        QFile::setPermissions(Name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// A save at exit writes the file at once, so that a failure can be told
// while the window is there, and the end of the program does not write it
// a second time.
TEST_F(IniStore, AnUpdateWritesTheFileAtItsEnd) {
    auto Store = Open();
    Store->BeginUpdate();
    Store->WriteString("A", "1");
    EXPECT_FALSE(QFile::exists(FileName()));
    EXPECT_TRUE(Store->EndUpdate());
    EXPECT_EQ(ReadBytes(FileName()), IniBytes({"[]", "A=1"}));
    // With the file gone, a second write when the store is destroyed would show by creating it
    // again.
    QFile::remove(FileName());
    Store.reset();
    EXPECT_FALSE(QFile::exists(FileName())) << "written again at the end";
}

TEST(UnitFunctions, NumbersNamesAndForcedDeletion) {
    EXPECT_EQ(StrToIntSafe("  -17\t"), -17);
    EXPECT_EQ(StrToIntSafe("12 3"), 0);
    EXPECT_EQ(StrToIntSafe(""), 0);
    EXPECT_EQ(StrToFloatSafe(" 0.25 "), 0.25);
    EXPECT_EQ(StrToFloatSafe("0.25x"), 0.0);
    EXPECT_EQ(StrToFloatSafe(" 0,25 "), 0.25);
    // One comma is a decimal sign, but two make the text no number.
    EXPECT_EQ(StrToFloatSafe("1,2,3"), 0.0);
    EXPECT_TRUE(SameNameNoCase("/opt/Varnock/VARNOCK", "/opt/varnock/varnock"));
    EXPECT_FALSE(SameNameNoCase("/opt/varnock", "/opt/varnock2"));

    QTemporaryDir Dir;
    const QString File = Dir.filePath("Varnock.ini");
    WriteBytes(File, "x");
    // The file is read-only, and the deletion must work all the same. DeleteIniPrefs takes the
    // name without .ini, and the folder.
    QFile::setPermissions(File, QFile::ReadOwner);
    EXPECT_TRUE(DeleteIniPrefs("Varnock", Dir.path()));
    EXPECT_FALSE(QFile::exists(File));
    EXPECT_TRUE(DeleteIniPrefs("Varnock", Dir.path()));  // nothing to delete is no error
}

// A link at the ini file's name: it is read through, but the settings take
// the link's place, and the file it points to keeps its bytes.
TEST_F(IniStore, ALinkAtTheNameIsReplacedNotWrittenThrough) {
    const QString Other = Dir.filePath("other.txt");
    WriteBytes(Other, "keep these bytes");
    ASSERT_TRUE(QFile::link(Other, FileName()));
    auto Store = Open();
    Store->WriteString("Version", "Varnock");
    ASSERT_TRUE(Store->Save());
    EXPECT_EQ(ReadBytes(Other), "keep these bytes");
    EXPECT_FALSE(QFileInfo(FileName()).isSymLink());
    // Compared with the store's own lines, since these include whatever was read through the link
    // as well as the new value.
    EXPECT_EQ(ReadBytes(FileName()), IniBytes(Store->Lines()));
}

}  // namespace
