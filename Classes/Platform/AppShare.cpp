/*
 * Turns a numeric share target into a package suffix and passes it with the text and picture to
 * the host bridge. It keeps no state, and callers get no result back.
 */
#include "Classes/Platform/AppShare.h"

#include "Classes/Platform/HostBridge.h"

namespace ext {

std::optional<std::string> AppShare::targetAppSuffix(int app) {
    switch (app) {
    case 0: return "twitter.android";
    case 1: return "facebook.katana";
    case 2: return "line.android";
    default: return std::nullopt;
    }
}

void AppShare::showShareDialog(const std::string& text, int app, const std::string& image, bool /*flag*/) {
    Ext::HostBridge::get().showShareDialogJava(text, targetAppSuffix(app), image);
}

void AppShare::showShareCharaDialog(const std::string& text, int app, const std::string& image) {
    Ext::HostBridge::get().showShareCharaDialogJava(text, targetAppSuffix(app), image);
}

}  // namespace ext
