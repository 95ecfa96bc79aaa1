#pragma once

// Where the preferences are kept: shared by the preferences component and by
// the question at exit, which only records the answer.

#include <cstdint>

enum TSavePreferences : std::uint8_t { spRegistre = 0, spPortable = 1, spNone = 2 };
