// The application manager on a main window of its own: the pages that replace
// one another, the About text, the links, the desktop's web pages and mails,
// and the window's bounds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <memory>

#include "DesktopServices.h"
#include "UrlOpener.h"
#include "VarnockVersion.h"
#include "uAbout.h"
#include "uHelpForm.h"
#include "uLinkEdit.h"
#include "uScriptFrame.h"
#include "uVxAppliMan.h"

// GoogleTest looks for PrintTo by the type of its argument. QString is a global class, so this
// must be global too: inside the unnamed namespace it would not be found, and failures would not
// show the text in a readable form.
void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

// Preferences that hold one rectangle, or none.
class RectPrefs : public TActionPrefs {
public:
    // False until the first WriteRect; until then ReadRect gives back the caller's default, as on
    // a first start.
    bool Held = false;
    TRect Stored;
    // Values of the other kinds read as their default, and writing them reports success without
    // keeping them, so only the rectangle survives from a save to the next load.
    bool ReadBool(const QString&, bool D) override { return D; }
    std::int32_t ReadInteger(const QString&, std::int32_t D) override { return D; }
    QString ReadString(const QString&, const QString& D) override { return D; }
    TRect ReadRect(const QString&, const TRect& D) override { return Held ? Stored : D; }
    bool WriteBool(const QString&, bool) override { return true; }
    bool WriteInteger(const QString&, std::int32_t) override { return true; }
    bool WriteString(const QString&, const QString&) override { return true; }
    // The name is ignored: a later write under another name replaces the rectangle.
    bool WriteRect(const QString&, const TRect& V) override {
        Stored = V;
        Held = true;
        return true;
    }
};

// Gives each test a shown and active window with its own manager and a settings frame. The tests
// press function keys through Key() and ask Shown() which page came up. The tool bar and status
// bar make the central widget smaller than the window, so a panel laid over the whole window would
// not pass for one laid over the client area.
class AppliMan : public testing::Test {
protected:
    void SetUp() override {
        Window = std::make_unique<QMainWindow>();
        Window->addToolBar(new QToolBar(Window.get()));
        Window->setCentralWidget(new QWidget(Window.get()));
        Window->setStatusBar(new QStatusBar(Window.get()));
        // The bounds test works out its centred rectangle from this size.
        Window->resize(580, 373);
        am = new TVxAppliMan(Window.get());
        am->Loaded();
        Options = new QFrame;
        // The place of the close link and the negative offsets in the tests below are worked out
        // from these 532 by 276 pixels.
        Options->resize(532, 276);
        am->SetOptionsFrame(Options);
        am->SetOptionsCloseVisible(true);
        am->SetTitreUses({"mkvmerge"});
        am->SetUrlUses({"https://mkvtoolnix.download/"});
        Window->show();
        Window->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so without this wait
        // the function keys might do nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }

    // Presses a key on the main window and handles the pending events, so that pages and geometry
    // are up to date when the test looks at them.
    void Key(Qt::Key Code) {
        QTest::keyClick(Window.get(), Code);
        QApplication::processEvents();
    }
    // Which of the pages shows, as the user sees it.
    QString Shown() const {
        // The panel is asked first because a hidden parent makes isVisible() false for its
        // children too. The last result, a panel with no page on it, is one that no test expects;
        // it makes such a state readable in a failure.
        if (!am->PagesPanel->isVisible()) return "none";
        if (am->AboutPage()->isVisible()) return "about";
        if (Options->isVisible()) return "settings";
        if (am->ScriptPage->isVisible()) return "script";
        return "empty panel";
    }

    std::unique_ptr<QMainWindow> Window;
    TVxAppliMan* am = nullptr;
    QFrame* Options = nullptr;
};

}  // namespace

TEST_F(AppliMan, UnitValuesAndBuiltInActions) {
    // The build's version, in the program's words.
    EXPECT_EQ(VersionText, VarnockBuild::Version);
    EXPECT_EQ(uVxAppliMan::LanguageTag, "En");
    EXPECT_EQ(FullTitle, QStringLiteral("Varnock %1 En").arg(QLatin1String(VarnockBuild::Version)));
    // The day of the build, not a fixed one.
    const QDate Built = QDate::fromString(VersionDate, QStringLiteral("dd/MM/yyyy"));
    // A text that does not fit the format gives a null date, which equals no real day, so this
    // checks the day-month-year form as well.
    EXPECT_EQ(Built,
              QDate(VarnockBuild::BuildYear, VarnockBuild::BuildMonth, VarnockBuild::BuildDay));
    // The extra day lets through a build date taken in a time zone that is ahead of the local one.
    EXPECT_LE(Built, QDate::currentDate().addDays(1));
    QStringList Ids;
    for (QAction* Action : am->Actions())
        Ids << static_cast<TCustomAbstractAction*>(Action)->InternalId;
    // The lists are compared in order, so moving an action fails here just as adding or removing
    // one does.
    EXPECT_EQ(Ids, QStringList({"caScript", "caHelp", "caAbout", "caOptions", "naQuit", "naEMail",
                                "naHomePage", "raFormSave"}));
    EXPECT_EQ(am->caAbout->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(am->naHomePage->text(), "Homepage");
    EXPECT_EQ(am->caCustom, nullptr);
    EXPECT_TRUE(am->raFormSave->ApplyWhenLoad);
    EXPECT_FALSE(am->caOptions->IncludePrefs);
    EXPECT_EQ(am->caOptions->Category, "internal");
}

// A page's key opens it and, pressed again, closes it. The key of another page swaps the two, and
// the action of the page that went must lose its check mark.
TEST_F(AppliMan, PagesReplaceOneAnotherAndCoverTheClientArea) {
    EXPECT_EQ(Shown(), "none");
    Key(Qt::Key_F11);
    EXPECT_EQ(Shown(), "about");
    EXPECT_TRUE(am->caAbout->isChecked());
    EXPECT_EQ(am->PagesPanel->geometry(), Window->centralWidget()->geometry());
    Key(Qt::Key_F10);
    EXPECT_EQ(Shown(), "settings");
    EXPECT_FALSE(am->caAbout->isChecked());
    EXPECT_TRUE(am->caOptions->isChecked());
    Key(Qt::Key_F11);
    EXPECT_EQ(Shown(), "about");
    EXPECT_FALSE(am->caOptions->isChecked());
    Key(Qt::Key_F11);
    EXPECT_EQ(Shown(), "none");
    // Looked at once the panel has gone: the window's own content must be there again.
    EXPECT_TRUE(Window->centralWidget()->isVisible());

    // The panel follows the window.
    Key(Qt::Key_F10);
    Window->resize(700, 500);
    QApplication::processEvents();
    EXPECT_EQ(am->PagesPanel->geometry(), Window->centralWidget()->geometry());
}

TEST_F(AppliMan, ScriptPageAndHelpWindow) {
    Key(Qt::Key_F11);
    Key(Qt::Key_F12);
    EXPECT_EQ(Shown(), "script");
    EXPECT_FALSE(am->caAbout->isChecked());
    // The script page fills the panel, unlike the settings and About pages, which keep their size
    // and are centred.
    EXPECT_EQ(am->ScriptPage->size(), am->PagesPanel->size());
    EXPECT_EQ(am->ScriptEngine(), am->ScriptPage->VxScript);
    Key(Qt::Key_F10);
    EXPECT_EQ(Shown(), "settings");
    EXPECT_FALSE(am->caScript->isChecked());
    // The first press goes from the settings to the script page, the second closes it.
    Key(Qt::Key_F12);
    Key(Qt::Key_F12);
    EXPECT_EQ(Shown(), "none");

    // Help is a window of its own, beside whatever page shows.
    Key(Qt::Key_F11);
    Key(Qt::Key_F1);
    EXPECT_TRUE(am->HelpForm()->isVisible());
    EXPECT_TRUE(am->caHelp->isChecked());
    EXPECT_EQ(Shown(), "about");
    // Closed by its own window rather than by the action, Help must still uncheck caHelp. If the
    // mark stayed, the trigger below would clear it instead of opening the window again.
    am->HelpForm()->close();
    QApplication::processEvents();
    EXPECT_FALSE(am->HelpForm()->isVisible());
    EXPECT_FALSE(am->caHelp->isChecked());
    am->caHelp->trigger();
    EXPECT_TRUE(am->HelpForm()->isVisible());
    am->caHelp->trigger();
    EXPECT_FALSE(am->HelpForm()->isVisible());
}

TEST_F(AppliMan, CloseLinksCloseTheirPage) {
    QString Hint = "kept";
    // A link name the manager does not know leaves the hint as it was; the two known names replace
    // it.
    am->CloseLinkHint("somethingElse", Hint);
    EXPECT_EQ(Hint, "kept");
    for (const char* Name : {"closeAbout", "closeOptions"}) {
        am->CloseLinkHint(Name, Hint);
        EXPECT_EQ(Hint, "Click to close this page\r\nand return to the application");
    }

    Key(Qt::Key_F11);
    EXPECT_EQ(am->AboutPage()->leClose->RichText(),
              "Type F11 to close this page or <link closeAbout>click here</link>.");
    am->AboutPage()->leClose->OnCustomLinkClick("closeabout");  // case matters
    EXPECT_EQ(Shown(), "about");
    am->AboutPage()->leClose->OnCustomLinkClick("closeAbout");
    EXPECT_EQ(Shown(), "none");
    EXPECT_FALSE(am->caAbout->isChecked());

    Key(Qt::Key_F10);
    ASSERT_EQ(am->OptionsCloseLink->parentWidget(), Options);
    EXPECT_TRUE(am->OptionsCloseLink->isVisible());
    EXPECT_EQ(am->OptionsCloseLink->RichText(),
              "Type F10 to close this page or <link closeOptions>click here</link>.");
    // That is x 336, y 220, width 180, height 40: the link stands in the lower right corner, 16
    // pixels from both edges (532 - 336 - 180 and 276 - 220 - 40).
    EXPECT_EQ(am->OptionsCloseLink->geometry(), QRect(532 - 196, 276 - 56, 180, 40));
    am->OptionsCloseLink->OnCustomLinkClick("closeOptions");
    EXPECT_EQ(Shown(), "none");
    // Without the link the settings still open by their key.
    am->SetOptionsCloseVisible(false);
    Key(Qt::Key_F10);
    EXPECT_FALSE(am->OptionsCloseLink->isVisible());
}

TEST_F(AppliMan, AboutTextNamesTheToolsUsed) {
    // This part starts with a space and Head ends with one, so with no tools listed two spaces
    // stand between the sentences. The comparison is exact, spaces included.
    const QString Tail =
        " Its last update has been made on " + VersionDate +
        ". <br><br>To check for updates, or get help "
        "visit the <url " +
        HomePageUrl + ">homepage</url> or read the <url " + DocumentationUrl +
        ">documentation</url> of Varnock. To report bugs or make suggestions, contribute to the "
        "<url " +
        ForumUrl + ">forum </url>of Varnock.</Font>";
    const QString Head =
        "<Arial>Varnock has been written by <b>Orvane</b> in C++ with the Qt toolkit. ";
    const struct {
        QStringList Titres, Urls;
        QString Uses;
    } Cases[] = {
        {{"mkvmerge"}, {"https://m/"}, "It uses <url https://m/>mkvmerge</url>.<br><br>"},
        {{"mkvmerge", "ffmpeg"},
         {"https://m/", "https://f/"},
         "It uses <url https://m/>mkvmerge</url>, <url https://f/>ffmpeg</url>.<br><br>"},
        {{}, {}, ""},
    };
    // Names and addresses are paired by position, and several tools are joined by a comma and a
    // space. With empty lists the whole sentence goes, line breaks included.
    for (const auto& C : Cases) {
        am->SetTitreUses(C.Titres);
        am->SetUrlUses(C.Urls);
        // From the second turn on the page is still open and F11 would close it. Unchecking the
        // action first makes the key open the page anew, with the lists just set.
        am->caAbout->SetChecked(false);
        Key(Qt::Key_F11);
        EXPECT_EQ(am->AboutPage()->leInfos->RichText(), Head + C.Uses + Tail);
        EXPECT_EQ(am->AboutPage()->labTitre->text(), FullTitle);
    }
    QString Hint;
    am->InfosUrlHint("https://m/", Hint);
    EXPECT_EQ(Hint, "Open the web site https://m/");
    am->InfosMailHint("a@b.org", Hint);
    EXPECT_EQ(Hint, "Send an e-mail to  a@b.org");
}

TEST_F(AppliMan, AboutPageAndHelpWindowNameTheInstalledDocumentation) {
    // Run from the build folder: nothing installed, nothing named.
    EXPECT_EQ(am->DocFolder(), "");
    // The Help window is not open in this test, so isVisible() would be false in either case;
    // isHidden() tells whether the label itself was hidden.
    EXPECT_TRUE(am->HelpForm()->leDocs->isHidden());
    Key(Qt::Key_F11);
    EXPECT_FALSE(am->AboutPage()->leDocs->isVisible());

    const QString Docs =
        "Manual: <b>man varnock</b><br>README and example scripts:<br>"
        "<b>/usr/share/doc/varnock</b>";
    am->SetDocFolder("/usr/share/doc/varnock");
    // The About page is open already: the first press closes it, the second opens it with the new
    // folder.
    Key(Qt::Key_F11);
    Key(Qt::Key_F11);
    EXPECT_EQ(am->AboutPage()->leDocs->RichText(), Docs);
    EXPECT_TRUE(am->AboutPage()->leDocs->isVisible());
    // Beside the info text, not over it.
    EXPECT_FALSE(
        am->AboutPage()->leDocs->geometry().intersects(am->AboutPage()->leInfos->geometry()));
    EXPECT_FALSE(
        am->AboutPage()->leDocs->geometry().intersects(am->AboutPage()->leClose->geometry()));
    EXPECT_EQ(am->HelpForm()->leDocs->RichText(), Docs);
    EXPECT_FALSE(am->HelpForm()->leDocs->isHidden());

    am->SetDocFolder("");
    Key(Qt::Key_F11);
    Key(Qt::Key_F11);
    EXPECT_FALSE(am->AboutPage()->leDocs->isVisible());
    EXPECT_TRUE(am->HelpForm()->leDocs->isHidden());
}

// The folder is looked for at share/doc/varnock beside the program's own folder, so /usr/bin leads
// to /usr/share/doc/varnock. When it does not exist the result is empty, and so is the text made
// from an empty folder.
TEST(InstalledDocFolder, IsFoundBesideTheProgramsFolderOnlyWhenThere) {
    QTemporaryDir Prefix;
    ASSERT_TRUE(QDir(Prefix.path()).mkpath("bin"));
    const QString Bin = Prefix.path() + "/bin";
    EXPECT_EQ(InstalledDocFolder(Bin), "");
    ASSERT_TRUE(QDir(Prefix.path()).mkpath("share/doc/varnock"));
    EXPECT_EQ(InstalledDocFolder(Bin), Prefix.path() + "/share/doc/varnock");
    // A slash at the end of the program's folder must not change the result.
    EXPECT_EQ(InstalledDocFolder(Bin + "/"), Prefix.path() + "/share/doc/varnock");
    EXPECT_EQ(InstalledDocText(""), "");
}

TEST_F(AppliMan, WebPagesAndMailsGoToTheDesktop) {
    // Stands in for the desktop: for the two schemes below QDesktopServices calls its Open slot,
    // so no browser or mail program starts.
    UrlOpener Opener;
    for (const char* Scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(Scheme, &Opener, "Open");
    // The sign U+00A9 is taken out of an address. An address that is empty, or empty once the sign
    // is gone, opens nothing, so the eight calls here leave six entries.
    OpenUrl(QString("https://example.org/page") + QChar(0x00A9));
    OpenUrl("");
    OpenUrl(QString(QChar(0x00A9)));
    am->naHomePage->trigger();
    am->naEMail->trigger();
    am->InfosUrlClick("https://example.org/x");
    am->InfosMailClick("someone@example.org");
    // Characters with a meaning in a mailto address must be escaped: a bare & in the subject would
    // begin a new field, and a bare % would read as the start of an escape.
    SendMail("a b@example.org", "Fish & chips = 100%?", "Line one\nline two");
    // Handlers are registered for the whole process, so they are taken away before Opener goes out
    // of scope.
    for (const char* Scheme : {"https", "mailto"}) QDesktopServices::unsetUrlHandler(Scheme);

    QStringList Opened;
    // Fully encoded, so that the escapes themselves are compared; the default form would turn some
    // back into plain characters.
    for (const QUrl& Url : Opener.Opened) Opened << Url.toString(QUrl::FullyEncoded);
    EXPECT_EQ(Opened,
              QStringList({"https://example.org/page", HomePageUrl,
                           "mailto:" + ContactAddress + "?subject=About%20Varnock%20" +
                               VarnockBuild::Version + "%20En&body=",
                           "https://example.org/x",
                           QStringLiteral("mailto:someone@example.org?subject=About%20Varnock%20") +
                               VarnockBuild::Version + "%20En&body=",
                           "mailto:a%20b@example.org?subject=Fish%20%26%20chips%20%3D%20100%25%3F"
                           "&body=Line%20one%0Aline%20two"}));
}

TEST_F(AppliMan, DefaultBoundsAreTheWindowCentredOnTheScreen) {
    const QRect Screen = Window->screen()->geometry();
    // TRect holds edges, not a size. On a screen of 1920 by 1080 this gives left 670, top 353 (707
    // / 2 rounded down), right 1250 and bottom 726.
    const TRect Expected{(Screen.width() - 580) / 2, (Screen.height() - 373) / 2,
                         (Screen.width() - 580) / 2 + 580, (Screen.height() - 373) / 2 + 373};
    EXPECT_EQ(am->DefaultBounds(), Expected);

    // First start: nothing kept, the window gets the default bounds.
    RectPrefs Prefs;
    ASSERT_TRUE(am->LoadFromPrefs(&Prefs));
    QApplication::processEvents();
    EXPECT_EQ(Window->geometry(), QRect(Expected.Left, Expected.Top, 580, 373));

    // Saved at exit and restored at the next start.
    Window->setGeometry(40, 60, 640, 400);
    QApplication::processEvents();
    ASSERT_TRUE(am->SaveToPrefs(&Prefs));
    // The right and bottom edges are 40 + 640 and 60 + 400.
    EXPECT_EQ(Prefs.Stored, (TRect{40, 60, 680, 460}));
    // Moved elsewhere first, so that only a real restore can bring the saved bounds back.
    Window->setGeometry(0, 0, 300, 300);
    ASSERT_TRUE(am->LoadFromPrefs(&Prefs));
    QApplication::processEvents();
    EXPECT_EQ(Window->geometry(), QRect(40, 60, 640, 400));
}

TEST_F(AppliMan, PageLargerThanTheWindowIsCentredWithNegativeOffsets) {
    Window->resize(300, 250);
    Key(Qt::Key_F10);
    const QSize Panel = am->PagesPanel->size();
    // The offsets below are negative only if the panel is narrower than the page, so the test
    // stops here if the window did not shrink.
    ASSERT_LT(Panel.width(), 532);
    // With a panel 300 wide the page starts at -((532 - 300) / 2) = -116, so the same width is cut
    // off on either side.
    EXPECT_EQ(Options->pos(), QPoint(-((532 - Panel.width()) / 2), -((276 - Panel.height()) / 2)));
    EXPECT_LT(Options->x(), 0);
    Key(Qt::Key_F11);
    EXPECT_EQ(am->AboutPage()->pos(), QPoint((Panel.width() - am->AboutPage()->width()) / 2,
                                             (Panel.height() - am->AboutPage()->height()) / 2));
}

TEST_F(AppliMan, QuitClosesTheMainWindow) {
    am->naQuit->trigger();
    EXPECT_FALSE(Window->isVisible());
}
