// The file and folder fields, their dialogs answered as a user answers them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "uWideDialogEdit.h"
#include "uWideFileCtrl.h"

namespace {

// The file dialog on screen, if any.
QFileDialog* ShownFileDialog() {
    // Hidden dialogs are passed over because a field keeps its dialog after it has closed, as
    // OpenDialog() shows.
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (auto* Dialog = qobject_cast<QFileDialog*>(Window); Dialog && Dialog->isVisible())
            return Dialog;
    return nullptr;
}

// Answers the next modal file dialog with Answer, from inside its loop; notes
// what the dialog showed when it came.
struct DialogAnswer {
    // The timer callback holds a pointer to this object, so it has to live until the dialog has
    // been answered.
    explicit DialogAnswer(std::function<void(QFileDialog*)> A) : Answer(std::move(A)) {}
    std::function<void(QFileDialog*)> Answer;
    // This and the next three are copied before Answer runs, so they describe the dialog as it
    // opened, not as the answer left it.
    QString ShownDirectory;
    QStringList ShownSelection;
    QFileDialog::Options ShownOptions;
    QString ShownTitle;
    // Stays false if no dialog appeared. Tests check it before they trust the other fields.
    bool Came = false;

    // Call this before the code that opens the dialog: that call blocks in the dialog's loop, and
    // just a timer already running can answer from inside it.
    void Arm() {
        auto* Timer = new QTimer;
        Timer->setInterval(10);
        QObject::connect(Timer, &QTimer::timeout, [this, Timer]() {
            QFileDialog* Dialog = ShownFileDialog();
            // Not on screen yet; the next tick, 10 ms later, looks again.
            if (!Dialog) return;
            // Stopped before answering, because the answer may process events and a further tick
            // would answer twice.
            Timer->stop();
            // Deleted later, not at once, because the timer is still emitting the signal that runs
            // this code.
            Timer->deleteLater();
            Came = true;
            ShownDirectory = Dialog->directory().absolutePath();
            ShownSelection = Dialog->selectedFiles();
            ShownOptions = Dialog->options();
            ShownTitle = Dialog->windowTitle();
            Answer(Dialog);
        });
        Timer->start();
    }
};

// Finds the name field by the object name it has in Qt's own file dialog, so it does not work with
// a native one.
void Choose(QFileDialog* Dialog, const QString& Path) {
    // As a user does: the whole name typed into the name field, then Enter.
    auto* Edit = Dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(Edit, nullptr);
    Edit->setText(Path);
    QTest::keyClick(Edit, Qt::Key_Return);
    // Enter on a folder may leave the dialog open, so it is then accepted directly. The cast is
    // needed because done() is protected in QFileDialog but public in QDialog; the call is virtual
    // and still reaches QFileDialog.
    if (Dialog->isVisible()) static_cast<QDialog*>(Dialog)->done(QDialog::Accepted);
}

}  // namespace

// The edit gets the width less the button and 4 pixels, and the button starts where the edit ends:
// 409 - 21 - 4 = 384. The edit is 2 pixels lower than the field and the button 4, so a height of
// 21 gives 19 and 17.
TEST(WideDialogEdit, PartsFollowTheWidth) {
    const struct {
        int Width, Height, ButtonWidth;
        int EditWidth, ButtonLeft, EditHeight, ButtonHeight;
    } Cases[] = {
        {409, 21, 21, 384, 384, 19, 17},
        {300, 30, 40, 256, 256, 28, 26},
        {100, 21, 21, 75, 75, 19, 17},
    };
    for (const auto& C : Cases) {
        TWideFileEdit Field;
        Field.SetButtonWidth(C.ButtonWidth);
        Field.resize(C.Width, C.Height);
        Field.show();
        EXPECT_EQ(Field.TntEdit->width(), C.EditWidth) << C.Width;
        EXPECT_EQ(Field.TntSpeedButton->x(), C.ButtonLeft) << C.Width;
        EXPECT_EQ(Field.TntSpeedButton->width(), C.ButtonWidth) << C.Width;
        EXPECT_EQ(Field.TntEdit->height(), C.EditHeight) << C.Width;
        EXPECT_EQ(Field.TntSpeedButton->height(), C.ButtonHeight) << C.Width;
    }
    // A folder field left as constructed, to check the default sizes and that a name can be typed
    // into it.
    TWideDirectoryEdit Field;
    EXPECT_EQ(Field.height(), 21);
    EXPECT_EQ(Field.ButtonWidth(), 21);
    EXPECT_FALSE(Field.TntEdit->isReadOnly());
    EXPECT_FALSE(Field.TntSpeedButton->icon().isNull());
    Field.SetButtonHint("Browse");
    EXPECT_EQ(Field.TntSpeedButton->toolTip(), "Browse");
}

// A name typed is taken on Enter or when the field is left, and reported
// once; Tab goes from the name to its button.
TEST(WideDialogEdit, ANameTypedIsTakenOnEnterOrWhenLeft) {
    QWidget Window;
    auto* File = new TWideFileEdit(&Window);
    auto* Folder = new TWideDirectoryEdit(&Window);
    File->setGeometry(0, 0, 300, 21);
    Folder->setGeometry(0, 30, 300, 21);
    QStringList Reported;
    // The casts give both pointers the common base type, which the braced list needs to have a
    // single element type.
    for (TWideDialogEdit* Field :
         {static_cast<TWideDialogEdit*>(File), static_cast<TWideDialogEdit*>(Folder)})
        Field->OnEdited = [&](QObject*, const QString& Name) { Reported << Name; };
    Window.show();
    // Keyboard focus is given in an active window, so the focus checks below have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));

    File->setFocus();
    // Focus given to the field goes on to its edit.
    EXPECT_EQ(QApplication::focusWidget(), File->TntEdit);
    QTest::keyClicks(File->TntEdit, "/usr/bin/mkvmerge");
    QTest::keyClick(File->TntEdit, Qt::Key_Return);
    EXPECT_EQ(File->FileName(), "/usr/bin/mkvmerge");
    // Enter has already taken and reported this name, so leaving the edit must not report it
    // again.
    QTest::keyClick(File->TntEdit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), File->TntSpeedButton);
    QTest::keyClick(File->TntSpeedButton, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Folder->TntEdit);
    QTest::keyClicks(Folder->TntEdit, "/tmp/out");
    // No Enter this time: leaving the edit is what takes the name.
    QTest::keyClick(Folder->TntEdit, Qt::Key_Tab);
    EXPECT_EQ(Folder->Folder(), "/tmp/out");
    EXPECT_EQ(Reported, QStringList({"/usr/bin/mkvmerge", "/tmp/out"}));
}

TEST(WideDialogEdit, FileChosenIsShownReportedAndOfferedAgain) {
    QTemporaryDir Root;
    const QString First = Root.filePath("mkvmerge");
    const QString Second = Root.filePath("other");
    for (const QString& Name : {First, Second}) {
        QFile File(Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    TWideFileEdit Field;
    Field.DialogTitle = "mkvmerge file";
    // Pairs of label and pattern separated by bars. FilterIndex counts the pairs from 1, so 2
    // selects "All files" with "*", which Qt shows as "All files (*)".
    Field.Filter = "mkvmerge|mkvmerge|All files|*";
    Field.FilterIndex = 2;
    QStringList After, Aborted;
    Field.OnAfterDialog = [&](QObject* Sender, const QString& Name) {
        EXPECT_EQ(Sender, &Field);
        After << Name;
    };
    Field.OnAbortDialog = [&](QObject*, const QString& Name) { Aborted << Name; };

    DialogAnswer Answer([&](QFileDialog* D) { Choose(D, First); });
    Answer.Arm();
    // Returns only when the dialog has been answered, so the results can be checked straight after
    // it.
    Field.TntSpeedButton->click();
    ASSERT_TRUE(Answer.Came);
    EXPECT_EQ(Answer.ShownTitle, "mkvmerge file");
    EXPECT_EQ(Field.FileName(), First);
    EXPECT_EQ(Field.TntEdit->text(), First);
    EXPECT_EQ(After, QStringList{First});
    EXPECT_EQ(Field.OpenDialog()->selectedNameFilter(), "All files (*)");

    // The second time the dialog shows the name chosen first; a cancel
    // changes nothing.
    DialogAnswer Cancel([](QFileDialog* D) { D->reject(); });
    Cancel.Arm();
    Field.BrowseFile();
    ASSERT_TRUE(Cancel.Came);
    EXPECT_EQ(Cancel.ShownSelection, QStringList{First});
    EXPECT_EQ(Field.FileName(), First);
    // The abort callback receives the name that the field keeps, not an empty one.
    EXPECT_EQ(Aborted, QStringList{First});
    EXPECT_EQ(After.size(), 1);
}

TEST(WideDialogEdit, FolderChosenGetsOneTrailingSeparator) {
    QTemporaryDir Root;
    // A space and accented letters, to check that the name comes through unchanged.
    const QString Chosen = Root.filePath("films été");
    ASSERT_TRUE(QDir().mkpath(Chosen));
    TWideDirectoryEdit Field;
    // Set with a trailing slash, while the dialog reports its folder without one; hence the
    // comparison with absolutePath().
    Field.SetFolder(Root.path() + "/");
    QString Reported;
    Field.OnAfterDialog = [&](QObject*, const QString& Folder) { Reported = Folder; };
    DialogAnswer Answer([&](QFileDialog* D) { Choose(D, Chosen); });
    Answer.Arm();
    Field.TntSpeedButton->click();
    ASSERT_TRUE(Answer.Came);
    // It opened on the field's folder, as a browser that offers no new folder.
    EXPECT_EQ(Answer.ShownDirectory, QDir(Root.path()).absolutePath());
    // CanCreateNew is left at its default here; the next test sets it and expects this option to
    // be off.
    EXPECT_TRUE(Answer.ShownOptions.testFlag(QFileDialog::ReadOnly));
    EXPECT_TRUE(Answer.ShownOptions.testFlag(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(Field.Folder(), Chosen + "/");
    EXPECT_EQ(Field.TntEdit->text(), Chosen + "/");
    EXPECT_EQ(Reported, Chosen + "/");
}

TEST(WideDialogEdit, FolderThatHasGoneIsKeptOnCancel) {
    QTemporaryDir Root;
    TWideDirectoryEdit Field;
    Field.CanCreateNew = true;
    Field.Root = Root.path();
    Field.SetFolder(Root.filePath("gone") + "/");
    // A value that no folder has, so that a callback never made differs from one made with an
    // empty name.
    QString Aborted = "not called";
    Field.OnAbortDialog = [&](QObject*, const QString& Folder) { Aborted = Folder; };
    DialogAnswer Cancel([](QFileDialog* D) { D->reject(); });
    Cancel.Arm();
    Field.BrowseFolder();
    ASSERT_TRUE(Cancel.Came);
    // It opened at the root instead, offering a new folder.
    EXPECT_EQ(Cancel.ShownDirectory, QDir(Root.path()).absolutePath());
    EXPECT_FALSE(Cancel.ShownOptions.testFlag(QFileDialog::ReadOnly));
    // The field still shows the setting that the owner keeps.
    EXPECT_EQ(Field.Folder(), Root.filePath("gone") + "/");
    EXPECT_EQ(Field.TntEdit->text(), Root.filePath("gone") + "/");
    EXPECT_EQ(Aborted, Root.filePath("gone") + "/");
}

TEST(WideSelectDirectory, AnswersTheChosenFolderOrFalse) {
    QTemporaryDir Root;
    // Passed in as the starting folder and overwritten with the choice; on cancel the function
    // returns false and leaves it as it was.
    QString Directory = Root.path();
    DialogAnswer Answer([&](QFileDialog* D) { Choose(D, Root.path()); });
    Answer.Arm();
    EXPECT_TRUE(WideSelectDirectory("Pick", "", Directory, false));
    EXPECT_EQ(Answer.ShownTitle, "Pick");
    EXPECT_EQ(Directory, QDir(Root.path()).absolutePath());

    DialogAnswer Cancel([](QFileDialog* D) { D->reject(); });
    Cancel.Arm();
    EXPECT_FALSE(WideSelectDirectory("Pick", "", Directory, false));
    EXPECT_EQ(Directory, QDir(Root.path()).absolutePath());
}
