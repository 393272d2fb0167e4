// Property-list reader: no input may crash it, and whatever it accepts must write out and read
// back to the same value.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value v = engine::PropertyList::parse(text, "fuzz.plist");
    if (v.isNull()) return 0;
    std::string written = engine::PropertyList::write(v);
    if (written.empty()) std::abort();
    engine::Value again = engine::PropertyList::parse(written, "rewritten.plist");
    if (!(again == v)) std::abort();
    return 0;
}
