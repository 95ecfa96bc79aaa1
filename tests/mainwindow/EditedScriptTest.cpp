// A script edited on the Script page is never lost without a word: Quit, the
// window's close and loading another script first ask whether to save it,
// discard it or keep it; a run that nobody watches asks nothing.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "IsolatedHome.h"
#include "OpenedWindow.h"
#include "TestPrograms.h"
#include "uMain.h"
#include "uScriptFrame.h"
#include "uVxAppliMan.h"

namespace {

// Runs Answer on the next modal dialog of type T once it is up.
template <typename T>
void WhenModal(std::function<void(T*)> Answer) {
    QTimer::singleShot(0, [Answer] {
        if (auto* Dialog = qobject_cast<T*>(QApplication::activeModalWidget()))
            Answer(Dialog);
        else
            WhenModal<T>(Answer);
    });
}

// Gives a file dialog its file, typed as a user does, and confirms it.
void ChooseFile(const QString& FileName) {
    WhenModal<QFileDialog>([FileName](QFileDialog* Dialog) {
        if (auto* Name = Dialog->findChild<QLineEdit*>("fileNameEdit")) Name->setText(FileName);
        static_cast<QDialog*>(Dialog)->accept();
    });
}

class EditedScript : public testing::Test {
protected:
    void SetUp() override {
        IsolatedHome::WipeConfiguration();
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(WriteText(Other(), "begin\r\n  Tolerance(700);\r\nend.\r\n"));
        // A dialog that the test does not expect is closed, so that the test
        // fails instead of waiting for it.
        QObject::connect(&Guard, &QTimer::timeout, [this]() {
            if (QWidget* Modal = QApplication::activeModalWidget()) {
                Unanswered = true;
                Modal->close();
            }
        });
        Guard.start(5000);
    }
    void TearDown() override { Form.reset(); }

    // A window whose Script page holds a script the user has typed into.
    void OpenWindowWithAnEdit() {
        Form = OpenedWindow();
        // No question about the preferences when the window goes.
        Form->gp->SetPrefsNoneChosen(true);
        Form->am->caScript->SetChecked(true);
        Page = Form->am->ScriptPage;
        Page->SetLines({"begin", "end."});
        Page->Editor()->setCursorPosition(0, 5);
        QTest::keyClicks(Page->Editor(), "  Fix;");
        ASSERT_TRUE(Page->Edited());
        Edited = Page->Lines();
    }
    QString Other() const { return Root.filePath("other.pas"); }
    QString Kept() const { return Root.filePath("kept.pas"); }

    QTemporaryDir Root;
    QTimer Guard;
    bool Unanswered = false;
    std::unique_ptr<TForm1> Form;
    TScriptFrame* Page = nullptr;
    QStringList Edited;
};

struct TDropWay {
    const char* Name;
    // The window goes when the script may.
    bool Closes;
    std::function<void(TForm1&)> Drop;
};

struct TAnswer {
    const char* Name;
    QMessageBox::StandardButton Button;
    bool Drops;
};

TEST_F(EditedScript, QuitCloseAndLoadAskFirstAndDoAsAnswered) {
    const TDropWay Ways[] = {
        {"Quit", true, [](TForm1& F) { F.am->naQuit->trigger(); }},
        {"Close", true, [](TForm1& F) { F.close(); }},
        {"Load", false, [](TForm1& F) { F.am->ScriptPage->LoadBtn->click(); }},
    };
    const TAnswer Answers[] = {
        {"Save", QMessageBox::Save, true},
        {"Discard", QMessageBox::Discard, true},
        {"Cancel", QMessageBox::Cancel, false},
    };
    for (const TDropWay& Way : Ways) {
        for (const TAnswer& Answer : Answers) {
            SCOPED_TRACE(std::string(Way.Name) + "/" + Answer.Name);
            OpenWindowWithAnEdit();
            QFile::remove(Kept());
            QString Asked;
            WhenModal<QMessageBox>([&](QMessageBox* Box) {
                Asked = Box->text();
                if (Answer.Button == QMessageBox::Save) ChooseFile(Kept());
                if (Answer.Drops && !Way.Closes) ChooseFile(Other());
                Box->button(Answer.Button)->click();
            });
            Way.Drop(*Form);

            EXPECT_TRUE(Asked.contains("not saved")) << Asked.toStdString();
            EXPECT_FALSE(Unanswered);
            EXPECT_EQ(QFile::exists(Kept()), Answer.Button == QMessageBox::Save);
            if (QFile Saved(Kept()); Saved.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(Saved.readAll(), Edited.join("\r\n").toUtf8() + "\r\n");
            }
            EXPECT_EQ(Form->isVisible(), !(Way.Closes && Answer.Drops));
            const QStringList OtherScript = {"begin", "  Tolerance(700);", "end."};
            if (!Way.Closes) {
                EXPECT_EQ(Page->Lines(), Answer.Drops ? OtherScript : Edited);
            } else if (!Answer.Drops) {
                EXPECT_EQ(Page->Lines(), Edited);
            }
            Form.reset();
        }
    }
}

// A save that does not happen (its dialog cancelled) keeps the script and
// the window.
TEST_F(EditedScript, ASaveCancelledKeepsTheWindowOpen) {
    OpenWindowWithAnEdit();
    WhenModal<QMessageBox>([](QMessageBox* Box) {
        WhenModal<QFileDialog>([](QFileDialog* Dialog) { Dialog->reject(); });
        Box->button(QMessageBox::Save)->click();
    });
    Form->am->naQuit->trigger();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Page->Lines(), Edited);
}

// A quit from outside or a run given /quit: nobody could answer, so the
// window goes at once.
TEST_F(EditedScript, AnUnattendedQuitAsksNothing) {
    const std::pair<const char*, std::function<void(TForm1&)>> Quits[] = {
        {"a termination signal", [](TForm1& F) { F.QuitWithoutQuestion(); }},
        {"/quit given",
         [](TForm1& F) {
             F.am->SwitchParser->QuitRequested = true;
             F.am->naQuit->trigger();
         }},
    };
    for (const auto& [Name, Quit] : Quits) {
        SCOPED_TRACE(Name);
        OpenWindowWithAnEdit();
        Quit(*Form);
        EXPECT_FALSE(Unanswered) << "a question came";
        EXPECT_FALSE(Form->isVisible());
        Form.reset();
    }
}

}  // namespace
