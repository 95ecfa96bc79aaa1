/*
 * Lets the base style paint a control first and then lays the ring over it, so that the control's
 * own painting cannot cover it. The ring is added in three drawing hooks, because Qt paints
 * buttons and tabs, composite controls, and frames through different calls. UseFocusStyle puts the
 * style in place for the whole application.
 */
#include "FocusStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Reached by the keyboard: the ring shows where the keys go, not where the
// mouse clicked.
bool KeyboardFocus(const QStyleOption* Option) {
    return (Option->state & QStyle::State_HasFocus) &&
           (Option->state & QStyle::State_KeyboardFocusChange) &&
           (Option->state & QStyle::State_Enabled);
}

void DrawRing(const QStyleOption* Option, QPainter* Painter) {
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing, false);
    // A pen 2 wide straddles its path: with the path moved in by 1, the left side paints from 0 to
    // 2 and stays within the rectangle.
    QPen Pen(Option->palette.color(QPalette::Active, QPalette::Highlight), 2);
    Pen.setJoinStyle(Qt::MiterJoin);
    Painter->setPen(Pen);
    Painter->setBrush(Qt::NoBrush);
    // Inside the control's own rectangle, which is all it may paint.
    Painter->drawRect(QRectF(Option->rect).adjusted(1, 1, -1, -1));
    Painter->restore();
}

}  // namespace

// A new instance made by name, not the running style itself: the proxy owns its base, and
// QApplication::setStyle deletes the style it replaces.
TFocusStyle::TFocusStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

void TFocusStyle::drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                              const QWidget* Widget) const {
    QProxyStyle::drawControl(Element, Option, Painter, Widget);
    if ((Element == CE_PushButton || Element == CE_TabBarTab) && KeyboardFocus(Option))
        DrawRing(Option, Painter);
}

void TFocusStyle::drawComplexControl(ComplexControl Control, const QStyleOptionComplex* Option,
                                     QPainter* Painter, const QWidget* Widget) const {
    QProxyStyle::drawComplexControl(Control, Option, Painter, Widget);
    if ((Control == CC_ToolButton || Control == CC_ComboBox || Control == CC_SpinBox) &&
        KeyboardFocus(Option))
        DrawRing(Option, Painter);
}

void TFocusStyle::drawPrimitive(PrimitiveElement Element, const QStyleOption* Option,
                                QPainter* Painter, const QWidget* Widget) const {
    // Check boxes and radio buttons ask for the focus frame around their text.
    if (Element == PE_FrameFocusRect) {
        if (Option->state & State_KeyboardFocusChange) DrawRing(Option, Painter);
        // The base style's own focus frame is left out here, even when the focus came by mouse and
        // no ring is drawn.
        return;
    }
    QProxyStyle::drawPrimitive(Element, Option, Painter, Widget);
    if (Element == PE_FrameLineEdit && KeyboardFocus(Option)) DrawRing(Option, Painter);
}

void UseFocusStyle() {
    if (qobject_cast<TFocusStyle*>(QApplication::style())) return;
    QApplication::setStyle(new TFocusStyle);
}
