// Deployment values (store package and host, configuration service address and credential,
// cross-promotion server, ad network ids, host and ad bridge class paths, share and short store links, official
// account page, trusted certificates). Each is a CMake cache variable with a local default; a
// desktop or test run may override it from the environment variable of the same name (for
// example ORVANE_CONFIG_URL).
// Never log the credential.
#pragma once

#include <string>

namespace engine {

enum class BuildSetting {
    StorePackage,          // ORVANE_STORE_PACKAGE
    StoreHost,             // ORVANE_STORE_HOST
    ConfigUrl,             // ORVANE_CONFIG_URL
    ConfigCredential,      // ORVANE_CONFIG_CREDENTIAL (secret)
    CrossPromotionUrl,     // ORVANE_XPROMO_URL
    AdMobAppId,            // ORVANE_ADMOB_APP_ID
    AdfurikunAppId,        // ORVANE_ADFURIKUN_APP_ID
    HostActivityClass,     // ORVANE_HOST_ACTIVITY_CLASS
    AdfurikunBridgeClass,  // ORVANE_ADFURIKUN_BRIDGE_CLASS
    ShareLink,             // ORVANE_SHARE_LINK
    ShortLinkAndroid,      // ORVANE_SHORT_LINK_ANDROID (the store, in share texts)
    ShortLinkIos,          // ORVANE_SHORT_LINK_IOS
    OfficialAccountUrl,    // ORVANE_OFFICIAL_ACCOUNT_URL
    ConfigClass,           // ORVANE_CONFIG_CLASS (host configuration class path, JNI)
    CaFile,                // ORVANE_CA_FILE (certificates trusted besides the system's; "" for none)
};

std::string buildSetting(BuildSetting which);
// The game's version text (the project version of the build, "0.1.0").
std::string appVersion();

// The folder of the resource tree: ORVANE_RESOURCE_DIR from the environment when set, else
// share/orvane/Resources beside the executable's bin/ folder when there (an installed copy),
// else the build's tree (where orvane-assets writes). And the folder of the sources.
std::string builtResourceDir();
std::string sourceDir();

}  // namespace engine
