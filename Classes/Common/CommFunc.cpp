/*
 * Stateless helpers for the clock and today's date, random draws, labels and opacity, store
 * addresses, share text and notification posts. Time and randomness come from the engine's shared
 * Clock and Random, so whatever controls those controls these results too. getNowTimeYMD builds on
 * getNowTime, getRandomDecimalFraction on decimalFractionFromBits, and reviewJump on reviewUrl,
 * which passes the build's own package to storeDetailsUrl. A date format goes through
 * takesThreeIntsAtMost before it reaches snprintf, and a package identifier through urlEncoded
 * before it joins an address.
 */
#include "Classes/Common/CommFunc.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "Classes/Common/Notifications.h"
#include "Classes/Platform/OpenUrl.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Label.h"

namespace common {

namespace {

// Only integer conversions may take the three ints; anything else would read past them.
bool takesThreeIntsAtMost(const char* format) {
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it is not counted.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // The end-of-string test must come first: strchr also finds the terminating null, so a
        // format ending in a lone "%" would pass and the loop would step beyond the string. "%s",
        // "%n", "%ld" and a "*" width all fail here, as none of them is a plain int conversion.
        if (!*p || !std::strchr("diouxX", *p)) return false;
        ++conversions;
    }
    return conversions <= 3;
}

}  // namespace

std::int64_t CommFunc::getNowTime() {
    // floor keeps times before 1970 in order: -0.5 becomes -1, where a plain cast would give 0.
    const double now = std::floor(engine::Clock::getInstance().now());
    // Compared as doubles first: converting one outside the 64-bit range is undefined.
    if (!(now > static_cast<double>(-kTimeLimit))) return -kTimeLimit;  // also NaN
    // As a double, kTimeLimit rounds up to 2^62, so the test has to be >=: with > a clock at
    // exactly 2^62 would get through and convert to one more than the limit.
    if (now >= static_cast<double>(kTimeLimit)) return kTimeLimit;
    return static_cast<std::int64_t>(now);
}

engine::Value CommFunc::getNowTimeYMD(const char* format) {
    if (!format || !takesThreeIntsAtMost(format)) {
        engine::log("CommFunc::getNowTimeYMD: unsupported format \"%s\"", format ? format : "(null)");
        return engine::Value(std::string());
    }
    const std::int64_t now = getNowTime();
    const std::tm local = engine::Clock::getInstance().localTime(now);
    char buf[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2. A format
    // with fewer than three conversions is fine, because printf functions ignore surplus
    // arguments.
    int n = std::snprintf(buf, sizeof buf, format, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
#pragma GCC diagnostic pop
    if (n < 0) return engine::Value(std::string());
    // snprintf returns the length of the full text, not of what fitted: "%200d" gives 200 while
    // buf holds 127 characters. The min keeps the string inside the buffer.
    return engine::Value(std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1)));
}

bool CommFunc::execProbability(int p) {
    int r = engine::Random::getInstance().nextInt(1, 100);
    engine::log("確率 %d が %d より小さかったらtrue", r, p);
    // With p = 30 the thirty draws from 1 to 30 succeed; a plain < would let only 29 through.
    return r <= p;
}

float CommFunc::decimalFractionFromBits(std::uint32_t bits) {
    // 1.0f with the bits as its mantissa lies in [1, 2); the fraction is what is left above 1.
    std::uint32_t pattern = 0x3F800000u | (bits & 0x007FFFFFu);
    float one;
    // memcpy reinterprets the bits without breaking the aliasing rules. Bits 0x400000 give the
    // pattern 0x3FC00000, which is 1.5f, so the result is 0.5.
    std::memcpy(&one, &pattern, sizeof one);
    return one - 1.0f;
}

float CommFunc::getRandomDecimalFraction() {
    auto bits = static_cast<std::uint32_t>(engine::Random::getInstance().nextInt(0, (1 << 23) - 1));
    return decimalFractionFromBits(bits);
}

engine::Label* CommFunc::createWithFont(const std::string& text, const std::string& fontFile, float baseSize,
                                        float size) {
    engine::Label* label = engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::LEFT, 0);
    if (label && baseSize > 0) label->setScale(size / baseSize);
    return label;
}

void CommFunc::setCascadeOpacity(engine::Node* node) {
    if (!node) return;
    node->setCascadeOpacityEnabled(true);
    // Only the children present now are reached; a node added later needs its own call.
    for (engine::Node* child : node->getChildren()) setCascadeOpacity(child);
}

bool CommFunc::mapKeyExists(const engine::ValueMap& map, const std::string& key) { return map.find(key) != map.end(); }

namespace {

std::string urlEncoded(const std::string& s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: isalnum is undefined for negative values other than EOF, and c
    // >> 4 has to be an index from 0 to 15. A space, 0x20, becomes "%20".
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string CommFunc::reviewUrl() { return storeDetailsUrl(engine::buildSetting(engine::BuildSetting::StorePackage)); }

std::string CommFunc::storeDetailsUrl(const std::string& packageId) {
    std::string host = engine::buildSetting(engine::BuildSetting::StoreHost);
    std::string package = urlEncoded(packageId);
    if (host.find("://") != std::string::npos && host.size() >= 3 && host.compare(host.size() - 3, 3, "id=") == 0)
        return host + package;
    // A host that brings its own scheme keeps it. The slashes are stripped afterwards so that
    // exactly one stands before "store".
    if (host.find("://") == std::string::npos) host = "https://" + host;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + "/store/apps/details?id=" + package;
}

void CommFunc::reviewJump() { Ext::OpenUrl::show(reviewUrl()); }

std::string CommFunc::getShareText() {
    return std::string(kShareTitle) + " \n【Android】" + engine::buildSetting(engine::BuildSetting::ShortLinkAndroid) +
           " \n 【iOS】" + engine::buildSetting(engine::BuildSetting::ShortLinkIos) + " \n  #otomegame";
}

void CommFunc::postShareLevelUpCallBack() {
    engine::log("postShareLevelUpCallBack");
    engine::NotificationCenter::getInstance().postNotification(Notify::kSnsShareLevelUp);
}

void CommFunc::postSharePicBookCallBack() {
    engine::log("postSharePicBookCallBack");
    engine::NotificationCenter::getInstance().postNotification(Notify::kSnsSharePicBook);
}

void CommFunc::postNativeCallBack() {
    engine::log("postNativeCallBack");
    engine::NotificationCenter::getInstance().postNotification(Notify::kNativeTap);
}

}  // namespace common
