#pragma once
// The main window: the user names a Matroska file, the window analyses it at
// once, shows the report of its gaps, and repairs it through mkvmerge on
// request. Every command is an action of its list, so the tool bar, the keys,
// the report's links, the command line and scripts all go the same way.

#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <atomic>
#include <memory>

#include "FailureReasons.h"
#include "Jumps.h"
#include "Workflow.h"
#include "uMatroskaRepair.h"
#include "uPreferences.h"
#include "uScriptAction.h"
#include "uSuperAction.h"

class QFileDialog;
class QFrame;
class QStatusBar;
class QToolBar;
class QToolButton;
class TAnalyseFichierMKV;
class TLinkEdit;
class TVxScript;
class TTextGauge;
class TTimelineStrip;
class TOptionsFrame;
class TVxAppliMan;

// Keeps a push button's caption, hint and enabled state equal to those of the
// action it is bound to, and clicks it through the action.
class TActionButtonLink {
public:
    explicit TActionButtonLink(QPushButton* Button)
        : FButton(Button), FMinimumWidth(Button->minimumWidth()) {}
    ~TActionButtonLink() { Unbind(); }
    TActionButtonLink(const TActionButtonLink&) = delete;
    TActionButtonLink& operator=(const TActionButtonLink&) = delete;

    void Bind(QAction* Action);
    QAction* Action() const { return FAction; }

private:
    void Unbind();
    void Update();

    QPushButton* FButton;
    // The button's own; a longer caption widens it, with room around it.
    int FMinimumWidth;
    QPointer<QAction> FAction;
    QMetaObject::Connection FChanged;
    QMetaObject::Connection FClicked;
};

// A one-line caption that is shortened in its middle where the window is too
// narrow for it; the caption itself stays whole.
class TStaticText : public QLabel {
    Q_OBJECT
public:
    explicit TStaticText(const QString& Caption, QWidget* Parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Caption);

protected:
    void resizeEvent(QResizeEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    void ShowCaption();
    QString FCaption;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // ScriptEngine, when given, learns the window's actions and TRect.
    explicit TForm1(QWidget* Parent = nullptr, TVxScript* ScriptEngine = nullptr);
    ~TForm1() override;

    // Components
    QToolBar* ToolBar1 = nullptr;
    QToolButton* tbOpen = nullptr;
    QWidget* sep = nullptr;
    QToolButton* tbPaste = nullptr;
    QToolButton* tbParentFolder = nullptr;
    QToolButton* tbHelp = nullptr;
    QToolButton* tbScript = nullptr;
    QToolButton* tbAbout = nullptr;
    QToolButton* tbOptions = nullptr;
    QToolButton* tbQuit = nullptr;
    QFrame* Bevel1 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TTextGauge* gauge = nullptr;
    // The analysed file's timeline, shown with its report.
    TTimelineStrip* Timeline = nullptr;
    TLinkEdit* leComment = nullptr;
    QPushButton* MainBtn = nullptr;
    // Beside the main button, where a state offers two next steps.
    QPushButton* SecondBtn = nullptr;
    // How the report was made, above it.
    QLabel* labMode = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusText = nullptr;
    TVxActionList* al = nullptr;
    TOrvanePreferences* gp = nullptr;
    TVxAppliMan* am = nullptr;
    // The Settings page, built when first shown or asked for, so that the
    // window appears at once; from then on it mirrors the settings' actions.
    TOptionsFrame* OptionsFrame();
    TImageList ilmain;

    // The window's actions
    TWidestringAction* waOpenFile = nullptr;
    TNopeAction* naPasteFile = nullptr;
    TNopeAction* naAbort = nullptr;
    TWidestringAction* waOpenParentFolder = nullptr;
    TWidestringAction* waFichiermkvmerge = nullptr;
    TWidestringAction* waSaveFolder = nullptr;
    TBooleanAction* baSameFolder = nullptr;
    TNopeAction* naFix = nullptr;
    TWidestringAction* waTempFolder = nullptr;
    TIntegerAction* iaTolerance = nullptr;
    TBooleanAction* baEnchainer = nullptr;
    TBooleanAction* baPrecise = nullptr;
    TWidestringAction* waRunScript = nullptr;
    // The next steps the result states offer.
    TNopeAction* naAnalyseAgain = nullptr;
    TNopeAction* naOpenAnother = nullptr;
    TNopeAction* naShowInFolder = nullptr;
    TNopeAction* naOpenNewFile = nullptr;
    // The preference modes, in the manager's list.
    TNopeAction* naPrefsIni = nullptr;
    TNopeAction* naPrefsNone = nullptr;
    TNopeAction* naPrefsReg = nullptr;

    // The analyser of the file opened last, or none.
    TAnalyseFichierMKV* Mkv() const { return FWork ? FWork->Analyser() : nullptr; }
    // The road of the file opened last, with its report; none before.
    TFileWorkflow* Work() const { return FWork.get(); }
    const QString& Destination() const { return FDestination; }
    bool MkvmergeFound() const { return FMkvmergeFound; }
    // An analysis or a repair is under way.
    bool Running() const { return FRunning; }
    // A file given during a run, opened when the run ends.
    const QString& PendingFile() const { return FPendingFile; }
    QAction* MainAction() const { return FMainBtnLink->Action(); }
    // The second button's action; none where the state offers one step.
    QAction* SecondAction() const { return FSecondBtnLink->Action(); }
    // The open dialog, built when first asked for.
    QFileDialog* OpenDialog();
    // What the window's analyses report their progress to, on the window's
    // thread (the gauge); a test may wrap it.
    TAnalysisObserver AnalysisObserver;

    // Handlers
    bool waOpenFilePrepare(QString& FileName);
    void waOpenFileApply(const QString& FileName);
    void naPasteFileApply();
    void naAbortApply();
    void naFixApply();
    bool waOpenParentFolderPrepare(QString& FileName);
    void waOpenParentFolderApply(const QString& FileName);
    bool waFichiermkvmergeDefault(QString& Default);
    bool waSaveFolderDefault(QString& Default);
    bool waTempFolderDefault(QString& Default);
    void waFichiermkvmergeApply(const QString& Path);
    void waSaveFolderApply(const QString& Folder);
    void waTempFolderApply(const QString& Folder);
    void baSameFolderApply(bool Value);
    void baEnchainerApply(bool Value);
    void baPreciseApply(bool Value);
    void waRunScriptApply(const QString& FileName);
    void naAnalyseAgainApply();
    void naOpenAnotherApply();
    void naShowInFolderApply();
    void naOpenNewFileApply();
    // A script run from the command line failed to compile or to run.
    bool ScriptFailed() const { return FScriptFailed; }
    // An open, an analysis or a repair failed or was stopped during this run.
    bool CommandFailed() const { return FCommandFailed; }
    // Nobody is there to answer: /quit was given, or a signal asked to quit.
    bool Unattended() const;
    // The program's exit status: 1 a script given with /run failed; when
    // unattended, 2 an open, an analysis or a repair failed, a command of the
    // command line could not be carried out, or the preferences could not be
    // saved; else 0.
    int ExitStatus() const;
    void iaToleranceApply(std::int32_t Value);
    bool iaTolerancePrepare(std::int32_t& Value);
    // A tolerance from a switch or the settings file that was not taken.
    void iaToleranceRefused(const QString& Message);
    void naPrefsRegApply();
    void naPrefsIniApply();
    void naPrefsNoneApply();
    void OptionsFramefeMkvMergeAfterDialog(QObject* Sender, const QString& FileName);
    void OptionsFramedeSaveFolderAfterDialog(QObject* Sender, const QString& Folder);
    void OptionsFramedeTempFolderAfterDialog(QObject* Sender, const QString& Folder);
    void OptionsFramecbSameFolderClick(QObject* Sender);
    void OptionsFramecbEnchainerClick(QObject* Sender);
    void OptionsFramecbPreciseClick(QObject* Sender);
    void OptionsFrameEdToleranceExit(QObject* Sender);
    void OptionsFramergPrefsClick(QObject* Sender);
    void gpChangeMode(TSavePreferences Mode);
    void gpLoadPrefs(TOrvanePreferences* Prefs);
    void gpSavePrefs(TOrvanePreferences* Prefs);
    void leCommentCustomLinkClick(const QString& Link);
    void leCommentCustomLinkHint(const QString& Link, QString& Hint);
    void applicationActivate(QObject* Sender);
    // One of the five buttons at the right of the tool bar, shown once it has
    // an action.
    void BindToolButton(QToolButton* Button, QAction* Action);
    // The names dropped on the window, in their order.
    void DropFiles(const QStringList& Names);

    void RunAnalysis();
    void RunFix();
    // Quit as a signal asks it: no question about the preferences, the run
    // under way aborted and its files removed, and the program ends whatever
    // other windows are open.
    void QuitWithoutQuestion();
    // The gaps a repair would close (the jumps in precise mode); none before
    // an analysis.
    int FixableGapCount() const;
    // The report's offer when the frame-level check found more: precise mode
    // on, and the file analysed again in it.
    void AnalysePrecisely();
    // The frame-level check of the last analysis, made in both modes.
    const TFrameCheck& FrameCheck() const { return FWork ? FWork->FrameCheck() : FNoCheck; }
    // The last analysis, its report and its Fix are in precise mode.
    bool PreciseReport() const { return FWork && FWork->Options().Precise; }

    // Display states
    void ShowWelcome();
    void ShowAnalysing();
    void ShowReport();
    void ShowAnalysisError();
    void ShowAnalysisAborted();
    void ShowOpenError(const QString& FileName, int OpenError);
    void ShowCreating();
    void ShowCreated();
    void ShowSaveFolderError(const QString& Folder);
    void ShowFixError();
    void ShowFixAborted();
    // A sentence added under what the report shows.
    void ShowNote(const QString& Message);

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    // Tab skips what a page of the manager covers: only what is seen is a stop.
    bool focusNextPrevChild(bool Next) override;
    void dropEvent(QDropEvent* Event) override;

private:
    void CreateComponents();
    void CreateActions();
    void BindToolBar();
    void FormCreate(TVxScript* ScriptEngine);
    // The manager's built-in actions as this window shows them, and the
    // preference modes in its list.
    void ConfigureManager();
    void BindOptionsFrame();
    // The first control of a page shown takes the focus from what it covers.
    void FocusIntoPage(QWidget* Panel);
    // The page shows the settings as their actions hold them.
    void MirrorSettings();
    void FormShow();

    void AnalysisProgress(float Percent);
    void MkvmergeProgress(int Percent);

    // Sets the report's text, binds the main button (and the second one, shown
    // only with an action) and hides the gauge or shows it at 0.
    void ShowState(const QString& Text, QAction* ButtonAction, bool GaugeShown,
                   QAction* SecondAction = nullptr);
    // The same for a text shown part by part (a long report).
    void ShowState(const QStringList& Parts, QAction* ButtonAction, bool GaugeShown,
                   QAction* SecondAction = nullptr);
    // The state's action on the main button, or the abort while a script runs.
    void BindMainButton(bool ScriptRunning);
    void BindMainButton();
    void MissingMkvmergeText(QString& Text) const;
    // Whether Fix needs mkvmerge for the file analysed (or, before one, in
    // the mode set); Fix is enabled when it does not or mkvmerge is there.
    bool RepairNeedsMkvmerge() const;
    void UpdateFixEnabled();
    // The commands on the file opened last and on the file made last, with
    // their hints, as those files are now.
    void UpdateFileActions();
    // The paste command and its hint, as the clipboard is now.
    void UpdatePaste();
    // The report again, when what it says about the settings changed.
    void RefreshReport();
    // The desktop could not show Path: the report says so.
    void SayNotShown(const QString& Path);
    // After a run: the file given meanwhile, if any, is opened now.
    void OpenPendingFile();
    // An aborted repair leaves no unfinished file; after a quit from outside,
    // no timestamp files either.
    void DiscardAbortedRepair();

    // An open, an analysis or a repair failed: counted for the exit status
    // and, unattended, Why said on standard error.
    void FailCommand(const QString& Why);
    // A /run script's report, when Failed of its commands did not work: the
    // verdict says so instead of a success.
    static void SayFailedCommands(QStringList& Messages, int Failed);
    // Switches of the command line that were not carried out (their action
    // disabled), and why, on standard error.
    void SaySkippedSwitches() const;

    std::unique_ptr<TFileWorkflow> FWork;
    const TFrameCheck FNoCheck;
    QString FDestination;
    bool FMkvmergeFound = false;
    bool FRunning = false;
    // The abort command came during the analysis under way, which reads it
    // on its own thread.
    std::atomic<bool> FAbortAnalysis{false};
    bool FQuitting = false;
    QString FPendingFile;
    TRepairRun FRepairRun;
    std::unique_ptr<TActionButtonLink> FMainBtnLink;
    std::unique_ptr<TActionButtonLink> FSecondBtnLink;
    QPointer<QAction> FStateAction;
    // The analysed state is on screen, so a change of mkvmerge shows in it.
    bool FReportShown = false;
    // The report is to be drawn again at the next turn of the event loop.
    bool FRefreshAsked = false;
    QStringList FStateParts;
    QFileDialog* FOpenDialog = nullptr;
    QPointer<TOptionsFrame> FOptionsFrame;
    QPointer<TVxScript> FScriptEngine;
    bool FShown = false;
    bool FScriptFailed = false;
    bool FCommandFailed = false;
    // Opens, analyses and repairs that failed or were stopped in this run.
    int FFailedCommands = 0;
};
