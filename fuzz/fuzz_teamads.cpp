// The cross-promotion list read from a downloaded archive: no archive may crash the reading, the
// entry choice or the picture checks, an entry handed out holds only the eight keys as strings
// plus its flag, and from the archive it is never the game itself unless it is the list's first.
// Each input is tried twice: as the archive itself, and as the list member of a whole archive
// (so the list's reading is reached without the fuzzer having to forge ZIP structures).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/Ads/TeamAds.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/ZipReader.h"
#include "engine/render/Image.h"
#include "tests/support/ZipWriter.h"

namespace {

std::string folder;

bool molded(const engine::ValueMap& entry) {
    static const char* kKeys[] = {"title",  "text",        "AndroidURL", "ShortURLAndroid",
                                  "iOSURL", "ShortURLiOS", "imageName",  "BigImageName"};
    for (const auto& [key, value] : entry) {
        if (key == "zipFileFlag") {
            if (value.getType() != engine::Value::Type::BOOLEAN) return false;
            continue;
        }
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        if (!known || value.getType() != engine::Value::Type::STRING) return false;
    }
    return entry.count("zipFileFlag") == 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    const std::filesystem::path shm = "/dev/shm";
    folder = ((std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
              ("orvane-fuzz-teamads-" + std::to_string(::getpid())))
                 .string();
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance().setWritablePath(folder);
    ::setenv("ORVANE_STORE_PACKAGE", "com.orvane.simorvane.en", 1);
    return 0;
}

namespace {

void tryArchive(const std::uint8_t* data, std::size_t size) {
    auto& ads = Ads::TeamAds::getInstance();
    {
        std::ofstream out(ads.zipPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::ZipReader::isReadableArchive(data, size, "fuzz.zip");
    const engine::ValueVector list = ads.getZipPlist();
    for (const engine::Value& v : list)
        if (v.getType() != engine::Value::Type::MAP) std::abort();
    const std::string own = engine::buildSetting(engine::BuildSetting::StorePackage);
    for (int rank = 0; rank <= 6; ++rank) {
        engine::ValueMap e = ads.TeamAdsListText(rank);
        if (!molded(e)) std::abort();
        if (e.at("zipFileFlag").asBool() != !list.empty()) std::abort();
        if (list.empty()) continue;
        auto url = e.find("AndroidURL");
        const bool self = url != e.end() && url->second.asString().find(own) != std::string::npos;
        if (self && !(Ads::TeamAds::mold(list.front().asValueMap(), true) == e)) std::abort();
    }
    // The pictures the list names, checked as the sprite maker checks them before decoding.
    for (const engine::Value& v : list) {
        auto name = v.asValueMap().find("BigImageName");
        if (name == v.asValueMap().end() || name->second.getType() != engine::Value::Type::STRING) continue;
        auto bytes =
            engine::ZipReader::readMemberFromMemory(data, size, Ads::TeamAds::kMemberFolder + name->second.asString(),
                                                    Ads::TeamAds::kMaxPictureBytes, "fuzz.zip");
        if (bytes && bytes->size() > Ads::TeamAds::kMaxPictureBytes) std::abort();
        int w = 0, h = 0;
        if (bytes) engine::Image::readDeclaredSize(*bytes, w, h);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tryArchive(data, size);
    const std::vector<std::uint8_t> list(data, data + size);
    const std::vector<std::uint8_t> wrapped =
        testsupport::ZipWriter()
            .add(Ads::TeamAds::kListMember, list, testsupport::ZipWriter::Method::Stored)
            .add("TeamAdsEn/a.png", list, testsupport::ZipWriter::Method::Stored)
            .bytes();
    tryArchive(wrapped.data(), wrapped.size());
    return 0;
}
