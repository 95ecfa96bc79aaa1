// The script page with a recorded macro and the help window on a list of
// typical actions, to look at them as a user would:
// `varnock-actions-demo --script-png page.png --help-png help.png` writes
// the pictures and quits; without options both windows stay open.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

#include "uHelpForm.h"
#include "uScriptFrame.h"
#include "uSuperAction.h"

namespace {

// Name carries a two-letter prefix that mid(2) cuts off for the script name and the caption:
// "waOpenFile" becomes "OpenFile". The full name stays as the action's own name. Names shorter
// than three characters would leave both empty.
template <class TAction>
TAction* Add(TCustomVxActionList* List, const QString& Name, const QString& Switch,
             const QString& Shortcut, const QString& Hint) {
    auto* Action = CreateInternal<TAction>(Name, List);
    Action->SetName(Name);
    Action->ScriptName = Name.mid(2);
    Action->SetCaption(Name.mid(2));
    Action->Switch = Switch;
    // Without a shortcut the setter isn't called at all, so the action keeps whatever it was
    // created with.
    if (!Shortcut.isEmpty()) Action->SetShortCut(QKeySequence(Shortcut));
    Action->SetHint(Hint);
    return Action;
}

// Writes PNG whatever extension FileName has. A failure is reported on stderr and passed back, so
// that main can turn it into the exit code.
bool SavePicture(const QPixmap& Picture, const QString& FileName) {
    if (Picture.save(FileName, "PNG")) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(FileName));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication App(argc, argv);
    App.setApplicationName(QStringLiteral("Varnock"));
    QCommandLineParser Options;
    Options.setApplicationDescription("Shows the script page and the help window.");
    Options.addHelpOption();
    const QCommandLineOption ScriptPng("script-png", "Write a picture of the script page.", "file");
    const QCommandLineOption HelpPng("help-png", "Write a picture of the help window.", "file");
    // The default makes the help window open on a known action when the option isn't given.
    const QCommandLineOption Shown("help-action", "The action the help window shows.", "name",
                                   "OpenFile");
    Options.addOption(Shown);
    Options.addOption(ScriptPng);
    Options.addOption(HelpPng);
    // Has to follow the addOption calls: process() ends the program on an option it doesn't know,
    // and also after printing the help.
    Options.process(App);

    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Varnock scripts"));
    Window.resize(DesignPixels(745), DesignPixels(506));
    auto* Frame = new TScriptFrame(&Window);
    // Sized once from the window; nothing here makes the frame follow a later resize.
    Frame->resize(Window.size());

    // Locals are destroyed in reverse order, so both lists go before Window and after HelpForm,
    // which is handed pointers to them. Keep the declarations in this order.
    TVxActionList Manager(&Window);
    auto* Help = Add<TCheckAction>(&Manager, "caHelp", "h", "F12", QString());
    Help->TrueHint = QStringLiteral("Hide the help window");
    Help->FalseHint = QStringLiteral(
        "Show the <b>help window</b>: every action, its shortcut, "
        "its script procedure and its switch");
    Help->SetDefaultValue(false);
    Add<TNopeAction>(&Manager, "naAbout", QString(), QString(),
                     QStringLiteral("About Varnock and its version"));
    auto* ScriptPage = Add<TCheckAction>(&Manager, "caScript", "s", "F11", QString());
    ScriptPage->Variables = QStringLiteral("fDoTrue");
    ScriptPage->FalseHint = QStringLiteral("Show the script page");

    TVxActionList Main(&Window);
    auto* Open = Add<TWidestringAction>(&Main, "waOpenFile", "o", "Ctrl+O",
                                        QStringLiteral("Open a Matroska file and look for gaps"));
    Open->Comments = QStringList{
        QStringLiteral("Analyses the file and shows every gap in the report."),
        QStringLiteral("From a script: <b>OpenFile('/home/me/Videos/film.mkv');</b>"),
        QStringLiteral("From the command line: <b>varnock /o=\"/home/me/Videos/film.mkv\"</b>")};
    // Supplies a file name in code, so no user has to choose one. The apostrophe is deliberate
    // material for the macro: a Pascal string literal must double it, as in 'Director''s cut.mkv'.
    Open->OnPrepare = [](QString& Name) {
        Name = QDir::homePath() + QStringLiteral("/Videos/Director's cut.mkv");
        return true;
    };
    auto* Fix = Add<TNopeAction>(&Main, "naFix", "fix", "F2",
                                 QStringLiteral("Repair the file with mkvmerge"));
    auto* Tolerance = Add<TIntegerAction>(&Main, "iaTolerance", "tol", QString(),
                                          QStringLiteral("Smallest jump reported as a gap, in ms"));
    auto* AutoFix = Add<TBooleanAction>(&Main, "baAutoFix", "af", QString(),
                                        QStringLiteral("Repair at once after the analysis"));
    Add<TRectAction>(&Main, "raFormSave", QString(), QString(),
                     QStringLiteral("Bounds of the main window"));

    // Both lists share the frame's one script object, and are connected to it before the macro
    // below begins, so that actions from either can meet in the same script.
    Manager.SetPascalScript(Frame->VxScript);
    Main.SetPascalScript(Frame->VxScript);

    // A macro as a user records it, then run once from the page.
    Frame->BitBtn1Click();
    // The four steps between the two button calls cover different kinds of action: a text, an
    // integer, a Boolean and a plain command.
    Open->trigger();
    Tolerance->SetValue(800);
    AutoFix->SetValue(false);
    Fix->trigger();
    Frame->BitBtn2Click();
    // Comes after the second button call, so the run starts only once the recorded steps are
    // complete.
    Frame->ExecuteBtnClick();

    THelpForm HelpForm;
    HelpForm.AddList(QStringLiteral("main"), &Manager);
    HelpForm.AddList(QStringLiteral("actions"), &Main);
    // Searches from the last page to the first and stops at the first hit, so a name present on
    // several pages is shown on the last of them. The match is on the start of the text and
    // ignores case: "fi" finds "Fix". With no match the help window keeps its initial selection.
    for (int Page = HelpForm.pc->count() - 1; Page >= 0; --Page) {
        QListWidget* Box = HelpForm.ListBoxOn(Page);
        const auto Found = Box->findItems(Options.value(Shown), Qt::MatchStartsWith);
        if (Found.isEmpty()) continue;
        HelpForm.pc->setCurrentIndex(Page);
        Box->setCurrentItem(Found.first());
        break;
    }

    Window.show();
    Frame->ShowFrame();
    // Offset from the main window so that neither hides the other completely.
    HelpForm.move(Window.x() + 40, Window.y() + 40);
    HelpForm.show();
    // Without a picture option the program runs as an ordinary one until its windows are closed.
    // One option is enough to take the other path, where both windows are still shown but only the
    // requested pictures are written.
    if (!Options.isSet(ScriptPng) && !Options.isSet(HelpPng)) return App.exec();

    // Let the windows be mapped and drawn before the pictures are taken.
    QTimer::singleShot(500, [&] {
        bool Saved = true;
        if (Options.isSet(ScriptPng))
            Saved = SavePicture(Window.grab(), Options.value(ScriptPng)) && Saved;
        // SavePicture stands before && so that the second picture is still attempted when the
        // first failed, while Saved remembers the failure.
        if (Options.isSet(HelpPng))
            Saved = SavePicture(HelpForm.grab(), Options.value(HelpPng)) && Saved;
        App.exit(Saved ? 0 : 1);
    });
    // The timer can fire only inside this loop. Its App.exit value is returned here, and the
    // locals it captured by reference stay alive until then.
    return App.exec();
}
