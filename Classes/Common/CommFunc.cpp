#include "Classes/Common/CommFunc.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace common {

namespace {

// Only integer conversions may take the three ints; anything else would read past them.
bool takesThreeIntsAtMost(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (!*p || !std::strchr("diouxX", *p)) return false;
        ++conversions;
    }
    return conversions <= 3;
}

}  // namespace

int CommFunc::getNowTime() {
    const auto seconds = static_cast<std::int64_t>(std::floor(engine::Clock::getInstance().now()));
    return static_cast<int>(static_cast<std::int32_t>(seconds));
}

engine::Value CommFunc::getNowTimeYMD(const char* format) {
    if (!format || !takesThreeIntsAtMost(format)) {
        engine::log("CommFunc::getNowTimeYMD: unsupported format \"%s\"", format ? format : "(null)");
        return engine::Value(std::string());
    }
    const auto now = static_cast<std::int64_t>(std::floor(engine::Clock::getInstance().now()));
    const std::tm local = engine::Clock::getInstance().localTime(now);
    char buf[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(buf, sizeof buf, format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
#pragma GCC diagnostic pop
    if (n < 0) return engine::Value(std::string());
    return engine::Value(std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1)));
}

}  // namespace common
