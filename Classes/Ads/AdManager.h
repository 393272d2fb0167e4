// Rewarded video on the ad networks. Until the networks are wired, initialisation logs that
// video is not available and nothing is ever ready to play.
#pragma once

#include <string>

namespace Ads {

class AdManager {
public:
    static AdManager& getInstance();
    void initVideo(const std::string& orderKey);
    bool isVideoReady() const { return false; }
};

}  // namespace Ads
