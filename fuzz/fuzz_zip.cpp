// ZIP member reader: no archive may crash it, make it allocate past the cap or return more bytes
// than the cap.
#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/ZipReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t cap = 1u << 20;
    for (const char* name : {"TeamAdsEn/TeamAdsEnText.plist", "a.txt", "TeamAdsEn/banner.png"}) {
        auto bytes = engine::ZipReader::readMemberFromMemory(data, size, name, cap, "fuzz.zip");
        if (bytes && bytes->size() > cap) std::abort();
    }
    return 0;
}
