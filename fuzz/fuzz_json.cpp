// JSON adapter: no input may crash it or throw, every accessor chain is safe on what it accepts,
// and a dump of an accepted document parses back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace {
void walk(const engine::Json& j, int depth) {
    (void)j.int_value();
    (void)j.number_value();
    (void)j.bool_value();
    (void)j.string_value().size();
    (void)j["status"]["x"][3].string_value();
    if (depth > 8) return;
    for (const auto& e : j.array_items()) walk(e, depth + 1);
    for (const auto& [k, e] : j.object_items()) walk(e, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string err;
    engine::Json j = engine::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size), err);
    if (!err.empty()) {
        if (!j.is_null()) std::abort();
        return 0;
    }
    walk(j, 0);
    std::string text = j.dump();
    std::string err2;
    engine::Json again = engine::Json::parse(text, err2);
    if (!err2.empty() || !(again == j)) std::abort();
    return 0;
}
