#pragma once

// The actions' tests run in an application of their own, with a home folder
// of their own in test mode, so that nothing reaches the user's real
// configuration.

#include <QString>

namespace ActionsTest {

// Removes everything the tests kept in the user configuration.
void WipeConfiguration();

}  // namespace ActionsTest
