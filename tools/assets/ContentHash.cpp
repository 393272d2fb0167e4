/*
 * Feeds bytes one by one into a running 64-bit hash; calls chain, and their order changes the
 * result.
 */
#include "tools/assets/ContentHash.h"

#include <cstdio>

namespace assets {

ContentHash& ContentHash::add(std::string_view bytes) {
    for (unsigned char c : bytes) {
        _h ^= c;
        _h *= 1099511628211ULL;
    }
    return *this;
}

// The length goes in first: "ab" is hashed as "2:ab".
ContentHash& ContentHash::field(std::string_view bytes) {
    std::string len = std::to_string(bytes.size()) + ":";
    add(len);
    return add(bytes);
}

std::string ContentHash::hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(_h));
    return buf;
}

}  // namespace assets
