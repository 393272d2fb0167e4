/*
 * Serves the time from the system clock or from a stored number, depending on one flag, and
 * converts epoch seconds to local time.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cstdlib>

namespace engine {

Clock& Clock::getInstance() {
    static Clock clock;
    return clock;
}

// The stored virtual time stays as it was, but now() no longer reads it.
void Clock::useWallTime() { _virtual = false; }

void Clock::useVirtualTime(double epochSeconds) {
    _virtual = true;
    _virtualNow = epochSeconds;
}

double Clock::now() const {
    if (_virtual) return _virtualNow;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::advance(double seconds) {
    if (_virtual) _virtualNow += seconds;
}

void Clock::set(double epochSeconds) {
    if (_virtual) _virtualNow = epochSeconds;
}

void Clock::setTimeZone(const std::string& tz) {
    if (tz.empty()) unsetenv("TZ");
    else setenv("TZ", tz.c_str(), 1);
    // localtime_r need not read TZ by itself, so tzset makes the change take effect.
    tzset();
}

std::tm Clock::localTime(std::int64_t epochSeconds) const {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

}  // namespace engine
