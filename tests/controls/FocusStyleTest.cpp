// The focus ring: a control reached by Tab is ringed in the highlight colour,
// two pixels wide; the same control clicked is not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "FocusStyle.h"

namespace {

// Pixels of the highlight colour in the control's picture.
int HighlightPixels(QWidget* Control) {
    const QImage Picture = Control->grab().toImage();
    const QRgb Ring = Control->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    int Count = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X)
            if ((Picture.pixel(X, Y) & 0xFFFFFF) == (Ring & 0xFFFFFF)) ++Count;
    return Count;
}

}  // namespace

TEST(FocusStyle, TabRingsEachKindOfControl) {
    UseFocusStyle();
    QStyle* Style = QApplication::style();
    ASSERT_NE(qobject_cast<TFocusStyle*>(Style), nullptr);
    // Once: a second window does not wrap the style again.
    UseFocusStyle();
    EXPECT_EQ(QApplication::style(), Style);
    QWidget Window;
    auto* Row = new QHBoxLayout(&Window);
    auto* Start = new QLineEdit(&Window);
    auto* Button = new QPushButton("Fix", &Window);
    auto* Tool = new QToolButton(&Window);
    Tool->setText("T");
    Tool->setFocusPolicy(Qt::TabFocus);
    auto* Check = new QCheckBox("Precise", &Window);
    auto* Edit = new QLineEdit(&Window);
    for (QWidget* Part : std::initializer_list<QWidget*>{Start, Button, Tool, Check, Edit})
        Row->addWidget(Part);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    Start->setFocus();
    for (QWidget* Control : std::initializer_list<QWidget*>{Button, Tool, Check, Edit}) {
        const int Before = HighlightPixels(Control);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Control) << Control->metaObject()->className();
        // A ring of two pixels round a part of the control at least.
        const QRect Area = Control->rect();
        EXPECT_GE(HighlightPixels(Control) - Before, Area.width() + Area.height())
            << Control->metaObject()->className();
    }
}
