#pragma once
// Test programs that touch preferences run in an application of their own, with
// a home folder of their own in test mode, so that nothing reaches the user's
// real configuration. Linking this sets it up before the first test.

#include <QString>

namespace IsolatedHome {

// The folder that stands for the user configuration in these tests.
QString ConfigFolder();
// Removes everything the tests kept in the user configuration.
void WipeConfiguration();

}  // namespace IsolatedHome
