// Actions declared to the real script engine through the lists' compile
// hooks, and called by scripts.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uVxScript.h"
#include "uWndComponent.h"

namespace {

// A plain command that notes when it is declared.
class LoggedAction : public TNopeAction {
public:
    // Log is held by reference and belongs to the caller, so it must live for as long as the
    // action can be declared.
    LoggedAction(QObject* Owner, QStringList& Log) : TNopeAction(Owner), Log(Log) {}
    bool RegisterScript(TVxScript* Script) override {
        // The name is noted before the declaration is tried, so the log also shows attempts that
        // are then refused.
        Log << ScriptName;
        return TNopeAction::RegisterScript(Script);
    }
    QStringList& Log;
};

// Holds a real engine in a window, with a compile handler to which the lists join their own
// declarations. Order collects one entry per declaration in each compilation, so a test can see
// who took part and when.
class ActionScript : public testing::Test {
protected:
    void SetUp() override {
        Engine = new TVxScript(&Window);
        // The engine's own declarations, as the program's engine makes them.
        Engine->CompileHandler = [this](TVxScript& Sender) {
            Order << "engine";
            // Rectangle actions name TRect in their declaration, so the type has to be known
            // before the lists declare their actions. This handler therefore comes first in the
            // chain.
            Sender.Engine().RegisterType("TRect", "record Left, Top, Right, Bottom: Integer; end;");
        };
    }

    template <class TAction>
    TAction* Add(TCustomVxActionList* List, const QString& ScriptName) {
        auto* Action = CreateInternal<TAction>(ScriptName, List);
        Action->ScriptName = ScriptName;
        return Action;
    }
    LoggedAction* AddLogged(TCustomVxActionList* List, const QString& ScriptName) {
        // LoggedAction needs the log as a second argument, so it is built by hand and must be
        // added to the list explicitly.
        auto* Action = new LoggedAction(List, Order);
        Action->ScriptName = ScriptName;
        List->AddAction(Action);
        return Action;
    }
    bool Compile(const QString& Text) { return Engine->Engine().Compile(Text); }
    std::string Messages() const {
        return Engine->Engine().MessageTexts().join('\n').toStdString();
    }

    QWidget Window;
    TVxScript* Engine = nullptr;
    QStringList Order;
};

TEST_F(ActionScript, ScriptsSetValuesAndTheRecorderWritesThem) {
    TVxActionList List(&Window);
    auto* Open = Add<TWidestringAction>(&List, "OpenFile");
    auto* Tolerance = Add<TIntegerAction>(&List, "Tolerance");
    auto* AutoFix = Add<TBooleanAction>(&List, "AutoFix");
    auto* Bounds = Add<TRectAction>(&List, "FormSave");
    auto* Help = Add<TCheckAction>(&List, "Help");
    auto* Fix = Add<TNopeAction>(&List, "Fix");
    // Hooks the list into the engine. The actions themselves are declared later, in each
    // compilation, so this has to be done before Compile.
    List.SetPascalScript(Engine);
    QStringList Applied;
    Open->OnApply = [&](const QString& V) { Applied << "open " + V; };
    Tolerance->OnApply = [&](const std::int32_t& V) { Applied << QString("tol %1").arg(V); };
    // A script call does not ask the prepare handlers. This one would refuse and leave "prepared"
    // in the log, yet the expected list holds "fix" and no such entry.
    Fix->OnPrepare = [&] {
        Applied << "prepared";
        return false;
    };
    Fix->OnApply = [&] { Applied << "fix"; };
    Help->OnTrueApply = [&] { Applied << "help on"; };
    Help->OnFalseApply = [&] { Applied << "help off"; };
    // Scripts reach disabled actions too.
    Tolerance->setEnabled(false);

    // The bare "Help;" toggles: setHelp(True) has just switched it on, so it goes off again. That
    // gives "help on" and "help off" in the log, and setHelp(False) as the last macro line.
    ASSERT_TRUE(Compile(R"(
var r: TRect;
begin
  OpenFile('l''été.mkv');
  Tolerance(800);
  AutoFix(True);
  r.Left := 1; r.Top := 2; r.Right := 3; r.Bottom := 4;
  FormSave(r);
  setHelp(True);
  Help;
  Fix;
end.)")) << Messages();
    TMacroLineList Macro;
    MacroLines = &Macro;
    // The answer is stored first so that MacroLines is cleared before the assertion. A failing
    // assertion leaves the test at once, and the global would then point at a list that is gone.
    const bool Ran = Engine->Engine().Run();
    MacroLines = nullptr;
    ASSERT_TRUE(Ran) << Engine->Engine().RunError().toStdString();

    EXPECT_EQ(Applied, QStringList({"open l'été.mkv", "tol 800", "help on", "help off", "fix"}));
    EXPECT_TRUE(AutoFix->Value);
    EXPECT_EQ(Bounds->Value, (TRect{1, 2, 3, 4}));
    EXPECT_FALSE(Help->Checked());
    QStringList Lines;
    for (const QByteArray& Line : Macro.Lines) Lines << QString::fromUtf8(Line);
    // Plain commands called by scripts are not recorded.
    EXPECT_EQ(Lines, QStringList({"    OpenFile('l''été.mkv');", "    Tolerance(800);",
                                  "    AutoFix(True);", "    FormSave(1,2,3,4);",
                                  "    setHelp(True);", "    setHelp(False);"}));
}

TEST_F(ActionScript, ListsHookedIntoOneEngineDeclareInOrder) {
    TVxActionList First(&Window);
    TVxActionComponent Second(&Window);
    AddLogged(&First, "A1");
    AddLogged(&First, "A2");
    AddLogged(&Second, "B1");
    // The same name in the list hooked in last loses.
    auto* Clash = Add<TIntegerAction>(&Second, "A1");
    // The order of hooking in decides the order of declaration. First comes before Second, so "A1"
    // means the plain command, and the script may call it without an argument.
    First.SetPascalScript(Engine);
    Second.SetPascalScript(Engine);
    // Hooking into the same engine again changes nothing.
    First.SetPascalScript(Engine);

    ASSERT_TRUE(Compile("begin A1; A2; B1; end.")) << Messages();
    // Each name appears once, so the repeated hook of First did not declare its actions a second
    // time.
    EXPECT_EQ(Order, QStringList({"engine", "A1", "A2", "B1"}));
    EXPECT_FALSE(Clash->RegisterScript(Engine));  // not compiling: refused
    // The one message comes from the clash over A1. It does not keep the script from compiling.
    EXPECT_EQ(Engine->Engine().MessageTexts().size(), 1) << Messages();
    EXPECT_TRUE(
        Engine->Engine().MessageTexts().value(0).contains("procedure A1(const aInteger:integer);"));
}

TEST_F(ActionScript, ListsThatLeaveTheEngineKeepTheOthersInTheChain) {
    auto First = std::make_unique<TVxActionList>(&Window);
    auto Second = std::make_unique<TVxActionList>(&Window);
    AddLogged(First.get(), "A1");
    AddLogged(Second.get(), "B1");
    First->SetPascalScript(Engine);
    Second->SetPascalScript(Engine);

    // First leaves although Second was hooked in after it. Taking it out must not cut the link
    // from Second to the engine's own handler.
    First->SetPascalScript(nullptr);
    EXPECT_TRUE(Compile("begin B1; end.")) << Messages();
    EXPECT_FALSE(Compile("begin A1; end."));
    // Two compilations, two rounds of declarations: the second script fails on A1, but the engine
    // and B1 had been declared again by then.
    EXPECT_EQ(Order, QStringList({"engine", "B1", "engine", "B1"}));

    Order.clear();
    // Destroying a list also takes it out of the engine. The next script uses TRect, which shows
    // that the engine's own handler still runs.
    Second.reset();
    EXPECT_TRUE(Compile("var r: TRect; begin end.")) << Messages();
    EXPECT_EQ(Order, QStringList{"engine"});

    First->SetPascalScript(Engine);
    // First is still hooked in when the engine goes. Its pointer must become null, or the list
    // would reach for a dead engine when it is destroyed in turn.
    delete Engine;
    EXPECT_EQ(First->PascalScript(), nullptr);
}

TEST_F(ActionScript, ScriptCallingAnActionThatIsGoneFailsCleanly) {
    TVxActionList List(&Window);
    auto* Tolerance = Add<TIntegerAction>(&List, "Tolerance");
    List.SetPascalScript(Engine);
    ASSERT_TRUE(Compile("begin Tolerance(1); end.")) << Messages();
    // The compiled script still holds the call to this action. Running it must end with an error
    // that can be read, not with a call on a deleted object.
    delete Tolerance;
    EXPECT_FALSE(Engine->Engine().Run());
    EXPECT_TRUE(Engine->Engine().RunError().contains("no longer exists"))
        << Engine->Engine().RunError().toStdString();
}

// A value outside the integer action's range fails the script's call and
// ends the script; the value stays. (The engine itself stops a number
// beyond 32 bits on its way to the call.)
TEST_F(ActionScript, IntegerOutOfRangeFailsTheCall) {
    TVxActionList List(&Window);
    auto* Tolerance = Add<TIntegerAction>(&List, "Tolerance");
    Tolerance->Minimum = 1;
    List.SetPascalScript(Engine);
    const struct {
        // Put into the script as text, so the engine reads the number just as it would from a
        // user's script.
        const char* Argument;
        int Value;
        bool Runs;
    } Cases[] = {
        {"-100", 500, false}, {"0", 500, false}, {"1", 1, true}, {"2147483647", 2147483647, true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Argument);
        // Set anew for each case, since a case that runs leaves 7 behind. Setting the field
        // directly is not a script call and is not refused.
        Tolerance->Value = 500;
        // The second call tells whether the script went on. For "1" the value becomes 1 and then
        // 7; for "-100" the first call fails and 500 stays.
        ASSERT_TRUE(Compile(QString("begin Tolerance(%1); Tolerance(7); end.").arg(Case.Argument)))
            << Messages();
        EXPECT_EQ(Engine->Engine().Run(), Case.Runs);
        // A failed call ends the script: the second call never comes.
        EXPECT_EQ(Tolerance->Value, Case.Runs ? 7 : Case.Value);
        if (!Case.Runs) {
            // The message names the action, both ends of its range and the refused number. The
            // lower end comes from the Minimum set above.
            EXPECT_TRUE(Engine->Engine().RunError().contains(
                QString("Tolerance takes a whole number from 1 to 2147483647, not %1")
                    .arg(Case.Argument)))
                << Engine->Engine().RunError().toStdString();
        }
    }
}

TEST_F(ActionScript, NameThatIsNoIdentifierFailsAloneAndCompilationGoesOn) {
    TVxActionList List(&Window);
    auto* Blank = Add<TNopeAction>(&List, "Open Folder");
    auto* BlankCheck = Add<TCheckAction>(&List, "Show Log");
    Add<TCheckAction>(&List, "Help");
    // Both start as true, so the false expected below must come from RegisterScript.
    bool BlankAnswer = true;
    bool BlankCheckAnswer = true;
    // Keeps the fixture's handler, so that the new one can call it first and TRect is still
    // declared.
    const auto Hook = Engine->CompileHandler;
    // Registers the two misnamed actions directly, in order to catch the answers of
    // RegisterScript. It is set before the list hooks in, so that the list joins onto this handler
    // and not the earlier one.
    Engine->CompileHandler = [&](TVxScript& Sender) {
        Hook(Sender);
        BlankAnswer = Blank->RegisterScript(&Sender);
        BlankCheckAnswer = BlankCheck->RegisterScript(&Sender);
    };
    List.SetPascalScript(Engine);
    // Help was added after the two bad names. That both of its procedures can be called shows that
    // the refusals did not stop the rest of the list.
    ASSERT_TRUE(Compile("begin setHelp(False); Help; end.")) << Messages();
    EXPECT_FALSE(BlankAnswer);
    EXPECT_FALSE(BlankCheckAnswer);
    // The refused names are reported as messages, although the compilation as a whole succeeded.
    EXPECT_FALSE(Engine->Engine().MessageTexts().isEmpty());
}

}  // namespace
