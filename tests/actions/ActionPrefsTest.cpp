// Actions and lists against the real preferences component, in its three
// modes: the user configuration, the ini file beside the program, nothing.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>
#include <memory>
#include <stdexcept>

#include "IsolatedHome.h"
#include "uPreferences.h"
#include "uScriptAction.h"
#include "uSuperAction.h"

namespace {

// Gives each test six actions in one list, one of each class, beside a new preferences component
// that starts by keeping nothing. The order in which SetUp adds them matters, since the tests on
// failures and on applying rely on it.
class ActionPrefs : public testing::Test {
protected:
    void SetUp() override {
        // The configuration is wiped before the test as well as after it, so values left behind by
        // a run that broke off cannot be loaded here.
        IsolatedHome::WipeConfiguration();
        Window = std::make_unique<QWidget>();
        gp = new TOrvanePreferences(Window.get(), Program.filePath("varnock"));
        gp->titre = "Varnock";
        List = new TVxActionList(Window.get());
        Open = Add<TWidestringAction>("OpenFolder", "waOpenFolder");
        Tolerance = Add<TIntegerAction>("Tolerance", "iaTolerance");
        AutoFix = Add<TBooleanAction>("AutoFix", "baAutoFix");
        Bounds = Add<TRectAction>("FormSave", "raFormSave");
        Help = Add<TCheckAction>("Help", "caHelp");
        Fix = Add<TNopeAction>("Fix", "naFix");
    }
    void TearDown() override {
        // The window goes first and takes the actions with it. The wipe comes after that, so
        // anything still written while they are destroyed is removed too.
        Window.reset();
        IsolatedHome::WipeConfiguration();
    }

    template <class TAction>
    TAction* Add(const QString& ScriptName, const QString& Id) {
        // The internal id is used to find the action and the script name to store its value, so a
        // test that writes a value by hand must use the script name.
        auto* Action = CreateInternal<TAction>(Id, List);
        Action->ScriptName = ScriptName;
        return Action;
    }
    // Save and Load must open the same section, or the values would not be found again. The answer
    // is held in a variable so that the section is closed whether the list succeeded or not.
    bool Save() {
        gp->OpenSection("MainForm");
        const bool Result = List->SaveToPrefs(gp);
        gp->CloseSection();
        return Result;
    }
    bool Load() {
        gp->OpenSection("MainForm");
        const bool Result = List->LoadFromPrefs(gp);
        gp->CloseSection();
        return Result;
    }
    // Writes the values directly, so no handler runs and nothing is recorded. The plain command
    // has no value and is left out.
    void SetValues(const QString& Folder, int Tol, bool Auto, TRect Rect, bool Checked) {
        Open->Value = Folder;
        Tolerance->Value = Tol;
        AutoFix->Value = Auto;
        Bounds->Value = Rect;
        Help->SetCheckedState(Checked);
    }

    // A folder for this test alone, holding the program's path. An ini file written beside the
    // program disappears together with the folder.
    QTemporaryDir Program;
    std::unique_ptr<QWidget> Window;
    TOrvanePreferences* gp = nullptr;
    // This pointer and those to the actions own nothing. The objects hang on Window and are gone
    // once it is reset.
    TVxActionList* List = nullptr;
    TWidestringAction* Open = nullptr;
    TIntegerAction* Tolerance = nullptr;
    TBooleanAction* AutoFix = nullptr;
    TRectAction* Bounds = nullptr;
    TCheckAction* Help = nullptr;
    TNopeAction* Fix = nullptr;
};

TEST_F(ActionPrefs, ValuesComeBackInTheModesThatKeepThem) {
    for (const TSavePreferences Mode : {spRegistre, spPortable}) {
        SCOPED_TRACE(int(Mode));
        gp->SetMode(Mode);
        SetValues("/films/à voir", 800, true, {1, 2, 1024, 768}, true);
        EXPECT_TRUE(Save());
        // Overwrites every value before loading, so that the ones checked below must have come
        // from the store.
        SetValues("", 0, false, {}, false);
        EXPECT_TRUE(Load());
        EXPECT_EQ(Open->Value, "/films/à voir");
        EXPECT_EQ(Tolerance->Value, 800);
        EXPECT_TRUE(AutoFix->Value);
        EXPECT_EQ(Bounds->Value, (TRect{1, 2, 1024, 768}));
        EXPECT_TRUE(Help->Checked());
    }
    // The key of each value is the script name.
    auto* Ini = dynamic_cast<TIniPreferencesMan*>(gp->Store());
    ASSERT_NE(Ini, nullptr);
    EXPECT_TRUE(Ini->Lines().contains("Tolerance=800"));
    EXPECT_TRUE(Ini->Lines().contains("Help=True"));
    // A number or a Boolean is one line within the section, while a rectangle gets a section of
    // its own below it, named after the action.
    EXPECT_TRUE(Ini->Lines().contains("[MainForm\\FormSave]"));
}

TEST_F(ActionPrefs, NothingKeptGivesDefaultsAndSavesFail) {
    // Everything below depends on a new component keeping nothing until a mode is set, so this is
    // checked first.
    ASSERT_EQ(gp->Mode(), spNone);
    Tolerance->DefaultValue = 500;
    Tolerance->Value = 800;
    // The default comes first because setting it also changes the state. In the other order Help
    // would already be checked, and the load would prove nothing.
    Help->SetDefaultValue(true);
    Help->SetCheckedState(false);
    struct Case {
        const char* Label;
        TCustomAbstractAction* Action;
        bool SaveAnswer;
    };
    const Case Cases[] = {{"wide string", Open, false}, {"integer", Tolerance, false},
                          {"Boolean", AutoFix, false},  {"rectangle", Bounds, false},
                          {"check", Help, false},       {"plain command", Fix, true}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        // A plain command has no value to lose, so its save succeeds even when nothing is kept.
        // For the others false means that the value was not stored.
        EXPECT_EQ(C.Action->SaveToPrefs(gp), C.SaveAnswer);
        // Loading succeeds without a store because the default takes the place of the missing
        // value.
        EXPECT_TRUE(C.Action->LoadFromPrefs(gp));
    }
    EXPECT_EQ(Tolerance->Value, 500);
    EXPECT_TRUE(Help->Checked());
    // One failed action is enough to make the answer of the whole list false.
    EXPECT_FALSE(Save());
    EXPECT_TRUE(Load());
}

TEST_F(ActionPrefs, MissingValueTakesTheDefaultAfterTheDefaultHandlers) {
    gp->SetMode(spPortable);
    QStringList Log;
    Tolerance->DefaultValue = 500;
    // The handlers work on the default one after the other: it starts at 500, this one makes it
    // 600, and the internal one adds 1 to give 601.
    Tolerance->OnDefault = [&](std::int32_t& Default) {
        Log << QString("default %1").arg(Default);
        Default = 600;
        return false;  // the answer does not matter
    };
    Tolerance->OnInternalDefault = [&](std::int32_t& Default) {
        Log << QString("internal default %1").arg(Default);
        Default += 1;
        return true;
    };
    Tolerance->OnApply = [&](const std::int32_t& Value) { Log << QString("apply %1").arg(Value); };
    TMacroLineList Macro;
    // Recording is on during both loads to show that neither writes a line, not even the second,
    // which applies the value. The pointer must be cleared before Macro goes out of scope.
    MacroLines = &Macro;
    EXPECT_TRUE(Tolerance->LoadFromPrefs(gp));
    EXPECT_EQ(Tolerance->Value, 601);
    // The handlers change DefaultValue itself and not a copy, so 601 remains the default for later
    // loads.
    EXPECT_EQ(Tolerance->DefaultValue, 601);
    EXPECT_EQ(Log, QStringList({"default 500", "internal default 600"}));

    Log.clear();
    // Both default handlers are removed, so the second load falls back on the remembered 601. Only
    // now does loading run OnApply; the first load set the value without applying it.
    Tolerance->ApplyWhenLoad = true;
    Tolerance->OnDefault = nullptr;
    Tolerance->OnInternalDefault = nullptr;
    EXPECT_TRUE(Tolerance->LoadFromPrefs(gp));
    EXPECT_EQ(Log, QStringList({"apply 601"}));
    MacroLines = nullptr;
    EXPECT_TRUE(Macro.Lines.isEmpty());
}

// A kept value outside the range, or one no store reads as a number, gives
// the default and is told once; the next save writes the default over it.
TEST_F(ActionPrefs, KeptIntegerOutOfRangeGivesTheDefaultAndIsTold) {
    Tolerance->Minimum = 1;
    Tolerance->DefaultValue = 500;
    QStringList Told;
    Tolerance->OnRefused = [&](const QString& Message) { Told << Message; };
    const struct {
        const char* Stored;
        // 500 is the default and also serves below as the sign of a refused value, so it cannot be
        // used as a valid kept number in this table. "12x" must be refused as a whole and not read
        // as 12.
        int Loaded;
    } Cases[] = {{"-1", 500},  {"0", 500},         {"abc", 500},   {"99999999999", 500},
                 {"12x", 500}, {"1", 1},           {" 250 ", 250}, {"2147483647", 2147483647},
                 {"", 500},    {"2147483648", 500}};
    for (const TSavePreferences Mode : {spRegistre, spPortable}) {
        gp->SetMode(Mode);
        for (const auto& Case : Cases) {
            SCOPED_TRACE(
                QString("mode %1, kept \"%2\"").arg(int(Mode)).arg(Case.Stored).toStdString());
            gp->OpenSection("MainForm");
            // Written as a string, since text such as "abc" could not be stored through the
            // integer call.
            ASSERT_TRUE(gp->WriteString("Tolerance", Case.Stored));
            gp->CloseSection();
            Told.clear();
            // 7 is neither the default nor one of the kept values, so a load that leaves the value
            // alone cannot pass.
            Tolerance->Value = 7;
            EXPECT_TRUE(Load());
            EXPECT_EQ(Tolerance->Value, Case.Loaded);
            // An empty value is no value: the default, as for a missing one.
            const bool Bad = Case.Loaded == 500 && QString(Case.Stored) != "";
            ASSERT_EQ(Told.size(), Bad ? 1 : 0);
            if (Bad) {
                EXPECT_TRUE(Told[0].contains(QString("\"%1\"").arg(Case.Stored)))
                    << Told[0].toStdString();
                EXPECT_TRUE(Told[0].contains("500 is used instead")) << Told[0].toStdString();
            }
            EXPECT_TRUE(Save());
            gp->OpenSection("MainForm");
            // The fallback -7 appears nowhere in the table, so a key that is missing or unreadable
            // after the save would show up as a wrong number.
            EXPECT_EQ(gp->ReadInteger("Tolerance", -7), Case.Loaded);
            gp->CloseSection();
        }
    }
}

TEST_F(ActionPrefs, BeforeSaveHandlersSeeTheValueThatIsWritten) {
    gp->SetMode(spRegistre);
    Tolerance->Value = 800;
    Tolerance->BeforeSave = [](std::int32_t& Value) {
        Value = 900;  // changes the action's value itself
        return true;
    };
    Help->SetCheckedState(true);
    Help->OnInternalBeforeSave = [](bool& Copy) {
        Copy = false;  // a copy: the state stays
        return true;
    };
    // The two handlers change what is stored in different ways. Tolerance ends as 900 both in the
    // action and in the store, while Help is stored as false and stays checked on screen.
    EXPECT_TRUE(Save());
    EXPECT_EQ(Tolerance->Value, 900);
    EXPECT_TRUE(Help->Checked());
    gp->OpenSection("MainForm");
    EXPECT_EQ(gp->ReadInteger("Tolerance", 0), 900);
    // The fallback is the opposite of the expected answer, so a value that was not written makes
    // the check fail.
    EXPECT_FALSE(gp->ReadBool("Help", true));
    gp->CloseSection();
}

TEST_F(ActionPrefs, CheckActionLoadShowsItsStateAndAppliesOnlyWhenAsked) {
    gp->SetMode(spPortable);
    Help->TrueCaption = "Hide help";
    Help->FalseCaption = "Show help";
    gp->OpenSection("MainForm");
    gp->WriteBool("Help", true);
    gp->CloseSection();
    int Applied = 0;
    Help->OnTrueApply = [&] { ++Applied; };
    // Loading shows the new state, caption included, but leaves the apply handlers alone while
    // ApplyWhenLoad is off.
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Help->Checked());
    EXPECT_EQ(Help->Caption(), "Hide help");
    EXPECT_EQ(Applied, 0);
    // Help is already checked when it is loaded again, and its handler still runs: applying after
    // a load does not need a change of state.
    Help->ApplyWhenLoad = true;
    EXPECT_TRUE(Load());
    EXPECT_EQ(Applied, 1);
}

TEST_F(ActionPrefs, ListGoesOnAfterAnActionFails) {
    gp->SetMode(spPortable);
    gp->OpenSection("MainForm");
    gp->WriteString("OpenFolder", "/films");
    gp->WriteInteger("Tolerance", 800);
    gp->WriteBool("AutoFix", true);
    gp->CloseSection();
    // The second of the first three fails; the first and the third load.
    Tolerance->OnDefault = [](std::int32_t&) -> bool { throw std::runtime_error("unreadable"); };
    // The exception does not leave the list; it turns the answer to false and the remaining
    // actions are still loaded. It is thrown although 800 is kept, so the default handlers run
    // even when there is a value to read.
    EXPECT_FALSE(Load());
    EXPECT_EQ(Open->Value, "/films");
    // Still the initial 0 and not the kept 800: the handler threw before the value was stored in
    // the action.
    EXPECT_EQ(Tolerance->Value, 0);
    EXPECT_TRUE(AutoFix->Value);

    // The return type is spelled out because a lambda that only throws would otherwise be taken to
    // return nothing, which does not match the event.
    Tolerance->BeforeSave = [](std::int32_t&) -> bool { throw std::runtime_error("unwritable"); };
    Open->Value = "/other";
    AutoFix->Value = false;
    EXPECT_FALSE(Save());
    gp->OpenSection("MainForm");
    EXPECT_EQ(gp->ReadString("OpenFolder", ""), "/other");
    // The failed save left the old 800 in the store, although the action held 0. The actions
    // before and after it were written.
    EXPECT_EQ(gp->ReadInteger("Tolerance", 0), 800);
    EXPECT_TRUE(gp->ReadBool("AutoFix", false) == false);
    gp->CloseSection();
}

TEST_F(ActionPrefs, ListEventRunsLastAndItsAnswerCounts) {
    gp->SetMode(spPortable);
    QStringList Log;
    // A plain command has nothing to read, but it can still ask to be run when its list is loaded.
    Fix->ApplyWhenLoad = true;
    Fix->OnApply = [&] { Log << "fix"; };
    List->OnLoadFromPrefs = [&](TActionPrefs* Prefs) {
        EXPECT_EQ(Prefs, static_cast<TActionPrefs*>(gp));
        Log << "list";
        return false;
    };
    // The actions all loaded; the false comes from the list event alone. The log shows that the
    // event ran after the actions had been applied.
    EXPECT_FALSE(Load());
    EXPECT_EQ(Log, QStringList({"fix", "list"}));

    // A list event that fails ends the operation with the answer so far.
    List->OnSaveToPrefs = [](TActionPrefs*) -> bool { throw std::runtime_error("full"); };
    EXPECT_TRUE(Save());
}

TEST_F(ActionPrefs, ActionsOutsideThePreferencesAreNeitherReadNorApplied) {
    gp->SetMode(spPortable);
    gp->OpenSection("MainForm");
    gp->WriteInteger("Tolerance", 800);
    gp->CloseSection();
    // Leaving the preferences outweighs ApplyWhenLoad: the kept 800 is not read, and no default is
    // applied in its place.
    Tolerance->IncludePrefs = false;
    Tolerance->ApplyWhenLoad = true;
    int Applied = 0;
    Tolerance->OnApply = [&](const std::int32_t&) { ++Applied; };
    EXPECT_TRUE(Load());
    EXPECT_EQ(Tolerance->Value, 0);
    EXPECT_EQ(Applied, 0);
}

TEST_F(ActionPrefs, ApplyWhenLoadRunsInListOrder) {
    gp->SetMode(spPortable);
    QStringList Log;
    // The casts give the three pointers one common type, which the loop over a braced list needs.
    for (TCustomAbstractAction* Action :
         {static_cast<TCustomAbstractAction*>(Open), static_cast<TCustomAbstractAction*>(Tolerance),
          static_cast<TCustomAbstractAction*>(Fix)})
        Action->ApplyWhenLoad = true;
    Open->OnApply = [&](const QString&) { Log << "OpenFolder"; };
    Tolerance->OnApply = [&](const std::int32_t&) { Log << "Tolerance"; };
    Fix->OnApply = [&] { Log << "Fix"; };
    // The expected order is the one in which SetUp added the actions, not the order in which the
    // handlers were set here.
    EXPECT_TRUE(Load());
    EXPECT_EQ(Log, QStringList({"OpenFolder", "Tolerance", "Fix"}));
}

TEST_F(ActionPrefs, FindByInternalIdMatchesCase) {
    EXPECT_EQ(List->FindByInternalId("iaTolerance"), Tolerance);
    EXPECT_EQ(List->FindByInternalId("IATolerance"), nullptr);
    // An empty id finds nothing, so it cannot be used to reach an action.
    EXPECT_EQ(List->FindByInternalId(""), nullptr);
    TVxActionList Empty;
    EXPECT_EQ(Empty.FindByInternalId("iaTolerance"), nullptr);
    // Plain platform actions are held but never found.
    auto* Plain = new QAction(Window.get());
    List->AddAction(Plain);
    // Seven are the six actions from SetUp and the plain one.
    EXPECT_EQ(List->ActionCount(), 7);
    EXPECT_TRUE(Load());
    // A deleted action leaves the list by itself, so the later count and search do not meet a dead
    // pointer. The same holds below for Fix, whose field must not be used after that point.
    delete Plain;
    EXPECT_EQ(List->ActionCount(), 6);
    delete Fix;
    EXPECT_EQ(List->ActionCount(), 5);
    EXPECT_EQ(List->FindByInternalId("naFix"), nullptr);
}

}  // namespace
