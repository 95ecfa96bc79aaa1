// Feeds arbitrary command lines to the switch parser: the input is split into
// arguments at line feeds, parsed, and the queue applied to actions of every
// kind (texts, integers, Booleans, rectangles, check actions, plain commands),
// as a program started with those arguments would. No argument may crash it.
// Built for libFuzzer with -DVARNOCK_FUZZ=ON under clang, and always as a
// replay program (FuzzReplay.cpp).

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uWndComponent.h"

namespace {

struct Program {
    Program() {
        // Widgets without a display: the parser's actions are QActions.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int Argc = 1;
        static char Name[] = "switch-fuzzer";
        static char* Argv[] = {Name, nullptr};
        App = new QApplication(Argc, Argv);
        Window = new QWidget;
        Manager = new TVxActionComponent(Window);
        Main = new TVxActionList(Window);
        Parser = new TVxSwitch(Manager);
        Add<TCheckAction>(Manager, "Script", "s");
        Add<TNopeAction>(Manager, "Quit", "");
        Add<TIntegerAction>(Main, "Tolerance", "tol");
        Add<TWidestringAction>(Main, "SaveFolder", "sv");
        Add<TBooleanAction>(Main, "MoveOn", "mo");
        Add<TRectAction>(Main, "FormSave", "fs");
        Add<TNopeAction>(Main, "Fix", "fix");
        Open = Add<TWidestringAction>(Main, "OpenFile", "o");
        Manager->SetSwitch(Parser);
        Main->SetSwitch(Parser);
    }
    template <class TAction>
    TAction* Add(TCustomVxActionList* List, const char* ScriptName, const char* Switch) {
        auto* Action = CreateInternal<TAction>(QLatin1String(ScriptName), List);
        Action->ScriptName = QLatin1String(ScriptName);
        Action->Switch = QLatin1String(Switch);
        return Action;
    }

    QApplication* App;
    QWidget* Window;
    TVxActionComponent* Manager;
    TVxActionList* Main;
    TVxSwitch* Parser;
    TWidestringAction* Open;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Program* program = new Program;  // lives as long as the process
    TVxSwitch& parser = *program->Parser;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The first byte says whether bare arguments have an action to go to.
    parser.DefaultAction = size > 0 && (data[0] & 1) ? program->Open : nullptr;
    parser.Arguments.clear();
    for (const QByteArray& argument : bytes.mid(size > 0 ? 1 : 0).split('\n'))
        parser.Arguments << QString::fromUtf8(argument);
    parser.QuitRequested = false;
    parser.ParseCommandLine();
    parser.RunQueue();
    parser.Queue.FreeItems();
    return 0;
}
