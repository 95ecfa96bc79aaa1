#pragma once
// The main window as the tests open it: no command line but the test's,
// shown, active and its first events handled.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>

#include "uMain.h"
#include "uVxAppliMan.h"

// How the window under test analyses: most tests of the report and of the
// repair through mkvmerge are of the Cluster comparison.
enum class TAnalysisMode { ByCluster, FrameByFrame };

// Engine, when given, is the window's script engine.
inline std::unique_ptr<TForm1> OpenedWindow(TVxScript* Engine = nullptr,
                                            TAnalysisMode Mode = TAnalysisMode::ByCluster) {
    auto Form = std::make_unique<TForm1>(nullptr, Engine);
    Form->am->SwitchParser->Arguments.clear();
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QCoreApplication::processEvents();
    // After the settings were loaded at the first show.
    if (Mode == TAnalysisMode::ByCluster) Form->baPrecise->SetValue(false);
    return Form;
}
