/*
 * Checks the dialog that asks how preferences are to be kept: its layout and texts, the choice
 * each button leaves behind, and its painted look. The modal runs are driven by a timer that fires
 * inside the dialog's own event loop, after which the test reads Chosen and Choice from the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>

#include "uLinkEdit.h"
#include "uSavePrefs.h"

namespace {

TEST(SavePrefsForm, ShowsItsQuestionAndThreeDressedButtons) {
    TSavePrefsForm Form;
    EXPECT_EQ(Form.size(), QSize(441, 291));
    EXPECT_EQ(Form.LinkEdit1->geometry(), QRect(31, 16, 371, 198));
    EXPECT_TRUE(Form.LinkEdit1->isReadOnly());
    EXPECT_TRUE(Form.LinkEdit1->toPlainText().contains(
        "Do you want to save your preferences and find them again on next start?"));
    EXPECT_TRUE(Form.LinkEdit1->toPlainText().contains(
        "* either not to save them. In the last case, all preferences will be lost"));
    EXPECT_EQ(Form.LinkEdit1->DefAttributes().FontName, "Arial");

    struct Case {
        QPushButton* Button;
        QString Caption;
        QString HintStart;
        QRect Place;
    };
    const Case Cases[] = {
        {Form.NormalBtn, "Normal", "Save the preferences into the user configuration.\n",
         QRect(31, 229, 96, 48)},
        {Form.PortableBtn, "Portable", "Save the preferences in an ini file.\n",
         QRect(166, 229, 95, 48)},
        {Form.AucunBtn, "None", "Quit without saving any preferences.\n", QRect(299, 229, 96, 48)},
    };
    for (const Case& C : Cases) {
        EXPECT_EQ(C.Button->text(), C.Caption);
        EXPECT_TRUE(C.Button->toolTip().startsWith(C.HintStart)) << qPrintable(C.Caption);
        EXPECT_FALSE(C.Button->icon().isNull()) << qPrintable(C.Caption);
        EXPECT_EQ(C.Button->geometry(), C.Place) << qPrintable(C.Caption);
    }
}

TEST(SavePrefsForm, ButtonsRecordTheChoiceAndTheCloseBoxRecordsNone) {
    struct Case {
        // A pointer to member, since every case builds a new form and its buttons do not exist
        // when the table is made.
        QPushButton* TSavePrefsForm::*Button;
        TSavePreferences Choice;
    };
    const Case Cases[] = {{&TSavePrefsForm::PortableBtn, spPortable},
                          {&TSavePrefsForm::AucunBtn, spNone},
                          {&TSavePrefsForm::NormalBtn, spRegistre}};
    for (const Case& C : Cases) {
        TSavePrefsForm Form;
        // Starts from a choice other than the expected one, so the click has to change it: spNone
        // before the Portable button, spPortable before the other two.
        Form.Choice = spPortable == C.Choice ? spNone : spPortable;
        // exec() blocks, so the click is queued first and runs as soon as the dialog's loop
        // starts.
        QTimer::singleShot(0, &Form, [&] { (Form.*C.Button)->click(); });
        EXPECT_EQ(Form.exec(), QDialog::Accepted);
        EXPECT_TRUE(Form.Chosen);
        EXPECT_EQ(Form.Choice, C.Choice);
    }

    TSavePrefsForm Form;
    QTimer::singleShot(0, &Form, [&] { Form.close(); });
    EXPECT_EQ(Form.exec(), QDialog::Rejected);
    // Choice alone cannot tell closing from the Normal button, as both end with spRegistre. Chosen
    // has to be asked first.
    EXPECT_FALSE(Form.Chosen);
    EXPECT_EQ(Form.Choice, spRegistre);
}

TEST(SavePrefsForm, RendersTextAndButtons) {
    TSavePrefsForm Form;
    Form.setWindowTitle("Saving the preferences of Varnock");
    Form.show();
    const QImage Picture = Form.grab().toImage();
    ASSERT_FALSE(Picture.isNull());
    // The text area holds dark glyphs on the button-face colour.
    const QColor Face = Form.palette().color(QPalette::Button);
    // Counts pixels more than 80 grey levels darker than the button face; with a face of 240 that
    // means below 160.
    int Dark = 0;
    // The bounds are those of LinkEdit1: 16 + 198 = 214 downwards and 31 + 371 = 402 across, so
    // the captions of the buttons are not counted.
    for (int Y = 16; Y < 214; ++Y)
        for (int X = 31; X < 402; ++X)
            if (qGray(Picture.pixel(X, Y)) < qGray(Face.rgb()) - 80) ++Dark;
    EXPECT_GT(Dark, 500);
    // Saves the picture for a look by eye only when the variable names a folder; a normal run
    // writes nothing.
    const QByteArray Folder = qgetenv("VARNOCK_SCREENSHOT_DIR");
    if (!Folder.isEmpty()) Picture.save(QString::fromLocal8Bit(Folder) + "/SavePrefsForm.png");
}

}  // namespace
