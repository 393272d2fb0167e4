// Helpers shared by many scenes (static). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace common {

class CommFunc {
public:
    // The game's clock, on engine::Clock (virtual in headless runs and tests).

    // Whole seconds since the Unix epoch in 64 bits, like every stored time, so nothing wraps in
    // 2038. Clamped to +-kTimeLimit, as stored times are when read: any difference of two fits.
    static std::int64_t getNowTime();
    static constexpr std::int64_t kTimeLimit = (std::int64_t{1} << 62) - 1;
    static std::int64_t clampTime(std::int64_t t) {
        return t < -kTimeLimit ? -kTimeLimit : t > kTimeLimit ? kTimeLimit : t;
    }
    // a + b held within the 32-bit range: counts read from the store may hold anything.
    static int saturatedSum(int a, std::int64_t b) {
        const std::int64_t sum = static_cast<std::int64_t>(a) + b;
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
    }
    // Today's local date (the TZ zone) formatted with format, given the year, the month (1-12)
    // and the day as three ints in that order: "%d-%d-%d" gives "2024-3-5". A format with any
    // conversion other than integer ones (or more than three) gives "" and a log line.
    static engine::Value getNowTimeYMD(const char* format);

    // Draws r from 1 to 100 (engine::Random), logs "確率 %d が %d より小さかったらtrue" with r and
    // p, and answers r <= p: p is a chance in per cent, 0 never, 100 always.
    static bool execProbability(int p);
    // A uniform float in [0, 1) made from 23 random bits as a mantissa; never 1.0.
    static float getRandomDecimalFraction();
    // The fraction for given mantissa bits (only the low 23 count): bits / 2^23.
    static float decimalFractionFromBits(std::uint32_t bits);

    // A label in the bitmap font fontFile showing text, left-aligned with no line-width limit,
    // scaled by size / baseSize (base 40, size 24 gives 0.6; a base of 0 or less keeps scale 1).
    // Autoreleased; a font that cannot be loaded gives an empty label (logged by the engine).
    static engine::Label* createWithFont(const std::string& text, const std::string& fontFile, float baseSize,
                                         float size);
    // Switches opacity cascading on for node and every descendant, so fading the node fades what
    // is drawn on it. A null node does nothing.
    static void setCascadeOpacity(engine::Node* node);
    static bool mapKeyExists(const engine::ValueMap& map, const std::string& key);

    // Opens the app's store page through the host: the store host and package identifier are
    // build settings (see reviewUrl).
    static void reviewJump();
    // "https://<host>/store/apps/details?id=<package>" with the package URL-encoded. A store
    // setting that is already an address ending in "id=" is used as the prefix.
    static std::string reviewUrl();
    // The same store page for another package identifier (percent-encoded whole into "id", so a
    // hostile identifier cannot add parameters or change the address).
    static std::string storeDetailsUrl(const std::string& package);

    // The text of a share: the game's title and its two short store links (build settings
    // ShortLinkAndroid and ShortLinkIos), "%s \n【Android】%s \n 【iOS】%s \n  #otomegame".
    static std::string getShareText();
    static constexpr const char* kShareTitle = "Teen romance app “Velmira Nights”";

    // Each logs its own name and posts its notification: Notify::kSnsShareLevelUp,
    // Notify::kSnsSharePicBook, Notify::kNativeTap.
    static void postShareLevelUpCallBack();
    static void postSharePicBookCallBack();
    static void postNativeCallBack();
};

}  // namespace common
