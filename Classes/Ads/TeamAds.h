// The cross-promotion list: other games of the maker, recommended by the recommendation dialog.
//
// The list and its pictures come from an archive downloaded at every launch ("TeamAdsEn.zip" in
// the writable folder, from the cross-promotion server setting ORVANE_XPROMO_URL followed by a
// fixed path); without one, from the default list "TeamAdsEn/TeamAdsEnDefText.plist" and the
// pictures under "TeamAdsEn/" among the resources. An entry is drawn by a weighted rank (1 to 5:
// 35, 25, 24, 15 and 1 per cent); entries from the archive that name the game's own store package
// are never candidates.
//
// Everything in the archive is outside input:
// - the download replaces the stored archive only when it is HTTP 200 and a whole, readable ZIP;
//   it is written to a temporary name and renamed, so a failed, cut-off or refused download
//   leaves the earlier archive as it was;
// - members are read by exact name into memory within caps (the list 1 MiB, a picture 8 MiB and
//   at most kMaxPictureSide pixels a side), never used as paths;
// - a list whose root is not an array counts as empty (like no archive), entries that are not
//   dictionaries are skipped, and of the keys an entry hands out only string values are kept.
//
// A process-wide singleton, never destroyed. Main thread only (the download's completion runs
// there too).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Value.h"

namespace engine {
class Sprite;
}

namespace Ads {

class TeamAds {
public:
    static constexpr const char* kZipFileName = "TeamAdsEn.zip";
    static constexpr const char* kDownloadPath = "/c_team/apps/SimOrvaneEn/TeamAdsEn.zip";
    static constexpr const char* kMemberFolder = "TeamAdsEn/";
    static constexpr const char* kListMember = "TeamAdsEn/TeamAdsEnText.plist";
    static constexpr const char* kDefaultList = "TeamAdsEn/TeamAdsEnDefText.plist";
    static constexpr std::size_t kMaxListBytes = 1u << 20;
    static constexpr std::size_t kMaxPictureBytes = 8u << 20;
    static constexpr int kMaxPictureSide = 2048;

    static TeamAds& getInstance();

    // Starts the download (the loading scene, at every launch); launch does not wait.
    void loadAds();
    // Whether the download of this launch has ended, well or not.
    bool isDownloadEnded() const { return _downloadEnded; }

    // A rank drawn from a uniform 32-bit number; viewRankOf gives the rank of one such number.
    int TeamAdsViewRank();
    static int viewRankOf(std::uint32_t random);

    // One entry of a drawn rank (or of the rank given), molded: the string values of "title",
    // "text", "AndroidURL", "ShortURLAndroid", "iOSURL", "ShortURLiOS", "imageName" and
    // "BigImageName", plus "zipFileFlag" (from the archive). With no candidate of the rank, the
    // first entry of the list in use; with an empty list, an entry of "zipFileFlag" false alone.
    engine::ValueMap TeamAdsListText();
    engine::ValueMap TeamAdsListText(int viewRank);

    bool isZipExist() const;
    std::string zipPath() const;
    // The archive's list (dictionaries only); empty when there is no archive or no usable list.
    engine::ValueVector getZipPlist() const;
    // The default list among the resources (dictionaries only).
    static engine::ValueVector getDefaultPlist();
    // A sprite of the archive's picture "TeamAdsEn/<name>" (not cached: the archive may change),
    // autoreleased; null when there is no archive, no such member, or it is too large or does
    // not decode.
    engine::Sprite* getZipSprite(const std::string& name) const;
    // The first entry of the archive's list / the default list, molded; empty when the list is.
    engine::ValueMap getTeamZipAdsDef() const;
    static engine::ValueMap TeamAdsDef();

    static engine::ValueMap mold(const engine::ValueMap& entry, bool fromZip);

    TeamAds(const TeamAds&) = delete;
    TeamAds& operator=(const TeamAds&) = delete;

private:
    TeamAds() = default;
    void __onDownloaded(bool succeeded, long status, const std::vector<std::uint8_t>& body);

    bool _downloadEnded = false;
};

}  // namespace Ads
