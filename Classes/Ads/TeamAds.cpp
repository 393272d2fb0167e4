#include "Classes/Ads/TeamAds.h"

#include "engine/base/Log.h"

namespace Ads {

TeamAds& TeamAds::getInstance() {
    static TeamAds t;
    return t;
}

void TeamAds::download() { engine::log("TeamAds: the cross-promotion download is not available yet"); }

}  // namespace Ads
