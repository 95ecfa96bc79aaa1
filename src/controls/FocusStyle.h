#pragma once
// The desktop's style with a focus ring that can be seen: a control reached by
// the keyboard gets a ring of two pixels in the highlight colour around it,
// where many styles draw one faint line or nothing.

#include <QProxyStyle>

class TFocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style the application has now.
    TFocusStyle();

    void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget = nullptr) const override;
    void drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                            QPainter* Painter, const QWidget* Widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                       const QWidget* Widget = nullptr) const override;
};

// Makes the application's style a TFocusStyle over the style it has, once.
void UseFocusStyle();
