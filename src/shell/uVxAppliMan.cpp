/*
 * Runs the shell around a program's window: script, About, options and custom pages laid over its
 * client area, a separate Help window, and the actions that open them. CreateActions makes the
 * actions, FindActions looks up their pointers and ConnectActions hangs the handlers on them, so
 * they are needed in that order. Checking an action shows its page and unchecking hides it; the
 * close links and the Help window's close box therefore change the action. Script, About and
 * options share PagesPanel, while the custom page has CustomPanel. The event filter keeps panels
 * and pages fitted to the window.
 */
#include "uVxAppliMan.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <algorithm>

#include "DesktopServices.h"
#include "PaletteColours.h"
#include "VarnockVersion.h"
#include "uAbout.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uScriptFrame.h"

namespace {
// Lets the free functions here translate under the class's own context, TVxAppliMan.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TVxAppliMan)
};
}  // namespace

namespace {

const QString ProgramName = QStringLiteral("Varnock");
const QString MakerName = QStringLiteral("Orvane");

// Makes a hidden panel without a parent; SetWinControl later puts it into the window, which then
// owns it.
QFrame* MakePanel(QObject* Owner, const QString& Name) {
    auto* Panel = new QFrame(nullptr);
    Panel->setObjectName(Name);
    Panel->setAutoFillBackground(true);
    QPalette Silver = Panel->palette();
    // Silver on a light palette: a fifth of the way from the window to its text.
    Silver.setColor(QPalette::Window, MixedColour(Silver.color(QPalette::Window),
                                                  Silver.color(QPalette::WindowText), 0.2));
    Panel->setPalette(Silver);
    Panel->hide();
    // Owned by the manager until a window takes it.
    QObject::connect(Owner, &QObject::destroyed, Panel, [Panel]() {
        // The panel is also the context of this connection, so once the panel is deleted the call
        // is dropped and cannot reach a dead pointer.
        if (!Panel->parent()) delete Panel;
    });
    return Panel;
}

// Subject line for mails. It reads FullTitle when called, so the constructor must have composed
// the title before.
QString Subject() { return Texts::tr("About %1").arg(FullTitle); }

}  // namespace

// LinkName is what the link hands back when clicked, so it must be one of the names CloseLinkClick
// compares with, such as closeAbout.
QString CloseLinkText(const QString& Key, const QString& LinkName) {
    return Texts::tr("Type %1 to close this page or <link %2>click here</link>.")
        .arg(Key, LinkName);
}

// ---------------------------------------------------------------------------

TVxAppliMan::TVxAppliMan(QObject* Owner) : TVxActionComponent(Owner) {
    setObjectName(QStringLiteral("am"));
    auto* Window = qobject_cast<QWidget*>(Owner);
    // With an owner that is no widget nothing below is created, which is why many methods test the
    // panels and the script page before using them.
    if (!Window) return;

    VersionText = QString::asprintf("%d.%d.%d", VarnockBuild::VersionMajor,
                                    VarnockBuild::VersionMinor, VarnockBuild::VersionPatch);
    // The same text as the analysis' LanguageTag: one translation gives both.
    uVxAppliMan::LanguageTag = QCoreApplication::translate("LanguageTag", "En");
    // The language tag has to be translated before this line, as it becomes the last part of the
    // title.
    FullTitle = ProgramName + u' ' + VersionText + u' ' + uVxAppliMan::LanguageTag;
    // The day this program was built: its last update.
    VersionDate = QString::asprintf("%.2d/%.2d/%.4d", VarnockBuild::BuildDay,
                                    VarnockBuild::BuildMonth, VarnockBuild::BuildYear);

    PagesPanel = MakePanel(this, QStringLiteral("PagesPanel"));
    CustomPanel = MakePanel(this, QStringLiteral("CustomPanel"));
    // A panel's resize is what makes its pages lay themselves out again, so both panels are
    // watched.
    PagesPanel->installEventFilter(this);
    CustomPanel->installEventFilter(this);

    // Built at once, unlike the About page and the Help window, because its script engine is
    // handed on just below.
    ScriptPage = new TScriptFrame(PagesPanel);
    ScriptPage->setObjectName(QStringLiteral("ScriptPage"));
    ScriptPage->hide();
    SetPascalScript(ScriptPage->VxScript);

    SetDocFolder(InstalledDocFolder(QCoreApplication::applicationDirPath()));

    SwitchParser = new TVxSwitch(this);
    SwitchParser->setObjectName(QStringLiteral("SwitchParser"));

    // Has no parent until SetOptionsFrame gives it to the options page; if that never happens, it
    // is deleted together with this component.
    OptionsCloseLink = new TLinkEdit(nullptr);
    OptionsCloseLink->setObjectName(QStringLiteral("OptionsCloseLink"));
    OptionsCloseLink->hide();
    connect(this, &QObject::destroyed, OptionsCloseLink, [Link = OptionsCloseLink]() {
        if (!Link->parent()) delete Link;
    });

    // Stays last: it puts both panels into the window and sizes them, so they must already exist.
    SetWinControl(Window);
}

// Builds the page at the first call and returns the same one afterwards; without PagesPanel there
// is nothing to put it on and the result is null.
TAboutFrame* TVxAppliMan::AboutPage() {
    if (FAboutPage || !PagesPanel) return FAboutPage;
    auto* Page = new TAboutFrame(PagesPanel);
    Page->hide();
    Page->leInfos->OnUrlClick = [this](const QString& L) { InfosUrlClick(L); };
    Page->leInfos->OnUrlHint = [this](const QString& L, QString& H) { InfosUrlHint(L, H); };
    Page->leInfos->OnMailClick = [this](const QString& L) { InfosMailClick(L); };
    Page->leInfos->OnMailHint = [this](const QString& L, QString& H) { InfosMailHint(L, H); };
    Page->leClose->OnCustomLinkClick = [this](const QString& L) { CloseLinkClick(L); };
    Page->leClose->OnCustomLinkHint = [this](const QString& L, QString& H) { CloseLinkHint(L, H); };
    // Lower right corner with a margin of 16: on a page of 500 by 300, a link of 180 by 40 goes to
    // (304, 244).
    Page->leClose->move(Page->width() - Page->leClose->width() - 16,
                        Page->height() - Page->leClose->height() - 16);
    FAboutPage = Page;
    Centre(Page, PagesPanel);
    return Page;
}

// Builds the Help window when first needed. It is a window of its own without a parent, so its end
// is tied to this component below, and tabs registered earlier are added from FHelpTabs.
THelpForm* TVxAppliMan::HelpForm() {
    if (FHelpForm || !PagesPanel) return FHelpForm;
    auto* Form = new THelpForm(nullptr);
    Form->setObjectName(QStringLiteral("HelpForm"));
    // The filter sees the window's close event and unchecks caHelp, so that the action does not
    // stay checked for a hidden window.
    Form->installEventFilter(this);
    // The main window's end is the program's, whether Help is open or not.
    Form->setAttribute(Qt::WA_QuitOnClose, false);
    connect(qApp, &QGuiApplication::lastWindowClosed, Form, &QWidget::hide);
    connect(this, &QObject::destroyed, Form, [Form]() { delete Form; });
    // Its key works in the Help window too, and hides it there.
    if (caHelp) Form->addAction(caHelp);
    Form->SetDocumentation(InstalledDocText(FDocFolder));
    // Must be set before the loop, since AddHelpTab works on FHelpForm.
    FHelpForm = Form;
    for (const THelpTab& Tab : FHelpTabs) AddHelpTab(Tab);
    return Form;
}

// The tab is noted in every case and shown at once if the Help window exists; otherwise HelpForm
// adds it later. Either way it is added once.
void TVxAppliMan::AddHelpList(const QString& Name, TCustomVxActionList* List) {
    FHelpTabs.push_back({Name, List, {}});
    if (FHelpForm) AddHelpTab(FHelpTabs.back());
}

// The null list is what sends AddHelpTab to the entries instead.
void TVxAppliMan::AddHelpEntries(const QString& Name, const QList<TScriptHelpEntry>& Entries) {
    FHelpTabs.push_back({Name, nullptr, Entries});
    if (FHelpForm) AddHelpTab(FHelpTabs.back());
}

void TVxAppliMan::AddHelpTab(const THelpTab& Tab) {
    // A tab with neither a list nor entries adds nothing to the window.
    if (Tab.List)
        FHelpForm->AddList(Tab.Name, Tab.List);
    else if (!Tab.Entries.isEmpty())
        FHelpForm->AddEntries(Tab.Name, Tab.Entries);
}

// A panel or link that has a parent is left to it, or it would be deleted twice. The Help window
// is deleted by its connection to destroyed, which fires after this body.
TVxAppliMan::~TVxAppliMan() {
    // The pages go with their window; what no window took goes here.
    if (PagesPanel && !PagesPanel->parent()) delete PagesPanel;
    if (CustomPanel && !CustomPanel->parent()) delete CustomPanel;
    if (OptionsCloseLink && !OptionsCloseLink->parent()) delete OptionsCloseLink;
}

// Creates the actions under fixed ids. FindActions searches for the same strings, so an id changed
// here must be changed there too.
void TVxAppliMan::CreateActions() {
    const auto Check = [this](const QString& Id, const QString& Caption, const QKeySequence& Key) {
        auto* Action = CreateInternal<TCheckAction>(Id, this);
        Action->SetName(Id);
        // One caption for both states: the text stays the same whether the page is open or closed.
        Action->TrueCaption = Action->FalseCaption = Caption;
        Action->SetShortCut(Key);
        Action->ApplyWhenLoad = false;
        Action->IncludePrefs = false;
        Action->Variables = QStringLiteral("fDoTrue");
        Action->SetDefaultValue(false);
        return Action;
    };
    const auto Nope = [this](const QString& Id, const QString& Caption, const QKeySequence& Key) {
        auto* Action = CreateInternal<TNopeAction>(Id, this);
        Action->SetName(Id);
        Action->SetCaption(Caption);
        Action->SetShortCut(Key);
        Action->ApplyWhenLoad = false;
        return Action;
    };
    Check(QStringLiteral("caScript"), Texts::tr("Script"), QKeySequence(Qt::Key_F12));
    Check(QStringLiteral("caHelp"), Texts::tr("Help"), QKeySequence(Qt::Key_F1));
    Check(QStringLiteral("caAbout"), Texts::tr("About"), QKeySequence(Qt::Key_F11));
    Check(QStringLiteral("caOptions"), Texts::tr("Settings"), QKeySequence(Qt::Key_F10));
    // The two other actions made by Nope keep whatever IncludePrefs their class starts with.
    Nope(QStringLiteral("naQuit"), Texts::tr("Quit"), QKeySequence(Qt::ALT | Qt::Key_F4))
        ->IncludePrefs = false;
    Nope(QStringLiteral("naEMail"), Texts::tr("E-mail"), QKeySequence(Qt::ALT | Qt::Key_F5));
    Nope(QStringLiteral("naHomePage"), Texts::tr("Homepage"), QKeySequence(Qt::ALT | Qt::Key_F6));
    auto* Bounds = CreateInternal<TRectAction>(QStringLiteral("raFormSave"), this);
    Bounds->SetName(QStringLiteral("raFormSave"));
    Bounds->SetCaption(QStringLiteral("raFormSave"));
    // The opposite of the page actions above, which turn both flags off: this one carries the
    // window's bounds.
    Bounds->ApplyWhenLoad = true;
    Bounds->IncludePrefs = true;
    // No custom page: the program's window has none.
}

void TVxAppliMan::FindActions() {
    // An id that is not registered, or belongs to another type of action, gives a null pointer
    // through the cast; the handlers are hung up behind tests for that.
    const auto Find = [this](const char* Id) { return FindByInternalId(QString::fromLatin1(Id)); };
    caScript = qobject_cast<TCheckAction*>(Find("caScript"));
    caHelp = qobject_cast<TCheckAction*>(Find("caHelp"));
    caAbout = qobject_cast<TCheckAction*>(Find("caAbout"));
    caOptions = qobject_cast<TCheckAction*>(Find("caOptions"));
    // CreateActions makes no such action, so this stays null unless it is registered elsewhere.
    caCustom = qobject_cast<TCheckAction*>(Find("caCustom"));
    naQuit = qobject_cast<TNopeAction*>(Find("naQuit"));
    naEMail = qobject_cast<TNopeAction*>(Find("naEMail"));
    naHomePage = qobject_cast<TNopeAction*>(Find("naHomePage"));
    raFormSave = qobject_cast<TRectAction*>(Find("raFormSave"));
    if (SwitchParser) SetSwitch(SwitchParser);
}

// Null entries are skipped, so a handler may list caCustom whether it exists or not.
void TVxAppliMan::Uncheck(std::initializer_list<TCheckAction*> Actions) {
    for (TCheckAction* Action : Actions)
        if (Action) TCustomAbstractAction::ApplyChecked(Action, false);
}

// Returns the top left corner for the Help window's frame: right of the main window if it fits,
// else left of it, else over it. On a screen 1920 wide, a main window at 700 and 1000 wide leaves
// 220 on the right and 700 on the left, so a Help frame 600 wide goes to 100.
QPoint HelpWindowPlace(const QRect& MainFrame, const QSize& HelpFrame, const QRect& Screen) {
    // QRect::right() is the last pixel inside, not the one after it; hence the + 1 wherever a left
    // edge is worked out from it.
    const int RoomRight = Screen.right() - MainFrame.right();
    const int RoomLeft = MainFrame.left() - Screen.left();
    int Left = MainFrame.right() + 1;
    if (RoomRight < HelpFrame.width() && RoomLeft >= HelpFrame.width())
        Left = MainFrame.left() - HelpFrame.width();
    else if (RoomRight < HelpFrame.width())
        // No side has room: on the side with more, within the screen.
        Left = RoomRight >= RoomLeft ? Screen.right() + 1 - HelpFrame.width() : Screen.left();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On a screen 1080 high, a frame of 700 may start at 380 at most; one of 1200 would
    // give -120 and starts at 0.
    const int Top = std::clamp(MainFrame.top(), Screen.top(),
                               std::max(Screen.top(), Screen.bottom() + 1 - HelpFrame.height()));
    // A frame wider than the screen would start left of it; its left edge is kept visible instead.
    return {std::max(Left, Screen.left()), Top};
}

// Limits the inner size so that it fits the screen with its frame: 900 by 1100 with a frame of 16
// by 39 on 1920 by 1080 becomes 900 by 1041. It never falls below 1 by 1.
QSize HelpWindowSize(const QSize& Wanted, const QSize& Frame, const QRect& Screen) {
    return Wanted.boundedTo((Screen.size() - Frame).expandedTo(QSize(1, 1)));
}

TVxScript* TVxAppliMan::ScriptEngine() const { return ScriptPage ? ScriptPage->VxScript : nullptr; }

// Hangs the behaviour on the actions that FindActions found, and skips those that are null.
void TVxAppliMan::ConnectActions() {
    if (caScript) {
        caScript->OnInternalTrueApply = [this]() {
            // The others are unchecked first: their hide handlers also hide the shared PagesPanel,
            // which would take this page away again if it were already shown.
            Uncheck({caOptions, caAbout, caCustom});
            ShowScriptPage();
        };
        caScript->OnInternalFalseApply = [this]() { HideScriptPage(); };
    }
    if (caHelp) {
        caHelp->OnInternalTrueApply = [this]() {
            THelpForm* Form = HelpForm();
            if (!Form) return;
            // Beside the main window the first time; afterwards where the
            // user left it.
            if (!FHelpPlaced && FWinControl) {
                // The controlled widget may sit inside a larger window, and Help is placed beside
                // the whole of it.
                const QWidget* Main = FWinControl->window();
                if (const QScreen* Screen = Main->screen()) {
                    // A frame not known before the first show is taken to be
                    // the main window's.
                    const QSize Frame = Form->isVisible()
                                            ? Form->frameGeometry().size() - Form->size()
                                            : Main->frameGeometry().size() - Main->size();
                    // Resized before it is moved, because the place depends on the final size.
                    // move() sets the frame's corner, so the frame is added to the size there.
                    Form->resize(HelpWindowSize(Form->size(), Frame, Screen->availableGeometry()));
                    Form->move(HelpWindowPlace(Main->frameGeometry(), Form->size() + Frame,
                                               Screen->availableGeometry()));
                }
                // Set even when no screen was found, so the placing is tried at one opening of
                // Help and not again.
                FHelpPlaced = true;
            }
            // Raising and activating matter when Help is already open behind another window.
            Form->show();
            Form->raise();
            Form->activateWindow();
        };
        caHelp->OnInternalFalseApply = [this]() {
            // Asks for the pointer and not for HelpForm(), which would build the window just to
            // hide it.
            if (FHelpForm) FHelpForm->hide();
        };
        // Covers a Help window built before caHelp was known; HelpForm adds the action itself in
        // the other case.
        if (FHelpForm) FHelpForm->addAction(caHelp);
        if (ScriptPage)
            connect(ScriptPage->HelpBtn, &QPushButton::clicked, caHelp, [this]() {
                // With Help already checked there is no change of state to make, so the handler is
                // called directly and brings the window to the front.
                if (caHelp->isChecked())
                    caHelp->OnInternalTrueApply();
                else
                    caHelp->SetChecked(true);
            });
    }
    if (caAbout) {
        caAbout->OnInternalTrueApply = [this]() {
            Uncheck({caScript, caOptions, caCustom});
            ShowAboutPage();
        };
        caAbout->OnInternalFalseApply = [this]() { HideAboutPage(); };
    }
    if (caOptions) {
        caOptions->OnInternalTrueApply = [this]() {
            Uncheck({caScript, caAbout, caCustom});
            ShowOptionsPage();
        };
        caOptions->OnInternalFalseApply = [this]() { HideOptionsPage(); };
    }
    if (caCustom) {
        caCustom->OnInternalTrueApply = [this]() {
            // The page may be shown before the others are unchecked: it lies on CustomPanel, which
            // their hide handlers do not touch.
            ShowCustomPage();
            Uncheck({caScript, caAbout, caOptions});
        };
        caCustom->OnInternalFalseApply = [this]() { HideCustomPage(); };
    }
    if (naQuit)
        naQuit->OnInternalApply = [this]() {
            // Goes through the window's ordinary close event, so whatever may refuse a close there
            // can still refuse this one.
            if (FWinControl) FWinControl->window()->close();
        };
    if (naEMail)
        naEMail->OnInternalApply = []() { SendMail(ContactAddress, Subject(), QString()); };
    if (naHomePage) naHomePage->OnInternalApply = []() { OpenUrl(HomePageUrl); };
    if (raFormSave) {
        raFormSave->OnInternalDefault = [this](TRect& Rect) {
            Rect = DefaultBounds();
            return true;
        };
        raFormSave->OnInternalBeforeSave = [this](TRect& Rect) {
            // Without a window there are no bounds to hand over, and false says so.
            if (!FWinControl) return false;
            const QRect Bounds = FWinControl->window()->geometry();
            // Right and Bottom lie one past the last pixel: a window at 100 and 800 wide gives
            // 900, where QRect::right() would give 899. The apply handler subtracts and gets 800
            // back.
            Rect = TRect{Bounds.left(), Bounds.top(), Bounds.left() + Bounds.width(),
                         Bounds.top() + Bounds.height()};
            return true;
        };
        raFormSave->OnInternalApply = [this](const TRect& Rect) {
            if (!FWinControl) return;
            // Takes the inner geometry without the frame, as the save handler reads it, so the
            // window does not creep by a frame at each run.
            FWinControl->window()->setGeometry(Rect.Left, Rect.Top, Rect.Right - Rect.Left,
                                               Rect.Bottom - Rect.Top);
        };
    }
}

TRect TVxAppliMan::DefaultBounds() const {
    if (!FWinControl) return TRect{};
    QWidget* Window = FWinControl->window();
    // A window that has no screen yet is measured against the primary one.
    const QScreen* Screen = Window->screen() ? Window->screen() : QApplication::primaryScreen();
    const QSize Area = Screen ? Screen->geometry().size() : QSize();
    const int Width = Window->width();
    const int Height = Window->height();
    TRect Rect;
    Rect.Left = (Area.width() - Width) / 2;
    Rect.Top = (Area.height() - Height) / 2;
    // One past the last pixel, the same convention as in the handlers of raFormSave.
    Rect.Right = Rect.Left + Width;
    Rect.Bottom = Rect.Top + Height;
    return Rect;
}

// ---------------------------------------------------------------------------
// Properties

void TVxAppliMan::SetWinControl(QWidget* Value) {
    // Takes the filter off the former window and its central widget, where PlacePanels had put
    // one; otherwise their events would go on moving the panels.
    if (FWinControl) {
        FWinControl->removeEventFilter(this);
        if (auto* Main = qobject_cast<QMainWindow*>(FWinControl.data()))
            if (Main->centralWidget()) Main->centralWidget()->removeEventFilter(this);
    }
    FWinControl = Value;
    // Null just lets go of the window; the panels keep their last parent.
    if (!Value) return;
    // setParent() hides a widget, so the panels stay unseen until one of the Show methods shows
    // them.
    if (PagesPanel) PagesPanel->setParent(Value);
    if (CustomPanel) CustomPanel->setParent(Value);
    Value->installEventFilter(this);
    PlacePanels();
}

void TVxAppliMan::SetOptionsFrame(QWidget* Value) {
    FOptionsFrame = Value;
    if (!Value) return;
    Value->setParent(PagesPanel);
    Value->hide();
    // From now on the options page owns the link, and the destructor leaves it alone.
    OptionsCloseLink->setParent(Value);
    OptionsCloseLink->setAutoFillBackground(true);
    QPalette Colours = OptionsCloseLink->palette();
    const QColor Ground = Value->palette().color(QPalette::Window);
    // The link's ground takes the page's colour and its text is chosen against that colour, so the
    // two are set together.
    Colours.setColor(QPalette::Base, Ground);
    Colours.setColor(QPalette::Text, RoleColour(TColourRole::LongGap, Colours, Ground));
    OptionsCloseLink->setPalette(Colours);
    PlaceOptionsCloseLink();
    OptionsCloseLink->setFrameShape(QFrame::NoFrame);
    QFont Font(QStringLiteral("Arial"));
    Font.setPointSize(8);
    Font.setBold(true);
    Font.setItalic(true);
    OptionsCloseLink->setFont(Font);
    OptionsCloseLink->SetUrlColor(QColor(0, 0, 128));
    OptionsCloseLink->SetMailColor(QColor(0, 0, 128));
    OptionsCloseLink->SetLinkColor(QColor(0, 0, 128));
    OptionsCloseLink->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OptionsCloseLink->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OptionsCloseLink->SetRichText(
        CloseLinkText(QStringLiteral("F10"), QStringLiteral("closeOptions")));
    OptionsCloseLink->OnCustomLinkClick = [this](const QString& L) { CloseLinkClick(L); };
    OptionsCloseLink->OnCustomLinkHint = [this](const QString& L, QString& H) {
        CloseLinkHint(L, H);
    };
    OptionsCloseLink->SetUseInternalCursor(true);
    OptionsCloseLink->setReadOnly(true);
    // Needed although the flag may not have changed, because setParent() above hid the link.
    OptionsCloseLink->setVisible(FOptionsCloseVisible);
    OptionsCloseLink->raise();
    LayoutPages();
}

void TVxAppliMan::SetCustomFrame(QWidget* Value) {
    FCustomFrame = Value;
    if (!Value) return;
    // On a panel of its own, so that hiding the other pages' panel does not affect it.
    Value->setParent(CustomPanel);
    Value->hide();
    LayoutCustomPage();
}

void TVxAppliMan::SetOptionsCloseVisible(bool Value) {
    // Remembered even when there is no options page yet; SetOptionsFrame applies it later.
    FOptionsCloseVisible = Value;
    // Without its page it would be a window of its own.
    if (OptionsCloseLink && FOptionsFrame) OptionsCloseLink->setVisible(Value);
}

// ---------------------------------------------------------------------------
// Pages

void TVxAppliMan::PlacePanels() {
    if (!FWinControl) return;
    QRect Client = FWinControl->rect();
    // In a main window the pages cover the central widget alone, leaving menu bar, tool bars and
    // status bar usable.
    if (auto* Main = qobject_cast<QMainWindow*>(FWinControl.data())) {
        if (QWidget* Central = Main->centralWidget()) {
            // The central widget may have been set or replaced since the last call, so the one in
            // place now gets the filter; taking it off first keeps it from being there twice.
            Central->removeEventFilter(this);
            Central->installEventFilter(this);
            Client = Central->geometry();
        }
    }
    // The rectangle is in the window's coordinates, so it suits a panel only while that window is
    // its parent.
    for (QFrame* Panel : {PagesPanel, CustomPanel})
        if (Panel && Panel->parent() == FWinControl) Panel->setGeometry(Client);
}

void TVxAppliMan::Centre(QWidget* Page, QWidget* Panel) {
    if (!Page || !Panel) return;
    // Integer division, negative when the page is the larger.
    const auto Half = [](int Room) { return Room >= 0 ? Room / 2 : -((-Room) / 2); };
    // A page of 700 by 640 on a panel of 800 by 600 goes to (50, -20), so what does not fit is cut
    // equally at top and bottom.
    Page->move(Half(Panel->width() - Page->width()), Half(Panel->height() - Page->height()));
}

void TVxAppliMan::LayoutPages() {
    Centre(FAboutPage, PagesPanel);
    if (ScriptPage && PagesPanel) {
        // This page fills the panel instead of being centred, and its controls are arranged after
        // it has its new size.
        ScriptPage->setGeometry(0, 0, PagesPanel->width(), PagesPanel->height());
        ScriptPage->ArrangeControls();
    }
    Centre(FOptionsFrame, PagesPanel);
    PlaceOptionsCloseLink();
}

// On a page of 600 by 400 the link goes to (404, 344). These are the page's own coordinates, hence
// the test that the page is its parent.
void TVxAppliMan::PlaceOptionsCloseLink() {
    // At the page's lower right, also after the page changed its size.
    if (FOptionsFrame && OptionsCloseLink && OptionsCloseLink->parent() == FOptionsFrame)
        OptionsCloseLink->setGeometry(FOptionsFrame->width() - 180 - 16,
                                      FOptionsFrame->height() - 40 - 16, 180, 40);
}

void TVxAppliMan::LayoutCustomPage() { Centre(FCustomFrame, CustomPanel); }

// Watches the Help window, both panels, the controlled window and its central widget. Nothing is
// swallowed: each event goes on to the base class.
bool TVxAppliMan::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if (Watched == FHelpForm) {
        // Closing the help window unchecks Help (a recorded step).
        if (Type == QEvent::Close && caHelp && caHelp->isChecked()) caHelp->SetChecked(false);
        return TVxActionComponent::eventFilter(Watched, Event);
    }
    // A panel's resize lays out its own pages; a resize, move or layout request of another watched
    // widget refits the panels. The panels are left out of that last case because PlacePanels
    // itself moves and resizes them.
    if (Watched == PagesPanel && Type == QEvent::Resize)
        LayoutPages();
    else if (Watched == CustomPanel && Type == QEvent::Resize)
        LayoutCustomPage();
    else if ((Type == QEvent::Resize || Type == QEvent::Move || Type == QEvent::LayoutRequest) &&
             Watched != PagesPanel && Watched != CustomPanel)
        PlacePanels();
    return TVxActionComponent::eventFilter(Watched, Event);
}

void TVxAppliMan::ShowScriptPage() {
    ScriptPage->ShowFrame();
    ScriptPage->raise();
    // The panel takes the window's present size before it is shown, then is raised above the
    // window's other children.
    PlacePanels();
    PagesPanel->show();
    PagesPanel->raise();
}

// Hides the shared panel too, whichever page is on it; that is why the handlers uncheck the other
// pages before showing their own.
void TVxAppliMan::HideScriptPage() {
    if (ScriptPage) ScriptPage->HideFrame();
    if (PagesPanel) PagesPanel->hide();
}

void TVxAppliMan::ShowAboutPage() {
    TAboutFrame* Page = AboutPage();
    if (!Page) return;
    // The text is made anew at every showing, so a documentation folder or list of used works
    // changed meanwhile appears in it.
    BuildAboutText();
    Page->show();
    Page->raise();
    PlacePanels();
    PagesPanel->show();
    PagesPanel->raise();
}

void TVxAppliMan::HideAboutPage() {
    // Tests the pointer instead of calling AboutPage(), which would build the page in order to
    // hide it.
    if (FAboutPage) FAboutPage->hide();
    if (PagesPanel) PagesPanel->hide();
}

void TVxAppliMan::ShowOptionsPage() {
    if (!FOptionsFrame) return;
    FOptionsFrame->show();
    FOptionsFrame->raise();
    PlacePanels();
    PagesPanel->show();
    PagesPanel->raise();
}

void TVxAppliMan::HideOptionsPage() {
    // Returns before touching the panel: without an options page, the panel can only be showing
    // another one.
    if (!FOptionsFrame) return;
    FOptionsFrame->hide();
    PagesPanel->hide();
}

void TVxAppliMan::ShowCustomPage() {
    if (!FCustomFrame) return;
    FCustomFrame->show();
    FCustomFrame->raise();
    PlacePanels();
    // Raised last, so it covers PagesPanel if that is still visible at this moment.
    CustomPanel->show();
    CustomPanel->raise();
}

void TVxAppliMan::HideCustomPage() {
    if (!FCustomFrame) return;
    FCustomFrame->hide();
    CustomPanel->hide();
}

void TVxAppliMan::BuildAboutText() {
    TAboutFrame* Page = AboutPage();
    if (!Page) return;
    QString Uses;
    // value() gives an empty address where FUrlUses is shorter than FTitreUses, so the titles
    // alone decide how many links there are.
    for (qsizetype I = 0; I < FTitreUses.size(); ++I)
        Uses += QStringLiteral("<url ") + FUrlUses.value(I) + u'>' + FTitreUses[I] +
                QStringLiteral("</url>, ");
    if (!Uses.isEmpty()) {
        // Drops the comma and space after the last link: two titles A and B read "It uses A, B."
        // With no titles the whole sentence is left out.
        Uses.chop(2);
        Uses = Texts::tr("It uses ") + Uses + QStringLiteral(".<br><br>");
    }
    Page->labTitre->setText(FullTitle);
    // All nine texts go into one arg() call, which replaces them in a single pass. Chained calls
    // would take a percent sign followed by digits inside an address for another place marker.
    const QString Info =
        Texts::tr(
            "%1 has been written by <b>%2</b> in C++ with the Qt toolkit. %3 Its last update "
            "has been made on %4. <br><br>To check for updates, or get help visit the <url "
            "%5>homepage</url> or read the <url %6>documentation</url> of %7. To report bugs "
            "or make suggestions, contribute to the <url %8>forum </url>of %9.</Font>")
            .arg(ProgramName, MakerName, Uses, VersionDate, HomePageUrl, DocumentationUrl,
                 ProgramName, ForumUrl, ProgramName);
    Page->leInfos->SetRichText(QStringLiteral("<Arial>") + Info);
    // Under the picture, where the page is free: the info text fills its box.
    const QString Docs = InstalledDocText(FDocFolder);
    Page->leDocs->SetRichText(Docs);
    // With no installed documentation the box is hidden instead of left empty.
    Page->leDocs->setHidden(Docs.isEmpty());
    Page->leClose->SetRichText(CloseLinkText(QStringLiteral("F11"), QStringLiteral("closeAbout")));
}

void TVxAppliMan::SetDocFolder(const QString& Folder) {
    FDocFolder = Folder;
    // An open Help window is updated at once; the About page reads the folder again when it is
    // next shown.
    if (FHelpForm) FHelpForm->SetDocumentation(InstalledDocText(Folder));
}

// Joins the relative path fixed at build time to the program's folder and resolves its ".." steps:
// ../share from /usr/bin would give /usr/share. A folder that does not exist gives an empty
// string, as when the program runs without being installed.
QString InstalledDocFolder(const QString& ProgramFolder) {
    const QString Folder =
        QDir::cleanPath(QDir(ProgramFolder).filePath(QStringLiteral(VARNOCK_DOC_FROM_BIN)));
    return QFileInfo(Folder).isDir() ? Folder : QString();
}

QString InstalledDocText(const QString& Folder) {
    // No folder gives no text, which is what BuildAboutText tests to hide its box.
    if (Folder.isEmpty()) return {};
    // The folder on a line of its own: a narrow box would break it at a "/".
    return Texts::tr(
               "Manual: <b>man varnock</b><br>README and "
               "example scripts:<br><b>") +
           Folder + QStringLiteral("</b>");
}

// ---------------------------------------------------------------------------
// Links

void TVxAppliMan::CloseLinkHint(const QString& Link, QString& Hint) {
    // Any other link name leaves the hint as it came.
    if (Link == u"closeAbout" || Link == u"closeOptions")
        Hint = Texts::tr("Click to close this page\r\nand return to the application");
}

void TVxAppliMan::CloseLinkClick(const QString& Link) {
    // Unchecks the action instead of hiding the page: the action's handler does the hiding, and
    // menu state and page stay in step.
    if (Link == u"closeAbout" && caAbout)
        caAbout->SetChecked(false);
    else if (Link == u"closeOptions" && caOptions)
        caOptions->SetChecked(false);
}

void TVxAppliMan::InfosUrlClick(const QString& Link) { OpenUrl(Link); }

void TVxAppliMan::InfosUrlHint(const QString& Link, QString& Hint) {
    Hint = Texts::tr("Open the web site ") + Link;
}

// The link is the address itself; the subject carries the program's full title, and the body is
// left empty.
void TVxAppliMan::InfosMailClick(const QString& Link) { SendMail(Link, Subject(), QString()); }

void TVxAppliMan::InfosMailHint(const QString& Link, QString& Hint) {
    Hint = Texts::tr("Send an e-mail to  ") + Link;
}
