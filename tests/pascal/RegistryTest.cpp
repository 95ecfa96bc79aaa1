// The host registry: a call from a script reaches its C++ callable with the
// right values, and a declaration that cannot be accepted fails alone. (What
// the program itself declares is checked with the program, in its tests.)
#include <gtest/gtest.h>

#include "PascalEngine.h"

namespace {

using pascal::TCall;
using pascal::TEngine;
using pascal::TValue;

// Serves the declarations whose acceptance is what counts. It reports success and sets no result,
// which is enough for the procedures it is bound to here.
bool Ok(TCall&) { return true; }

// A stand-in for an action: the engine knows nothing of enabled.
struct TFakeAction {
    // Stays false throughout, so a counted call to Fix shows that a registered callable runs
    // whatever this flag says.
    bool enabled = false;
    QString text;
    int64_t number = 0;
    bool flag = false;
    int applied = 0;
    // Filled by appending, one entry per record field, so a second FormSave call would add four
    // more.
    QList<int64_t> rect;
};

// The callables run during Run, long after the hook has returned. They capture the test's locals
// by reference, so those objects are declared outside the hook and outlive the run.
TEST(Registry, CallsReachTheCallableWithTheirValues) {
    TFakeAction open, tolerance, same, form, fix, check;
    QStringList calls;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        // Has to come before FormSave, whose parameter names TRect: a declaration with an unknown
        // type is refused.
        e.RegisterType(QStringLiteral("TRect"),
                       QStringLiteral("record Left, Top, Right, Bottom: Integer; end;"));
        e.RegisterFunction(QStringLiteral("procedure OpenFile(const aWidestring:widestring);"),
                           [&](TCall& c) {
                               open.text = c.Arg(0).AsString();
                               ++open.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure Tolerance(const aInteger:integer);"),
                           [&](TCall& c) {
                               tolerance.number = c.Arg(0).AsInteger();
                               ++tolerance.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure SameFolder(const aBoolean:Boolean);"),
                           [&](TCall& c) {
                               same.flag = c.Arg(0).AsBoolean();
                               ++same.applied;
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure FormSave(const aRect:TRect);"), [&](TCall& c) {
            // A record argument arrives as a value with one item per field, in declaration order.
            // Count is 4 for TRect, and items 0 to 3 give 10, -20, 30 and 40.
            for (int i = 0; i < c.Arg(0).Count(); ++i) form.rect << c.Arg(0).Item(i).AsInteger();
            ++form.applied;
            return true;
        });
        e.RegisterFunction(QStringLiteral("procedure Fix;"), [&](TCall&) {
            ++fix.applied;  // runs although the action is disabled
            return true;
        });
        // One callable for both procedures of a check action.
        e.RegisterFunction(
            QStringLiteral("procedure setScript(const fDoTrue:Boolean);\r\nprocedure Script;"),
            [&](TCall& c) {
                // Name gives the spelling of the declaration, not that of the call: SCRIPT in the
                // script still arrives as Script. This case-sensitive comparison depends on that.
                if (c.Name() == QLatin1String("setScript"))
                    check.flag = c.Arg(0).AsBoolean();
                else
                    check.flag = !check.flag;
                calls << c.Name();
                return true;
            });
    });
    // Mixes accented and Japanese characters, a negative field and calls whose case differs from
    // the declaration (fix, SCRIPT), so the values and the name lookup are both put to the test.
    const QString script = QStringLiteral(
        "var r: TRect;\n"
        "begin\n"
        "  OpenFile('/home/ünïcode/vidéo 日本.mkv');\n"
        "  Tolerance(750);\n"
        "  SameFolder(True);\n"
        "  r.Left := 10; r.Top := -20; r.Right := 30; r.Bottom := 40;\n"
        "  FormSave(r);\n"
        "  fix;\n"
        "  setScript(True); Script; SCRIPT;\n"
        "end.");
    ASSERT_TRUE(engine.Compile(script))
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(engine.Run()) << engine.RunError().toStdString();
    EXPECT_EQ(open.text, QStringLiteral("/home/ünïcode/vidéo 日本.mkv"));
    EXPECT_EQ(tolerance.number, 750);
    EXPECT_TRUE(same.flag);
    EXPECT_EQ(form.rect, (QList<int64_t>{10, -20, 30, 40}));
    EXPECT_FALSE(fix.enabled);
    EXPECT_EQ(fix.applied, 1);
    // setScript(True) sets the flag, Script turns it to false and SCRIPT turns it back to true.
    EXPECT_TRUE(check.flag);
    EXPECT_EQ(calls, (QStringList{"setScript", "Script", "Script"}));
}

// Registers the two procedures with separate calls, the second tried only when the first was
// accepted. As second starts false, a true value at the end proves that both went in.
TEST(Registry, CheckActionRegistersItsTwoProceduresOneByOne) {
    bool second = false;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        if (e.RegisterFunction(QStringLiteral("procedure setHelp(const aBoolean:Boolean);"), Ok))
            second = e.RegisterFunction(QStringLiteral("procedure Help;"), Ok);
    });
    ASSERT_TRUE(engine.Compile(QStringLiteral("begin setHelp(False); Help; end.")));
    EXPECT_TRUE(second);
}

// Both flags start with the opposite of the expected answer, so a hook that never ran would fail
// the test too.
TEST(Registry, ADeclarationWithABlankFailsAloneWithAHint) {
    bool moveOn = true;
    bool after = false;
    TEngine engine;
    engine.SetCompileHook([&](TEngine& e) {
        moveOn =
            e.RegisterFunction(QStringLiteral("procedure Move on(const aBoolean:Boolean);"), Ok);
        after = e.RegisterFunction(QStringLiteral("procedure Fix;"), Ok);
    });
    // A refused declaration gives a hint and does not make Compile fail. The script calls Fix to
    // show that the later registration took effect.
    ASSERT_TRUE(engine.Compile(QStringLiteral("begin Fix; end.")));
    EXPECT_FALSE(moveOn);
    EXPECT_TRUE(after);
    // Asserted rather than expected, because the lines below index the first message.
    ASSERT_EQ(engine.Messages().size(), 1u);
    EXPECT_EQ(engine.Messages()[0].kind, pascal::TMessage::Kind::Hint);
    // The parser takes Move as the whole name and then meets another word. With "procedure "
    // filling columns 1 to 10 and "Move " 11 to 15, that word starts at column 16.
    EXPECT_EQ(engine.MessageTexts()[0].toStdString(),
              "[Hint]: Declaration 'procedure Move on(const aBoolean:Boolean);' not accepted: "
              "';' expected but 'on' found at column 16");
}

// Collects the answer to each registration in order, then compiles a script that uses the accepted
// ones, to show that a refusal does not disturb its neighbours.
TEST(Registry, FailedRegistrationsLeaveNothingBehind) {
    TEngine engine;
    std::vector<bool> answers;
    engine.SetCompileHook([&](TEngine& e) {
        // Refused because set is a reserved word in Pascal.
        answers.push_back(
            e.RegisterFunction(QStringLiteral("procedure set(const aBoolean:Boolean);"), Ok));
        // Refused for the repeated aa. The next line declares aa and bb again and succeeds, so the
        // failed type has not kept either name.
        answers.push_back(e.RegisterType(QStringLiteral("TBad"), QStringLiteral("(aa, bb, aa)")));
        answers.push_back(e.RegisterType(QStringLiteral("TGood"), QStringLiteral("(aa, bb)")));
        answers.push_back(e.RegisterFunction(QStringLiteral("procedure Twice;"), Ok));
        // Names are compared without regard to case, so this clashes with Twice. The first
        // registration stays callable.
        answers.push_back(e.RegisterFunction(QStringLiteral("procedure twice;"), Ok));
        answers.push_back(e.RegisterType(QStringLiteral("Bad Name"), QStringLiteral("Integer")));
        answers.push_back(e.RegisterConstant(QStringLiteral("Small"), QStringLiteral("TNoSuchType"),
                                             TValue::FromInteger(3)));
        answers.push_back(
            e.RegisterFunction(QStringLiteral("procedure Unknown(a: TNoSuchType);"), Ok));
    });
    ASSERT_TRUE(engine.Compile(QStringLiteral("var g: TGood; begin g := bb; Twice; end.")))
        << engine.MessageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true, false, false, false, false}));
    // One message for each false answer: eight registrations less the two accepted.
    EXPECT_EQ(engine.Messages().size(), 6u);
}

// A registration counts only while Compile is at work, which is when it calls the hook. Before
// that, all three kinds answer false.
TEST(Registry, RegistrationOutsideACompilationIsRefused) {
    TEngine engine;
    EXPECT_FALSE(engine.IsCompiling());
    EXPECT_FALSE(engine.RegisterFunction(QStringLiteral("procedure Fix;"), Ok));
    EXPECT_FALSE(engine.RegisterType(QStringLiteral("TColor"), QStringLiteral("integer")));
    EXPECT_FALSE(engine.RegisterConstant(QStringLiteral("X"), QStringLiteral("Integer"),
                                         TValue::FromInteger(1)));
    bool during = false;
    engine.SetCompileHook([&](TEngine& e) { during = e.IsCompiling(); });
    EXPECT_TRUE(engine.Compile(QStringLiteral("begin end.")));
    EXPECT_TRUE(during);
    // The compiling state ends with Compile, so it does not linger for a later registration.
    EXPECT_FALSE(engine.IsCompiling());
}

TEST(Registry, HostFunctionsReturnValuesAndFailures) {
    TEngine engine;
    QStringList out;
    engine.SetCompileHook([&](TEngine& e) {
        e.RegisterFunction(
            QStringLiteral("function findfirst(dossier:widestring;masque:widestring):widestring;"),
            [](TCall& c) {
                // The value goes back through SetResult; the returned true says only that the call
                // succeeded.
                c.SetResult(TValue::FromString(c.Arg(0).AsString() + QStringLiteral("/") +
                                               c.Arg(1).AsString()));
                return true;
            });
        e.RegisterFunction(
            QStringLiteral("function deletefiletorecyclebin(fichier:widestring):Boolean;"),
            [](TCall& c) {
                // Looks for the accented last letter, so 'café' gives True only if it survives the
                // trip from script to host intact.
                c.SetResult(TValue::FromBoolean(c.Arg(0).AsString().endsWith(QStringLiteral("é"))));
                return true;
            });
        e.RegisterFunction(QStringLiteral("procedure forcedirectories(dir:widestring);"),
                           [](TCall& c) {
                               // An empty path takes the failing branch. The text given to Fail
                               // becomes the run's error, and the script stops there.
                               if (c.Arg(0).AsString().isEmpty())
                                   return c.Fail(QStringLiteral("Unable to create directory"));
                               return true;
                           });
        e.RegisterFunction(QStringLiteral("procedure Print(const s: string);"), [&](TCall& c) {
            out << c.Arg(0).AsString();
            return true;
        });
    });
    ASSERT_TRUE(
        engine.Compile(QStringLiteral("begin\n"
                                      "  Print(findfirst('/tmp', '*.mkv'));\n"
                                      "  if deletefiletorecyclebin('café') then Print('deleted');\n"
                                      "  forcedirectories('');\n"
                                      "  Print('not reached');\n"
                                      "end.")));
    EXPECT_FALSE(engine.Run());
    EXPECT_EQ(engine.RunError().toStdString(), "(4:3): Unable to create directory");
    // What was printed before the failure is kept, and 'not reached' is missing because the run
    // ended first.
    EXPECT_EQ(out, (QStringList{"/tmp/*.mkv", "deleted"}));
}

}  // namespace
