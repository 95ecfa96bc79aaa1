/*
 * Provides a small action component with a quit action and a switch parser. CreateActions makes
 * the action, FindActions looks it up under the same id and attaches the parser and the engine, if
 * any, and ConnectActions makes it close the main window. ConnectActions uses naQuit without a
 * test, so it has to run after FindActions.
 */
#include "uAppliManStandIn.h"

#include <QKeySequence>
#include <QWidget>

#include "uVxAppliManStandIn.h"

TVxAppliManStandIn::TVxAppliManStandIn(QWidget* Owner, TVxScript* Engine)
    : TVxActionComponent(Owner), ScriptEngine(Engine), FMainWindow(Owner) {
    setObjectName(QStringLiteral("am"));
    SwitchParser = new TVxSwitch(this);
}

void TVxAppliManStandIn::CreateActions() {
    auto* Quit = CreateInternal<TNopeAction>(QStringLiteral("naQuit"), this);
    Quit->SetName(QStringLiteral("naQuit"));
    Quit->SetCaption(QStringLiteral("Quit"));
    Quit->SetShortCut(QKeySequence(Qt::ALT | Qt::Key_F4));
    Quit->ScriptName = QStringLiteral("Quit");
    Quit->Switch = QStringLiteral("q");
    Quit->SetHint(QStringLiteral("Quit the application"));
    Quit->IncludePrefs = false;
}

void TVxAppliManStandIn::FindActions() {
    naQuit = qobject_cast<TNopeAction*>(FindByInternalId(QStringLiteral("naQuit")));
    SetSwitch(SwitchParser);
    if (ScriptEngine) SetPascalScript(ScriptEngine);
}

void TVxAppliManStandIn::ConnectActions() {
    naQuit->OnInternalApply = [this]() {
        if (FMainWindow) FMainWindow->close();
    };
}

QString TVxAppliManStandIn::FullTitle() { return ::FullTitle; }
