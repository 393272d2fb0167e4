/*
 * Answers each deployment setting from the environment when its variable is set, and otherwise
 * from the value compiled in. Nothing is cached, so a changed variable shows at the next call. The
 * resource folder has one more step between the two, a look beside the running executable.
 */
#include "engine/base/BuildSettings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "orvane/BuildSettings.h"

namespace engine {

namespace {
std::string fromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // Only an unset variable falls back: one set to an empty string overrides the built value with
    // an empty one.
    return v ? v : fallback;
}
}  // namespace

std::string buildSetting(BuildSetting which) {
    switch (which) {
    case BuildSetting::StorePackage: return fromEnv("ORVANE_STORE_PACKAGE", ORVANE_SETTING_STORE_PACKAGE);
    case BuildSetting::StoreHost: return fromEnv("ORVANE_STORE_HOST", ORVANE_SETTING_STORE_HOST);
    case BuildSetting::ConfigUrl: return fromEnv("ORVANE_CONFIG_URL", ORVANE_SETTING_CONFIG_URL);
    case BuildSetting::ConfigCredential: return fromEnv("ORVANE_CONFIG_CREDENTIAL", ORVANE_SETTING_CONFIG_CREDENTIAL);
    case BuildSetting::CrossPromotionUrl: return fromEnv("ORVANE_XPROMO_URL", ORVANE_SETTING_XPROMO_URL);
    case BuildSetting::AdMobAppId: return fromEnv("ORVANE_ADMOB_APP_ID", ORVANE_SETTING_ADMOB_APP_ID);
    case BuildSetting::AdfurikunAppId: return fromEnv("ORVANE_ADFURIKUN_APP_ID", ORVANE_SETTING_ADFURIKUN_APP_ID);
    case BuildSetting::HostActivityClass:
        return fromEnv("ORVANE_HOST_ACTIVITY_CLASS", ORVANE_SETTING_HOST_ACTIVITY_CLASS);
    case BuildSetting::AdfurikunBridgeClass:
        return fromEnv("ORVANE_ADFURIKUN_BRIDGE_CLASS", ORVANE_SETTING_ADFURIKUN_BRIDGE_CLASS);
    case BuildSetting::ShareLink: return fromEnv("ORVANE_SHARE_LINK", ORVANE_SETTING_SHARE_LINK);
    case BuildSetting::ShortLinkAndroid: return fromEnv("ORVANE_SHORT_LINK_ANDROID", ORVANE_SETTING_SHORT_LINK_ANDROID);
    case BuildSetting::ShortLinkIos: return fromEnv("ORVANE_SHORT_LINK_IOS", ORVANE_SETTING_SHORT_LINK_IOS);
    case BuildSetting::OfficialAccountUrl:
        return fromEnv("ORVANE_OFFICIAL_ACCOUNT_URL", ORVANE_SETTING_OFFICIAL_ACCOUNT_URL);
    case BuildSetting::ConfigClass: return fromEnv("ORVANE_CONFIG_CLASS", ORVANE_SETTING_CONFIG_CLASS);
    case BuildSetting::CaFile: return fromEnv("ORVANE_CA_FILE", ORVANE_SETTING_CA_FILE);
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    return {};
}

std::string appVersion() { return ORVANE_APP_VERSION; }

std::string builtResourceDir() {
    if (const char* v = std::getenv("ORVANE_RESOURCE_DIR")) return v;
    // An installed copy keeps its tree beside its own bin/, wherever the prefix is; the build
    // tree has none there and keeps the folder it was built with.
    namespace fs = std::filesystem;
    // The error_code overloads report failure instead of throwing, so a system without /proc falls
    // through to the built folder.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // The first parent_path drops the file name and the second the bin folder:
        // /opt/game/bin/app gives /opt/game/share/orvane/Resources.
        fs::path installed = exe.parent_path().parent_path() / "share/orvane/Resources";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return ORVANE_RESOURCE_DIR;
}
std::string sourceDir() { return fromEnv("ORVANE_SOURCE_DIR", ORVANE_SOURCE_DIR); }

}  // namespace engine
