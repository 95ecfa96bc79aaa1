#pragma once

// The application manager: the standard commands and pages of the main
// window. It holds the built-in actions (Script, Help, About, Settings, Quit,
// E-mail, Home page and the window's bounds) in its own action list, the
// pages that cover the window's client area, the help window, the
// command-line parser and the script engine of its script page; it builds
// the About text and opens web pages and mails through the desktop.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <initializer_list>
#include <vector>

#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uVxScript.h"
#include "uWndComponent.h"

class QFrame;
class TAboutFrame;
class THelpForm;
class TScriptFrame;
class TVxScript;
class TLinkEdit;

// The program's name, version and language, and its date; set by the
// manager's constructor. In the unit's namespace, because the analysis has a
// language tag of its own; the other three are also reachable unqualified.
namespace uVxAppliMan {
inline QString VersionText;
inline QString LanguageTag;
inline QString FullTitle;
inline QString VersionDate;
}  // namespace uVxAppliMan
using uVxAppliMan::FullTitle;
using uVxAppliMan::VersionDate;
using uVxAppliMan::VersionText;

// Where the program and its maker are found on the web; kept here, in one place.
inline const QString HomePageUrl = QStringLiteral("https://www.orvane.org/varnock/");
inline const QString DocumentationUrl = QStringLiteral("https://www.orvane.org/varnock/doc/");
inline const QString ForumUrl = QStringLiteral("https://forum.orvane.org/varnock/");
inline const QString ContactAddress = QStringLiteral("varnock@orvane.org");
// Where mkvmerge is downloaded from (MKVToolNix).
inline const QString MkvmergeDownloadUrl =
    QStringLiteral("https://mkvtoolnix.download/downloads.html");

// The folder of the documentation installed with the program (README,
// example scripts), found from the program's own folder as the build placed
// it (<prefix>/bin -> <prefix>/share/doc/varnock). Empty when it is not
// there, as for a program run from its build folder.
QString InstalledDocFolder(const QString& ProgramFolder);
// The markup that names the manual pages and Folder; empty without a folder.
QString InstalledDocText(const QString& Folder);

// The text of the close links: "Type F10 to close this page or ...".
QString CloseLinkText(const QString& Key, const QString& LinkName);

// Where the Help window goes the first time: beside the main window, on the
// right where the screen has room, else on the left, else on the side with
// more room; top aligned with it, never off the screen.
QPoint HelpWindowPlace(const QRect& MainFrame, const QSize& HelpFrame, const QRect& Screen);
// The help window's size within the screen: its own, less what does not fit
// once its frame (Frame, the frame's size less the window's) is added.
QSize HelpWindowSize(const QSize& Wanted, const QSize& Frame, const QRect& Screen);

class TVxAppliMan : public TVxActionComponent {
    Q_OBJECT
public:
    // The pages and the help window exist only when Owner is a window.
    explicit TVxAppliMan(QObject* Owner);
    ~TVxAppliMan() override;

    // The built-in actions, found by internal id; none when absent.
    TCheckAction* caScript = nullptr;
    TCheckAction* caHelp = nullptr;
    TCheckAction* caAbout = nullptr;
    TCheckAction* caOptions = nullptr;
    TCheckAction* caCustom = nullptr;
    TNopeAction* naQuit = nullptr;
    TNopeAction* naEMail = nullptr;
    TNopeAction* naHomePage = nullptr;
    TRectAction* raFormSave = nullptr;

    QFrame* PagesPanel = nullptr;
    QFrame* CustomPanel = nullptr;
    // Built when first shown or asked for, so that the window appears at
    // once; none without a window.
    TAboutFrame* AboutPage();
    TScriptFrame* ScriptPage = nullptr;
    // A window of its own beside the main window; built as the About page.
    THelpForm* HelpForm();
    TLinkEdit* OptionsCloseLink = nullptr;

    // What the Help window lists under the tab Name: the actions of List
    // that scripts can call, or the language's own entries; listed when the
    // window is built, at once when it already is.
    void AddHelpList(const QString& Name, TCustomVxActionList* List);
    void AddHelpEntries(const QString& Name, const QList<TScriptHelpEntry>& Entries);

    // The engine of the Script page; none without a window.
    TVxScript* ScriptEngine() const;
    // The command-line parser; owned.
    TVxSwitch* SwitchParser = nullptr;

    QWidget* WinControl() const { return FWinControl; }
    void SetWinControl(QWidget* Value);
    QWidget* OptionsFrame() const { return FOptionsFrame; }
    void SetOptionsFrame(QWidget* Value);
    QWidget* CustomFrame() const { return FCustomFrame; }
    void SetCustomFrame(QWidget* Value);
    bool OptionsCloseVisible() const { return FOptionsCloseVisible; }
    void SetOptionsCloseVisible(bool Value);
    const QStringList& TitreUses() const { return FTitreUses; }
    void SetTitreUses(const QStringList& Value) { FTitreUses = Value; }
    const QStringList& UrlUses() const { return FUrlUses; }
    void SetUrlUses(const QStringList& Value) { FUrlUses = Value; }

    void ShowScriptPage();
    void HideScriptPage();
    void ShowAboutPage();
    void HideAboutPage();
    void ShowOptionsPage();
    void HideOptionsPage();
    void ShowCustomPage();
    void HideCustomPage();
    void BuildAboutText();
    void LayoutPages();
    void PlaceOptionsCloseLink();
    void LayoutCustomPage();

    // The link handlers of the pages.
    void CloseLinkHint(const QString& Link, QString& Hint);
    void CloseLinkClick(const QString& Link);
    void InfosUrlClick(const QString& Link);
    void InfosUrlHint(const QString& Link, QString& Hint);
    void InfosMailClick(const QString& Link);
    void InfosMailHint(const QString& Link, QString& Hint);

    // The installed documentation that the About page and the Help window
    // name; empty names none.
    const QString& DocFolder() const { return FDocFolder; }
    void SetDocFolder(const QString& Folder);

    // The rectangle of the window's size centred on its screen.
    TRect DefaultBounds() const;

protected:
    void CreateActions() override;
    void FindActions() override;
    void ConnectActions() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Unchecks each of the actions given and applies it, without recording.
    static void Uncheck(std::initializer_list<TCheckAction*> Actions);
    // Covers the window's client area: what its tool bar and status bar
    // leave free.
    void PlacePanels();
    void Centre(QWidget* Page, QWidget* Panel);

    // One tab of the Help window, as it was asked for.
    struct THelpTab {
        QString Name;
        QPointer<TCustomVxActionList> List;
        QList<TScriptHelpEntry> Entries;
    };
    void AddHelpTab(const THelpTab& Tab);

    QPointer<TAboutFrame> FAboutPage;
    QPointer<THelpForm> FHelpForm;
    std::vector<THelpTab> FHelpTabs;
    QPointer<QWidget> FWinControl;
    QPointer<QWidget> FOptionsFrame;
    QPointer<QWidget> FCustomFrame;
    bool FOptionsCloseVisible = false;
    // The Help window was placed beside the main window once.
    bool FHelpPlaced = false;
    QStringList FTitreUses;
    QStringList FUrlUses;
    QString FDocFolder;
};
