// The cross-promotion list's world: a writable folder of its own (where "TeamAdsEn.zip" lives), an
// override folder searched before the built resources (for other default lists), archives built
// in the test with testsupport::ZipWriter, and the store package setting pinned.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/Ads/TeamAds.h"
#include "engine/base/BuildSettings.h"
#include "engine/io/FileUtils.h"
#include "support/EngineReset.h"
#include "support/ZipWriter.h"

namespace ads_test {

// A property list around body (the inside of <plist>).
inline std::string plist(const std::string& body) {
    // The body is not checked, so a test can pass a wrong root or broken content on purpose.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// One list entry: a dict of string keys plus, when rank > 0, an integer "viewRank".
inline std::string entry(const std::string& title, const std::string& androidUrl, int rank,
                         const std::string& more = "") {
    // Text goes in without XML escaping, so a title or URL must not hold characters such as & or
    // <. An empty URL or a rank of 0 leaves its key out altogether, and more is raw XML placed
    // inside the dict.
    std::string s = "<dict><key>title</key><string>" + title + "</string>";
    if (!androidUrl.empty()) s += "<key>AndroidURL</key><string>" + androidUrl + "</string>";
    if (rank > 0) s += "<key>viewRank</key><integer>" + std::to_string(rank) + "</integer>";
    return s + more + "</dict>";
}

// Entries are joined as they are, so a test can slip in something other than a dict, such as a
// bare string element.
inline std::string list(const std::vector<std::string>& entries) {
    std::string s = "<array>";
    for (const std::string& e : entries) s += e;
    return plist(s + "</array>");
}

// A valid PNG of w x h opaque pixels, small however wide (its rows compress to nearly nothing).
inline std::vector<std::uint8_t> png(int w, int h) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Writes one chunk: the length of the data alone, then type, data and CRC. Numbers go out
    // highest byte first, so a length of 13 becomes 0, 0, 0, 13.
    auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        const auto n = static_cast<std::uint32_t>(data.size());
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        // Type and data are put together because the CRC covers both, but not the length.
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        const auto crc = static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    };
    std::vector<std::uint8_t> ihdr;
    for (std::uint32_t v : {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)})
        for (int i = 3; i >= 0; --i) ihdr.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < h; ++y) {
        // Every row starts with its filter byte, 0 for none, so a row takes 1 + 3 * w bytes.
        raw.push_back(0);
        raw.insert(raw.end(), static_cast<std::size_t>(w) * 3, 0x80);
    }
    // On entry to compress, size is the room available; afterwards it is the length used. The
    // resize then cuts the unused tail, which would otherwise be counted as image data.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> idat(size);
    compress(idat.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    idat.resize(size);
    chunk("IHDR", ihdr);
    chunk("IDAT", idat);
    chunk("IEND", {});
    return out;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Meant to be inherited beside a test fixture. Nothing runs by itself: SetUp has to call openAds
// and TearDown closeAds.
class AdsWorld {
protected:
    static constexpr const char* kOwnPackage = "com.orvane.simorvane.en";

    void openAds() {
        namespace fs = std::filesystem;
        // The process id and test name keep tests running at the same time apart. The name is
        // available only while a test runs, so openAds cannot be called earlier than SetUp.
        root = fs::temp_directory_path() / ("orvane-ads-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "override");
        engine::FileUtils::getInstance().setWritablePath((root / "data").string());
        // The override folder comes first, so a list written by putDefaultList hides the shipped
        // one, while everything else is still found among the built resources.
        engine::FileUtils::getInstance().setSearchPaths({(root / "override").string(), engine::builtResourceDir()});
        ::setenv("ORVANE_STORE_PACKAGE", kOwnPackage, 1);
    }
    void closeAds() {
        ::unsetenv("ORVANE_STORE_PACKAGE");
        // The paths are set back before the folder is deleted, so the file utilities, which
        // outlive the test, do not keep pointing into it.
        engine::FileUtils::getInstance().setWritablePath("");
        engine::FileUtils::getInstance().setSearchPaths({engine::builtResourceDir()});
        std::filesystem::remove_all(root);
    }

    std::filesystem::path zipPath() const { return root / "data" / Ads::TeamAds::kZipFileName; }
    void putArchive(const std::vector<std::uint8_t>& bytes) const {
        // Replaces any earlier archive. The stream is a temporary, so the file is written out and
        // closed by the end of the statement.
        std::ofstream(zipPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> archiveWithList(const std::string& listText) {
        return testsupport::ZipWriter().add(Ads::TeamAds::kListMember, listText).bytes();
    }
    // Hides the shipped list until the file is removed, so a test with several cases has to delete
    // it between them.
    void putDefaultList(const std::string& text) const {
        std::filesystem::create_directories(root / "override" / "TeamAdsEn");
        std::ofstream(root / "override" / Ads::TeamAds::kDefaultList, std::ios::binary) << text;
    }
    static std::vector<std::uint8_t> builtPicture(const std::string& name) {
        return readFile(std::filesystem::path(engine::builtResourceDir()) / "TeamAdsEn" / name);
    }

    std::filesystem::path root;
};

}  // namespace ads_test
