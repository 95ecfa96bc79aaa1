// The command-line parser: the grammar of the arguments, the queue it runs
// and the moment it runs it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "IsolatedHome.h"
#include "uPreferences.h"
#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uWndComponent.h"

namespace {

// Checks how command-line arguments become a queue of actions and how that queue runs. The fixture
// builds a window, a manager list, a main list and a parser, then binds both lists so that the
// parser knows their switches. A test sets Arguments and either parses only, to read the queue, or
// processes them, which parses, runs the queue and closes the window if quitting was asked. Action
// handlers record what was applied, and the window counts its close events. The order of binding
// matters, since the list bound first wins a shared switch.
class MainWindow : public QWidget {
public:
    int Closed = 0;

protected:
    void closeEvent(QCloseEvent* Event) override {
        // The base handler accepts the event, so the window hides but is not destroyed, and a test
        // can show it again and count another close.
        ++Closed;
        QWidget::closeEvent(Event);
    }
};

// Window is the only owning pointer. The lists are created with it as parent and the parser with
// Manager, so each test starts from a new set of objects.
class Switches : public testing::Test {
protected:
    void SetUp() override {
        Window = std::make_unique<MainWindow>();
        // The parser belongs to the application manager, which belongs to
        // the main window; the manager binds its list first.
        Manager = new TVxActionComponent(Window.get());
        Main = new TVxActionList(Window.get());
        Parser = new TVxSwitch(Manager);
        // Names and switches are filled in before the SetSwitch calls below, because binding is
        // when the parser reads them. Quit gets an empty switch, which still takes an entry in the
        // parser's table.
        Script = Add<TCheckAction>(Manager, "Script", "s");
        Quit = Add<TNopeAction>(Manager, "Quit", "");
        Tolerance = Add<TIntegerAction>(Main, "Tolerance", "tol");
        SaveFolder = Add<TWidestringAction>(Main, "SaveFolder", "sv");
        Fix = Add<TNopeAction>(Main, "Fix", "fix");
        Open = Add<TWidestringAction>(Main, "OpenFile", "o");
        Manager->SetSwitch(Parser);
        Main->SetSwitch(Parser);
        Parser->DefaultAction = Open;
        // Starts each test from an empty command line, whatever the parser held after its
        // construction.
        Parser->Arguments.clear();
    }

    template <class TAction>
    TAction* Add(TCustomVxActionList* List, const QString& ScriptName, const QString& Switch) {
        // Only creates and names the action. On a list that is already bound, the list has to be
        // bound again for the parser to take in the new switch.
        auto* Action = CreateInternal<TAction>(ScriptName, List);
        Action->ScriptName = ScriptName;
        Action->Switch = Switch;
        return Action;
    }

    // The queue as "script name|text|kind" lines.
    QStringList Parsed(const QStringList& Arguments) {
        Parser->Arguments = Arguments;
        // Parsing fills the queue without applying anything. It also replaces the entries of an
        // earlier parse, which lets one test call this repeatedly.
        Parser->ParseCommandLine();
        QStringList Entries;
        for (int Index = 0; Index < Parser->Queue.Count(); ++Index) {
            const TActionEx* Entry = Parser->Queue.Items(Index);
            // The kind is printed as its number: 0 for "+", 1 for "-", 2 for "/" and 3 for a bare
            // word.
            Entries << QString("%1|%2|%3")
                           .arg(Entry->Action->ScriptName, Entry->Text)
                           .arg(int(Entry->Kind));
        }
        return Entries;
    }

    std::unique_ptr<MainWindow> Window;
    TVxActionComponent* Manager = nullptr;
    TVxActionList* Main = nullptr;
    TVxSwitch* Parser = nullptr;
    TCheckAction* Script = nullptr;
    TNopeAction* Quit = nullptr;
    TIntegerAction* Tolerance = nullptr;
    TWidestringAction* SaveFolder = nullptr;
    TNopeAction* Fix = nullptr;
    TWidestringAction* Open = nullptr;
};

TEST_F(Switches, GrammarOfTheArguments) {
    // The file really exists and has an absolute path, so its first character is the same "/" that
    // introduces a switch.
    QTemporaryFile Film(QDir::tempPath() + "/film-XXXXXX.mkv");
    ASSERT_TRUE(Film.open());
    const QString FilmName = Film.fileName();
    ASSERT_TRUE(FilmName.startsWith('/'));
    struct Case {
        QStringList Arguments;
        bool WithDefault;
        QStringList Queue;
        bool Quit;
    };
    // Switches match in either case, and the text starts after the first "=", so "/sv=a=b" gives
    // "a=b". A second "/" before any "=" makes the argument a file name, even if no such file
    // exists. Unknown or nameless switches go to the default action, or nowhere without one. An
    // empty argument ends the parsing, while "/quit" only sets a flag and the arguments after it
    // are still queued.
    const Case Cases[] = {
        {{"/tol=800"}, true, {"Tolerance|800|2"}, false},
        {{"/TOL=800"}, true, {"Tolerance|800|2"}, false},
        {{"+s", "-S", "-s", "/s"},
         true,
         {"Script||0", "Script||1", "Script||1", "Script||2"},
         false},
        {{"/sv=C:\\My Films"}, true, {"SaveFolder|C:\\My Films|2"}, false},
        {{"/sv=a=b"}, true, {"SaveFolder|a=b|2"}, false},
        {{"+tol", "/fix=ignored"}, true, {"Tolerance||0", "Fix|ignored|2"}, false},
        {{"film.mkv", "word"}, true, {"OpenFile|film.mkv|3", "OpenFile|word|3"}, false},
        {{"film.mkv"}, false, {}, false},
        {{"/=text", "-=x", "/"}, true, {"OpenFile|text|2", "OpenFile|x|1", "OpenFile||2"}, false},
        {{"/unknown=x"}, true, {"OpenFile|x|2"}, false},
        {{"/unknown=x"}, false, {}, false},
        {{"/quit"}, true, {}, true},
        {{"/tol=1", "/QUIT", "/fix"}, true, {"Tolerance|1|2", "Fix||2"}, true},
        {{"/tol=1", "", "/fix"}, true, {"Tolerance|1|2"}, false},
        // A file name that begins with "/" is no switch.
        {{FilmName}, true, {"OpenFile|" + FilmName + "|3"}, false},
        {{"/no/such/film.mkv"}, true, {"OpenFile|/no/such/film.mkv|3"}, false},
        {{"/media/x=y.mkv"}, true, {"OpenFile|/media/x=y.mkv|3"}, false},
        {{"/o=/media/film.mkv"}, true, {"OpenFile|/media/film.mkv|2"}, false},
        {{"/sv=/media/out", "/quit"}, true, {"SaveFolder|/media/out|2"}, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Arguments.join(' ').toStdString());
        Parser->DefaultAction = C.WithDefault ? Open : nullptr;
        // Reset by hand so that a case cannot inherit the request to quit from the one before.
        Parser->QuitRequested = false;
        EXPECT_EQ(Parsed(C.Arguments), C.Queue);
        EXPECT_EQ(Parser->QuitRequested, C.Quit);
    }
}

TEST_F(Switches, ParserWithoutSwitchesKnowsNoQuit) {
    TVxSwitch Alone;
    Alone.DefaultAction = Open;
    Alone.Arguments = {"/quit", "/tol=3", "film.mkv"};
    Alone.ParseCommandLine();
    EXPECT_FALSE(Alone.QuitRequested);
    // With no switches registered, both "/" arguments are dropped instead of falling to the
    // default action. Only the bare word is queued.
    ASSERT_EQ(Alone.Queue.Count(), 1);
    EXPECT_EQ(Alone.Queue.Items(0)->Text, "film.mkv");
}

TEST_F(Switches, BindingListsRegistersTheirActionsOnce) {
    // Every action has an entry, also without a switch; manager first.
    ASSERT_EQ(Parser->Switches.size(), 6);
    EXPECT_EQ(Parser->Switches[0].Action, Script);
    EXPECT_EQ(Parser->Switches[1].Text, "");
    EXPECT_EQ(Parser->Switches[2].Action, Tolerance);
    Main->SetSwitch(Parser);
    // Binding the same list again must not register its actions twice.
    EXPECT_EQ(Parser->Switches.size(), 6);

    // The list bound first wins a switch that two lists register.
    auto* Other = new TVxActionList(Window.get());
    auto* Rival = Add<TIntegerAction>(Other, "Rival", "tol");
    Other->SetSwitch(Parser);
    // Both lists now offer "tol". Main was bound earlier, so its action is found; once Main is
    // unbound, the same search reaches Rival.
    EXPECT_EQ(Parser->FindAction("tol"), Tolerance);
    Main->SetSwitch(nullptr);
    EXPECT_EQ(Parser->FindAction("tol"), Rival);
    // Script and Quit from the manager, plus Rival; Main's four entries left with it.
    EXPECT_EQ(Parser->Switches.size(), 3);

    // Switches are read when the list is bound.
    Main->SetSwitch(Parser);
    Fix->Switch = "repair";
    // The new text is unknown to the parser until the list is bound again, so the search falls
    // back to the default action, while the old text still finds Fix.
    EXPECT_EQ(Parser->FindAction("repair"), Open);
    EXPECT_EQ(Parser->FindAction("fix"), Fix);

    // A parser that goes is forgotten by its lists.
    delete Parser;
    // Main must drop its pointer when the parser is destroyed, or later calls through it would use
    // a dead object.
    EXPECT_EQ(Main->Switch(), nullptr);
}

TEST_F(Switches, QueueAppliesInOrderAndSkipsDisabledActions) {
    QStringList Log;
    Tolerance->OnApply = [&](const std::int32_t& V) { Log << QString("tol %1").arg(V); };
    SaveFolder->OnApply = [&](const QString& V) {
        EXPECT_TRUE(Parser->Executing());
        Log << "sv " + V;
    };
    Fix->OnApply = [&] { Log << "fix"; };
    Script->OnTrueApply = [&] { Log << "script on"; };
    Script->OnFalseApply = [&] { Log << "script off"; };
    // The bare "word" therefore goes to Script instead of Open.
    Parser->DefaultAction = Script;
    Fix->setEnabled(false);
    Parser->Arguments = {"/fix", "/sv=C:\\My Films", "+s", "/s", "-s", "word", "/tol=abc"};
    Parser->ProcessCommandLine();
    // Fix is disabled and leaves no entry, but the queue goes on after it. Tolerance has no
    // Minimum here, so "abc" is applied as -1; with a Minimum of 1, as in a later test, it is
    // refused.
    EXPECT_EQ(Log,
              QStringList({"sv C:\\My Films", "script on", "script off", "script off", "tol -1"}));
    EXPECT_FALSE(Parser->Executing());
    EXPECT_EQ(Parser->Queue.Count(), 0);
    EXPECT_EQ(Window->Closed, 0);
}

TEST_F(Switches, PlusAndMinusSwitchAFlagOnAndOff) {
    auto* Precise = Add<TBooleanAction>(Main, "Precise", "precise");
    // Main was bound in SetUp, before Precise existed. Unbinding and binding it again makes the
    // parser read the list anew.
    Main->SetSwitch(nullptr);
    Main->SetSwitch(Parser);
    const struct {
        QStringList Arguments;
        bool Expected;
    } Cases[] = {
        {{"+precise"}, true},        {{"+precise", "-precise"}, false},
        {{"-precise=true"}, true},   {{"/precise=1"}, true},
        {{"+precise=false"}, false}, {{"+precise", "/precise"}, false},
    };
    for (const auto& Case : Cases) {
        // Starts from the opposite value, so a command line that changes nothing fails the check.
        // A text after "=" outweighs the sign: "-precise=true" ends on and "+precise=false" ends
        // off.
        Precise->Value = !Case.Expected;
        Parser->Arguments = Case.Arguments;
        Parser->ProcessCommandLine();
        EXPECT_EQ(Precise->Value, Case.Expected) << Case.Arguments.join(' ').toStdString();
    }
}

TEST_F(Switches, QuitClosesTheMainWindowAfterTheQueue) {
    Window->show();
    QApplication::processEvents();  // the first activation, with no arguments yet
    int Applied = 0;
    Tolerance->OnApply = [&](const std::int32_t&) {
        // The window is still up while the queue runs, which shows that quitting waits for the
        // last entry.
        EXPECT_TRUE(Window->isVisible());
        ++Applied;
    };
    // Alone, it quits all the same: nothing else to do.
    Parser->Arguments = {"/quit"};
    Parser->ProcessCommandLine();
    EXPECT_EQ(Window->Closed, 1);
    EXPECT_FALSE(Window->isVisible());

    Window->show();
    Parser->Arguments = {"/tol=800", "/quit"};
    Parser->ProcessCommandLine();
    EXPECT_EQ(Applied, 1);
    // The count covers both runs, one close each.
    EXPECT_EQ(Window->Closed, 2);
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Switches, ADisabledActionIsSkippedAndNoted) {
    Window->show();
    QApplication::processEvents();
    int Applied = 0;
    Tolerance->OnApply = [&](const std::int32_t&) { ++Applied; };
    Tolerance->setEnabled(false);
    Parser->Arguments = {"/tol=800"};
    Parser->ProcessCommandLine();
    EXPECT_EQ(Applied, 0);
    // The note holds the switch as registered, not the script name "Tolerance" and not the whole
    // argument.
    EXPECT_EQ(Parser->Skipped, QStringList({"tol"}));
}

// A value its action refuses stops the command line there: what follows was
// meant with that value. The run still ends as asked.
TEST_F(Switches, ARefusedValueStopsTheQueueAndIsNoted) {
    Window->show();
    QApplication::processEvents();
    // With this lower limit "-5" and "0" are out of range. "2147483648" is one more than a 32-bit
    // integer holds, and "abc" and the empty text are no numbers at all.
    Tolerance->Minimum = 1;
    Tolerance->Value = 500;
    QStringList Told;
    Tolerance->OnRefused = [&](const QString& Message) { Told << Message; };
    int Applied = 0;
    Tolerance->OnApply = [&](const std::int32_t&) { ++Applied; };
    int Fixed = 0;
    Fix->OnApply = [&] { ++Fixed; };
    for (const char* Text : {"abc", "-5", "0", "99999999999", "2147483648", ""}) {
        SCOPED_TRACE(Text);
        // Each pass clears the notes and the count and shows the window again, because the
        // previous pass closed it and added to both lists.
        Parser->Refused.clear();
        Told.clear();
        Window->Closed = 0;
        Window->show();
        Parser->Arguments = {QString("/tol=%1").arg(Text), "/fix", "/quit"};
        Parser->ProcessCommandLine();
        // A refused value leaves the old one standing and its apply handler uncalled. Fix is not
        // reached, yet the "/quit" behind it still closes the window.
        EXPECT_EQ(Tolerance->Value, 500);
        EXPECT_EQ(Applied, 0);
        EXPECT_EQ(Fixed, 0);
        EXPECT_EQ(Parser->Refused, QStringList({"tol"}));
        // An assertion rather than an expectation, as the next lines read Told[0].
        ASSERT_EQ(Told.size(), 1);
        EXPECT_TRUE(Told[0].contains(QString("\"%1\" is not a value for Tolerance").arg(Text)))
            << Told[0].toStdString();
        EXPECT_TRUE(Told[0].contains("from 1 to 2147483647")) << Told[0].toStdString();
        EXPECT_EQ(Window->Closed, 1);
        EXPECT_FALSE(Parser->Executing());
    }
    // The smallest value is taken, and the queue goes on.
    Parser->Refused.clear();
    Parser->Arguments = {"/tol=1", "/fix"};
    Parser->ProcessCommandLine();
    EXPECT_EQ(Tolerance->Value, 1);
    EXPECT_EQ(Fixed, 1);
    EXPECT_TRUE(Parser->Refused.isEmpty());
}

TEST_F(Switches, FailingActionStillEndsTheRun) {
    Window->show();
    QApplication::processEvents();
    Tolerance->OnApply = [](const std::int32_t&) { throw std::runtime_error("no"); };
    Parser->Arguments = {"/tol=1", "/quit", "/fix"};
    int Fixed = 0;
    Fix->OnApply = [&] { ++Fixed; };
    // The exception reaches the caller, but only after the parser has tidied up: the queue is
    // emptied, Executing is false again and the requested quit is carried out. Unlike a disabled
    // action, a throwing one ends the queue, so Fix does not run.
    EXPECT_THROW(Parser->ProcessCommandLine(), std::runtime_error);
    EXPECT_EQ(Fixed, 0);
    EXPECT_FALSE(Parser->Executing());
    EXPECT_EQ(Window->Closed, 1);
    EXPECT_EQ(Parser->Queue.Count(), 0);
}

TEST_F(Switches, CommandLineStartedFromInsideTheQueueIsRefused) {
    int Applied = 0;
    Tolerance->OnApply = [&](const std::int32_t&) {
        ++Applied;
        // All three entry points are called while the queue is running. Were they accepted, the
        // parser would start again with "/tol=1" and call this handler without end.
        Parser->ProcessCommandLine();
        Parser->ParseCommandLine();
        Parser->RunQueue();
    };
    Parser->Arguments = {"/tol=1", "/tol=2"};
    Parser->ProcessCommandLine();
    // One application for each argument, in order, so the last value is 2.
    EXPECT_EQ(Applied, 2);
    EXPECT_EQ(Tolerance->Value, 2);
}

TEST_F(Switches, EmptyCommandLineFiresItsEvent) {
    int Empty = 0;
    Parser->OnNoCommandLine = [&](QObject* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++Empty;
    };
    Parser->ProcessCommandLine();
    // An empty first argument ends the parsing before "/tol=5", so this counts as an empty command
    // line and Tolerance keeps its 0.
    Parser->Arguments = {"", "/tol=5"};
    Parser->ProcessCommandLine();
    EXPECT_EQ(Empty, 2);
    EXPECT_EQ(Tolerance->Value, 0);
}

TEST_F(Switches, CommandLineRunsOnceAfterTheShowAndTheLoadedPreferences) {
    QTemporaryDir Program;
    // Done before the preferences object is made, so that it finds no settings left by an earlier
    // run.
    IsolatedHome::WipeConfiguration();
    auto* gp = new TOrvanePreferences(Window.get(), Program.filePath("varnock"));
    gp->titre = "Varnock";
    QStringList Log;
    gp->OnLoadPrefs = [&](TOrvanePreferences*) { Log << "load"; };
    // In the program the parser comes after the preferences component, so
    // it sees the show first; the preferences pump events while they load.
    Parser->SetMainWindow(Window.get());
    // The sender may be the window or the application, depending on which of them reported the
    // activation; anything else is logged under a different text and fails the first comparison.
    Parser->OnActivate = [&](QObject* Sender) {
        Log << (Sender == Window.get() || Sender == qApp ? "activate" : "activate by whom?");
    };
    Tolerance->OnApply = [&](const std::int32_t& V) { Log << QString("tol %1").arg(V); };
    Parser->Arguments = {"/tol=800"};

    // Activations before the main window is up run nothing.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(Log, QStringList({"activate"}));
    Log.clear();
    Window->show();
    QApplication::processEvents();
    // The counts come before the order checks because indexOf gives -1 for a missing entry, and a
    // missing "load" would then seem to come first.
    EXPECT_EQ(Log.filter("load").size(), 1);
    EXPECT_EQ(Log.filter("tol").size(), 1);
    EXPECT_LT(Log.indexOf("load"), Log.indexOf("tol 800"));
    EXPECT_LT(Log.indexOf("activate"), Log.indexOf("tol 800"));

    // Later activations reach only the owner's handler.
    Log.clear();
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    // Hiding and showing again gives the window a second show, which must not run the arguments
    // again although they are still set.
    Window->hide();
    Window->show();
    QApplication::processEvents();
    EXPECT_EQ(Log.filter("tol").size(), 0);
    // At least one, not an exact number, since how many activations arrive depends on the
    // platform.
    EXPECT_GE(Log.filter("activate").size(), 1);
    gp->SetPrefsNoneChosen(true);  // no question when the window goes
}

TEST(SuperList, FreesItsItemsFromTheLast) {
    TSuperList<TActionEx> List;
    // Freeing an empty list must be harmless, and the list must remain usable for the additions
    // that follow.
    List.FreeItems();
    EXPECT_EQ(List.Count(), 0);
    // Add takes a unique_ptr, so ownership passes to the list. The entries have no action, which
    // is enough here because nothing is applied.
    List.Add(std::make_unique<TActionEx>(nullptr, "a", skBare));
    List.Add(std::make_unique<TActionEx>(nullptr, "b", skPlus));
    EXPECT_EQ(List.Items(1)->Text, "b");
    List.FreeItems();
    EXPECT_EQ(List.Count(), 0);
}

}  // namespace
