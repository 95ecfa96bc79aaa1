// The program's script engine: compiling and running with its reports, the
// file functions, types and constants every script gets, aborting, the
// recorder, and action lists hooked in and out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "QtPrinters.h"
#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uVxScript.h"

namespace {

QString Join(const QStringList& Lines) { return Lines.join(u'\n'); }

// An engine whose scripts may also call Note(text), collected in Notes, and
// Tick, which runs OnTick.
class VxScript : public testing::Test {
protected:
    // Only sets the hook. Note and Tick are registered when a compilation calls OnCompile, so each
    // script compiled by this engine can use them. Both lambdas hold the fixture itself, so a test
    // may set OnTick later, even after compiling.
    void SetUp() override {
        Engine.OnCompile = [this](TVxScript& Sender) {
            Sender.Engine().RegisterFunction("procedure Note(const s: widestring);",
                                             [this](pascal::TCall& Call) {
                                                 Notes << Call.Arg(0).AsString();
                                                 return true;
                                             });
            Sender.Engine().RegisterFunction("procedure Tick;", [this](pascal::TCall&) {
                // Calling an empty std::function throws std::bad_function_call, so a script may
                // call Tick in a test that sets no OnTick.
                if (OnTick) OnTick();
                return true;
            });
        };
    }
    // Replaces the whole script, one list entry per text line. The line numbers in compile errors
    // count these entries, so the text must keep its line breaks for a position such as (3:3) to
    // be right.
    bool Compile(const QString& Text) {
        Engine.Script = Text.split(u'\n');
        return Engine.CompileScript();
    }

    TVxScript Engine;
    // Grows with every run inside one test and is never emptied by the fixture. A test that runs
    // several scripts compares the sum of them or clears the list itself.
    QStringList Notes;
    std::function<void()> OnTick;
};

// Takes one engine through its states in order: never compiled, compiled, run twice, failed
// compilation, error while running. Each compilation or run starts Messages() afresh, which is why
// whole lists are compared and not just the last entry.
TEST_F(VxScript, CompileAndExecuteReportInTheirWords) {
    EXPECT_FALSE(Engine.ExecuteScript());
    EXPECT_EQ(Engine.Messages(), QStringList{"### Compilation not Ready"});

    ASSERT_TRUE(Compile("begin\n  Note('run');\nend.")) << Join(Engine.Messages()).toStdString();
    EXPECT_EQ(Engine.Messages(), QStringList{"*** Compilation succeeded ***"});
    EXPECT_TRUE(Engine.ExecuteScript());
    EXPECT_EQ(Engine.Messages(), QStringList{"*** Succesfully Executed ***"});
    // A compiled script can run again without a new compilation, and each run adds its own "run"
    // to Notes.
    EXPECT_TRUE(Engine.ExecuteScript());
    EXPECT_EQ(Notes, QStringList({"run", "run"}));

    EXPECT_FALSE(Compile("begin\n  Note('a')\n  Note('b');\nend."));
    ASSERT_EQ(Engine.Messages().size(), 2);
    EXPECT_TRUE(Engine.Messages()[0].startsWith("[Error] (3:3):"))
        << Engine.Messages()[0].toStdString();
    EXPECT_EQ(Engine.Messages()[1], "### Compilation Failed");
    // A failed compilation also drops the program compiled before it. If the old one were kept,
    // this run would succeed and Notes would grow beyond its two entries.
    EXPECT_FALSE(Engine.ExecuteScript());
    EXPECT_EQ(Engine.Messages(), QStringList{"### Compilation not Ready"});
    EXPECT_EQ(Notes.size(), 2);

    // Compiles, but fails as it runs: the error of a built-in function ends the script, makes
    // ExecuteScript answer false and is the only message left.
    ASSERT_TRUE(Compile("begin forcedirectories(''); end."));
    EXPECT_FALSE(Engine.ExecuteScript());
    ASSERT_EQ(Engine.Messages().size(), 1);
    EXPECT_TRUE(Engine.Messages()[0].startsWith("### Error while executing: "));
    EXPECT_TRUE(Engine.Messages()[0].contains("Unable to create directory"));
}

TEST_F(VxScript, EveryTypeAndConstantIsDeclaredAndTheActionsDeclarationsCompile) {
    // The engine's own declarations go through without a message, and the
    // declaration of every kind of action compiles against them.
    TVxActionList List;
    // The object name and the script name are separate: scripts call the action by ScriptName,
    // here OpenFile, not waOpenFile. Each of the six actions is of another class, so each way of
    // declaring an action is compiled once.
    CreateInternal<TWidestringAction>("waOpenFile", &List)->ScriptName = "OpenFile";
    CreateInternal<TIntegerAction>("iaTolerance", &List)->ScriptName = "Tolerance";
    CreateInternal<TBooleanAction>("baAutoFix", &List)->ScriptName = "AutoFix";
    CreateInternal<TRectAction>("raFormSave", &List)->ScriptName = "FormSave";
    CreateInternal<TCheckAction>("caHelp", &List)->ScriptName = "Help";
    CreateInternal<TNopeAction>("naFix", &List)->ScriptName = "Fix";
    // Must come before Compile, since the actions' declarations are added while the script
    // compiles.
    List.SetPascalScript(&Engine);
    ASSERT_TRUE(Compile(R"(
var c: TColor; r: TRect; st: TFONTSTYLES; g: TGUID; p: TPoint; sp: TSavePreferences;
    a: TAlignment; b: TBorderIcons; o: TOwnerDrawState; k: TSHORTCUT; h: HResult;
    id: TIID; l: TTextLayout; fb: TFormBorderStyle; bs: TBrushStyle;
begin
  c := clRed; r.Left := 1; st := [FSBOLD, FSITALIC]; g.D4[7] := 255; p.y := -1;
  sp := spNone; a := taCenter; b := [biHelp]; o := [odComboBoxEdit]; k := 65535;
  id.D1 := 1; h := 0; l := tlBottom; fb := bsSizeToolWin; bs := bsDiagCross;
  Note(IntToStr(clScrollBar) + ' ' + IntToStr(clInfoBk) + ' ' + IntToStr(clBlue) + ' ' +
       IntToStr(clNone) + ' ' + IntToStr(clDefault) + ' ' + IntToStr(clCream));
  Note(IntToStr(SecsPerDay) + ' ' + IntToStr(MSecPerDay) + ' ' + IntToStr(Ord(sp)) + ' ' +
       IntToStr(Ord(pmNotXor)) + ' ' + IntToStr(Ord(poPrintToFit)) + ' ' +
       IntToStr(Ord(scEndScroll)));
  if False then begin
    OpenFile('x'); Tolerance(1); AutoFix(True); FormSave(r); setHelp(True); Help; Fix;
  end;
end.)")) << Join(Engine.Messages()).toStdString();
    // A single message shows that the declarations added no hint or warning of their own.
    EXPECT_EQ(Engine.Messages(), QStringList{"*** Compilation succeeded ***"});
    // Running covers the assignments and the two Note calls. The action calls stand under "if
    // False", so they are checked by the compiler but not carried out.
    ASSERT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
    // IntToStr shows colours as signed 32-bit numbers. clScrollBar has only its top byte set,
    // $FF000000, which reads as -16777216, and clInfoBk lies 24 above it. clBlue is $FF0000, or
    // 16711680, as blue is the third byte from below. In the second line the enumeration values
    // count from zero, so spNone, printed as 2, is the third of its type.
    EXPECT_EQ(Notes, QStringList({"-16777216 -16777192 16711680 536870911 536870912 15793151",
                                  "86400 86400000 2 15 2 8"}));
}

// Builds one script with a Note call for each row of the table, so that the results come back in
// table order and can be compared as one list.
TEST(VxScriptNames, FileNameFunctions) {
    struct Case {
        const char* Function;
        const char* Argument;
        const char* Expected;
    };
    // The rows fix where a name is divided. The extension starts at the last dot after the last
    // slash: "/a.b/file" has none, "archive.tar.gz" loses only ".gz", and "name." has the
    // extension ".". The path keeps its closing slash, so path and file name put together give the
    // argument again.
    const Case Cases[] = {
        {"changefileext", "/a.b/file", "/a.b/file.txt"},
        {"changefileext", "/films/gap.mkv", "/films/gap.txt"},
        {"changefileext", "/films/archive.tar.gz", "/films/archive.tar.txt"},
        {"changefileext", "name.", "name.txt"},
        {"extractfileext", "name.", "."},
        {"extractfileext", "/a.b/file", ""},
        {"extractfileext", "/films/Été.MKV", ".MKV"},
        {"extractfilepath", "/home/me/film.mkv", "/home/me/"},
        {"extractfilepath", "film.mkv", ""},
        {"extractfilepath", "/", "/"},
        {"extractfilename", "/home/me/film.mkv", "film.mkv"},
        {"extractfilename", "film.mkv", "film.mkv"},
        {"extractfilename", "/home/me/", ""},
    };
    TVxScript Engine;
    QStringList Results;
    Engine.OnCompile = [&](TVxScript& Sender) {
        Sender.Engine().RegisterFunction("procedure Note(const s: widestring);",
                                         [&](pascal::TCall& Call) {
                                             Results << Call.Arg(0).AsString();
                                             return true;
                                         });
    };
    QStringList Expected;
    Engine.Script << "begin";
    for (const Case& C : Cases) {
        // changefileext is the one function here with a second argument, and it gets '.txt' in
        // each of its rows.
        const QString Call = QString::fromUtf8(C.Function) == "changefileext"
                                 ? QStringLiteral("%1('%2', '.txt')")
                                 : QStringLiteral("%1('%2')");
        // The argument goes between the quotes as it is, so a row must not contain an apostrophe
        // unless it is doubled as Pascal wants it.
        Engine.Script << "  Note(" + Call.arg(C.Function, QString::fromUtf8(C.Argument)) + ");";
        Expected << QString::fromUtf8(C.Expected);
    }
    Engine.Script << "end.";
    ASSERT_TRUE(Engine.CompileScript()) << Join(Engine.Messages()).toStdString();
    ASSERT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
    EXPECT_EQ(Results, Expected);
}

// The script walks a folder three times: findfirst gives the first match, findnext the following
// ones, and an empty string ends the walk. It also calls findnext after the end and findclose
// twice in a row, neither of which may raise an error, because the changes to the files come after
// them.
TEST_F(VxScript, FileFunctionsWorkOnTheFileSystemWithUnicodeNames) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Root = Dir.path() + "/Vidéos ünïcode";
    ASSERT_TRUE(QDir().mkpath(Root + "/Été"));
    // The names are chosen for their edge cases: an apostrophe, letters outside Latin, a leading
    // dot that hides the file, and README, which has no dot at all.
    for (const char* Name :
         {"Director's cut.mkv", "日本語.mkv", ".caché.mkv", "notes.txt", "README"}) {
        QFile File(Root + "/" + QString::fromUtf8(Name));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    // Note the walk of every entry, of the films, of nothing; then rename,
    // make folders and throw away.
    ASSERT_TRUE(Compile(R"(
var f, root: widestring;
begin
  root := ')" + Root + R"(';
  f := findfirst(root, '*.*');
  while f <> '' do begin Note(f); f := findnext; end;
  Note('--');
  f := findfirst(root + '/', '*.mkv');
  while f <> '' do begin Note(extractfilename(f)); f := findnext; end;
  Note(findnext);
  findclose;
  findclose;
  Note('[' + findfirst(root, '*.avi') + ']');
  renamefile(root + '/notes.txt', root + '/Été/notes-été.txt');
  forcedirectories(root + '/a/b/ç');
  if deletefiletorecyclebin(root + '/README') then Note('trashed');
  if not deletefiletorecyclebin(root + '/nothing here') then Note('not trashed');
end.)")) << Join(Engine.Messages()).toStdString();
    ASSERT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
    const QString R = Root + "/";
    // '*.*' matches every entry, also the folder and README without a dot. The folder comes first,
    // then the files by character code, which puts capitals before small letters. The walk returns
    // full paths, so the second one needs extractfilename. The "" is findnext after the last film,
    // and "[]" is a findfirst that matched nothing.
    EXPECT_EQ(Notes, QStringList({R + "Été", R + ".caché.mkv", R + "Director's cut.mkv",
                                  R + "README", R + "notes.txt", R + "日本語.mkv", "--",
                                  ".caché.mkv", "Director's cut.mkv", "日本語.mkv", "", "[]",
                                  "trashed", "not trashed"}));
    // renamefile also moves: the target lies in another folder and has another name.
    EXPECT_TRUE(QFile::exists(Root + "/Été/notes-été.txt"));
    EXPECT_FALSE(QFile::exists(Root + "/notes.txt"));
    // Neither a nor b existed, so the missing parents are made as well.
    EXPECT_TRUE(QDir(Root + "/a/b/ç").exists());
    EXPECT_FALSE(QFile::exists(Root + "/README"));
}

// showmessage waits for OK in its box while someone is there; in a run that
// nobody watches it shows nothing and the script goes straight on.
TEST_F(VxScript, ShowMessageWaitsForOkOnlyWhenSomeoneIsThere) {
    for (const bool Unattended : {false, true}) {
        SCOPED_TRACE(Unattended ? "unattended" : "attended");
        // The fixture lives through both rounds, so the first round's "after" would still be there
        // in the second.
        Notes.clear();
        Engine.Unattended = [Unattended]() { return Unattended; };
        ASSERT_TRUE(Compile("begin\n  showmessage('Half way');\n  Note('after');\nend."));
        QString Shown;
        QStringList NotesWhileShown;
        // Should no box come, the test's timer does nothing.
        QTimer Answer;
        Answer.setSingleShot(true);
        // The box holds up ExecuteScript, so the click has to come from a timer that fires while
        // the box waits. What the script had noted by then is copied before the click, as the
        // script goes on after it.
        QObject::connect(&Answer, &QTimer::timeout, [&]() {
            if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                Shown = Box->text();
                NotesWhileShown = Notes;
                Box->button(QMessageBox::Ok)->click();
            }
        });
        // Has to be started before the script, since the attended run does not return until the
        // box is answered. In the unattended round the timer ends with the round.
        Answer.start(100);
        EXPECT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
        EXPECT_EQ(Shown, Unattended ? QString() : QStringLiteral("Half way"));
        // The proof that the script waits: had it gone on behind the box, "after" would already be
        // in the copy.
        EXPECT_TRUE(NotesWhileShown.isEmpty());
        EXPECT_EQ(Notes, QStringList{"after"});
    }
}

// The script loops without end, so it can stop only through AbortScript. That call comes from a
// timer, and the timer gets its turn only because Tick processes events. Without that the test
// would hang.
TEST_F(VxScript, AbortStopsALongScriptFromACallbackAndCompilingClearsIt) {
    int Ticks = 0;
    OnTick = [&] {
        // Counted before events are processed, so at least one tick is certain even if the 50 ms
        // are over before the script starts.
        ++Ticks;
        // The action's apply step lets the window work, as the analysis does.
        QCoreApplication::processEvents();
    };
    QTimer::singleShot(50, [&] { Engine.AbortScript(); });
    ASSERT_TRUE(
        Compile("var i: Integer;\nbegin\n  i := 0;\n  while True do begin Tick; "
                "Inc(i); end;\nend."));
    // An abort is not a failure: the answer is true as after a full run. Only Aborted and the
    // message tell the two apart.
    EXPECT_TRUE(Engine.ExecuteScript());
    EXPECT_GT(Ticks, 0);
    EXPECT_TRUE(Engine.Aborted);
    EXPECT_EQ(Engine.Messages(), QStringList{"*** Execution Aborted by user ***"});

    // Without a running script the abort is still noted, until the next
    // compilation.
    ASSERT_TRUE(Compile("begin Note('x'); end."));
    // Here the abort message joins that of the compilation, as no run has begun a new list.
    Engine.AbortScript();
    EXPECT_TRUE(Engine.Aborted);
    EXPECT_EQ(Engine.Messages(),
              QStringList({"*** Compilation succeeded ***", "*** Execution Aborted by user ***"}));
    // Compiling sets Aborted back. The run after it must reach its end and report success.
    ASSERT_TRUE(Compile("begin Note('y'); end."));
    EXPECT_FALSE(Engine.Aborted);
    EXPECT_TRUE(Engine.ExecuteScript());
    EXPECT_EQ(Engine.Messages(), QStringList{"*** Succesfully Executed ***"});
}

TEST_F(VxScript, ScriptCallsAnActionWhoseApplyProcessesEvents) {
    QWidget Window;
    // Declared after Window and so destroyed before it. In the other order the window would try to
    // delete a child that lives on the stack.
    TVxActionList List(&Window);
    auto* Analyse = CreateInternal<TWidestringAction>("waOpenFile", &List);
    Analyse->ScriptName = "OpenFile";
    auto* Fix = CreateInternal<TNopeAction>("naFix", &List);
    Fix->ScriptName = "Fix";
    // Disabled actions are called by scripts too.
    Fix->setEnabled(false);
    QStringList Done;
    bool TimerRan = false;
    Analyse->OnApply = [&](const QString& Name) {
        QTimer::singleShot(0, [&] { TimerRan = true; });
        // Gives the timer at most 20 turns of up to 10 ms each, so a timer that never fires fails
        // the test instead of hanging it.
        for (int Turn = 0; Turn < 20 && !TimerRan; ++Turn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Added only after the events were processed. That "analysed" still stands before "fixed"
        // shows that the script waits for the whole apply step before its next call.
        Done << "analysed " + Name;
    };
    Fix->OnApply = [&] { Done << "fixed"; };
    List.SetPascalScript(&Engine);
    ASSERT_TRUE(Compile("begin OpenFile('a.mkv'); Fix; Note('end'); end."));
    EXPECT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
    EXPECT_TRUE(TimerRan);
    EXPECT_EQ(Done, QStringList({"analysed a.mkv", "fixed"}));
    EXPECT_EQ(Notes, QStringList{"end"});
}

// Works in two halves: triggered actions are written down as Pascal lines, then that text is
// compiled and run, and must bring back the same values.
TEST(VxScriptRecorder, RecordsAScriptThatRunsAgainWithTheSameValues) {
    QWidget Window;
    TVxActionList List(&Window);
    auto* Open = CreateInternal<TWidestringAction>("waOpenFile", &List);
    Open->ScriptName = "OpenFile";
    // Stands in for the question to the user: a triggered action gets its value here. The
    // apostrophe is there to test how the recorder quotes text.
    Open->OnPrepare = [](QString& Name) {
        Name = "/films/Director's cut.mkv";
        return true;
    };
    auto* Tolerance = CreateInternal<TIntegerAction>("iaTolerance", &List);
    Tolerance->ScriptName = "Tolerance";
    auto* Help = CreateInternal<TCheckAction>("caHelp", &List);
    Help->ScriptName = "Help";
    auto* Script = CreateInternal<TCheckAction>("caScript", &List);
    Script->ScriptName = "Script";
    auto* Fix = CreateInternal<TNopeAction>("naFix", &List);
    Fix->ScriptName = "Fix";
    int Fixed = 0;
    Fix->OnApply = [&] { ++Fixed; };

    TVxScript Engine;
    List.SetPascalScript(&Engine);
    TMacroLineList Lines;
    // Shows that stopping without a recording leaves the list alone, while starting one replaces
    // what it held.
    Lines.Lines = {"old text"};
    TVxScript::StopMacro();  // not recording: nothing
    EXPECT_EQ(Lines.Lines.size(), 1);
    // The recorder is reached through static functions and belongs to no engine. It writes to
    // Lines until StopMacro.
    TVxScript::StartMacro(&Lines);
    Open->trigger();
    Tolerance->SetValue(-800);
    Help->SetChecked(true);
    Script->SetChecked(true);  // the script page's own action is not recorded
    Fix->trigger();
    TVxScript::StopMacro();
    // A second stop must not write a second "end.", which would make the list longer than seven
    // lines.
    TVxScript::StopMacro();
    EXPECT_FALSE(TVxScript::Recording());

    QStringList Text;
    for (const QByteArray& Line : Lines.Lines) Text << QString::fromUtf8(Line);
    ASSERT_EQ(Text.size(), 7);
    // The heading holds the date and time, so it is matched by pattern and the other lines
    // exactly. As it is a Pascal comment, the recorded text compiles with it in place.
    EXPECT_TRUE(QRegularExpression("^//Macro recorder on \\S.* at \\d").match(Text[0]).hasMatch())
        << Text[0].toStdString();
    EXPECT_EQ(Text.mid(1),
              QStringList({"begin", "    OpenFile('/films/Director''s cut.mkv');",
                           "    Tolerance(-800);", "    setHelp(True);", "    Fix;", "end."}));

    // Cleared so that the values checked below can only come from the replayed script.
    Open->Value.clear();
    Tolerance->Value = 0;
    Help->SetCheckedState(false);
    Engine.Script = Text;
    ASSERT_TRUE(Engine.CompileScript()) << Join(Engine.Messages()).toStdString();
    ASSERT_TRUE(Engine.ExecuteScript()) << Join(Engine.Messages()).toStdString();
    EXPECT_EQ(Open->Value, "/films/Director's cut.mkv");
    EXPECT_EQ(Tolerance->Value, -800);
    EXPECT_TRUE(Help->Checked());
    // Once by trigger() while recording and once by the replay.
    EXPECT_EQ(Fixed, 2);
}

// Notes which lists declare their actions, in order.
class HookedLists : public testing::Test {
protected:
    // Makes a list with a single action whose object name and script name are the same. The lambda
    // copies Name, because the parameter is gone by the time the action runs.
    TVxActionList* MakeList(const QString& Name) {
        auto* List = new TVxActionList(&Window);
        auto* Action = CreateInternal<TNopeAction>(Name, List);
        Action->ScriptName = Name;
        Action->OnApply = [this, Name] { Ran << Name; };
        return List;
    }
    // Compiles a script calling every named action; the answer and what ran.
    bool CompileAndRun(TVxScript& Engine, const QStringList& Calls) {
        Ran.clear();
        // {"First", "Second"} becomes "begin First; Second; end.". An empty list leaves just
        // "begin  end.", which tests the engine without any action.
        Engine.Script = {"begin " + Calls.join("; ") + (Calls.isEmpty() ? "" : ";") + " end."};
        // An action the engine does not know fails the compilation, so false comes back and Ran
        // stays empty.
        return Engine.CompileScript() && Engine.ExecuteScript();
    }

    QWidget Window;
    QStringList Ran;
};

TEST_F(HookedLists, HookedOutAndInAgainOrMovedBackDeclaresOnceWithoutRecursion) {
    TVxScript A;
    TVxScript B;
    TVxActionList* First = MakeList("First");
    TVxActionList* Second = MakeList("Second");

    // In, out and in again at the same engine must leave one declaration, and one run for each
    // call.
    First->SetPascalScript(&A);
    First->SetPascalScript(nullptr);
    First->SetPascalScript(&A);
    EXPECT_TRUE(CompileAndRun(A, {"First"})) << Join(A.Messages()).toStdString();
    EXPECT_EQ(Ran, QStringList{"First"});

    // Moved to another engine and back: each engine declares the list's
    // actions only while it holds the list.
    First->SetPascalScript(&B);
    EXPECT_FALSE(CompileAndRun(A, {"First"}));
    EXPECT_TRUE(CompileAndRun(B, {"First"}));
    First->SetPascalScript(&A);
    EXPECT_TRUE(CompileAndRun(A, {"First"}));
    EXPECT_FALSE(CompileAndRun(B, {"First"}));
    // Giving up its only list must leave B able to compile and run a script without actions.
    EXPECT_TRUE(CompileAndRun(B, {})) << Join(B.Messages()).toStdString();

    // Out of the middle of a chain and in again: the other list stays.
    Second->SetPascalScript(&A);
    First->SetPascalScript(nullptr);
    EXPECT_TRUE(CompileAndRun(A, {"Second"}));
    EXPECT_FALSE(CompileAndRun(A, {"First"}));
    First->SetPascalScript(&A);
    // Second was hooked in before First came back, yet both are declared, and they run in the
    // order the script calls them.
    EXPECT_TRUE(CompileAndRun(A, {"First", "Second"})) << Join(A.Messages()).toStdString();
    EXPECT_EQ(Ran, QStringList({"First", "Second"}));
    // Deleted while still hooked in: the list has to take itself out of the engine, or the next
    // compilation would reach an object that is gone.
    delete Second;
    EXPECT_TRUE(CompileAndRun(A, {"First"}));
    // The engine's own declarations are still there.
    A.Script = {"var r: TRect; begin r.Left := 0; if findnext = '' then ; end."};
    EXPECT_TRUE(A.CompileScript()) << Join(A.Messages()).toStdString();
}

}  // namespace
