// The cross-promotion list. Until the download is built, it finishes at once as a failed
// download would, leaving the shipped default list in place.
#pragma once

namespace Ads {

class TeamAds {
public:
    static TeamAds& getInstance();
    void download();
};

}  // namespace Ads
