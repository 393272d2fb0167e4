// The one source of "now" for the game: wall time in a windowed run, virtual time in headless
// runs and tests. The virtual clock starts at a chosen epoch and moves only when told (the
// headless driver advances it by one frame step per frame), so a test can jump a day ahead or
// set it backwards in one call. Main thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace engine {

class Clock {
public:
    static Clock& getInstance();

    // Wall mode reads the system clock; virtual mode starts at epochSeconds (Unix time).
    void useWallTime();
    void useVirtualTime(double epochSeconds);
    bool isVirtual() const { return _virtual; }

    // Seconds since the Unix epoch (fractional).
    double now() const;
    // Virtual mode only (ignored in wall mode): move by delta (may be negative) or set.
    void advance(double seconds);
    void set(double epochSeconds);

    // Local time zone used by localTime(): a TZ name such as "Asia/Tokyo" or "UTC"; empty
    // means the process's TZ. Applies to the whole process.
    void setTimeZone(const std::string& tz);
    std::tm localTime(std::int64_t epochSeconds) const;

private:
    bool _virtual = false;
    double _virtualNow = 0;
};

}  // namespace engine
