/*
 * Collects actions into lists and turns the process arguments into calls on those actions. A list
 * is the hub: it records membership in one shared table, chains itself into the script engine's
 * compile handler, and gives its switch texts to a parser. The parser waits until the main window
 * is on screen, then parses the arguments into a queue and runs it entry by entry with event
 * pumping between. Because handlers and pumped events may delete actions, both the snapshots taken
 * here and the queue hold guarded pointers that are tested again before use. A list must hold its
 * actions before it is given to a parser, since actions added later are not passed on.
 */
#include "uSuperAction.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QMessageBox>
#include <QWindow>

// --- TCustomVxActionList ---

namespace {

// The one record of which list holds an action.
QHash<const QAction*, TCustomVxActionList*>& Membership() {
    // Built on first use, so a list can be created at any point of the start-up.
    static QHash<const QAction*, TCustomVxActionList*> Lists;
    return Lists;
}

}  // namespace

TCustomVxActionList::TCustomVxActionList(QObject* Owner) : QObject(Owner) {}

TCustomVxActionList::~TCustomVxActionList() {
    // Leaving the parser comes first and needs FActions intact, because RemoveActions walks this
    // list to find the entries to drop.
    SetSwitch(nullptr);
    SetPascalScript(nullptr);
    // The window may be going too: only the membership is undone.
    for (QAction* Action : std::as_const(FActions)) Membership().remove(Action);
}

// An unknown action yields the hash's default value, a null pointer.
TCustomVxActionList* TCustomVxActionList::ListOf(const QAction* Action) {
    return Membership().value(Action);
}

// A guarded copy, so that a loop over it survives changes to FActions made by the handlers it
// calls; callers must test each pointer again.
QList<QPointer<TCustomAbstractAction>> TCustomVxActionList::OwnActions() const {
    QList<QPointer<TCustomAbstractAction>> Result;
    for (QAction* Action : FActions)
        if (auto* Own = qobject_cast<TCustomAbstractAction*>(Action)) Result.append(Own);
    return Result;
}

// Climbs the owners to the nearest widget; null when the list has no widget above it, and the
// actions are then added to no window.
QWidget* TCustomVxActionList::ShortcutWindow() const {
    for (QObject* Object = parent(); Object; Object = Object->parent())
        if (auto* Widget = qobject_cast<QWidget*>(Object)) return Widget;
    return nullptr;
}

void TCustomVxActionList::AddAction(QAction* Action) {
    if (!Action || FActions.contains(Action)) return;
    // Leaving the old list first also takes the action off that list's window and ends its image
    // updates.
    if (TCustomVxActionList* Previous = ListOf(Action)) Previous->RemoveAction(Action);
    FActions.append(Action);
    Membership().insert(Action, this);
    if (QWidget* Window = ShortcutWindow()) Window->addAction(Action);
    // By now the action is half destroyed, so its address serves only as a key and is not
    // dereferenced.
    connect(Action, &QObject::destroyed, this, [this, Action]() {
        FActions.removeAll(Action);
        Membership().remove(Action);
    });
    if (auto* Own = qobject_cast<TCustomAbstractAction*>(Action)) {
        connect(Own, &TCustomAbstractAction::ImageIndexChanged, this,
                [this, Own](int Index) { ShowImage(Own, Index); });
        // The signal reports only later changes, so an index set before the action joined is
        // applied here.
        if (!Images.isEmpty() && Own->ImageIndex() >= 0) ShowImage(Own, Own->ImageIndex());
    }
}

void TCustomVxActionList::RemoveAction(QAction* Action) {
    if (!FActions.removeAll(Action)) return;
    // Drops both connections made in AddAction; otherwise this list would go on setting the icon
    // from its own Images after the action moved elsewhere.
    disconnect(Action, nullptr, this, nullptr);
    Membership().remove(Action);
    if (QWidget* Window = ShortcutWindow()) Window->removeAction(Action);
}

void TCustomVxActionList::ShowImage(TCustomAbstractAction* Action, int Index) {
    // Without images the action keeps the icon it has. With images, an index out of range clears
    // it: with three images, 2 shows the last one and 3 or -1 gives an empty icon. The handler
    // below is called either way.
    if (!Images.isEmpty())
        Action->setIcon(Index >= 0 && Index < Images.size() ? Images[Index] : QIcon());
    if (Action->OnImageChanged) Action->OnImageChanged(&Images, Index);
}

TCustomAbstractAction* TCustomVxActionList::FindByInternalId(const QString& Id) const {
    // Plain actions are passed over; when two actions share an id, the first in list order wins.
    for (QAction* Action : FActions) {
        auto* Own = qobject_cast<TCustomAbstractAction*>(Action);
        if (Own && Own->InternalId == Id) return Own;
    }
    return nullptr;
}

bool TCustomVxActionList::ForEachAction(
    const std::function<bool(TCustomAbstractAction*)>& Operation,
    const std::function<bool(TActionPrefs*)>& Event, TActionPrefs* Prefs) {
    bool Result = true;
    try {
        // A false answer is remembered but does not stop the loop: if the second of three actions
        // answers false, the third and the event still run and the result is false.
        for (const QPointer<TCustomAbstractAction>& Action : OwnActions())
            if (Action && Action->IncludePrefs && !Operation(Action)) Result = false;
        if (Event && !Event(Prefs)) Result = false;
    } catch (...) {
    }
    return Result;
}

bool TCustomVxActionList::LoadFromPrefs(TActionPrefs* Prefs) {
    return ForEachAction(
        [Prefs](TCustomAbstractAction* Action) { return Action->LoadFromPrefs(Prefs); },
        OnLoadFromPrefs, Prefs);
}

bool TCustomVxActionList::SaveToPrefs(TActionPrefs* Prefs) {
    return ForEachAction(
        [Prefs](TCustomAbstractAction* Action) { return Action->SaveToPrefs(Prefs); },
        OnSaveToPrefs, Prefs);
}

void TCustomVxActionList::TCompileHook::operator()(TVxScript& Sender) const {
    // All three tests are needed: the list still lives, this is its current hook and not an
    // earlier one, and the engine is the one it is hooked into. If A hooks in, then B, and A
    // leaves, B's saved handler still holds A's hook; its Id no longer matches, so it only passes
    // the call on.
    if (List && List->FHookId == Id && List->FPascalScript == &Sender)
        List->RegisterActions(Sender);
    else if (Saved)
        Saved(Sender);
}

void TCustomVxActionList::SetPascalScript(TVxScript* Engine) {
    // Hooking into the same engine twice would chain the list to itself.
    if (Engine == FPascalScript) return;
    if (FPascalScript) {
        // The engine gets its handler back unless another list hooked in
        // after this one; then this hook stays as a mere link.
        const TCompileHook* Top = FPascalScript->CompileHandler.target<TCompileHook>();
        // The Id is compared too, because an older hook of this same list may be on top; restoring
        // the present saved handler over that one would be wrong.
        if (Top && Top->List == this && Top->Id == FHookId)
            FPascalScript->CompileHandler = FSavedCompileHandler;
    }
    FPascalScript = Engine;
    FSavedCompileHandler = nullptr;
    FHookId = 0;
    if (!Engine) return;
    static quint64 LastHookId = 0;
    // Counting starts at 1, so 0 can stand for not hooked in.
    FHookId = ++LastHookId;
    FSavedCompileHandler = Engine->CompileHandler;
    // The hook carries its own copy of the previous handler, so it can still pass calls on after
    // the list has cleared its member or is gone.
    Engine->CompileHandler = TCompileHook{this, FHookId, FSavedCompileHandler};
}

void TCustomVxActionList::RegisterActions(TVxScript& Engine) {
    // The earlier handler runs first, so along a chain the declarations come in the order in which
    // the lists hooked in.
    if (FSavedCompileHandler) FSavedCompileHandler(Engine);
    for (const QPointer<TCustomAbstractAction>& Action : OwnActions())
        // An action without a script name is not meant to be called by one.
        if (Action && !Action->ScriptName.isEmpty()) Action->RegisterScript(FPascalScript);
}

void TCustomVxActionList::SetSwitch(TVxSwitch* Parser) {
    // Setting the same parser again does not refresh the switch texts; pass null first to have
    // them read anew.
    if (Parser == FSwitch) return;
    if (FSwitch) FSwitch->RemoveActions(this);
    FSwitch = Parser;
    if (Parser) Parser->AddActions(this);
}

// --- TVxSwitch ---

TVxSwitch::TVxSwitch(QObject* Owner) : QObject(Owner) {
    if (QCoreApplication::instance()) Arguments = QCoreApplication::arguments().mid(1);
    // The nearest widget above the owner leads to its top-level window, which becomes the main
    // window.
    for (QObject* Object = Owner; Object; Object = Object->parent())
        if (auto* Widget = qobject_cast<QWidget*>(Object)) {
            SetMainWindow(Widget->window());
            break;
        }
    if (auto* App = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(App, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState State) {
                    // Other states, such as losing the focus, are ignored.
                    if (State == Qt::ApplicationActive) Activated(QCoreApplication::instance());
                });
}

TVxSwitch::~TVxSwitch() {
    Switches.clear();
    Queue.FreeItems();
}

void TVxSwitch::SetMainWindow(QWidget* Window) {
    if (FMainWindow) {
        // The old window's filter and a pending wait on its handle must go, or its appearance
        // would count as that of the new window. FCommandLineDone is kept, so a new window does
        // not run the command line again.
        FMainWindow->removeEventFilter(this);
        if (QWindow* Handle = FMainWindow->windowHandle())
            disconnect(Handle, &QWindow::visibleChanged, this, nullptr);
    }
    FMainWindow = Window;
    FMainWindowShown = false;
    FWaitingForWindow = false;
    if (!Window) return;
    Window->installEventFilter(this);
    // A window already visible will not send the first show event that the filter waits for.
    if (Window->isVisible()) MainWindowOnScreen();
}

bool TVxSwitch::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FMainWindow && Event->type() == QEvent::Show && !Event->spontaneous() &&
        !FMainWindowShown && !FWaitingForWindow)
        WaitForWindowOnScreen();
    return QObject::eventFilter(Watched, Event);
}

void TVxSwitch::WaitForWindowOnScreen() {
    // The show's own handlers run first (the preferences load there, and
    // pump events while they do); the window reaches the screen after them.
    QWindow* Handle = FMainWindow->windowHandle();
    // With no native window, or one already visible, no signal may follow, so waiting could last
    // forever.
    if (!Handle || Handle->isVisible()) {
        MainWindowOnScreen();
        return;
    }
    FWaitingForWindow = true;
    connect(Handle, &QWindow::visibleChanged, this, [this, Handle](bool Visible) {
        if (!Visible) return;
        // One appearance is enough; later hiding and showing must not come here again.
        disconnect(Handle, &QWindow::visibleChanged, this, nullptr);
        FWaitingForWindow = false;
        MainWindowOnScreen();
    });
}

void TVxSwitch::MainWindowOnScreen() {
    // Set before the queued call, as Activated would otherwise still take the window as not shown.
    FMainWindowShown = true;
    // Also for platforms that never report the application active.
    QMetaObject::invokeMethod(
        this, [this]() { Activated(FMainWindow); }, Qt::QueuedConnection);
}

void TVxSwitch::Activated(QObject* Sender) {
    // Without a main window there is nothing to wait for, and the first activation runs the
    // command line.
    const bool BeforeShow = FMainWindow && !FMainWindowShown;
    if (FCommandLineDone || BeforeShow) {
        if (OnActivate) OnActivate(Sender);
        return;
    }
    try {
        ApplicationActivate(Sender);
    } catch (const std::exception& Error) {
        // The application's last word on a command that failed.
        QMessageBox::critical(FMainWindow, QApplication::applicationName(),
                              QString::fromLocal8Bit(Error.what()));
    }
}

void TVxSwitch::ApplicationActivate(QObject* Sender) {
    // Set before the handler, which may pump events: a second activation meanwhile then only calls
    // OnActivate.
    FCommandLineDone = true;
    if (OnActivate) OnActivate(Sender);
    ProcessCommandLine();
}

void TVxSwitch::AddActions(TCustomVxActionList* List) {
    // The switch text is copied, so changing an action's Switch afterwards has no effect on
    // parsing.
    for (QAction* Action : List->Actions())
        if (auto* Own = qobject_cast<TCustomAbstractAction*>(Action))
            Switches.append({Own->Switch, Own});
}

void TVxSwitch::RemoveActions(TCustomVxActionList* List) {
    for (QAction* Action : List->Actions()) {
        const auto Entry =
            std::find_if(Switches.begin(), Switches.end(),
                         [Action](const TSwitchEntry& E) { return E.Action == Action; });
        if (Entry != Switches.end()) Switches.erase(Entry);
    }
}

TCustomAbstractAction* TVxSwitch::FindAction(const QString& Name) {
    // With no switches known, even "quit" and the default action are not considered.
    if (Switches.isEmpty()) return nullptr;
    const QString Lower = Name.toLower();
    if (Lower.isEmpty()) return DefaultAction;
    // Tested before the actions, so an action whose switch is "quit" cannot be reached by that
    // name. Null means that nothing is queued; only the flag remains.
    if (Lower == u"quit") {
        QuitRequested = true;
        return nullptr;
    }
    for (const TSwitchEntry& Entry : Switches)
        if (Entry.Action && Entry.Text.compare(Lower, Qt::CaseInsensitive) == 0)
            return Entry.Action;
    // An unknown name falls to the default action, which then receives the text after "=", or an
    // empty text.
    return DefaultAction;
}

void TVxSwitch::ParseParam(const QString& Argument) {
    TSwitchKind Kind = skBare;
    QString Name;
    QString Text = Argument;
    const QChar First = Argument.isEmpty() ? QChar() : Argument.at(0);
#ifndef Q_OS_WIN
    // Here a file name begins with "/" too: an existing file, or a name whose
    // switch part holds a folder separator, so that a missing file still
    // reaches the open action under the name the user gave.
    const qsizetype SwitchEnd = Argument.indexOf(u'=');
    // Only the part before "=" is searched for a second slash: "/home/a.mkv" is a file name, while
    // "/open=/home/a.mkv" has the switch part "/open" and stays a switch.
    const QString SwitchPart = SwitchEnd < 0 ? Argument : Argument.left(SwitchEnd);
    const bool FileName =
        First == u'/' && (SwitchPart.indexOf(u'/', 1) >= 0 || QFileInfo(Argument).isFile());
#else
    const bool FileName = false;
#endif
    if (!FileName && (First == u'+' || First == u'-' || First == u'/')) {
        Kind = First == u'+' ? skPlus : First == u'-' ? skMinus : skSlash;
        const qsizetype Equals = Argument.indexOf(u'=');
        // "/tol=5" gives the name "tol" and the text "5"; "+grid" gives "grid" and an empty text.
        // "/=x" leaves the name empty, so "x" goes to the default action.
        if (Equals >= 1) {
            Name = Argument.mid(1, Equals - 1).toLower();
            Text = Argument.mid(Equals + 1);
        } else {
            Name = Argument.mid(1).toLower();
            Text.clear();
        }
    }
    TCustomAbstractAction* Action = Name.isEmpty() ? DefaultAction.data() : FindAction(Name);
    if (Action) Queue.Add(std::make_unique<TActionEx>(Action, Text, Kind));
}

void TVxSwitch::ParseCommandLine() {
    if (FExecuting) return;  // the queue is in use
    Queue.FreeItems();
    for (const QString& Argument : Arguments) {
        // An empty argument ends the command line.
        if (Argument.isEmpty()) break;
        ParseParam(Argument);
    }
}

void TVxSwitch::ProcessCommandLine() {
    // The queue pumps events; a command line is not started inside another.
    if (FExecuting) return;
    ParseCommandLine();
    struct EmptyQueue {
        TSuperList<TActionEx>& Queue;
        ~EmptyQueue() { Queue.FreeItems(); }
    } Done{Queue};
    // The guard above empties the queue on every way out, exceptions included.
    if (Queue.Count() > 0)
        RunQueue();
    else if (QuitRequested && FMainWindow)
        FMainWindow->close();  // nothing to do but quit
    else if (OnNoCommandLine)
        OnNoCommandLine(nullptr);
}

void TVxSwitch::RunQueue() {
    if (Queue.Count() == 0 || FExecuting) return;
    FExecuting = true;
    // Closing and the end of the run happen also when an action failed.
    struct Finish {
        TVxSwitch& Parser;
        ~Finish() {
            // The window closes while FExecuting is still true, so events handled during the close
            // cannot start another run.
            if (Parser.QuitRequested && Parser.FMainWindow) Parser.FMainWindow->close();
            Parser.FExecuting = false;
        }
    } Done{*this};
    // The count is read anew each round, so an entry added while events are pumped is run as well.
    for (int Index = 0; Index < Queue.Count(); ++Index) {
        QCoreApplication::processEvents();
        const bool Taken = RunEntry(*Queue.Items(Index));
        QCoreApplication::processEvents();
        // What follows was meant with that value: a repair after /tol=0
        // would cut the video away.
        if (!Taken) break;
    }
}

bool TVxSwitch::RunEntry(const TActionEx& Entry) {
    TCustomAbstractAction* Action = Entry.Action;
    // The action was deleted while its entry waited; the entry is dropped and the run goes on.
    if (!Action) return true;
    // Tested only when its turn comes, so an earlier entry may have enabled or disabled this
    // action. Being disabled does not end the run, unlike a refused value.
    if (!Action->isEnabled()) {
        Skipped << Action->Switch;
        return true;
    }
    auto* Check = qobject_cast<TCheckAction*>(Action);
    // "+name" and "-name" without a value switch a flag on and off, as they
    // do a two-state action.
    auto* Flag = qobject_cast<TBooleanAction*>(Action);
    if (Flag && Entry.Text.isEmpty() && (Entry.Kind == skPlus || Entry.Kind == skMinus)) {
        Flag->SetValue(Entry.Kind == skPlus);
        return true;
    }
    // Flags written with a slash or with a value also come here and take their text through
    // ApplyText.
    if (!Check) {
        if (Action->ApplyText(Entry.Text)) return true;
        Refused << Action->Switch;
        return false;
    }
    // For a two-state action only the prefix counts, and any text is ignored: "+name" checks,
    // "-name" unchecks, "/name" toggles, and an argument without a prefix changes nothing.
    switch (Entry.Kind) {
        case skPlus:
            Check->SetChecked(true);
            break;
        case skMinus:
            Check->SetChecked(false);
            break;
        case skSlash:
            Check->SetChecked(!Check->Checked());
            break;
        case skBare:
            break;
    }
    return true;
}
