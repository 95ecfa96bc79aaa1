// The script page as a user drives it: its buttons, the memo's report, the
// recorder into the editor, loading and saving, and its layout.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "QtPrinters.h"
#include "uScriptFrame.h"
#include "uSuperAction.h"

namespace {

// Drives a script page inside a bare parent window and checks what its buttons, memo, editor and
// file dialogs do. The fixture binds four actions to the page's script engine, so that a script
// calling OpenFile, Tolerance, setHelp or Fix reaches C++ objects whose handlers and values the
// tests read back. Results are mostly judged by the memo, compared line by line, and by the
// editor's lines. Calls that open a modal dialog block until it closes, so a test queues its
// answer with WhenModal before making the call. Tests that need real visibility, focus or key
// input show the window first.
QStringList MemoLines(const TScriptFrame& Frame) { return Frame.Memo->toPlainText().split(u'\n'); }

// Runs Answer on the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> Answer) {
    // The zero timer fires inside the event loop that the dialog itself runs, which is why this
    // must be called before the blocking call. With no modal widget up yet, it queues itself again
    // and keeps trying on later passes of the loop. Answer is copied into the lambda, but what it
    // captured by reference must live until the dialog is answered.
    QTimer::singleShot(0, [Answer] {
        if (QWidget* Dialog = QApplication::activeModalWidget())
            Answer(Dialog);
        else
            WhenModal(Answer);
    });
}

// Window is declared first because Frame and List both receive its address in the initializer
// list. Members are destroyed in reverse order, so List goes while Window still exists. Frame is a
// plain pointer that no test deletes.
class ScriptFrame : public testing::Test {
protected:
    ScriptFrame() : Frame(new TScriptFrame(&Window)), List(&Window) {
        // The script names are what the test scripts call, and they are set before the list is
        // handed to the script engine below. The first argument is a separate name that the
        // scripts do not use.
        Open = CreateInternal<TWidestringAction>("waOpenFile", &List);
        Open->ScriptName = "OpenFile";
        Tolerance = CreateInternal<TIntegerAction>("iaTolerance", &List);
        Tolerance->ScriptName = "Tolerance";
        Help = CreateInternal<TCheckAction>("caHelp", &List);
        Help->ScriptName = "Help";
        Fix = CreateInternal<TNopeAction>("naFix", &List);
        Fix->ScriptName = "Fix";
        List.SetPascalScript(Frame->VxScript);
    }

    QWidget Window;
    TScriptFrame* Frame;
    TVxActionList List;
    TWidestringAction* Open;
    TIntegerAction* Tolerance;
    TCheckAction* Help;
    TNopeAction* Fix;
};

TEST_F(ScriptFrame, StartsHiddenWithItsSixLinesAndButtons) {
    // isVisibleTo asks whether the frame would show if Window did, so it detects the frame's own
    // hidden state although Window has not been shown yet.
    EXPECT_FALSE(Frame->isVisibleTo(&Window));
    EXPECT_EQ(Frame->Lines(), QStringList({"//Write a script between begin and end.",
                                           "//Don't forget to finish each command by  ;", "",
                                           "begin", "", "end."}));
    EXPECT_EQ(Frame->LoadBtn->text(), "Load");
    EXPECT_EQ(Frame->SaveBtn->text(), "Save");
    EXPECT_EQ(Frame->ExecuteBtn->text(), "Execute");
    EXPECT_EQ(Frame->HelpBtn->text(), "Help");
    EXPECT_EQ(Frame->GroupBox1->title(), "Macros");
    EXPECT_EQ(Frame->BitBtn1->text(), "Start");
    EXPECT_EQ(Frame->BitBtn2->text(), "Stop");
    EXPECT_EQ(Frame->OpenDialog()->windowTitle(), "Open a script");
    EXPECT_EQ(Frame->SaveDialog()->windowTitle(), "Save the script");
    // isVisible is true only when every ancestor is shown as well, so Window has to be up before
    // ShowFrame can be checked this way.
    Window.show();
    Frame->ShowFrame();
    EXPECT_TRUE(Frame->isVisible());
    Frame->HideFrame();
    EXPECT_FALSE(Frame->isVisible());

    // The initial text runs as it is.
    Frame->ExecuteBtn->click();
    EXPECT_EQ(MemoLines(*Frame),
              QStringList({"*** Compilation succeeded ***", "*** Succesfully Executed ***"}));
}

TEST_F(ScriptFrame, ExecuteReportsCompilationAndRunInTheMemo) {
    QStringList Opened;
    Open->OnApply = [&](const QString& Name) { Opened << Name; };
    Frame->SetLines({"begin", "  OpenFile('a.mkv');", "end."});
    Frame->ExecuteBtn->click();
    // The second run must leave the same two lines, not four: each accepted run starts the memo
    // afresh.
    Frame->ExecuteBtn->click();
    EXPECT_EQ(MemoLines(*Frame),
              QStringList({"*** Compilation succeeded ***", "*** Succesfully Executed ***"}));
    EXPECT_EQ(Opened, QStringList({"a.mkv", "a.mkv"}));

    Frame->SetLines({"begin", "  OpenFile('b.mkv')", "  Fix;", "end."});
    Frame->ExecuteBtn->click();
    const QStringList Memo = MemoLines(*Frame);
    ASSERT_EQ(Memo.size(), 3) << Memo.join('\n').toStdString();
    EXPECT_TRUE(Memo[0].startsWith("[Error] (3:3):")) << Memo[0].toStdString();
    EXPECT_EQ(Memo.mid(1), QStringList({"### Compilation Failed", "### Compilation not Ready"}));
    // Still the two entries of the earlier runs: a script that does not compile runs none of its
    // statements, not even the correct call before the error.
    EXPECT_EQ(Opened.size(), 2);
}

TEST_F(ScriptFrame, TheErrorsLineIsMarkedAndTheCursorGoesThere) {
    Window.show();
    Frame->ShowFrame();
    Window.activateWindow();
    // Key input depends on focus and on an active window, so the test stops here if the window
    // does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    // Takes the one-based line that ErrorLine reports, while the editor counts from zero.
    // markersAtLine returns a bit mask, and the error mark is marker number 1, so its bit is 1 <<
    // 1, which is 2.
    const auto Marked = [this](int Line) {
        return (Frame->Editor()->markersAtLine(Line - 1) & (1 << 1)) != 0;
    };
    Frame->SetLines({"begin", "  OpenFile('b.mkv');", "  Fixx;", "end."});
    // F9 runs the script as Execute does.
    QTest::keyClick(Frame->Editor(), Qt::Key_F9);
    EXPECT_EQ(Frame->ErrorLine(), 3);
    EXPECT_TRUE(Marked(3));
    EXPECT_FALSE(Marked(2));
    int Line = 0, Column = 0;
    Frame->Editor()->getCursorPosition(&Line, &Column);
    EXPECT_EQ(Line, 2);
    EXPECT_EQ(Column, 2);
    EXPECT_TRUE(MemoLines(*Frame).first().startsWith("[Error] (3:3):"));

    // Mended, the mark goes.
    Frame->SetLines({"begin", "  Fix;", "end."});
    Frame->ExecuteBtn->click();
    // Zero stands for no error, which cannot be mistaken for a line since these lines count from
    // one.
    EXPECT_EQ(Frame->ErrorLine(), 0);
    EXPECT_FALSE(Marked(3));
}

TEST_F(ScriptFrame, TheMessagesCanBeGivenMoreRoom) {
    Window.resize(900, 640);
    Frame->resize(900, 640);
    Window.show();
    Frame->ShowFrame();
    const int Before = Frame->Memo->height();
    // At least a message and its two verdicts from the start.
    EXPECT_GE(Before, 3 * Frame->Memo->fontMetrics().lineSpacing());
    // Moves 150 pixels from the editor to the memo while the sum stays the same, so the splitter
    // has no reason to rescale. The expected height holds only if neither part hits its minimum
    // size.
    QList<int> Sizes = Frame->Splitter->sizes();
    Frame->Splitter->setSizes({Sizes[0] - 150, Sizes[1] + 150});
    EXPECT_EQ(Frame->Memo->height(), Before + 150);
    // A resize of the page keeps the memo's height.
    Frame->resize(900, 700);
    // The page grew by 60 pixels, from 640 to 700, and all of them must go to the editor.
    EXPECT_EQ(Frame->Memo->height(), Before + 150);
}

TEST_F(ScriptFrame, ExecuteWhileAScriptRunsIsRefusedInTheMemo) {
    int Fixed = 0;
    // The action's apply step lets the window work; the user presses Execute.
    Fix->OnApply = [&] {
        ++Fixed;
        // The click is queued and then delivered by processEvents, so it arrives while the outer
        // Execute is still inside this handler. If it were accepted, the script would call Fix
        // again and nest without end.
        QTimer::singleShot(0, Frame->ExecuteBtn, &QPushButton::click);
        QCoreApplication::processEvents();
    };
    Frame->SetLines({"begin", "  Fix;", "end."});
    Frame->ExecuteBtn->click();
    EXPECT_EQ(Fixed, 1);
    // The refusal stands between the two lines of the outer run: a refused Execute adds to the
    // memo without clearing it, and the outer script still finishes.
    EXPECT_EQ(MemoLines(*Frame),
              QStringList({"*** Compilation succeeded ***",
                           "### A script is already running: wait for its end or abort it",
                           "*** Succesfully Executed ***"}));
}

// Its own Stop, enabled only while a script runs, stops a loop that calls
// nothing: the page answers while the script runs, and says meanwhile that
// it runs and how it stops.
TEST_F(ScriptFrame, StopScriptEndsALoopAndIsEnabledOnlyMeanwhile) {
    EXPECT_FALSE(Frame->StopBtn->isEnabled());
    // isHidden reads the label's own state. isVisible would be false throughout, because this test
    // does not show Window.
    EXPECT_TRUE(Frame->RunningLabel->isHidden());
    bool EnabledWhileRunning = false;
    bool SaidWhileRunning = false;
    // The script has no end of its own, so this timer can fire only if the page handles events
    // during the run. The states are recorded inside the handler and checked after Execute
    // returns, which also keeps the captured references valid.
    QTimer::singleShot(100, Frame->StopBtn, [this, &EnabledWhileRunning, &SaidWhileRunning]() {
        EnabledWhileRunning = Frame->StopBtn->isEnabled();
        SaidWhileRunning =
            !Frame->RunningLabel->isHidden() && Frame->RunningLabel->text().contains("Stop script");
        Frame->StopBtn->click();
    });
    Frame->SetLines({"begin", "  while True do ;", "end."});
    Frame->ExecuteBtn->click();
    EXPECT_TRUE(EnabledWhileRunning);
    EXPECT_TRUE(SaidWhileRunning);
    EXPECT_FALSE(Frame->StopBtn->isEnabled());
    EXPECT_TRUE(Frame->RunningLabel->isHidden());
    EXPECT_EQ(MemoLines(*Frame),
              QStringList({"*** Compilation succeeded ***", "*** Execution Aborted by user ***"}));
}

TEST_F(ScriptFrame, RecordedMacroInTheEditorRunsAgain) {
    // Stands in for the user's choice of a file: it fills in the name and returns true to go on.
    // The apostrophe is there to test quoting, since Pascal writes it doubled inside a string.
    Open->OnPrepare = [](QString& Name) {
        Name = "/films/Director's cut.mkv";
        return true;
    };
    int Fixed = 0;
    Fix->OnApply = [&] { ++Fixed; };
    Frame->BitBtn2->click();  // Stop without Start changes nothing
    EXPECT_EQ(Frame->Lines().size(), 6);

    Frame->BitBtn1->click();
    // Start leaves the heading comment and "begin". The four actions add one line each and Stop
    // adds "end.", which makes the seven lines below.
    EXPECT_EQ(Frame->Lines().size(), 2);
    Open->trigger();
    Tolerance->SetValue(800);
    Help->SetChecked(true);
    Fix->trigger();
    Frame->BitBtn2->click();
    const QStringList Lines = Frame->Lines();
    ASSERT_EQ(Lines.size(), 7);
    EXPECT_TRUE(Lines[0].startsWith("//Macro recorder on "));
    EXPECT_EQ(Lines.mid(1),
              QStringList({"begin", "    OpenFile('/films/Director''s cut.mkv');",
                           "    Tolerance(800);", "    setHelp(True);", "    Fix;", "end."}));

    // Puts the values back directly, after recording has stopped, so the checks at the end can
    // pass only if the replayed script sets them again.
    Open->Value.clear();
    Tolerance->Value = 0;
    Help->SetCheckedState(false);
    Frame->ExecuteBtn->click();
    EXPECT_EQ(MemoLines(*Frame),
              QStringList({"*** Compilation succeeded ***", "*** Succesfully Executed ***"}));
    EXPECT_EQ(Open->Value, "/films/Director's cut.mkv");
    EXPECT_EQ(Tolerance->Value, 800);
    EXPECT_TRUE(Help->Checked());
    // Once from the trigger during recording and once from the replay.
    EXPECT_EQ(Fixed, 2);
}

TEST_F(ScriptFrame, SavesAndLoadsThroughItsDialogs) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    Frame->SetLines({"begin", "  OpenFile('Été.mkv');", "end."});
    WhenModal([&](QWidget* Dialog) {
        // ASSERT_TRUE returns from the function it stands in, here the lambda, so the lambda must
        // return void.
        auto* Save = qobject_cast<QFileDialog*>(Dialog);
        ASSERT_TRUE(Save);
        EXPECT_EQ(Save->windowTitle(), "Save the script");
        EXPECT_EQ(Save->nameFilters(),
                  QStringList({"Pascal scripts (*.pas)", "Text Files (*.txt)", "All Files (*)"}));
        EXPECT_EQ(Save->defaultSuffix(), "pas");
        // The name carries its own suffix. QFileDialog adds the default one only to names without
        // any, so this stays a .txt file.
        Save->selectFile(Dir.filePath("macro été.txt"));
        // accept is protected in QFileDialog but public in QDialog. The cast makes the call legal,
        // and being virtual it still runs the file dialog's own code.
        static_cast<QDialog*>(Save)->accept();
    });
    Frame->SaveBtn->click();
    QFile Saved(Dir.filePath("macro été.txt"));
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    // Saved as UTF-8, where É is C3 89 and é is C3 A9, with CR LF after every line including the
    // last.
    EXPECT_EQ(Saved.readAll(),
              QByteArray("begin\r\n  OpenFile('\xc3\x89t\xc3\xa9.mkv');\r\nend.\r\n"));

    Frame->SetLines({"changed"});
    WhenModal([](QWidget* Dialog) { Dialog->close(); });  // cancelled: nothing changes
    Frame->LoadBtn->click();
    EXPECT_EQ(Frame->Lines(), QStringList{"changed"});

    WhenModal([&](QWidget* Dialog) {
        auto* Load = qobject_cast<QFileDialog*>(Dialog);
        ASSERT_TRUE(Load);
        EXPECT_EQ(Load->windowTitle(), "Open a script");
        EXPECT_EQ(Load->defaultSuffix(), "pas");
        // Where the script was saved.
        EXPECT_EQ(Load->directory().absolutePath(), QDir(Dir.path()).absolutePath());
        // Typed, as the folder's listing may not have arrived yet.
        auto* Name = Load->findChild<QLineEdit*>("fileNameEdit");
        // Found by the object name that Qt's own file dialog gives its name field; a native dialog
        // would not offer such a child.
        ASSERT_TRUE(Name);
        Name->setText(Dir.filePath("macro été.txt"));
        static_cast<QDialog*>(Load)->accept();
    });
    Frame->LoadBtn->click();
    EXPECT_EQ(Frame->Lines(), QStringList({"begin", "  OpenFile('Été.mkv');", "end."}));
}

TEST_F(ScriptFrame, FilesThatCannotBeReadOrWrittenLeaveTheTextAndSaySo) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    // A script from a system whose code page is not UTF-8.
    QFile Latin(Dir.filePath("latin.txt"));
    ASSERT_TRUE(Latin.open(QIODevice::WriteOnly));
    // C9 and E9 are É and é in Latin-1. As UTF-8 they are invalid, because C9 must be followed by
    // a continuation byte and "t" is not one, so loading has to fall back to another encoding.
    Latin.write("begin\r\n  OpenFile('\xc9t\xe9.mkv');\r\nend.\r\n");
    Latin.close();
    EXPECT_TRUE(Frame->LoadFromFile(Latin.fileName()));
    EXPECT_EQ(Frame->Lines(), QStringList({"begin", "  OpenFile('Été.mkv');", "end."}));

    QString Shown;
    WhenModal([&](QWidget* Dialog) {
        if (auto* Box = qobject_cast<QMessageBox*>(Dialog)) Shown = Box->text();
        Dialog->close();
    });
    EXPECT_FALSE(Frame->LoadFromFile(Dir.filePath("missing.txt")));
    EXPECT_TRUE(Shown.contains("missing.txt")) << Shown.toStdString();
    // The three lines of the Latin script are still there: a failed load does not empty the
    // editor.
    EXPECT_EQ(Frame->Lines().size(), 3);

    Shown.clear();
    WhenModal([&](QWidget* Dialog) {
        if (auto* Box = qobject_cast<QMessageBox*>(Dialog)) Shown = Box->text();
        Dialog->close();
    });
    // The folder does not exist, so the file cannot be created there. Shown was cleared above so
    // that the text checked is this message and not the previous one.
    EXPECT_FALSE(Frame->SaveToFile(Dir.filePath("no folder/macro.txt")));
    EXPECT_TRUE(Shown.contains("macro.txt")) << Shown.toStdString();
}

// A link at the chosen name: the script takes the link's place, and the file
// it points to keeps its bytes.
TEST_F(ScriptFrame, SavingOverALinkReplacesTheLinkNotItsTarget) {
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    QFile Other(Dir.filePath("other.txt"));
    ASSERT_TRUE(Other.open(QIODevice::WriteOnly));
    Other.write("keep these bytes");
    Other.close();
    const QString Script = Dir.filePath("macro.pas");
    ASSERT_TRUE(QFile::link(Other.fileName(), Script));
    // Set with bare line feeds and no final line end. The saved bytes checked below show that
    // saving turns both line ends into CR LF and adds the last one.
    Frame->Editor()->setText("begin\nend.");
    ASSERT_TRUE(Frame->SaveToFile(Script));
    ASSERT_TRUE(Other.open(QIODevice::ReadOnly));
    EXPECT_EQ(Other.readAll(), QByteArray("keep these bytes"));
    EXPECT_FALSE(QFileInfo(Script).isSymLink());
    QFile Saved(Script);
    ASSERT_TRUE(Saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(Saved.readAll(), QByteArray("begin\r\nend.\r\n"));
}

TEST_F(ScriptFrame, ArrangesItsPartsOnEveryResize) {
    Window.show();
    Frame->ShowFrame();
    for (const QSize Size : {QSize(900, 640), QSize(500, 380)}) {
        Frame->resize(Size);
        const int W = Size.width();
        const int H = Size.height();
        const int Memo = Frame->Memo->height();
        const int Panel = Frame->Panel->width();
        const int Margin = DesignPixels(8);
        // The splitter ends where the panel begins. With a margin of 8 and a panel 200 wide, a 900
        // by 640 page gives a splitter 692 by 624 at (8, 8), whose right edge meets the panel at
        // 700.
        EXPECT_EQ(Frame->Splitter->geometry(),
                  QRect(Margin, Margin, W - Panel - Margin, H - 2 * Margin));
        // The editor above the memo, both the splitter's width.
        EXPECT_EQ(Frame->Editor()->width(), Frame->Memo->width());
        EXPECT_LT(Frame->Editor()->y(), Frame->Memo->y());
        // QRect::bottom is top plus height minus one, hence the subtraction here.
        EXPECT_EQ(Frame->Memo->geometry().bottom(), Frame->Splitter->height() - 1);
        // The panel's lower edge lies one memo height above the bottom of the page, so the panel
        // moves when the memo's height changes.
        EXPECT_EQ(Frame->Panel->pos(), QPoint(W - Panel, H - Frame->Panel->height() - Memo));
    }
}

TEST_F(ScriptFrame, StartAsksBeforeReplacingAnEditedScriptAndUndoBringsItBack) {
    Window.show();
    Frame->ShowFrame();
    const QStringList Mine = {"begin", "  Fix;", "end."};
    Frame->SetLines(Mine);
    // Loaded or set, the script has no edits: no question.
    Frame->BitBtn1->click();
    EXPECT_EQ(Frame->Lines().size(), 2);
    Frame->BitBtn2->click();

    Frame->SetLines(Mine);
    Frame->Editor()->setCursorPosition(1, 6);
    QTest::keyClicks(Frame->Editor(), " Fix;");
    const QStringList Edited = Frame->Lines();
    // Makes sure the keys reached the editor; without an edit no question would come and the rest
    // would test nothing.
    ASSERT_NE(Edited, Mine);
    QString Asked;
    WhenModal([&](QWidget* Dialog) {
        auto* Box = qobject_cast<QMessageBox*>(Dialog);
        ASSERT_TRUE(Box);
        Asked = Box->text();
        Box->button(QMessageBox::No)->click();
    });
    Frame->BitBtn1->click();
    EXPECT_TRUE(Asked.contains("not saved")) << Asked.toStdString();
    EXPECT_EQ(Frame->Lines(), Edited);
    // Answering No must leave the recorder off as well as the text alone.
    EXPECT_FALSE(TVxScript::Recording());

    WhenModal([](QWidget* Dialog) {
        qobject_cast<QMessageBox*>(Dialog)->button(QMessageBox::Yes)->click();
    });
    Frame->BitBtn1->click();
    EXPECT_TRUE(TVxScript::Recording());
    EXPECT_EQ(Frame->Lines().size(), 2);
    Frame->BitBtn2->click();
    Frame->Editor()->undo();  // the "end." of Stop
    // The second step takes back Start's replacement of the text, so that replacement has to be a
    // single undoable edit.
    Frame->Editor()->undo();
    EXPECT_EQ(Frame->Lines(), Edited);
}

}  // namespace
