#pragma once

// Action lists that know the program's actions: they load and save them
// through the preferences, declare them to the script engine at every
// compilation and hand their switches to the command-line parser. Also the
// parser itself, with the queue of commands it builds.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "uScriptAction.h"
#include "uVxScript.h"

class TVxSwitch;

// A list that owns its objects.
template <class T>
class TSuperList {
public:
    int Count() const { return int(FItems.size()); }
    T* Items(int Index) const { return FItems[std::size_t(Index)].get(); }
    void Add(std::unique_ptr<T> Item) { FItems.push_back(std::move(Item)); }
    // Frees the objects from the last to the first, then empties the list.
    void FreeItems() {
        while (!FItems.empty()) FItems.pop_back();
    }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

enum TSwitchKind : std::uint8_t { skPlus = 0, skMinus = 1, skSlash = 2, skBare = 3 };

// One command of the command line, waiting in the parser's queue.
class TActionEx {
public:
    TActionEx(TCustomAbstractAction* AAction, const QString& AText, TSwitchKind AKind)
        : Action(AAction), Text(AText), Kind(AKind) {}

    // Not owned; forgotten when the action goes before its turn.
    QPointer<TCustomAbstractAction> Action;
    QString Text;
    TSwitchKind Kind;
};

class TCustomVxActionList : public QObject {
    Q_OBJECT
public:
    using TListLoadEvent = std::function<bool(TActionPrefs* gp)>;
    using TListSaveEvent = std::function<bool(TActionPrefs* gp)>;

    // The actions' shortcuts work in the window that holds the list.
    explicit TCustomVxActionList(QObject* Owner = nullptr);
    ~TCustomVxActionList() override;

    TListLoadEvent OnLoadFromPrefs;
    TListSaveEvent OnSaveToPrefs;
    TImageList Images;

    const QList<QAction*>& Actions() const { return FActions; }
    int ActionCount() const { return int(FActions.size()); }
    // Plain actions are held too; only the program's actions take part in the
    // operations below. An action is in one list at most: adding it here
    // takes it out of the list that held it.
    void AddAction(QAction* Action);
    void RemoveAction(QAction* Action);
    // The list that holds the action, none when it is in no list.
    static TCustomVxActionList* ListOf(const QAction* Action);

    // Case matters.
    TCustomAbstractAction* FindByInternalId(const QString& Id) const;
    // Every action marked for the preferences, in list order, then the list's
    // event. False when any of them answered false; the others still ran.
    bool LoadFromPrefs(TActionPrefs* Prefs);
    bool SaveToPrefs(TActionPrefs* Prefs);

    // The compile hook: the handler this list replaced, then the declarations
    // of this list's actions.
    void RegisterActions(TVxScript& Engine);

protected:
    TVxScript* PascalScript() const { return FPascalScript; }
    // Chains the list in front of the engine's compile handler.
    void SetPascalScript(TVxScript* Engine);
    TVxSwitch* Switch() const { return FSwitch; }
    // The old parser forgets this list's actions and the new one learns them
    // with their switches as they are now.
    void SetSwitch(TVxSwitch* Parser);

private:
    // Calls the list's compile hook while the list is hooked in through it,
    // else only the handler it replaced: a list that left the engine, or
    // hooked in again since, stays in the chain as a mere link.
    struct TCompileHook {
        QPointer<TCustomVxActionList> List;
        quint64 Id;
        TVxScript::TCompileEvent Saved;
        void operator()(TVxScript& Sender) const;
    };

    QWidget* ShortcutWindow() const;
    // Shows the action's image from Images and tells the action's handler.
    void ShowImage(TCustomAbstractAction* Action, int Index);
    // The program's actions of the list, in order, each forgotten when it
    // goes: handlers may add or delete actions meanwhile.
    QList<QPointer<TCustomAbstractAction>> OwnActions() const;
    // The load or save of every action marked for the preferences, then the
    // list's event.
    bool ForEachAction(const std::function<bool(TCustomAbstractAction*)>& Operation,
                       const std::function<bool(TActionPrefs*)>& Event, TActionPrefs* Prefs);

    QList<QAction*> FActions;
    QPointer<TVxScript> FPascalScript;
    QPointer<TVxSwitch> FSwitch;
    TVxScript::TCompileEvent FSavedCompileHandler;
    // Which hook of the engine's chain is this list's own; 0 when none.
    quint64 FHookId = 0;
};

// The list that a window places.
class TVxActionList : public TCustomVxActionList {
    Q_OBJECT
public:
    using TCustomVxActionList::PascalScript;
    using TCustomVxActionList::SetPascalScript;
    using TCustomVxActionList::SetSwitch;
    using TCustomVxActionList::Switch;
    using TCustomVxActionList::TCustomVxActionList;
};

// Creates an action that a component makes in code: owned by the list's
// window, in the list, of category "internal".
template <class TAction>
TAction* CreateInternal(const QString& InternalId, TCustomVxActionList* List) {
    auto* Action = new TAction(List);
    Action->InternalId = InternalId;
    List->AddAction(Action);
    Action->Category = QStringLiteral("internal");
    return Action;
}

// The command-line parser: turns the program's arguments into a queue of
// actions and applies it once, at the application's first activation after
// the main window was shown.
class TVxSwitch : public QObject {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    struct TSwitchEntry {
        QString Text;
        QPointer<TCustomAbstractAction> Action;
    };

    // The main window is the window of Owner, when Owner is a widget.
    explicit TVxSwitch(QObject* Owner = nullptr);
    ~TVxSwitch() override;

    QList<TSwitchEntry> Switches;
    TSuperList<TActionEx> Queue;
    QPointer<TCustomAbstractAction> DefaultAction;
    TNotifyEvent OnActivate;
    TNotifyEvent OnNoCommandLine;
    bool QuitRequested = false;
    // The entries not carried out because their action was disabled (a Fix
    // without mkvmerge), as the command line gave them.
    QStringList Skipped;
    // The switch whose value its action refused (/tol=abc); the entries
    // after it are not run.
    QStringList Refused;
    // The arguments of the process, without the program's name.
    QStringList Arguments;

    bool Executing() const { return FExecuting; }
    QWidget* MainWindow() const { return FMainWindow; }
    // Watches the window's first show: the command line runs after it.
    void SetMainWindow(QWidget* Window);

    void AddActions(TCustomVxActionList* List);
    void RemoveActions(TCustomVxActionList* List);
    void ParseParam(const QString& Argument);
    TCustomAbstractAction* FindAction(const QString& Name);
    void ParseCommandLine();
    void ProcessCommandLine();
    void RunQueue();
    // The first activation: the owner's handler, then the command line.
    void ApplicationActivate(QObject* Sender);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Every activation of the application comes here; only the first one
    // after the main window's show runs the command line.
    void Activated(QObject* Sender);
    // False when the action refused the entry's value.
    bool RunEntry(const TActionEx& Entry);
    void WaitForWindowOnScreen();
    void MainWindowOnScreen();

    QPointer<QWidget> FMainWindow;
    bool FExecuting = false;
    // The main window has reached the screen, its show handled to the end.
    bool FMainWindowShown = false;
    bool FWaitingForWindow = false;
    bool FCommandLineDone = false;
};
