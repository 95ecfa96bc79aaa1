#pragma once
// A dark palette, whole (every role set, the disabled ones too), as a dark
// desktop theme gives it: for pictures of the window and for the contrast
// test.

#include <QColor>
#include <QPalette>

inline QPalette DarkPalette() {
    const QColor Window(45, 45, 48), Text(230, 230, 230), Base(30, 30, 30);
    QPalette Palette(Text, QColor(53, 53, 56), QColor(80, 80, 84), QColor(25, 25, 27),
                     QColor(40, 40, 42), Text, Qt::white, Base, Window);
    Palette.setColor(QPalette::Midlight, QColor(62, 62, 66));
    Palette.setColor(QPalette::AlternateBase, QColor(40, 40, 42));
    Palette.setColor(QPalette::ToolTipBase, Base);
    Palette.setColor(QPalette::ToolTipText, Text);
    Palette.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    Palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    Palette.setColor(QPalette::HighlightedText, Qt::black);
    Palette.setColor(QPalette::Link, QColor(110, 170, 255));
    Palette.setColor(QPalette::LinkVisited, QColor(180, 140, 255));
    for (const QPalette::ColorRole Role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        Palette.setColor(QPalette::Disabled, Role, QColor(127, 127, 127));
    return Palette;
}
