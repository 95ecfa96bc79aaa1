#pragma once
// The main window as the tests open it: no command line but the test's,
// shown, active and its first events handled.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "uMain.h"
#include "uVxAppliMan.h"

// Engine, when given, is the window's script engine.
inline std::unique_ptr<TForm1> OpenedWindow(TVxScript* Engine = nullptr) {
    auto Form = std::make_unique<TForm1>(nullptr, Engine);
    Form->am->SwitchParser->Arguments.clear();
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QCoreApplication::processEvents();
    return Form;
}
