#pragma once

// Every test of the preferences runs with a home folder of its own in test
// mode, so that nothing reaches the user's real configuration.

#include <QString>

namespace ShellTest {

// The folder that stands for the user configuration in these tests.
QString ConfigFolder();

// Removes everything the tests kept in the user configuration.
void WipeConfiguration();

}  // namespace ShellTest
