/*
 * Exercises a preferences store against real .conf files under the test configuration folder,
 * which is wiped before and after each test. Backslash key paths name the maker folder, the
 * program file and the sections inside it. Several tests write through one store and then read
 * through a second one or through the free functions, so that they check what reached the disk and
 * not what one object remembers. The later tests hold an update open between BeginUpdate and
 * EndUpdate, and spoil or lock the file to see when a write has to fail.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <limits>
#include <memory>

#include "IsolatedHome.h"
#include "TestPrograms.h"
#include "Unwritable.h"
#include "uPreferences.h"

namespace {

// The last two parts choose the file: this key is kept in Orvane/Varnock.conf below the
// configuration folder.
const QString kRoot = "Software\\Orvane\\Varnock";

// Wiping on both sides means that a test neither meets values left by an earlier one nor leaves
// its own behind.
class RegStore : public testing::Test {
protected:
    void SetUp() override { IsolatedHome::WipeConfiguration(); }
    void TearDown() override { IsolatedHome::WipeConfiguration(); }

    // Each call gives a new store. In a statement such as Open()->WriteString(...) the temporary
    // store is destroyed at the semicolon, so the next line already sees a closed store.
    static std::unique_ptr<TRegPreferencesMan> Open(const QString& Root = kRoot) {
        return std::make_unique<TRegPreferencesMan>(Root, true);
    }
    static QString MakerFolder() { return IsolatedHome::ConfigFolder() + "/Orvane"; }
    static QString ProgramFile(const QString& Program) {
        return MakerFolder() + "/" + Program + ".conf";
    }
};

TEST_F(RegStore, LivesInTheTestConfigurationOnly) {
    Open()->WriteString("Probe", "1");
    EXPECT_TRUE(QFile::exists(ProgramFile("Varnock")));
    EXPECT_TRUE(ProgramFile("Varnock").startsWith(QDir::homePath() + "/.qttest/"));
}

TEST_F(RegStore, EveryTypeRoundTripsThroughANewStore) {
    {
        // The inner block ends the life of the writing store before a second one opens, so the
        // values read below have to come from the file.
        auto Store = Open();
        ASSERT_TRUE(Store->OpenSection("Main", true));
        // Accents, quotes, an equals sign, a backslash and a slash could each be mistaken for
        // syntax or be changed by the encoding if the store did not escape them.
        EXPECT_TRUE(Store->WriteString("Name", "Vidéo «test» = 1\\2/3"));
        EXPECT_TRUE(Store->WriteString("Empty", ""));
        EXPECT_TRUE(Store->WriteBool("Yes", true));
        EXPECT_TRUE(Store->WriteBool("No", false));
        EXPECT_TRUE(Store->WriteInteger("Min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(Store->WriteInteger("Max", std::numeric_limits<std::int32_t>::max()));
        // One third has no finite binary or decimal form. The exact comparison below passes only
        // if the stored text carries enough digits to give back the same double.
        EXPECT_TRUE(Store->WriteFloat("Third", 1.0 / 3.0));
        EXPECT_TRUE(Store->WriteRect("FormSave", {-8, 10, 1930, 1090}));
        Store->CloseSection();
        // With the section closed, writes go to the root key again. The read of "exename" directly
        // under kRoot relies on this.
        EXPECT_TRUE(Store->WriteString("ExeName", "/opt/varnock/varnock"));
    }
    auto Store = Open();
    // Names are looked up without regard to case: "exename" finds ExeName, and further down "MAIN"
    // finds Main and "formsave" finds FormSave.
    EXPECT_EQ(RegReadString(kRoot, "exename"), "/opt/varnock/varnock");
    ASSERT_TRUE(Store->OpenSection("MAIN", false));
    // Starts as something other than the values expected, and holds the name by the time "Empty"
    // is read, so an empty result can only come from a read that stored it.
    QString Text = "x";
    EXPECT_TRUE(Store->ReadString("name", Text));
    EXPECT_EQ(Text, "Vidéo «test» = 1\\2/3");
    EXPECT_TRUE(Store->ReadString("Empty", Text));
    EXPECT_EQ(Text, "");
    // Both start as the opposite of what was written, so a read that answered true without setting
    // its argument would be noticed.
    bool Yes = false, No = true;
    EXPECT_TRUE(Store->ReadBool("Yes", Yes));
    EXPECT_TRUE(Store->ReadBool("No", No));
    EXPECT_TRUE(Yes);
    EXPECT_FALSE(No);
    std::int32_t Min = 0, Max = 0;
    EXPECT_TRUE(Store->ReadInteger("Min", Min));
    EXPECT_TRUE(Store->ReadInteger("Max", Max));
    EXPECT_EQ(Min, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(Max, std::numeric_limits<std::int32_t>::max());
    double Third = 0;
    EXPECT_TRUE(Store->ReadFloat("Third", Third));
    EXPECT_EQ(Third, 1.0 / 3.0);
    TRect R;
    EXPECT_TRUE(Store->ReadRect("formsave", R));
    EXPECT_EQ(R, (TRect{-8, 10, 1930, 1090}));
    // The path keeps the spelling given to OpenSection, not the "Main" under which the section was
    // created.
    EXPECT_EQ(Store->SectionPath(), "MAIN");
}

TEST_F(RegStore, MissingValuesAndSectionsReadAsFailureAndChangeNothing) {
    auto Store = Open();
    // Two is neither 0 nor 1, which makes it a value that exists but names no Boolean.
    Store->WriteInteger("Two", 2);
    // Each variable starts with a recognisable value. A failed read must leave it alone, since
    // callers can then load their defaults first and ignore the result.
    QString Text = "kept";
    bool Flag = true;
    std::int32_t Int = 7;
    double Float = 7.5;
    TRect R{1, 2, 3, 4};
    EXPECT_FALSE(Store->ReadString("Missing", Text));
    EXPECT_FALSE(Store->ReadBool("Missing", Flag));
    EXPECT_FALSE(Store->ReadInteger("Missing", Int));
    EXPECT_FALSE(Store->ReadFloat("Missing", Float));
    EXPECT_FALSE(Store->ReadRect("Missing", R));
    EXPECT_FALSE(Store->DeleteValue("Missing"));
    EXPECT_EQ(Text, "kept");
    EXPECT_TRUE(Flag);
    EXPECT_EQ(Int, 7);
    EXPECT_EQ(Float, 7.5);
    EXPECT_EQ(R, (TRect{1, 2, 3, 4}));

    // A number that names no Boolean is read, and leaves the Boolean alone.
    EXPECT_TRUE(Store->ReadBool("Two", Flag));
    EXPECT_TRUE(Flag);

    // A section that cannot be opened leaves the current one current.
    ASSERT_TRUE(Store->OpenSection("Main", true));
    // With false as second argument a missing section is not created, so the call fails.
    EXPECT_FALSE(Store->OpenSection("Nowhere", false));
    Store->WriteString("Here", "1");
    EXPECT_EQ(Store->SectionPath(), "Main");
    // Reading by full path proves that the value landed in Main, and not in the root or in a new
    // section.
    EXPECT_EQ(RegReadString(kRoot + "\\Main", "Here"), "1");
}

TEST_F(RegStore, ValueAndSectionDeletion) {
    auto Store = Open();
    Store->WriteString("Root", "r");
    ASSERT_TRUE(Store->OpenSection("Main", true));
    Store->WriteString("A", "a");
    // A rectangle is stored as a subsection with one value per side, so FormSave is listed among
    // the sections and not among the values.
    Store->WriteRect("FormSave", {1, 2, 3, 4});
    QStringList Names;
    // Both calls add to the same list without clearing it: the first gives "A", the second appends
    // "FormSave".
    Store->ReadValueNames(Names);
    Store->ReadSectionNames(Names);
    EXPECT_EQ(Names, QStringList({"A", "FormSave"}));
    EXPECT_TRUE(Store->DeleteValue("a"));
    // Deleting the value "A" leaves the subsection of the rectangle in place, so Main still has a
    // child.
    EXPECT_TRUE(RegKeyHasSubKeys(kRoot + "\\Main"));
    EXPECT_TRUE(DeleteRegKeyTree(kRoot + "\\Main", "formsave"));
    EXPECT_FALSE(RegKeyHasSubKeys(kRoot + "\\Main"));
    // The tree went two lines above, and deleting what is not there answers false.
    EXPECT_FALSE(DeleteRegKeyTree(kRoot + "\\Main", "FormSave"));
    EXPECT_EQ(RegReadString(kRoot, "Root"), "r");
}

// DeleteRegPrefs removes one program's file, and the maker folder as well once no other program is
// left in it. The answer for a missing program depends on that folder: false while it exists, true
// when it has gone too.
TEST_F(RegStore, MakerKeyGoesOnlyWithItsLastProgram) {
    Open()->WriteString("ExeName", "/a/varnock");
    Open("Software\\Orvane\\OtherTool")->WriteString("ExeName", "/a/other");

    EXPECT_TRUE(DeleteRegPrefs("Varnock"));
    EXPECT_FALSE(QFile::exists(ProgramFile("Varnock")));
    EXPECT_EQ(RegReadString("Software\\Orvane\\OtherTool", "ExeName"), "/a/other");
    EXPECT_TRUE(QFileInfo(MakerFolder()).isDir());

    EXPECT_FALSE(DeleteRegPrefs("Varnock"));  // the program's key is gone already
    EXPECT_TRUE(DeleteRegPrefs("OtherTool"));
    EXPECT_FALSE(QFileInfo(MakerFolder()).exists());
    EXPECT_TRUE(DeleteRegPrefs("Varnock"));  // no maker key: nothing to do
    // The clean-up stops at the maker folder. The configuration folder above it belongs to other
    // programs as well.
    EXPECT_TRUE(QFileInfo(IsolatedHome::ConfigFolder()).isDir());
}

// The store that keeps nothing accepts sections and writes as if they had worked, so saving code
// needs no special case, while reads fail and callers stay with their defaults.
TEST_F(RegStore, NoStoreKeepsNothing) {
    TNonePreferencesMan Store;
    QString Text = "kept";
    EXPECT_TRUE(Store.OpenSection("Main", false));
    EXPECT_TRUE(Store.WriteString("A", "a"));
    EXPECT_TRUE(Store.WriteRect("R", {1, 2, 3, 4}));
    EXPECT_FALSE(Store.ReadString("A", Text));
    EXPECT_EQ(Text, "kept");
    EXPECT_FALSE(QFileInfo(MakerFolder()).exists());
}

// A save is one write of the file, however many values it holds: with a big
// configuration a write per value took minutes.
TEST_F(RegStore, AnUpdateWritesTheFileOnceAtItsEnd) {
    // The file has to exist with some content first, so that "unchanged during the update" can be
    // checked byte for byte.
    Open()->WriteString("Before", "1");
    const QFileInfo Written(ProgramFile("Varnock"));
    const QByteArray Before = [&] {
        QFile File(Written.filePath());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }();
    auto Store = Open();
    Store->BeginUpdate();
    // Inside an update a write answers true once the value is taken in, although nothing is on
    // disk yet. Only EndUpdate tells whether the file was written.
    EXPECT_TRUE(Store->WriteString("A", "1"));
    EXPECT_TRUE(Store->WriteInteger("B", 2));
    EXPECT_TRUE(Store->WriteRect("R", {1, 2, 3, 4}));
    QFile File(Written.filePath());
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_EQ(File.readAll(), Before) << "written before the end of the update";
    File.close();
    EXPECT_TRUE(Store->EndUpdate());
    EXPECT_EQ(RegReadString(kRoot, "A"), "1");
    // The fourth number of the rectangle is its bottom side, so {1, 2, 3, 4} is stored under the
    // key R with Bottom = 4.
    EXPECT_EQ(RegReadString(kRoot + "\\R", "Bottom"), "4");
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.readAll().contains("B=2"));
}

// A configuration file that cannot be read or that holds lines its reader
// would drop is kept as it is: writes fail until the user allows them.
TEST_F(RegStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    // Make puts something at the path of the configuration file, and Unreadable is what the store
    // has to say about it.
    struct Case {
        const char* Label;
        std::function<bool(const QString&)> Make;
        bool Unreadable;
    };
    // Turns fixed bytes into a Make function. The inner lambda copies Bytes because it is called
    // long after this one has returned.
    const auto Text = [](const QByteArray& Bytes) {
        return [Bytes](const QString& Name) { return WriteText(Name, Bytes); };
    };
    // The binary case gives its length since a plain C string would end at the first zero byte: 10
    // bytes for "[General]\n", 4 for "A=1\n" and 3 more make 17. The last case shows what is still
    // accepted: a semicolon comment, mixed line ends, a blank line, spaces around the equals sign
    // and no final line end.
    const Case Cases[] = {
        {"a folder", [](const QString& Name) { return QDir().mkpath(Name); }, true},
        {"a socket", [](const QString& Name) { return MakeUnopenableFile(Name); }, true},
        {"a line that is no value", Text("[General]\nhello world\nA=1\n"), true},
        {"a line of another syntax", Text("[General]\n# note\nA=1\n"), true},
        {"not UTF-8", Text("[General]\nA=\xff\xfe\n"), true},
        {"binary", Text(QByteArray("[General]\nA=1\n\0\0\x01", 17)), true},
        {"comments and values", Text("[General]\n; note\nA=1\r\n\n[Main]\nB = 2"), false},
    };
    // A program of its own: the configuration's reader keeps what it could
    // not write back in its cache, for later syncs of the same file.
    const QString Root = "Software\\Orvane\\Damaged";
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        // SetUp runs once for the whole test, so each case has to clear what the one before it
        // left.
        IsolatedHome::WipeConfiguration();
        const QString Name = ProgramFile("Damaged");
        ASSERT_TRUE(QDir().mkpath(MakerFolder()));
        ASSERT_TRUE(C.Make(Name));
        const QFileInfo Before(Name);
        {
            auto Store = Open(Root);
            EXPECT_EQ(Store->Unreadable(), C.Unreadable);
            // The free function takes only the program name and must agree with the store opened
            // on the full key.
            EXPECT_EQ(RegPrefsUnreadable("Damaged"), C.Unreadable);
            if (!C.Unreadable) continue;
            Store->BeginUpdate();
            // The refusal shows at the write itself, and again at the end of the update.
            EXPECT_FALSE(Store->WriteString("New", "x"));
            EXPECT_FALSE(Store->EndUpdate());
        }
        const QFileInfo After(Name);
        EXPECT_EQ(After.isFile(), Before.isFile());
        EXPECT_EQ(After.size(), Before.size());
        EXPECT_EQ(After.lastModified(), Before.lastModified());
        // Allowed, the user's save writes a file there (where a file can be).
        if (!Before.isFile()) continue;
        auto Store = Open(Root);
        // The permission is given to this new store before its first write; without it the write
        // would fail as it did above.
        Store->AllowOverwrite();
        EXPECT_TRUE(Store->WriteString("New", "x"));
        EXPECT_EQ(RegReadString(Root, "New"), "x");
    }
}

// A file or folder that cannot be written: the write fails, and the file
// keeps what it held.
TEST_F(RegStore, AFailedWriteIsReportedAndLeavesTheFile) {
    const struct {
        const char* Label;
        bool LockFolder;
    } Cases[] = {{"read-only file", false}, {"folder not writable", true}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        IsolatedHome::WipeConfiguration();
        // Written before the lock is taken, so there is a file with content to protect.
        Open()->WriteString("Kept", "1");
        const QString Name = ProgramFile("Varnock");
        const QFileInfo Before(Name);
        bool Written = true;
        {
            // Locals are destroyed in reverse order, so the store below goes while the lock still
            // holds.
            TUnwritable Lock(C.LockFolder ? MakerFolder() : Name);
            // Permission bits do not stop every user, root for one. Skipping leaves the whole
            // test, not just this case.
            if (!Lock.Holds()) GTEST_SKIP() << "cannot make it unwritable here";
            auto Store = Open();
            // A locked file can still be read and parsed, so it must not be reported as
            // unreadable. The failure belongs to the write.
            EXPECT_FALSE(Store->Unreadable());
            Store->BeginUpdate();
            Store->WriteString("New", "x");
            Written = Store->EndUpdate();
        }
        EXPECT_FALSE(Written);
        const QFileInfo After(Name);
        EXPECT_EQ(After.size(), Before.size());
        EXPECT_EQ(After.lastModified(), Before.lastModified());
    }
}

}  // namespace
