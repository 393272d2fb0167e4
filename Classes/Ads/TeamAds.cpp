/*
 * Keeps a downloaded archive on disk and picks promotion entries and pictures from it, with a
 * bundled list to fall back on. loadAds sends the request and __onDownloaded stores the body only
 * after checking it. The readers open the stored archive again on each call, so a finished
 * download takes effect at the next call without any reload step. TeamAdsListText draws a rank,
 * filters the list by it and passes one entry through mold, whose zipFileFlag tells the caller
 * which source the entry came from.
 */
#include "Classes/Ads/TeamAds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/ZipReader.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace Ads {

namespace {

// Only these keys are copied out by mold; anything else in an entry, viewRank included, stays
// behind.
constexpr const char* kMoldedKeys[] = {"title",  "text",        "AndroidURL", "ShortURLAndroid",
                                       "iOSURL", "ShortURLiOS", "imageName",  "BigImageName"};

// The dictionaries of a list; anything else in it, or a root that is not an array, is left out.
engine::ValueVector dictionariesOf(const engine::Value& root, const std::string& source) {
    engine::ValueVector out;
    if (root.getType() != engine::Value::Type::VECTOR) {
        if (!root.isNull()) engine::log("TeamAds: %s: the list is not an array; no entries", source.c_str());
        return out;
    }
    std::size_t skipped = 0;
    // Each value kept here is a dictionary, which is what lets the callers use asValueMap()
    // without a type check of their own.
    for (const engine::Value& entry : root.asValueVector()) {
        if (entry.getType() == engine::Value::Type::MAP) out.push_back(entry);
        else ++skipped;
    }
    if (skipped) engine::log("TeamAds: %s: %zu entries are not dictionaries; skipped", source.c_str(), skipped);
    return out;
}

// The rank must be stored as an integer. An entry whose viewRank is missing or is the string "3"
// matches no rank, and can be returned only as the first entry of its list.
bool hasRank(const engine::ValueMap& entry, int rank) {
    auto it = entry.find("viewRank");
    return it != entry.end() && it->second.getType() == engine::Value::Type::INTEGER && it->second.asInt() == rank;
}

std::string stringOf(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->second.getType() == engine::Value::Type::STRING ? it->second.asString()
                                                                                    : std::string();
}

}  // namespace

TeamAds& TeamAds::getInstance() {
    static TeamAds t;
    return t;
}

std::string TeamAds::zipPath() const { return engine::FileUtils::getInstance().getWritablePath() + kZipFileName; }

bool TeamAds::isZipExist() const {
    // The overload taking an error code reports a file system failure as false instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(zipPath(), ec);
}

void TeamAds::loadAds() {
    std::string base = engine::buildSetting(engine::BuildSetting::CrossPromotionUrl);
    while (!base.empty() && base.back() == '/') base.pop_back();
    engine::HttpRequest request;
    // The path starts with its own slash, hence the trimming above. With no server set the URL
    // stays empty instead of becoming a bare path, and the request is still sent.
    request.url = base.empty() ? std::string() : base + kDownloadPath;
    request.headers = {"Content-Type: application/json; charset=utf-8"};
    request.tag = "TeamAds";
    // Capturing this relies on the object being the singleton, which outlives the request.
    request.callback = [this](const engine::HttpResponse& r) { __onDownloaded(r.succeeded, r.responseCode, r.body); };
    engine::HttpClient::getInstance().send(std::move(request));
}

void TeamAds::__onDownloaded(bool succeeded, long status, const std::vector<std::uint8_t>& body) {
    // Set before any check, so a refused or failed download counts as ended too.
    _downloadEnded = true;
    // The local file header signature that opens a ZIP with at least one member. The size test
    // comes before memcmp so that a short body is not read past its end, and the full archive
    // check runs only once these cheap ones pass.
    static const std::uint8_t kSignature[] = {'P', 'K', 3, 4};
    // Only a whole archive may replace the one kept: an error page, an empty or cut-off body
    // would otherwise stand in for a good archive until the next download.
    const bool archive = succeeded && status == 200 && body.size() >= sizeof kSignature &&
                         std::memcmp(body.data(), kSignature, sizeof kSignature) == 0 &&
                         engine::ZipReader::isReadableArchive(body.data(), body.size(), "downloaded TeamAdsEn.zip");
    if (!archive) {
        if (succeeded)
            engine::log("TeamAds: the answer (HTTP %ld, %zu bytes) is not a readable archive", status, body.size());
        engine::log("TeamAds load failure");
        return;
    }
    if (!engine::FileUtils::getInstance().writeDataToFile(body, zipPath())) {
        engine::log("TeamAds load failure");
        return;
    }
    engine::log("debug writtern :: %zu", body.size());
}

int TeamAds::viewRankOf(std::uint32_t random) {
    // Maps the number to 1 through 100, and the tests below are cumulative upper bounds, so their
    // order matters. For example 234 gives 35 and rank 1, while 235 gives 36 and rank 2.
    const int n = static_cast<int>(random % 100) + 1;
    if (n <= 35) return 1;
    if (n <= 60) return 2;
    if (n <= 80) return 3;
    if (n <= 95) return 4;
    if (n == 100) return 5;
    // Reached by 96 to 99. These four add to the twenty of 61 to 80, which makes rank 3 come up 24
    // times in 100.
    return 3;
}

int TeamAds::TeamAdsViewRank() {
    const int rank = viewRankOf(engine::Random::getInstance().nextUint32());
    engine::log("teamAdsViewRank viewRank:%d", rank);
    return rank;
}

engine::ValueMap TeamAds::TeamAdsListText() { return TeamAdsListText(TeamAdsViewRank()); }

engine::ValueMap TeamAds::TeamAdsListText(int viewRank) {
    engine::log("TeamAds::TeamAdsListText");
    // An archive that is missing, unreadable or without a single dictionary gives an empty list
    // here, and all of these cases fall back to the default list.
    engine::ValueVector list = getZipPlist();
    const bool fromZip = !list.empty();
    // These point into list, so list must not be changed once the first candidate is added. The
    // default list is therefore assigned before its loop starts.
    std::vector<const engine::ValueMap*> candidates;
    if (!fromZip) {
        list = getDefaultPlist();
        for (const engine::Value& v : list)
            if (hasRank(v.asValueMap(), viewRank)) candidates.push_back(&v.asValueMap());
    } else {
        engine::log("存在する場合はこちらから情報取得するお。");
        const std::string own = engine::buildSetting(engine::BuildSetting::StorePackage);
        for (const engine::Value& v : list) {
            const engine::ValueMap& entry = v.asValueMap();
            // The package is looked for anywhere inside the address, so a full store address
            // containing it is enough to drop the entry.
            if (hasRank(entry, viewRank) && stringOf(entry, "AndroidURL").find(own) == std::string::npos)
                candidates.push_back(&entry);
        }
    }
    if (!candidates.empty()) {
        // A second draw, independent of the rank, picks evenly among the candidates. With three
        // candidates the number 7 gives index 1. The check above keeps the divisor from being
        // zero.
        const std::uint32_t k = engine::Random::getInstance().nextUint32() % candidates.size();
        return mold(*candidates[k], fromZip);
    }
    // No index into an empty list: an empty default list gives an entry with no picture.
    if (list.empty()) return mold({}, fromZip);
    return mold(list.front().asValueMap(), fromZip);
}

engine::ValueMap TeamAds::mold(const engine::ValueMap& entry, bool fromZip) {
    engine::ValueMap out;
    for (const char* key : kMoldedKeys) {
        auto it = entry.find(key);
        // A value of another type is left out rather than converted, so callers must be ready for
        // a missing key.
        if (it != entry.end() && it->second.getType() == engine::Value::Type::STRING) out[key] = it->second;
    }
    // Comes from the argument alone: an entry's own "zipFileFlag" is not among the copied keys and
    // cannot override it.
    out["zipFileFlag"] = engine::Value(fromZip);
    return out;
}

engine::ValueVector TeamAds::getZipPlist() const {
    if (!isZipExist()) return {};
    auto bytes = engine::ZipReader::readMember(zipPath(), kListMember, kMaxListBytes);
    if (!bytes) return {};
    // Names both the archive and the member in log lines.
    const std::string source = std::string(kZipFileName) + ":" + kListMember;
    const std::string text(bytes->begin(), bytes->end());
    return dictionariesOf(engine::PropertyList::parse(text, source), source);
}

engine::ValueVector TeamAds::getDefaultPlist() {
    auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(kDefaultList)) {
        engine::log("TeamAds: the default list \"%s\" is missing; no entries", kDefaultList);
        return {};
    }
    return dictionariesOf(engine::PropertyList::parse(files.getStringFromFile(kDefaultList), kDefaultList),
                          kDefaultList);
}

engine::Sprite* TeamAds::getZipSprite(const std::string& name) const {
    const std::string member = kMemberFolder + name;
    engine::log("buf[%s]", member.c_str());
    if (!isZipExist()) return nullptr;
    auto bytes = engine::ZipReader::readMember(zipPath(), member, kMaxPictureBytes);
    if (!bytes) return nullptr;
    int w = 0, h = 0;
    // The declared size is read before decoding because the byte cap does not bound the decoded
    // picture: a small compressed file can declare huge sides. At the limit of 2048 by 2048, four
    // bytes a pixel come to 16 MiB.
    if (!engine::Image::readDeclaredSize(*bytes, w, h)) {
        engine::log("TeamAds: \"%s\" is not a PNG or JPEG picture; no sprite", member.c_str());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        engine::log("TeamAds: \"%s\" is %d x %d, over %d a side; no sprite", member.c_str(), w, h, kMaxPictureSide);
        return nullptr;
    }
    engine::Texture2D* texture =
        engine::Texture2D::createWithImageData(*bytes, std::string(kZipFileName) + ":" + member);
    if (!texture) return nullptr;
    return engine::Sprite::createWithTexture(texture);
}

// An empty list gives a map without even "zipFileFlag", unlike TeamAdsListText, so callers can
// test the result with empty().
engine::ValueMap TeamAds::getTeamZipAdsDef() const {
    engine::ValueVector list = getZipPlist();
    return list.empty() ? engine::ValueMap{} : mold(list.front().asValueMap(), true);
}

engine::ValueMap TeamAds::TeamAdsDef() {
    engine::ValueVector list = getDefaultPlist();
    return list.empty() ? engine::ValueMap{} : mold(list.front().asValueMap(), false);
}

}  // namespace Ads
