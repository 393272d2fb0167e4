// The characters a bitmap font must hold, each with the first file that uses it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace assets {

class GlyphSet {
public:
    // Adds every character of UTF-8 text that a label can draw (controls and the byte-order mark
    // are skipped; numeric XML character references are read as their character). Returns false
    // and sets badOffset at the first byte that is not UTF-8; nothing is added then.
    bool addUtf8(std::string_view text, const std::string& origin, size_t& badOffset);
    void addPrintableAscii(const std::string& origin);

    const std::map<char32_t, std::string>& chars() const { return _chars; }

    // Decodes UTF-8 into code points; false at the first bad byte (offset in badOffset).
    static bool decode(std::string_view text, std::u32string& out, size_t& badOffset);
    static std::string encode(char32_t c);

private:
    void add(char32_t c, const std::string& origin);
    std::map<char32_t, std::string> _chars;
};

}  // namespace assets
