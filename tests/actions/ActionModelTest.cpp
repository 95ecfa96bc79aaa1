// The actions on their own: the texts they build, what a trigger does, the
// reading of switch values, the macro lines and the platform properties.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uWndComponent.h"

namespace {

// Records a macro for as long as it lives.
class Recorder {
public:
    // Recording is on while the global MacroLines points at a list. The destructor sets it to
    // null, not back to an earlier value, so two recorders must not overlap: the end of one would
    // also stop the other.
    Recorder() { MacroLines = &Lines; }
    ~Recorder() { MacroLines = nullptr; }
    // Macro lines are kept as UTF-8 bytes. Decoding them here lets the tests compare them with
    // ordinary string literals.
    QStringList Text() const {
        QStringList Result;
        for (const QByteArray& Line : Lines.Lines) Result << QString::fromUtf8(Line);
        return Result;
    }
    TMacroLineList Lines;
};

// Builds an action without an owner, so the returned pointer alone owns it and no window or list
// takes part. ScriptName and Switch are set after construction, which works because the texts are
// built from these fields when they are asked for.
template <class TAction>
std::unique_ptr<TAction> Make(const QString& ScriptName, const QString& Switch = QString()) {
    auto Action = std::make_unique<TAction>(nullptr);
    Action->ScriptName = ScriptName;
    Action->Switch = Switch;
    return Action;
}

// Each case makes a fresh action, reads its texts and then applies one value while a recorder is
// alive. The three texts differ in form: the rectangle, for example, is declared with one TRect
// parameter, while its macro line passes four plain numbers.
TEST(ActionTexts, DeclarationSwitchSyntaxAndMacroLineOfEveryClass) {
    struct Case {
        const char* Label;
        std::function<std::unique_ptr<TCustomAbstractAction>()> Make;
        // Applies a value as a user would, so that a line is recorded.
        std::function<void(TCustomAbstractAction*)> Apply;
        QString Declaration;
        // What Variables holds once GetDeclaration has run. It stays empty for the plain command,
        // which has no parameter to name.
        QString Variables;
        QString SwitchSyntax;
        QString MacroLine;
    };
    const Case Cases[] = {
        {"plain command", [] { return Make<TNopeAction>("About", "ab"); },
         [](TCustomAbstractAction* A) { A->trigger(); }, "procedure About;", "", "/ab",
         "    About;"},
        {"wide string with a quote", [] { return Make<TWidestringAction>("OpenFile", "o"); },
         [](TCustomAbstractAction* A) {
             // The value holds an apostrophe, which must come out doubled, because a single one
             // would end the Pascal string early: l'été.mkv is written as 'l''été.mkv'.
             static_cast<TWidestringAction*>(A)->SetValue("l'été.mkv");
         },
         "procedure OpenFile(const aWidestring:widestring);", "aWidestring", "/o=aWidestring",
         "    OpenFile('l''été.mkv');"},
        {"integer", [] { return Make<TIntegerAction>("Tolerance", "tol"); },
         [](TCustomAbstractAction* A) { static_cast<TIntegerAction*>(A)->SetValue(-800); },
         "procedure Tolerance(const aInteger:integer);", "aInteger", "/tol=aInteger",
         "    Tolerance(-800);"},
        {"Boolean", [] { return Make<TBooleanAction>("AutoFix", "af"); },
         [](TCustomAbstractAction* A) { static_cast<TBooleanAction*>(A)->SetValue(true); },
         "procedure AutoFix(const aBoolean:Boolean);", "aBoolean", "/af=aBoolean",
         "    AutoFix(True);"},
        {"rectangle", [] { return Make<TRectAction>("FormSave", "fs"); },
         [](TCustomAbstractAction* A) {
             // The negative top shows that the sign is kept and that the four numbers are joined
             // without spaces: 10,-20,300,400.
             static_cast<TRectAction*>(A)->SetValue(TRect{10, -20, 300, 400});
         },
         "procedure FormSave(const aRect:TRect);", "aRect", "/fs=aRect",
         "    FormSave(10,-20,300,400);"},
        {"check action", [] { return Make<TCheckAction>("Help", "h"); },
         [](TCustomAbstractAction* A) { static_cast<TCheckAction*>(A)->SetChecked(false); },
         "procedure setHelp(const fisTrue:Boolean);\r\nprocedure Help;", "fisTrue", "/h +h -h",
         "    setHelp(False);"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Label);
        const auto Action = C.Make();
        // GetDeclaration has to come before the look at Variables, since it fills in the default
        // name. For the check action the switch syntax would not do it, and Variables would still
        // be empty instead of "fisTrue".
        EXPECT_EQ(Action->GetDeclaration(), C.Declaration);
        EXPECT_EQ(Action->Variables, C.Variables);
        EXPECT_EQ(Action->GetSwitchSyntax(), C.SwitchSyntax);
        // The recorder starts after the texts have been read and ends with this pass of the loop,
        // so each case begins with an empty list of lines.
        Recorder Macro;
        C.Apply(Action.get());
        // Comparing the whole list, not just its first entry, also proves that one applied value
        // leaves exactly one line.
        EXPECT_EQ(Macro.Text(), QStringList{C.MacroLine});
    }
}

TEST(ActionTexts, VariablesSetBeforehandOrFilledByTheSwitchSyntax) {
    const auto Script = Make<TCheckAction>("Script", "s");
    // A name set beforehand is kept: the declaration uses fDoTrue where the default would have
    // been fisTrue. The switch syntax of a check action has no parameter, so the name does not
    // show there.
    Script->Variables = "fDoTrue";
    EXPECT_EQ(Script->GetDeclaration(),
              "procedure setScript(const fDoTrue:Boolean);\r\nprocedure Script;");
    EXPECT_EQ(Script->GetSwitchSyntax(), "/s +s -s");

    // A typed action fills the default in either text; a check action only in
    // its declaration.
    const auto Open = Make<TWidestringAction>("OpenFile", "o");
    EXPECT_EQ(Open->GetSwitchSyntax(), "/o=aWidestring");
    EXPECT_EQ(Open->Variables, "aWidestring");
    const auto Check = Make<TCheckAction>("Help", "h");
    // The result is dropped on purpose. The call is made to show that it leaves Variables
    // untouched.
    Check->GetSwitchSyntax();
    EXPECT_TRUE(Check->Variables.isEmpty());
}

// Looks at the raw bytes and not at Recorder::Text, which would decode them and hide the encoding.
// The single character é must be stored as the two bytes C3 A9.
TEST(ActionTexts, MacroLinesAreEightBitText) {
    const auto Open = Make<TWidestringAction>("OpenFile");
    Recorder Macro;
    Open->SetValue(QString::fromUtf8("é"));
    ASSERT_EQ(Macro.Lines.Lines.size(), 1);
    EXPECT_EQ(Macro.Lines.Lines[0], QByteArray("    OpenFile('\xc3\xa9');"));
}

// --- triggers ---

TEST(ActionExecute, PlainCommandAppliesAtOnceAndRecordsEvenWhenRefused) {
    // A plain command carries no value, so it needs no prepare handler to run. When both apply
    // handlers are set, the published one runs before the internal one.
    const auto Action = Make<TNopeAction>("Fix");
    QStringList Log;
    Action->OnApply = [&] { Log << "apply"; };
    Action->OnInternalApply = [&] { Log << "internal apply"; };
    Action->trigger();
    EXPECT_EQ(Log, QStringList({"apply", "internal apply"}));

    Log.clear();
    // The published handler agrees, so the internal one is asked as well, and its refusal stops
    // the command. The log then ends after the two prepare entries, with neither of the apply
    // handlers called.
    Action->OnPrepare = [&] {
        Log << "prepare";
        return true;
    };
    Action->OnInternalPrepare = [&] {
        Log << "internal prepare";
        return false;
    };
    // The line "    Fix;" is expected although nothing was applied: for a plain command the
    // trigger itself is recorded, whatever the prepare handlers answer.
    Recorder Macro;
    Action->trigger();
    EXPECT_EQ(Log, QStringList({"prepare", "internal prepare"}));
    EXPECT_EQ(Macro.Text(), QStringList{"    Fix;"});
}

TEST(ActionExecute, TypedActionsNeedAPrepareHandler) {
    const auto Open = Make<TWidestringAction>("OpenFile");
    int Applied = 0;
    // Without a prepare handler nobody supplies a value for the trigger, so the apply handler must
    // not run and no macro line may be written.
    Open->OnApply = [&](const QString&) { ++Applied; };
    Recorder Macro;
    Open->trigger();
    EXPECT_EQ(Applied, 0);
    EXPECT_TRUE(Macro.Text().isEmpty());

    // Both prepare handlers see the same variable; the internal one last.
    Open->OnPrepare = [](QString& Name) {
        // The handlers share one variable by reference. This one sets "a.mkv", the internal one
        // appends ".bak", and the result "a.mkv.bak" is what gets stored, applied and recorded.
        Name = "a.mkv";
        return true;
    };
    Open->OnInternalPrepare = [](QString& Name) {
        Name += ".bak";
        return true;
    };
    QString AppliedWith;
    Open->OnInternalApply = [&](const QString& Name) { AppliedWith = Name; };
    Open->trigger();
    EXPECT_EQ(Open->Value, "a.mkv.bak");
    EXPECT_EQ(AppliedWith, "a.mkv.bak");
    EXPECT_EQ(Macro.Text(), QStringList{"    OpenFile('a.mkv.bak');"});

    // Only the internal handler, refusing: nothing changes.
    const auto Tolerance = Make<TIntegerAction>("Tolerance");
    Tolerance->Value = 500;
    // The handler writes 900 into its variable and then refuses. That Value stays 500 shows the
    // variable is separate from Value, which is written after the handlers have agreed.
    Tolerance->OnInternalPrepare = [](std::int32_t& Value) {
        Value = 900;
        return false;
    };
    Tolerance->trigger();
    EXPECT_EQ(Tolerance->Value, 500);
}

// A disabled action drops a trigger before its handlers are reached. This holds for triggers from
// the interface; a script call still gets through to a disabled action.
TEST(ActionExecute, DisabledActionIgnoresItsTrigger) {
    const auto Action = Make<TNopeAction>("Fix");
    int Applied = 0;
    Action->OnApply = [&] { ++Applied; };
    Action->setEnabled(false);
    Action->trigger();
    EXPECT_EQ(Applied, 0);
}

TEST(ActionExecute, CheckActionFlipsOnceAndShowsItsState) {
    const auto Action = Make<TCheckAction>("Help");
    Action->TrueCaption = "Hide help";
    Action->FalseCaption = "Show help";
    Action->TrueHint = "Hides the help";
    Action->FalseHint = "Shows the help";
    Action->TrueImageIndex = 4;
    Action->FalseImageIndex = 5;
    // SetDefaultValue also puts the action into that state and shows the matching caption and
    // image, which is why the texts and image indexes are assigned before it.
    Action->SetDefaultValue(false);
    EXPECT_EQ(Action->Caption(), "Show help");
    EXPECT_EQ(Action->ImageIndex(), 5);
    QStringList Log;
    Action->OnTrueApply = [&] { Log << "true"; };
    Action->OnInternalTrueApply = [&] { Log << "internal true"; };
    Action->OnFalseApply = [&] { Log << "false"; };

    // One trigger must give one change of state. If the platform's own flip of a checkable action
    // were added to the action's, the two would cancel out and Checked would still be false.
    Action->trigger();
    EXPECT_TRUE(Action->Checked());
    EXPECT_EQ(Log, QStringList({"true", "internal true"}));
    EXPECT_EQ(Action->Caption(), "Hide help");
    EXPECT_EQ(Action->Hint(), "Hides the help");
    EXPECT_EQ(Action->ImageIndex(), 4);

    // A refusing prepare leaves the state as it was.
    Action->OnPrepare = [] { return false; };
    Action->trigger();
    EXPECT_TRUE(Action->Checked());
    // With the refusing handler removed the next trigger goes through, from true to false. The
    // hint for the false state is now empty, and it must replace "Hides the help" instead of
    // leaving the old text in place.
    Action->OnPrepare = nullptr;
    Action->FalseHint.clear();
    Action->trigger();
    EXPECT_FALSE(Action->Checked());
    EXPECT_EQ(Action->Hint(), "");
    EXPECT_EQ(Log.last(), "false");
}

TEST(ActionExecute, AutoCheckFlipsBeforeTheCommand) {
    const auto Action = Make<TNopeAction>("Pause");
    Action->SetAutoCheck(true);
    bool CheckedWhenApplied = false;
    // Checked is read inside the handler, because the order is what counts here: looking after the
    // trigger could not tell a flip before the command from one after it.
    Action->OnApply = [&] { CheckedWhenApplied = Action->Checked(); };
    Action->trigger();
    EXPECT_TRUE(CheckedWhenApplied);
}

TEST(ActionExecute, ApplyCheckedSetsTheStateWithoutRecording) {
    const auto Page = Make<TCheckAction>("HelpPage");
    const auto Plain = Make<TNopeAction>("Other");
    int Applied = 0;
    Page->OnFalseApply = [&] { ++Applied; };
    Plain->OnApply = [&] { ++Applied; };
    // The page starts as checked, so that ApplyChecked with false is a real change and runs its
    // false handler.
    Page->SetDefaultValue(true);
    Recorder Macro;
    // The same static call serves both kinds of action: it sets the state and applies, which gives
    // one count for each action. The recorder is alive the whole time and must stay empty.
    TCustomAbstractAction::ApplyChecked(Page.get(), false);
    TCustomAbstractAction::ApplyChecked(Plain.get(), true);
    EXPECT_FALSE(Page->Checked());
    EXPECT_TRUE(Plain->Checked());
    EXPECT_EQ(Applied, 2);
    EXPECT_TRUE(Macro.Text().isEmpty());
}

// --- switch values ---

TEST(ActionApplyText, IntegerAndBooleanValues) {
    struct Case {
        QString Text;
        // Expected number. Text that is no 32-bit number gives -1, so "abc" and "-1" end with the
        // same value.
        std::int32_t Integer;
        // Expected truth value, found apart from the number: "abc" is false although it reads as
        // -1, while the text "-1" is true because it is a number other than zero.
        bool Boolean;
    };
    // Spaces, tabs and line ends around a Boolean word are dropped and case is ignored; "T" and
    // "v" count as true like "true" and "vrai". "2147483648" is one more than 32 bits can hold, so
    // it is no number: -1 as an integer and false as a Boolean.
    const Case Cases[] = {
        {"abc", -1, false},     {" VRAI ", -1, true},      {"2", 2, true},     {"-1", -1, true},
        {"0", 0, false},        {"False", -1, false},      {"true", -1, true}, {"T", -1, true},
        {"v", -1, true},        {"no", -1, false},         {"", -1, false},    {"800", 800, true},
        {"\tvrai\n", -1, true}, {"2147483648", -1, false},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        const auto Integer = Make<TIntegerAction>("Tolerance");
        int Applied = 0;
        Integer->OnApply = [&](const std::int32_t&) { ++Applied; };
        // Without a range, any text is taken, as -1 when it is no number.
        EXPECT_TRUE(Integer->ApplyText(C.Text));
        EXPECT_EQ(Integer->Value, C.Integer);
        // The handler runs once even for text such as "abc", since its replacement, -1, is applied
        // like any other value.
        EXPECT_EQ(Applied, 1);

        const auto Boolean = Make<TBooleanAction>("AutoFix");
        // Starting from the opposite value means the check can pass only if ApplyText really
        // writes. For "abc" the value starts as true and must become false; the check action below
        // is set up in the same way.
        Boolean->Value = !C.Boolean;
        Boolean->ApplyText(C.Text);
        EXPECT_EQ(Boolean->Value, C.Boolean);

        const auto Check = Make<TCheckAction>("Help");
        Check->SetDefaultValue(!C.Boolean);
        Check->ApplyText(C.Text);
        EXPECT_EQ(Check->Checked(), C.Boolean);
    }
}

TEST(ActionApplyText, RectangleForms) {
    struct Case {
        QString Text;
        bool Applied;
        TRect Rect;
    };
    // Both parentheses and at least four parts are required, and spaces around them are allowed. A
    // part that is no number counts as 0, so "x" gives a top of 0. With five numbers the bottom
    // becomes 0, as though the last part were "4,5".
    const Case Cases[] = {
        {"(1,2,3,4)", true, {1, 2, 3, 4}},
        {" (10, 20, 30, 40) ", true, {10, 20, 30, 40}},
        {"(-5,x,3,4)", true, {-5, 0, 3, 4}},
        {"(1,2,3,4,5)", true, {1, 2, 3, 0}},
        {"1,2,3,4", false, {}},
        {"(1,2,3)", false, {}},
        {"(1,2,3,4", false, {}},
        {"", false, {}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Text.toStdString());
        const auto Action = Make<TRectAction>("FormSave");
        // The nines are a marker that occurs in none of the texts. A refused text must leave them
        // as they are and must not run the apply handler.
        Action->Value = {9, 9, 9, 9};
        int Applied = 0;
        Action->OnApply = [&](const TRect&) { ++Applied; };
        EXPECT_EQ(Action->ApplyText(C.Text), C.Applied);
        EXPECT_EQ(Applied, C.Applied ? 1 : 0);
        // The braces stand inside parentheses because the macro would otherwise split its
        // arguments at the commas between the nines.
        EXPECT_EQ(Action->Value, C.Applied ? C.Rect : (TRect{9, 9, 9, 9}));
    }
}

TEST(ActionApplyText, WideStringAndPlainCommand) {
    const auto Open = Make<TWidestringAction>("OpenFile");
    // A string is taken exactly as given, with its outer spaces, unlike numbers and Booleans,
    // whose surrounding blanks are dropped.
    Open->ApplyText(" a b ");
    EXPECT_EQ(Open->Value, " a b ");

    const auto Fix = Make<TNopeAction>("Fix");
    int Applied = 0;
    Fix->OnApply = [&] { ++Applied; };
    Recorder Macro;
    // A plain command has no use for the text and simply applies. Values that come from switches
    // are not recorded, so the recorder stays empty.
    Fix->ApplyText("ignored");
    EXPECT_EQ(Applied, 1);
    EXPECT_TRUE(Macro.Text().isEmpty());
}

// Tries the three ways of changing the state: setting, toggling and triggering. The exception
// rests on the exact spelling "Script": the action named "script" is recorded like others.
TEST(ActionRecording, ScriptCheckActionIsNeverRecorded) {
    const auto Script = Make<TCheckAction>("Script");
    const auto Lower = Make<TCheckAction>("script");
    Recorder Macro;
    Script->SetChecked(true);
    Script->Toggle();
    Script->trigger();
    Lower->SetChecked(true);
    EXPECT_EQ(Macro.Text(), QStringList{"    setscript(True);"});
}

TEST(ActionRecording, NothingWithoutRecorderAndTogglesAsSet) {
    const auto Help = Make<TCheckAction>("Help");
    Help->SetChecked(true);  // no recorder: nothing to append to
    Recorder Macro;
    // A toggle is recorded as the state it leads to, not as a bare "Help;". The state is true
    // here, so the two toggles write False and then True, and replaying the lines gives the same
    // result from any starting state.
    Help->Toggle();
    Help->Toggle();
    EXPECT_EQ(Macro.Text(), QStringList({"    setHelp(False);", "    setHelp(True);"}));
}

// --- platform properties ---

TEST(ActionProperties, OwnerIsTheWindowAboveTheGivenOne) {
    // The action is given an owner two levels below the window and must climb from there: from
    // Helper to Inner to Window. The objects made with new need no delete, since the window at the
    // top of the chain takes its children with it.
    QWidget Window;
    auto* Inner = new QWidget(&Window);
    auto* Helper = new QObject(Inner);
    auto* Action = new TNopeAction(Helper);
    EXPECT_EQ(Action->parent(), &Window);
    TVxActionList List(&Window);
    // CreateInternal puts the action into the list, yet the action's parent is the window above
    // the list and not the list itself. ListOf leads back from the action to its list.
    auto* Internal = CreateInternal<TIntegerAction>("iaTolerance", &List);
    EXPECT_EQ(Internal->parent(), &Window);
    EXPECT_EQ(TCustomVxActionList::ListOf(Internal), &List);
    EXPECT_EQ(Internal->InternalId, "iaTolerance");
    EXPECT_EQ(Internal->Category, "internal");
    EXPECT_TRUE(Internal->IncludePrefs);
    EXPECT_EQ(Internal->ImageIndex(), -1);
}

TEST(ActionProperties, NamesStayUniqueInTheirOwner) {
    QWidget Window;
    QObject Other(&Window);
    // This object is not an action and its name differs by the underscore, yet it makes "naOpen"
    // count as taken: Fourth becomes "naOpen2".
    Other.setObjectName("naOpen_");
    auto* First = new TNopeAction(&Window);
    First->SetName("naFix");
    auto* Second = new TNopeAction(&Window);
    Second->SetName("naFix");
    // The number goes up until a name is free: "naFix" and "naFix2" are in use by now, so this one
    // becomes "naFix3".
    auto* Third = new TNopeAction(&Window);
    Third->SetName("naFix");
    auto* Fourth = new TNopeAction(&Window);
    Fourth->SetName("naOpen");
    EXPECT_EQ(First->Name(), "naFix");
    EXPECT_EQ(Second->Name(), "naFix2");
    EXPECT_EQ(Third->Name(), "naFix3");
    EXPECT_EQ(Fourth->Name(), "naOpen2");
    // Renaming to its own name changes nothing.
    Second->SetName("naFix2");
    EXPECT_EQ(Second->Name(), "naFix2");

    // Without an owner there are no other objects to compare with, so the name is taken as it is.
    TNopeAction Alone(nullptr);
    Alone.SetName("naFix");
    EXPECT_EQ(Alone.Name(), "naFix");
}

TEST(ActionProperties, ImageIndexChangeReachesTheListsImages) {
    QWidget Window;
    TVxActionList List(&Window);
    QPixmap Red(8, 8);
    Red.fill(Qt::red);
    // Index 0 is an empty icon, so the icon that is not null at the end can come only from index
    // 1.
    List.Images = {QIcon(), QIcon(Red)};
    // Naming the list as owner does not put the action into it; that takes the AddAction call
    // further down.
    auto* Action = new TNopeAction(&List);
    int Fired = 0;
    const TImageList* FiredWith = nullptr;
    Action->OnImageChanged = [&](const TImageList* Images, int Index) {
        ++Fired;
        FiredWith = Images;
        EXPECT_EQ(Index, 1);
    };
    // Outside a list there are no images to hand over, so the event stays silent.
    Action->SetImageIndex(1);
    EXPECT_EQ(Fired, 0);  // not in a list yet
    // Goes back to no image, so that setting 1 again after joining the list is a change. Setting
    // the same index twice below must fire the event once.
    Action->SetImageIndex(-1);
    List.AddAction(Action);
    Action->SetImageIndex(1);
    Action->SetImageIndex(1);
    EXPECT_EQ(Fired, 1);
    // Compares addresses: the handler receives the list's own images and not a copy.
    EXPECT_EQ(FiredWith, &List.Images);
    EXPECT_FALSE(Action->icon().isNull());
}

TEST(ActionProperties, ResetClearsTheRoutingAndTheInternalEvents) {
    const auto Action = Make<TIntegerAction>("Tolerance", "tol");
    Action->Category = "internal";
    Action->SetShortCut(QKeySequence("F2"));
    // Secondary shortcuts are added to the main one, which gives two in all. Reset has to remove
    // both.
    Action->SetSecondaryShortCuts({QKeySequence("Ctrl+F2")});
    EXPECT_EQ(Action->shortcuts().size(), 2);
    int Published = 0;
    int Internal = 0;
    Action->OnApply = [&](const std::int32_t&) { ++Published; };
    Action->OnInternalApply = [&](const std::int32_t&) { ++Internal; };
    // Reset empties the category, the script name, the shortcuts and the internal handlers. The
    // switch and the published handlers stay, so SetValue afterwards reaches OnApply but not
    // OnInternalApply.
    Action->Reset();
    EXPECT_TRUE(Action->Category.isEmpty());
    EXPECT_TRUE(Action->ScriptName.isEmpty());
    EXPECT_TRUE(Action->shortcuts().isEmpty());
    EXPECT_EQ(Action->Switch, "tol");
    Action->SetValue(1);
    EXPECT_EQ(Published, 1);
    EXPECT_EQ(Internal, 0);
}

}  // namespace

namespace {

// A component with one built-in action, as the application manager is.
class BuiltIns : public TVxActionComponent {
public:
    using TVxActionComponent::TVxActionComponent;
    // Collects the name of each step as it runs, so that the test can check the order as well as
    // the calls.
    QStringList Steps;
    TNopeAction* About = nullptr;

protected:
    void CreateActions() override {
        Steps << "create";
        // The returned pointer is not kept here. FindActions gets the action back through its
        // internal id, so the id must be the same in both places.
        CreateInternal<TNopeAction>("naAbout", this);
    }
    void FindActions() override {
        Steps << "find";
        // Gives null when no action has this id or when it is of another class. ConnectActions
        // therefore tests About before it sets a handler on it.
        About = qobject_cast<TNopeAction*>(FindByInternalId("naAbout"));
    }
    void ConnectActions() override {
        Steps << "connect";
        if (About) About->OnInternalApply = [this] { Steps << "about"; };
    }
};

TEST(ActionComponent, LoadedMakesFindsAndWiresTheBuiltInActions) {
    QWidget Window;
    auto* Manager = new BuiltIns(&Window);
    // Constructing the component must not run any of the steps. A base class constructor could not
    // reach these overrides anyway, which is why a separate call to Loaded is needed.
    EXPECT_TRUE(Manager->Steps.isEmpty());
    Manager->Loaded();
    ASSERT_NE(Manager->About, nullptr);
    EXPECT_EQ(Manager->About->Category, "internal");
    EXPECT_EQ(Manager->About->parent(), &Window);
    // Proves that the wiring took effect: the trigger runs the handler set in ConnectActions,
    // which adds "about" as the last step.
    Manager->About->trigger();
    EXPECT_EQ(Manager->Steps, QStringList({"create", "find", "connect", "about"}));
}

}  // namespace

namespace {

TEST(ActionList, ShortcutsWorkInTheListsWindow) {
    QWidget Window;
    TVxActionList List(&Window);
    auto* Fix = CreateInternal<TNopeAction>("naFix", &List);
    Fix->SetShortCut(QKeySequence(Qt::Key_F2));
    int Applied = 0;
    Fix->OnApply = [&] { ++Applied; };
    // The platform delivers a shortcut to the window that is active, so the window is shown,
    // activated and waited for before the key is sent. Without the wait the key press could come
    // too early and be lost.
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    QTest::keyClick(&Window, Qt::Key_F2);
    EXPECT_EQ(Applied, 1);
    // The shortcut follows the enabled state: the second key press must leave the count at 1.
    Fix->setEnabled(false);
    QTest::keyClick(&Window, Qt::Key_F2);
    EXPECT_EQ(Applied, 1);
}

}  // namespace
