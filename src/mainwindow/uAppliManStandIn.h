#pragma once
// What the main window needs of the application manager until the manager
// exists: its action list with the quit action, the command-line parser, and
// the script engine when there is one. The manager replaces this file.

#include "uScriptAction.h"
#include "uSuperAction.h"
#include "uWndComponent.h"

class TVxScript;

class TVxAppliManStandIn : public TVxActionComponent {
    Q_OBJECT
public:
    // Owner is the main window; ScriptEngine may be none.
    TVxAppliManStandIn(QWidget* Owner, TVxScript* ScriptEngine);

    TNopeAction* naQuit = nullptr;
    TVxSwitch* SwitchParser = nullptr;
    TVxScript* ScriptEngine = nullptr;

    // The program's name with its version and language.
    static QString FullTitle();

protected:
    void CreateActions() override;
    void FindActions() override;
    void ConnectActions() override;

private:
    QWidget* FMainWindow;
};
