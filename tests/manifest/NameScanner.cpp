#include "manifest/NameScanner.h"

#include <cctype>

namespace manifest {

namespace {
const char* const kExtensions[] = {".png", ".jpg", ".plist", ".mp3", ".fnt", ".ccbi"};

bool nameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' || c == '%' || c == '-';
}
}  // namespace

bool NameScanner::hasAssetExtension(const std::string& name) {
    for (const char* ext : kExtensions) {
        std::string e = ext;
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
    }
    return false;
}

std::vector<FoundName> NameScanner::codeLiterals(const std::string& code) {
    std::vector<FoundName> out;
    int line = 1;
    size_t i = 0;
    while (i < code.size()) {
        char c = code[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            while (i < code.size() && code[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            i += 2;
            while (i + 1 < code.size() && !(code[i] == '*' && code[i + 1] == '/')) {
                if (code[i] == '\n') ++line;
                ++i;
            }
            i += 2;
        } else if (c == '\'') {
            ++i;
            while (i < code.size() && code[i] != '\'' && code[i] != '\n') i += code[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            int start = line;
            std::string text;
            bool plain = true;  // no escapes: an escaped literal is no file name
            ++i;
            while (i < code.size() && code[i] != '"' && code[i] != '\n') {
                if (code[i] == '\\') {
                    plain = false;
                    i += 2;
                    continue;
                }
                text += code[i++];
            }
            ++i;
            if (plain && hasAssetExtension(text)) {
                bool ok = true;
                for (char ch : text) ok = ok && nameChar(ch);
                if (ok) out.push_back({start, text});
            }
        } else {
            ++i;
        }
    }
    return out;
}

std::vector<FoundName> NameScanner::textTokens(const std::string& text) {
    std::vector<FoundName> out;
    int line = 1;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (!nameChar(text[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && nameChar(text[j])) ++j;
        std::string tok = text.substr(i, j - i);
        if (hasAssetExtension(tok)) out.push_back({line, tok});
        i = j;
    }
    return out;
}

}  // namespace manifest
