/*
 * Tests how a window's preferences are found at start, kept during the run and saved at close, in
 * an ini file beside the program, in the registry store, or nowhere. The fixture seeds the stores,
 * Start builds a window with its preferences component and shows it, and closing the window drives
 * the save. Window, dialog filter and callbacks append to one shared Log, so a test can check the
 * order of load, show, close, question and save. The question is modal, so its answer must be set
 * before the close that raises it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "IsolatedHome.h"
#include "TestPrograms.h"
#include "Unwritable.h"
#include "uPreferences.h"
#include "uSavePrefs.h"

namespace {

// The store opened under this key lands in the file that RegFile() names, so tests can look for
// that file to see whether registry preferences exist.
const QString kRoot = "Software\\Orvane\\Varnock";

// A main window that records its own show and close handling.
class RecordingWindow : public QWidget {
public:
    // Keeps a reference, so the list must outlive the window; the fixture declares Log before
    // Window for that.
    explicit RecordingWindow(QStringList& Log) : Log(Log) {}
    // When true, the close event is ignored and QWidget::close() returns false.
    bool Refuse = false;

protected:
    void showEvent(QShowEvent*) override { Log << "show"; }
    void closeEvent(QCloseEvent* Event) override {
        // Logged before the decision, so a refused close leaves its entry too.
        Log << "close";
        if (Refuse) Event->ignore();
    }

private:
    QStringList& Log;
};

// Answers the exit question from inside its modal loop.
class QuestionAnswerer : public QObject {
public:
    QuestionAnswerer(QStringList& Log) : Log(Log) {}
    // Looked up when the timer fires, not when the dialog is shown. Left empty, it stands for a
    // user who closes the question without choosing.
    std::function<void(TSavePrefsForm*)> Answer;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Show) {
            // The cast holds because Start installs this filter on the component's SaveDialog()
            // and on nothing else.
            auto* Dialog = static_cast<TSavePrefsForm*>(Watched);
            Log << "ask";
            // The Show event comes before the dialog's own loop is running, so the answer waits
            // for the first turn of that loop. Dialog is the timer's context object: if it is
            // destroyed first, the answer is dropped.
            QTimer::singleShot(0, Dialog, [this, Dialog] {
                if (Answer)
                    Answer(Dialog);
                else
                    Dialog->close();
            });
        }
        // False lets the event go on to the dialog, which still has to show itself.
        return false;
    }

private:
    QStringList& Log;
};

// Runs the component in a temporary program folder with a clean configuration. A test may call
// Start and End several times to play successive runs; the files stay between them, and so do Log,
// Modes and Errors unless the test clears them.
class OrvanePrefs : public testing::Test {
protected:
    // Wiped before as well as after, so that leftovers of an interrupted run cannot change the
    // mode found at start.
    void SetUp() override { IsolatedHome::WipeConfiguration(); }
    void TearDown() override {
        // The component goes before the wipe, so that nothing it does on its way out can put files
        // back afterwards.
        End();
        IsolatedHome::WipeConfiguration();
    }

    // Just a path: no test here creates a program file there. It is compared with the stored
    // ExeName, and its folder is where the ini file belongs.
    QString Program() const {
        return ProgramFile.isEmpty() ? App.filePath("varnock") : ProgramFile;
    }
    // Where the program is, when not in the test's folder.
    QString ProgramFile;
    // Stays in the temporary folder even when ProgramFile points elsewhere, so a test that sets
    // ProgramFile has to name its ini path itself.
    QString IniFile() const { return App.filePath("Varnock.ini"); }
    static QString RegFile() { return IsolatedHome::ConfigFolder() + "/Orvane/Varnock.conf"; }

    // ExeName tells which program saved the preferences. With Program() the next start finds
    // normal mode; with another path it treats them as a copy's and finds no mode. The store is a
    // local, gone before a component is started.
    void SaveInRegistry(const QString& ExeName) {
        TRegPreferencesMan Store(kRoot, true);
        Store.WriteString("ExeName", ExeName);
        Store.WriteString("Marker", "registry");
    }
    void SaveInIni() {
        // Marker differs from the one SaveInRegistry writes, so Loaded shows which of the two
        // places was read.
        TIniPreferencesMan Store(IniFile(), true);
        Store.WriteString("Marker", "ini");
    }
    // The file is UTF-16 text, and the + 2 steps over the two bytes of its byte order mark. A file
    // that cannot be opened gives an empty string, on which the contains() checks are false.
    QString IniText() const {
        QFile File(IniFile());
        return File.open(QIODevice::ReadOnly)
                   ? QString::fromUtf16(
                         reinterpret_cast<const char16_t*>(File.readAll().constData() + 2))
                   : QString();
    }

    // Creates the window and its preferences component and shows it, as the
    // program does at start.
    void Start() {
        // The callbacks are set before show() because the loading happens there: the log reads
        // "load" and then "show".
        Window = std::make_unique<RecordingWindow>(Log);
        // The window is the parent and owns the component, so gp must not be used between End and
        // the next Start.
        gp = new TOrvanePreferences(Window.get(), Program());
        gp->titre = "Varnock";
        gp->version = "Varnock 2.4.4 En by  Orvane";
        gp->OnChangeMode = [this](TSavePreferences Mode) { Modes << Mode; };
        gp->OnPrefsError = [this](const QString& Message) { Errors << Message; };
        gp->OnLoadPrefs = [this](TOrvanePreferences* Prefs) {
            Log << "load";
            // With no value kept, or no place to read from, the default passed here comes back,
            // and Loaded is "default".
            Loaded = Prefs->ReadString("Marker", "default");
        };
        gp->OnSavePrefs = [this](TOrvanePreferences* Prefs) {
            Log << "save";
            Prefs->OpenSection("Main");
            // The value that tests look for in the file or the registry to prove that this
            // callback ran and its result was kept.
            Prefs->WriteInteger("Tolerance", 750);
            Prefs->CloseSection();
        };
        // Done at every start, since the dialog belongs to the new component.
        gp->SaveDialog()->installEventFilter(&Answerer);
        Window->show();
    }
    // The end of the program: the component goes with its window.
    void End() { Window.reset(); }

    QTemporaryDir App;
    QStringList Log;
    // Initialised with Log, so it has to stay declared after it.
    QuestionAnswerer Answerer{Log};
    // Declared after Log and Answerer, hence destroyed before them: the window and its component
    // still use both.
    std::unique_ptr<RecordingWindow> Window;
    TOrvanePreferences* gp = nullptr;
    // Modes in the order OnChangeMode reported them, including the one reported at start.
    QList<TSavePreferences> Modes;
    QStringList Errors;
    QString Loaded;
};

// Something that exists at the ini path but cannot be opened still selects portable mode. Reading
// gives defaults and one error; a failed save gives a second one and leaves the path alone until
// the user picks portable.
TEST_F(OrvanePrefs, AnIniFileThatCannotBeReadIsToldAndKeptUntilTheUserSavesThere) {
    ASSERT_TRUE(MakeUnopenableFile(IniFile()));
    Start();
    EXPECT_EQ(gp->Mode(), spPortable);
    EXPECT_EQ(Loaded, "default");
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(IniFile())) << Errors[0].toStdString();
    EXPECT_TRUE(Errors[0].contains("cannot be read")) << Errors[0].toStdString();
    // The save is refused and said, and the question comes; closed, the
    // program stays.
    EXPECT_FALSE(Window->close());
    // No Answer is set yet, so the question is closed without a choice and close() is refused.
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "save", "ask"}));
    ASSERT_EQ(Errors.size(), 2);
    EXPECT_TRUE(Errors[1].contains("not saved")) << Errors[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(IniFile()));
    // Still the same unopenable thing, not replaced by a regular file.
    EXPECT_FALSE(QFileInfo(IniFile()).isFile());
    // Portable chosen at the question: the user saves there.
    Answerer.Answer = [](TSavePrefsForm* Dialog) { Dialog->PortableBtn->click(); };
    EXPECT_TRUE(Window->close());
    End();
    // Readable text now stands at the path, so the explicit choice replaced what the refused save
    // had left there.
    EXPECT_TRUE(IniText().contains("Tolerance=750"));
}

namespace {

// What a path holds, to tell whether a failed save changed it.
QByteArray Snapshot(const QString& Path) {
    // The kind is checked first because a folder cannot be read as bytes. A folder gives just
    // "folder", without its contents; something present but unreadable gives "other", and an
    // absent path "none".
    const QFileInfo Info(Path);
    if (Info.isDir()) return "folder";
    QFile File(Path);
    if (!Info.isFile() || !File.open(QIODevice::ReadOnly)) return Info.exists() ? "other" : "none";
    return File.readAll();
}

}  // namespace

// Every way a save can fail: the user is told, the question comes again so
// that another place can be chosen, and a quit that nobody answers says it on
// standard error and goes on. The file keeps what it held.
TEST_F(OrvanePrefs, AFailedSaveIsToldAndLeavesTheFileAsItWas) {
    struct Case {
        const char* Label;
        TSavePreferences Mode;
        // The path that the error must name and whose snapshot must not change.
        QString File;
        // Makes the case; the lock it needs, if any.
        std::function<std::unique_ptr<TUnwritable>()> Make;
        // True where reading already fails, so that start reports an error too; in the other cases
        // reading works and just the save fails.
        bool ToldAtStart;
    };
    // The path stays unwritable as long as the returned object lives, which is why the loop holds
    // it across both closes.
    const auto Locked = [](const QString& Path) { return std::make_unique<TUnwritable>(Path); };
    // The table stores lambdas, so nothing is made here; each setup runs on its own turn in the
    // loop.
    const Case Cases[] = {
        {"portable, the program's folder not writable", spPortable, IniFile(),
         [&] {
             // Saved before the lock is taken, because afterwards the file could not be created.
             SaveInIni();
             return Locked(App.path());
         },
         false},
        {"portable, a read-only ini file", spPortable, IniFile(),
         [&] {
             SaveInIni();
             return Locked(IniFile());
         },
         false},
        {"portable, a folder in place of the ini file", spPortable, IniFile(),
         [&] {
             // A folder at the ini path is enough for portable mode to be detected, though nothing
             // can be read from it.
             QDir().mkpath(IniFile());
             return nullptr;
         },
         true},
        {"normal, a folder in place of the configuration", spRegistre, RegFile(),
         [&] {
             QDir().mkpath(RegFile());
             return nullptr;
         },
         true},
        {"normal, a damaged configuration", spRegistre, RegFile(),
         [&] {
             // Creates the parent folder alone, so that the file can be written into it.
             QDir().mkpath(QFileInfo(RegFile()).path());
             // The ExeName line is valid and the last line is not. The mode is still normal, and
             // the damage is told at start.
             EXPECT_TRUE(WriteText(RegFile(),
                                   "[General]\nExeName=" + Program().toUtf8() + "\nnot a value\n"));
             return nullptr;
         },
         true},
        {"normal, a read-only configuration", spRegistre, RegFile(),
         [&] {
             // Saved under this program's own path, otherwise start would find spNone instead of
             // normal mode.
             SaveInRegistry(Program());
             return Locked(RegFile());
         },
         false},
        {"normal, the configuration's folder not writable", spRegistre, RegFile(),
         [&] {
             SaveInRegistry(Program());
             return Locked(QFileInfo(RegFile()).path());
         },
         false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        std::unique_ptr<TUnwritable> Lock = C.Make();
        // A null lock means that the case needs none. A lock that does not hold would let the save
        // succeed, so such a case is reported and passed over.
        if (Lock && !Lock->Holds()) {
            std::fprintf(stderr, "skipped, cannot be made here: %s\n", C.Label);
            continue;
        }
        // Taken before Start, so that a change made by loading would be noticed as well as one
        // made by saving.
        const QByteArray Before = Snapshot(C.File);
        Log.clear();
        Errors.clear();
        Start();
        EXPECT_EQ(gp->Mode(), C.Mode);
        EXPECT_EQ(Errors.size(), C.ToldAtStart ? 1 : 0);

        // Drops what start reported, so that the counts below concern the close alone.
        Log.clear();
        Errors.clear();
        EXPECT_FALSE(Window->close());
        // Here the save is tried first and the question follows its failure; a first run has them
        // the other way round.
        EXPECT_EQ(Log, QStringList({"close", "save", "ask"}));
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].contains(C.File)) << Errors[0].toStdString();
        EXPECT_EQ(Snapshot(C.File), Before);

        Log.clear();
        Errors.clear();
        // Stands for a quit with nobody to answer. The save fails again and is told again, but the
        // close goes through and SaveFailed() stays set.
        gp->AskWhereToKeep = false;
        EXPECT_TRUE(Window->close());
        EXPECT_EQ(Log, QStringList({"close", "save"}));
        EXPECT_EQ(Errors.size(), 1);
        EXPECT_TRUE(gp->SaveFailed());
        End();
        // Compared once more after End, because destroying the component must not touch the file
        // either.
        EXPECT_EQ(Snapshot(C.File), Before);

        // Released before the clean-up, which has to delete what the lock protected. A folder and
        // a file at the ini path need different calls, hence the two removals.
        Lock.reset();
        QDir(IniFile()).removeRecursively();
        QFile::remove(IniFile());
        IsolatedHome::WipeConfiguration();
    }
}

// A place chosen at the question is not taken until it holds the
// preferences: the other places go only after a save that worked.
TEST_F(OrvanePrefs, TheOtherPlacesGoOnlyAfterASaveThatWorked) {
    // Another program's path, so start finds spNone and the question comes at close, while the old
    // registry file is there to be lost.
    SaveInRegistry("/elsewhere/varnock");
    auto Lock = std::make_unique<TUnwritable>(App.path());
    if (!Lock->Holds()) GTEST_SKIP() << "the program's folder cannot be locked here";
    Start();
    ASSERT_EQ(gp->Mode(), spNone);
    // Portable first, which fails; closed the second time.
    int Asked = 0;
    // Counts the questions: the portable answer to the first fails on the locked folder, which
    // brings the second, and closing that one refuses the close.
    Answerer.Answer = [&Asked](TSavePrefsForm* Dialog) {
        if (++Asked == 1)
            Dialog->PortableBtn->click();
        else
            Dialog->close();
    };
    EXPECT_FALSE(Window->close());
    EXPECT_EQ(Asked, 2);
    // Just the failed save is told; closing the question adds no error.
    EXPECT_EQ(Errors.size(), 1);
    EXPECT_TRUE(QFile::exists(RegFile())) << "deleted before the chosen place held anything";
    // With the folder writable, the same answer succeeds, and now the registry file is deleted.
    Lock.reset();
    Answerer.Answer = [](TSavePrefsForm* Dialog) { Dialog->PortableBtn->click(); };
    EXPECT_TRUE(Window->close());
    EXPECT_FALSE(QFile::exists(RegFile()));
    EXPECT_TRUE(IniText().contains("Tolerance=750"));
}

// An ini file wins over the registry, and the registry counts if its ExeName equals the program's
// path, case ignored. Otherwise the mode is spNone and the defaults are loaded.
TEST_F(OrvanePrefs, StartDetectsTheModeLoadsAndDeletesNothing) {
    struct Case {
        const char* Label;
        // Whether an ini file is put beside the program. The first row has both places, with
        // different markers, to show which one is read.
        bool Ini;
        QString RegExeName;  // empty: no registry key
        TSavePreferences Mode;
        QString Loaded;
    };
    const QString Self = App.filePath("varnock");
    const Case Cases[] = {
        {"ini beside the program wins", true, Self, spPortable, "ini"},
        {"saved by this program", false, Self, spRegistre, "registry"},
        {"same name in other case", false, Self.toUpper(), spRegistre, "registry"},
        {"saved by a copy elsewhere", false, "/elsewhere/varnock", spNone, "default"},
        {"first run", false, "", spNone, "default"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        if (C.Ini) SaveInIni();
        if (!C.RegExeName.isEmpty()) SaveInRegistry(C.RegExeName);
        Log.clear();
        Modes.clear();
        Start();
        EXPECT_EQ(gp->Mode(), C.Mode);
        // Start reports the mode exactly once, even when it is spNone.
        EXPECT_EQ(Modes, QList<TSavePreferences>{C.Mode});
        EXPECT_EQ(Loaded, C.Loaded);
        EXPECT_EQ(Log, QStringList({"load", "show"}));
        // Another copy's preferences survive this start.
        EXPECT_EQ(QFile::exists(RegFile()), !C.RegExeName.isEmpty());
        // This spares the spNone cases the question and deletes nothing in the others: both places
        // are checked again after End.
        gp->SetPrefsNoneChosen(true);  // quit without a question
        EXPECT_TRUE(Window->close());
        End();
        EXPECT_EQ(QFile::exists(IniFile()), C.Ini);
        EXPECT_EQ(QFile::exists(RegFile()), !C.RegExeName.isEmpty());
        // The rows share one program folder and configuration, so what this one left must go
        // before the next is set up.
        QFile::remove(IniFile());
        IsolatedHome::WipeConfiguration();
    }
}

// Covers both kept modes as a start, towards each of the three modes. The place left is deleted,
// and setting the current mode again changes and reports nothing.
TEST_F(OrvanePrefs, ChangeOfModeDeletesTheOtherPlaces) {
    struct Case {
        TSavePreferences From;
        TSavePreferences To;
        bool IniAfter;
        bool RegAfter;
    };
    const Case Cases[] = {
        {spRegistre, spPortable, true, false}, {spRegistre, spNone, false, false},
        {spPortable, spRegistre, false, true}, {spPortable, spNone, false, false},
        {spRegistre, spRegistre, false, true}, {spPortable, spPortable, true, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.From) << " to " << int(C.To));
        if (C.From == spPortable) SaveInIni();
        if (C.From == spRegistre) SaveInRegistry(Program());
        Start();
        ASSERT_EQ(gp->Mode(), C.From);
        gp->WriteString("Written", "before the change");
        Modes.clear();
        // Read from inside the callback, because the ini file is already gone when SetMode
        // returns.
        bool IniOnDiskAtChange = false;
        // Replaces the handler from Start. It refers to locals of this loop turn, so the component
        // has to end within the turn.
        gp->OnChangeMode = [&](TSavePreferences Mode) {
            Modes << Mode;
            IniOnDiskAtChange = IniText().contains("Written=before the change");
        };
        gp->SetMode(C.To);
        EXPECT_EQ(gp->Mode(), C.To);
        if (C.From == C.To) {
            EXPECT_TRUE(Modes.isEmpty());
        } else {
            EXPECT_EQ(Modes, QList<TSavePreferences>{C.To});
            // Leaving portable mode writes the ini file before deleting it.
            EXPECT_EQ(IniOnDiskAtChange, C.From == spPortable);
        }
        // Gives the new registry store a value, so that its file exists for the check below.
        if (C.To == spRegistre) gp->WriteString("Written", "after");
        EXPECT_EQ(QFile::exists(RegFile()), C.RegAfter);
        gp->SetPrefsNoneChosen(true);
        Window->close();
        // The ini file is checked only after this, once the component has finished with it.
        End();
        EXPECT_EQ(QFile::exists(IniFile()), C.IniAfter);
        EXPECT_EQ(QFile::exists(RegFile()), C.RegAfter);
        QFile::remove(IniFile());
        IsolatedHome::WipeConfiguration();
    }
}

TEST_F(OrvanePrefs, FirstRunAsksAndPortableIsFoundAtTheNextStart) {
    Start();
    Answerer.Answer = [](TSavePrefsForm* Dialog) { Dialog->PortableBtn->click(); };
    EXPECT_TRUE(Window->close());
    // With no mode yet, the question comes before the save, since there is no place to save to
    // until it is answered.
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "ask", "save"}));
    EXPECT_EQ(gp->SaveDialog()->windowTitle(), "Saving the preferences of Varnock");
    // Written at the save, so that a failure can be told while the window is there.
    EXPECT_TRUE(IniText().contains("Tolerance=750"));
    End();

    const QStringList Lines = IniText().split("\r\n");
    // Seven lines are compared below, and the line end after the last one makes split() add an
    // empty eighth.
    ASSERT_GE(Lines.size(), 8);
    // Values written outside a section stand under an empty section name.
    EXPECT_EQ(Lines.mid(0, 2), QStringList({"[]", "Version=Varnock 2.4.4 En by  Orvane"}));
    // The separators are matched as any non-digit, so that the date and time format may vary; the
    // digit groups and their order are fixed.
    EXPECT_TRUE(QRegularExpression(R"(^Dernière Sauvegarde=\d\d\D\d\d\D\d{4} \d\d\D\d\d\D\d\d$)")
                    .match(Lines.at(2))
                    .hasMatch())
        << qPrintable(Lines.at(2));
    EXPECT_EQ(Lines.mid(3, 4),
              QStringList({"ExeName=" + Program(), "", "[Main]", "Tolerance=750"}));

    Log.clear();
    Start();
    EXPECT_EQ(gp->Mode(), spPortable);
    EXPECT_TRUE(Window->close());
    // No "ask" although an answer is still set: the ini file settled the mode.
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "save"}));
}

// Closing the question means no decision: nothing is written, the window stays open, and the next
// close asks again.
TEST_F(OrvanePrefs, ClosedQuestionKeepsTheWindowAndAsksAgain) {
    Start();
    EXPECT_FALSE(Window->close());
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "ask"}));
    EXPECT_FALSE(QFile::exists(RegFile()));

    Answerer.Answer = [](TSavePrefsForm* Dialog) { Dialog->NormalBtn->click(); };
    EXPECT_TRUE(Window->close());
    // Skips the four entries checked above. There is no second "show" because the window never
    // went away.
    EXPECT_EQ(Log.mid(4), QStringList({"close", "ask", "save"}));
    // Read past the component, straight from the store. ExeName is what lets the next start
    // recognise these preferences as its own.
    EXPECT_EQ(RegReadString(kRoot, "ExeName"), Program());
    EXPECT_EQ(RegReadString(kRoot + "\\Main", "Tolerance"), "750");
    End();

    Start();
    EXPECT_EQ(gp->Mode(), spRegistre);
}

TEST_F(OrvanePrefs, NoneChosenDuringTheRunOrAtTheQuestionKeepsNothing) {
    Start();
    // Set during the run, the choice answers the question in advance: neither "ask" nor "save" is
    // logged.
    gp->SetPrefsNoneChosen(true);
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Log, QStringList({"load", "show", "close"}));
    End();
    EXPECT_FALSE(QFile::exists(IniFile()));
    EXPECT_FALSE(QFile::exists(RegFile()));

    // "None" at the question, after the program was moved: the old copy's
    // preferences go, as the button's hint says, and the next start asks again.
    SaveInRegistry("/elsewhere/varnock");
    Log.clear();
    Start();
    // The choice belongs to one run; a new component starts without it.
    EXPECT_FALSE(gp->PrefsNoneChosen());
    Answerer.Answer = [](TSavePrefsForm* Dialog) { Dialog->AucunBtn->click(); };
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "ask"}));
    End();
    EXPECT_FALSE(QFile::exists(IniFile()));
    EXPECT_FALSE(QFile::exists(RegFile()));

    Log.clear();
    Start();
    EXPECT_EQ(gp->Mode(), spNone);
    // Back to closing the question unanswered, so the refused close shows that it was asked again.
    Answerer.Answer = nullptr;
    EXPECT_FALSE(Window->close());
    EXPECT_EQ(Log, QStringList({"load", "show", "close", "ask"}));
}

// The owner's close handler runs before the component acts, so a refusal there stops both question
// and save. After one successful save the component stays out of later shows and closes.
TEST_F(OrvanePrefs, OwnerKeepsItsHandlersAloneAfterTheSaveAndCanRefuseToClose) {
    SaveInRegistry(App.filePath("varnock"));
    Start();
    Window->Refuse = true;
    EXPECT_FALSE(Window->close());
    EXPECT_EQ(Log, QStringList({"load", "show", "close"}));  // no question, no save

    Window->Refuse = false;
    EXPECT_TRUE(Window->close());
    EXPECT_EQ(Log.mid(3), QStringList({"close", "save"}));

    Log.clear();
    Window->show();
    EXPECT_TRUE(Window->close());
    // No second "load" and no second "save" for the window shown again.
    EXPECT_EQ(Log, QStringList({"show", "close"}));
}

TEST_F(OrvanePrefs, TypedReadsGiveTheDefaultWhereNothingIsKept) {
    Start();
    ASSERT_EQ(gp->Mode(), spNone);
    // In spNone there is no store, so opening and writing return false and reads give back the
    // caller's default.
    EXPECT_FALSE(gp->OpenSection("Main"));
    EXPECT_FALSE(gp->WriteInteger("Tolerance", 1));
    EXPECT_EQ(gp->ReadInteger("Tolerance", 500), 500);
    EXPECT_EQ(gp->ReadRect("FormSave", {1, 2, 3, 4}), (TRect{1, 2, 3, 4}));

    gp->SetMode(spPortable);
    ASSERT_TRUE(gp->OpenSection("Main"));
    EXPECT_TRUE(gp->WriteBool("AutoFix", true));
    EXPECT_TRUE(gp->WriteString("Folder", "/tmp/out"));
    EXPECT_TRUE(gp->WriteRect("FormSave", {10, 20, 30, 40}));
    // Written through the store, past WriteBool, to show that the word "true" does not read as
    // true.
    gp->Store()->WriteString("Broken", "true");
    EXPECT_TRUE(gp->ReadBool("AutoFix", false));
    EXPECT_FALSE(gp->ReadBool("Broken", false));
    EXPECT_EQ(gp->ReadString("Folder", "x"), "/tmp/out");
    EXPECT_EQ(gp->ReadString("Missing", "x"), "x");
    EXPECT_EQ(gp->ReadRect("FormSave", {}), (TRect{10, 20, 30, 40}));
    // A rectangle read in part is replaced by the default as a whole.
    gp->Store()->OpenSection("Half", true);
    gp->Store()->WriteInteger("Top", 5);
    gp->Store()->CloseSection();
    EXPECT_EQ(gp->ReadRect("Half", {1, 2, 3, 4}), (TRect{1, 2, 3, 4}));
}

// A refusal names its reason and says that the preferences stay where they are; an empty answer
// means that portable mode works. A trailing slash makes no difference.
TEST(PortableRefusal, SaysWhyWherePortableModeCannotWork) {
    QTemporaryDir Writable;
    const struct {
        QString folder;
        const char* says;  // empty: portable mode works there
    } Cases[] = {
        {Writable.path(), ""},
        {Writable.path() + "/", ""},
        {"/usr", "is a system folder"},
        {"/usr/bin/", "is a system folder"},
        {"/usr/local/bin", "is a system folder"},
        {Writable.filePath("gone"), "cannot be written"},
    };
    for (const auto& Case : Cases) {
        const QString Said = PortableRefusal(Case.folder);
        // An empty expectation asks for an empty answer. It needs its own branch because
        // contains("") is true for any text.
        if (!*Case.says) {
            EXPECT_TRUE(Said.isEmpty()) << Case.folder.toStdString() << ": " << Said.toStdString();
            continue;
        }
        EXPECT_TRUE(Said.contains(Case.says))
            << Case.folder.toStdString() << ": " << Said.toStdString();
        EXPECT_TRUE(Said.contains("the preferences stay where they are")) << Said.toStdString();
    }
}

TEST(PortableRefusal, AFolderWithoutWriteRights) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes in a folder without write rights";
    QTemporaryDir Folder;
    ASSERT_TRUE(
        QFile::setPermissions(Folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_TRUE(PortableRefusal(Folder.path()).contains("cannot be written"));
    // The write right is given back so that QTemporaryDir can delete the folder.
    QFile::setPermissions(Folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A program installed under /usr: choosing portable mode says why it cannot be
// and keeps the mode; no ini file is written beside the program.
TEST_F(OrvanePrefs, PortableModeInASystemFolderSaysSoAndWritesNothingThere) {
    // Set before Start, which hands Program() to the component.
    ProgramFile = "/usr/bin/varnock-portable-test";
    Start();
    // Drops the report made at start, so that the one below comes from the refused change.
    Modes.clear();
    gp->SetMode(spPortable);
    EXPECT_EQ(gp->Mode(), spNone);
    EXPECT_EQ(Modes, QList<TSavePreferences>{spNone});  // the Settings page shows the mode kept
    ASSERT_EQ(Errors.size(), 1);
    // The message names the program's folder, not the program file.
    EXPECT_TRUE(Errors[0].contains("/usr/bin is a system folder")) << Errors[0].toStdString();

    // At exit the question is asked again after a portable answer.
    int Asked = 0;
    // Portable is refused on the first question, and normal ends the second.
    Answerer.Answer = [&Asked](TSavePrefsForm* Dialog) {
        (++Asked == 1 ? Dialog->PortableBtn : Dialog->NormalBtn)->click();
    };
    Window->close();
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(gp->Mode(), spRegistre);
    // One error from SetMode and one from the portable answer; the list was not cleared between
    // them.
    EXPECT_EQ(Errors.size(), 2);
    EXPECT_FALSE(QFile::exists("/usr/bin/Varnock.ini"));
}

}  // namespace
