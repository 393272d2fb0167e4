/*
 * Turns manifest lines into entries and entries into concrete names. Parsing splits a line into
 * words; expansion multiplies its value groups into tuples and formats each tuple into the name
 * and the sheet. Covering goes the other way, from a used name back to the entries that account
 * for it. Expansion fills its error string but never clears it, so callers must pass an empty one.
 */
#include "manifest/Manifest.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace manifest {

namespace {
// Tries a range, then a domain, then a comma list: {0..9} gives ten one-value tuples and {A,B}
// gives two. Only domains can give tuples with several values.
std::vector<std::vector<std::string>> groupValues(const std::string& g, const Domains& domains, std::string& error) {
    std::vector<std::vector<std::string>> out;
    auto dots = g.find("..");
    if (dots != std::string::npos) {
        try {
            int a = std::stoi(g.substr(0, dots)), b = std::stoi(g.substr(dots + 2));
            // Both ends are included. A range whose start is above its end gives no values and no
            // error.
            for (int v = a; v <= b; ++v) out.push_back({std::to_string(v)});
            return out;
        } catch (...) {
            // std::stoi throws on text that is no number and on one too large for int; both end up
            // as this message.
            error = "bad range {" + g + "}";
            return {};
        }
    }
    auto it = domains.find(g);
    if (it != domains.end()) return it->second;
    // Keeps a misspelt or absent domain from being taken for a one-word list. It also means that a
    // literal list cannot hold a dot.
    if (g.find('.') != std::string::npos || g == "prey" || g == "forms" || g == "levels" || g == "picbook") {
        error = "unknown values {" + g + "}";
        return {};
    }
    std::istringstream in(g);
    std::string v;
    while (std::getline(in, v, ',')) out.push_back({v});
    return out;
}

// Fills the placeholders from left to right and counts them in used. Each call from expand starts
// at zero, so name and sheet read the same tuple from its start: ("nomal_a","2") gives
// nomal_a02.png for %s%02d.png and nomal_a.plist for %s.plist.
std::string format(const std::string& name, const std::vector<std::string>& values, size_t& used) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') {
            out += name[i];
            continue;
        }
        size_t j = i + 1;
        while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])))) ++j;
        // A % followed by nothing but digits up to the end of the name is copied as plain text.
        if (j >= name.size()) {
            out += name.substr(i);
            break;
        }
        std::string conversion = name.substr(i, j - i + 1);
        const std::string& v = used < values.size() ? values[used] : std::string();
        ++used;
        char buf[64];
        if (name[j] == 'd') {
            // The value goes through an int so that the width applies: "7" under %02d becomes 07,
            // while "10" stays 10.
            std::snprintf(buf, sizeof buf, conversion.c_str(), std::atoi(v.c_str()));
            out += buf;
        } else {
            out += v;
        }
        i = j;
    }
    return out;
}
}  // namespace

std::vector<std::string> Manifest::placeholders(const std::string& name) {
    std::vector<std::string> out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') continue;
        size_t j = i + 1;
        while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
        if (j < name.size() && (name[j] == 'd' || name[j] == 's')) out.push_back(name.substr(i, j - i + 1));
        i = j;
    }
    return out;
}

// On a mismatch only the last star is retried, taking one more character each time. With "a*c" and
// "abcc" the star first takes "b", finds the text not used up, then takes "bc" and matches. A star
// also matches "/", so it reaches into subfolders.
bool Manifest::matches(const std::string& p, const std::string& s) {
    size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == s[si] && p[pi] != '*') {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

bool Manifest::parse(const std::string& text, std::string& error) {
    // Allows one Manifest to be parsed again, but ends the life of the pointers that covering
    // returned. After a failed parse, the entries before the bad line remain.
    _entries.clear();
    std::istringstream in(text);
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream ls(line);
        std::vector<std::string> t;
        // Splitting at whitespace also drops a trailing carriage return. A group must therefore
        // hold no spaces: "{A, B}" would arrive as two unknown words.
        for (std::string w; ls >> w;) t.push_back(w);
        if (t.empty()) continue;
        if ((t[0] != "file" && t[0] != "frame") || t.size() < 3) {
            error = std::to_string(n) + ": expected \"file|frame NAME USER ...\"";
            return false;
        }
        ManifestEntry e;
        e.line = n;
        e.frame = t[0] == "frame";
        e.name = t[1];
        e.user = t[2];
        for (size_t i = 3; i < t.size(); ++i) {
            const std::string& w = t[i];
            if (w.size() >= 2 && w.front() == '{' && w.back() == '}') e.groups.push_back(w.substr(1, w.size() - 2));
            else if (w.rfind("in=", 0) == 0) e.sheet = w.substr(3);
            else if (w == "optional") e.optional = true;
            else if (w == "later") e.later = true;
            else {
                error = std::to_string(n) + ": unknown word \"" + w + "\"";
                return false;
            }
        }
        if (!e.frame && !e.sheet.empty()) {
            error = std::to_string(n) + ": in= is for frames";
            return false;
        }
        _entries.push_back(e);
    }
    return true;
}

std::vector<ExpandedName> Manifest::expand(const ManifestEntry& e, const Domains& domains, std::string& error) {
    auto holes = placeholders(e.name);
    // The single empty tuple is the seed of the product, so an entry without groups still gives
    // one name. The last group turns fastest.
    std::vector<std::vector<std::string>> tuples{{}};
    for (const std::string& g : e.groups) {
        auto values = groupValues(g, domains, error);
        if (!error.empty()) return {};
        std::vector<std::vector<std::string>> next;
        for (const auto& t : tuples)
            for (const auto& v : values) {
                auto c = t;
                c.insert(c.end(), v.begin(), v.end());
                next.push_back(c);
            }
        tuples = std::move(next);
    }
    // With no tuples at all the test is skipped, so a domain without values gives no names and no
    // error.
    if (!tuples.empty() && tuples.front().size() != holes.size()) {
        error = "\"" + e.name + "\" has " + std::to_string(holes.size()) + " placeholders but its values fill " +
                std::to_string(tuples.front().size());
        return {};
    }
    std::vector<ExpandedName> out;
    for (const auto& t : tuples) {
        size_t used = 0, usedSheet = 0;
        ExpandedName x;
        x.name = format(e.name, t, used);
        x.sheet = format(e.sheet, t, usedSheet);
        out.push_back(x);
    }
    return out;
}

std::vector<const ManifestEntry*> Manifest::covering(const std::string& name, const Domains& domains) const {
    std::vector<const ManifestEntry*> out;
    for (const ManifestEntry& e : _entries) {
        if (e.name == name || (e.name.find('*') != std::string::npos && matches(e.name, name))) {
            out.push_back(&e);
            continue;
        }
        // Expansion can only produce concrete names, so a family name is compared by its text
        // alone.
        if (placeholders(e.name).empty() || !placeholders(name).empty()) continue;
        // An entry that fails to expand simply covers nothing here; AssetCheck::run reports its
        // error in the manifest pass.
        std::string err;
        for (const ExpandedName& x : expand(e, domains, err))
            if (x.name == name) {
                out.push_back(&e);
                break;
            }
    }
    return out;
}

}  // namespace manifest
