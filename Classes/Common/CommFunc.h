// Helpers shared by many scenes (static). Main thread only.
#pragma once

#include "engine/base/Value.h"

namespace common {

class CommFunc {
public:
    // The game's clock, on engine::Clock (virtual in headless runs and tests).

    // Whole seconds since the Unix epoch, held as a signed 32-bit integer like every stored time.
    static int getNowTime();
    // Today's local date (the TZ zone) formatted with format, given the year, the month (1-12)
    // and the day as three ints in that order: "%d-%d-%d" gives "2024-3-5". A format with any
    // conversion other than integer ones (or more than three) gives "" and a log line.
    static engine::Value getNowTimeYMD(const char* format);
};

}  // namespace common
