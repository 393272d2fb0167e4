// Share sheets through the host bridge. The target app is a number: 0 Twitter, 1 Facebook,
// 2 LINE; any other number lets the host choose (no package suffix is passed).
#pragma once

#include <optional>
#include <string>

namespace ext {

class AppShare {
public:
    // image is an asset-relative picture path; flag is not passed on.
    static void showShareDialog(const std::string& text, int app, const std::string& image, bool flag);
    // The same for a picture-book character; only this share reports back when the player
    // returns (the host's postShareNotification).
    static void showShareCharaDialog(const std::string& text, int app, const std::string& image);

    // "twitter.android", "facebook.katana", "line.android" for 0, 1, 2; none otherwise.
    static std::optional<std::string> targetAppSuffix(int app);
};

}  // namespace ext
