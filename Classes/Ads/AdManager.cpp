#include "Classes/Ads/AdManager.h"

#include "engine/base/Log.h"

namespace Ads {

AdManager& AdManager::getInstance() {
    static AdManager m;
    return m;
}

void AdManager::initVideo(const std::string& orderKey) {
    engine::log("AdManager::initVideo(%s): rewarded video is not available yet", orderKey.c_str());
}

}  // namespace Ads
