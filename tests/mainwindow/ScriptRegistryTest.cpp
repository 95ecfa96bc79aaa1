// What the program declares to its scripts, checked against what users' scripts
// rely on: every action with a script name can be called, and the file
// functions, types and colours keep the meaning and values scripts know.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

#include "IsolatedHome.h"
#include "uMain.h"
#include "uScriptAction.h"
#include "uVxAppliMan.h"
#include "uVxScript.h"

namespace {

class ScriptRegistry : public testing::Test {
protected:
    void SetUp() override {
        IsolatedHome::WipeConfiguration();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvane", "Varnock")
            .setValue("ExeName", QCoreApplication::applicationFilePath());
        Form = std::make_unique<TForm1>();
        Form->am->SwitchParser->Arguments.clear();
        Script = Form->am->ScriptEngine();
    }

    // Compiles Source with the program's declarations and a Print of our own;
    // the messages on failure.
    QString Compile(const QString& Source) {
        Script->OnCompile = [this](TVxScript& Sender) {
            Sender.Engine().RegisterFunction(QStringLiteral("procedure Print(const s: string);"),
                                             [this](pascal::TCall& Call) {
                                                 Printed << Call.Arg(0).AsString();
                                                 return true;
                                             });
        };
        Script->Script = Source.split(u'\n');
        const bool Compiled = Script->CompileScript();
        const QStringList Messages = Script->Messages();
        // Anything beyond the verdict line is a hint or an error.
        if (Compiled && Messages.size() == 1) return {};
        return Messages.join(u'\n');
    }

    std::unique_ptr<TForm1> Form;
    TVxScript* Script = nullptr;
    QStringList Printed;
};

// A call with an argument of the kind the action takes.
QString CallOf(TCustomAbstractAction* Action) {
    const QString Name = Action->ScriptName;
    if (dynamic_cast<TWidestringAction*>(Action)) return Name + QStringLiteral("('text');");
    if (dynamic_cast<TIntegerAction*>(Action)) return Name + QStringLiteral("(500);");
    if (dynamic_cast<TBooleanAction*>(Action)) return Name + QStringLiteral("(True);");
    if (dynamic_cast<TRectAction*>(Action)) return Name + QStringLiteral("(R);");
    if (dynamic_cast<TCheckAction*>(Action))
        return QStringLiteral("set") + Name + QStringLiteral("(True); ") + Name + u';';
    return Name + u';';
}

TEST_F(ScriptRegistry, EveryActionWithAScriptNameCompilesAsACall) {
    const auto Actions = Form->findChildren<TCustomAbstractAction*>();
    int Named = 0;
    for (TCustomAbstractAction* Action : Actions) {
        if (Action->ScriptName.isEmpty()) continue;
        ++Named;
        const QString Declarations =
            dynamic_cast<TRectAction*>(Action) ? QStringLiteral("var R: TRect;\n") : QString();
        const QString Source =
            Declarations + QStringLiteral("begin\n  ") + CallOf(Action) + QStringLiteral("\nend.");
        EXPECT_EQ(Compile(Source), QString()) << Source.toStdString();
    }
    // The window's commands and settings, and the manager's own (Quit, Help, ...).
    EXPECT_GT(Named, 20);
}

TEST_F(ScriptRegistry, FileFunctionsTypesAndColoursHaveTheirKnownMeaning) {
    const QString Source = QStringLiteral(R"(
var r: TRect; p: TSavePreferences; fs: TFONTSTYLES;
begin
  Print(changefileext('/videos/film.mkv', '.txt'));
  Print(extractfilename('/videos/film.mkv') + '|' + extractfilepath('/videos/film.mkv') + '|' + extractfileext('/videos/film.mkv'));
  Print(IntToHex(clRed, 6) + ' ' + IntToHex(clBlue, 6) + ' ' + IntToHex(clWhite, 6) + ' ' + IntToHex(clMaroon, 6));
  Print(IntToHex(clBtnFace, 8) + ' ' + IntToHex(clNone, 8) + ' ' + IntToHex(clDefault, 8));
  Print(IntToStr(MSecPerDay div SecsPerDay));
  p := spNone;
  Print(IntToStr(Ord(spRegistre)) + ' ' + IntToStr(Ord(p)));
  fs := [fsBold];
  if fsBold in fs then Print('bold');
  r.Right := 640; r.Bottom := 480;
  Print(IntToStr(r.Right * r.Bottom));
end.)");
    ASSERT_EQ(Compile(Source), QString());
    ASSERT_TRUE(Script->ExecuteScript()) << Script->Messages().join(u'\n').toStdString();
    EXPECT_EQ(Printed, QStringList({"/videos/film.txt", "film.mkv|/videos/|.mkv",
                                    "0000FF FF0000 FFFFFF 000080", "FF00000F 1FFFFFFF 20000000",
                                    "1000", "0 2", "bold", "307200"}));
}

}  // namespace
