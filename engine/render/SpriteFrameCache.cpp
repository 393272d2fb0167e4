/*
 * Turns sprite sheets into named frames, kept in two tables: one maps a name to its frame and
 * holds the reference, the other lists, for each sheet, the names it added and the frame it put
 * there. A sheet not yet loaded comes as a dictionary with a texture; addFrames then parses its
 * entries by format, checks them against the texture and files them. The second table tells
 * whether a sheet is loaded, and lets removal tell a sheet's own frames from later replacements.
 */
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Geometry strings: "{a,b}" and "{{x,y},{w,h}}", with optional signs, decimals and spaces.
class GeometryParser {
public:
    // The parser walks the string's own buffer, so the string must outlive it unchanged; readRect
    // and readPair hold theirs in a local for that reason.
    explicit GeometryParser(const std::string& text) : _p(text.c_str()) {}
    // The chain stops at the first mismatch, so a may already be set when this returns false;
    // callers must then discard both numbers.
    bool pair(float& a, float& b) { return open() && number(a) && comma() && number(b) && close(); }
    bool rect(Rect& r) {
        return open() && pair(r.origin.x, r.origin.y) && comma() && pair(r.size.width, r.size.height) && close();
    }
    bool atEnd() {
        skip();
        return *_p == 0;
    }

private:
    void skip() {
        while (*_p == ' ' || *_p == '\t' || *_p == '\n' || *_p == '\r') ++_p;
    }
    bool expect(char c) {
        skip();
        if (*_p != c) return false;
        ++_p;
        return true;
    }
    bool open() { return expect('{'); }
    bool close() { return expect('}'); }
    bool comma() { return expect(','); }
    bool number(float& out) {
        skip();
        // strtod would also take words such as nan, so the first character has to look numeric.
        // "-inf" gets past this test and is stopped by the isfinite one below.
        if (*_p != '-' && *_p != '+' && *_p != '.' && (*_p < '0' || *_p > '9')) return false;
        char* end = nullptr;
        // strtod reports a range error through errno and never resets it, so a leftover from an
        // earlier call would refuse a good number.
        errno = 0;
        double v = std::strtod(_p, &end);
        if (end == _p || errno == ERANGE || !std::isfinite(v)) return false;
        _p = end;
        out = static_cast<float>(v);
        return true;
    }
    const char* _p;
};

// Negative sizes fail here, while a zero size passes and is reported by readGeometry as an empty
// rectangle.
bool readRect(const Value& v, Rect& out) {
    if (v.getType() != Value::Type::STRING) return false;
    std::string text = v.asString();
    GeometryParser p(text);
    return p.rect(out) && p.atEnd() && out.size.width >= 0 && out.size.height >= 0;
}

bool readPair(const Value& v, float& a, float& b) {
    if (v.getType() != Value::Type::STRING) return false;
    std::string text = v.asString();
    GeometryParser p(text);
    return p.pair(a, b) && p.atEnd();
}

// A frame's geometry as its sheet gives it.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
    std::vector<std::string> aliases;
};

// One reader a sheet format: null when the entry reads, else what is wrong with it.
const char* readFormat0(const Value& fv, FrameGeometry& g) {
    g.rect = Rect(fv["x"].asFloat(), fv["y"].asFloat(), fv["width"].asFloat(), fv["height"].asFloat());
    g.offset = Vec2(fv["offsetX"].asFloat(), fv["offsetY"].asFloat());
    g.source = Size(std::fabs(fv["originalWidth"].asFloat()), std::fabs(fv["originalHeight"].asFloat()));
    return nullptr;
}

const char* readFormat1or2(const Value& fv, int format, FrameGeometry& g) {
    if (format == 2) g.rotated = fv["rotated"].asBool();
    if (!readRect(fv["frame"], g.rect)) return "\"frame\" is not a rectangle {{x,y},{w,h}}";
    // An absent optional key keeps the default; one that is present but malformed rejects the
    // whole entry.
    if (!fv["offset"].isNull() && !readPair(fv["offset"], g.offset.x, g.offset.y))
        return "\"offset\" is not a point {x,y}";
    if (!fv["sourceSize"].isNull() && !readPair(fv["sourceSize"], g.source.width, g.source.height))
        return "\"sourceSize\" is not a size {w,h}";
    return nullptr;
}

const char* readFormat3(const Value& fv, FrameGeometry& g) {
    // For a 30x20 rectangle with spriteSize {30,20} and spriteSourceSize {64,64} the source
    // becomes 64x64, and swapping the two values gives the same. When neither matches, the larger
    // area wins. A missing key leaves its size empty, so if the other equals the rectangle the
    // source is empty too and addFrames falls back to the rectangle's size.
    Size spriteSize, sourceSize;
    if (!readRect(fv["textureRect"], g.rect)) return "\"textureRect\" is not a rectangle {{x,y},{w,h}}";
    if (!fv["spriteOffset"].isNull() && !readPair(fv["spriteOffset"], g.offset.x, g.offset.y))
        return "\"spriteOffset\" is not a point {x,y}";
    if (!fv["spriteSize"].isNull() && !readPair(fv["spriteSize"], spriteSize.width, spriteSize.height))
        return "\"spriteSize\" is not a size {w,h}";
    if (!fv["spriteSourceSize"].isNull() && !readPair(fv["spriteSourceSize"], sourceSize.width, sourceSize.height))
        return "\"spriteSourceSize\" is not a size {w,h}";
    // Tools disagree on which of the two is the trimmed size: the one equal to the rectangle's
    // size is; the other is the original's.
    if (spriteSize == g.rect.size) g.source = sourceSize;
    else if (sourceSize == g.rect.size) g.source = spriteSize;
    else
        g.source =
            sourceSize.width * sourceSize.height >= spriteSize.width * spriteSize.height ? sourceSize : spriteSize;
    g.rotated = fv["textureRotated"].asBool();
    for (const auto& a : fv["aliases"].asValueVector())
        if (!a.asString().empty()) g.aliases.push_back(a.asString());
    return nullptr;
}

// The format must already be 0 to 3, as addFrames checks: anything above 2 goes to the format 3
// reader.
const char* readGeometry(const Value& fv, int format, FrameGeometry& g) {
    const char* what = format == 0   ? readFormat0(fv, g)
                       : format <= 2 ? readFormat1or2(fv, format, g)
                                     : readFormat3(fv, g);
    if (!what && (g.rect.size.width <= 0 || g.rect.size.height <= 0)) what = "empty rectangle";
    return what;
}

// False, after a log line, when the rectangle (turned for a rotated frame) leaves the texture.
bool fitsTexture(const FrameGeometry& g, const Texture2D* texture, const std::string& sheetName,
                 const std::string& name) {
    const Rect& rect = g.rect;
    const float texW = static_cast<float>(texture->getPixelsWide()),
                texH = static_cast<float>(texture->getPixelsHigh());
    // A 40x20 frame at x 100 in a 128x64 texture reaches 140 and fails, but rotated it covers
    // 20x40, reaches 120 and fits. Touching the far edge exactly is allowed.
    float w = g.rotated ? rect.size.height : rect.size.width, h = g.rotated ? rect.size.width : rect.size.height;
    if (rect.origin.x < 0 || rect.origin.y < 0 || rect.origin.x + w > texW || rect.origin.y + h > texH) {
        log("SpriteFrameCache: %s: frame \"%s\": rectangle {{%g,%g},{%g,%g}}%s lies outside the %d x %d texture",
            sheetName.c_str(), name.c_str(), rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
            g.rotated ? " (rotated)" : "", texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    return true;
}

std::string dirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

// Two spellings that resolve to the same file share one key, so the sheet is not loaded twice. A
// name with no file behind it is its own key, which is how removal finds a sheet added from a
// dictionary under such a name.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    auto& fu = FileUtils::getInstance();
    if (fu.isFileExist(plist)) return fu.fullPathForFilename(plist);
    return plist;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _sheets.count(sheetKey(plist)) > 0;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string key = sheetKey(plist);
    if (_sheets.count(key)) return;
    auto& fu = FileUtils::getInstance();
    // A sheet that failed was logged then; its picture is not tried again either.
    if (fu.hasFailed(key)) return;
    ValueMap dict = fu.getValueMapFromFile(plist);
    if (dict.empty()) {
        log("SpriteFrameCache: no sprite sheet \"%s\"", plist.c_str());
        // Only a file that exists but yields nothing is remembered as failed. A missing one can
        // still be tried again if it turns up later.
        if (fu.isFileExist(plist)) fu.rememberFailure(key);
        return;
    }
    // Metadata names are relative to the plist's folder, so "ui/menu.plist" naming "menu.png"
    // loads "ui/menu.png". With neither name given the plist's extension is swapped, which yields
    // the same path here.
    std::string textureName;
    const Value& meta = dict.count("metadata") ? dict.at("metadata") : Value::Null;
    if (!meta["textureFileName"].asString().empty()) textureName = dirOf(plist) + meta["textureFileName"].asString();
    else if (!meta["realTextureFileName"].asString().empty())
        textureName = dirOf(plist) + meta["realTextureFileName"].asString();
    else textureName = plist.substr(0, plist.rfind('.')) + ".png";
    Texture2D* texture = TextureCache::getInstance().addImage(textureName);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet \"%s\": no texture \"%s\"", plist.c_str(), textureName.c_str());
        fu.rememberFailure(key);
        return;
    }
    addFrames(dict, texture, plist, key);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string key = sheetKey(plist);
    if (_sheets.count(key)) return;
    Texture2D* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet \"%s\": no texture \"%s\"", plist.c_str(), textureFile.c_str());
        return;
    }
    addSpriteFramesWithFile(plist, texture);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    std::string key = sheetKey(plist);
    if (_sheets.count(key)) return;
    if (!texture) {
        log("SpriteFrameCache: sprite sheet \"%s\": no texture", plist.c_str());
        return;
    }
    auto& fu = FileUtils::getInstance();
    if (fu.hasFailed(key)) return;
    ValueMap dict = fu.getValueMapFromFile(plist);
    if (dict.empty()) {
        log("SpriteFrameCache: no sprite sheet \"%s\"", plist.c_str());
        if (fu.isFileExist(plist)) fu.rememberFailure(key);
        return;
    }
    addFrames(dict, texture, plist, key);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& sheetName) {
    if (_sheets.count(sheetName)) return;
    if (!texture) {
        log("SpriteFrameCache: sprite sheet \"%s\": no texture", sheetName.c_str());
        return;
    }
    addFrames(dict, texture, sheetName, sheetName);
}

void SpriteFrameCache::addFrames(const ValueMap& dict, Texture2D* texture, const std::string& sheetName,
                                 const std::string& key) {
    const Value& framesValue = dict.count("frames") ? dict.at("frames") : Value::Null;
    if (framesValue.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: %s: no \"frames\" dictionary", sheetName.c_str());
        return;
    }
    const Value& meta = dict.count("metadata") ? dict.at("metadata") : Value::Null;
    int format = meta["format"].asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: %s: sheet format %d is not one of 0 to 3; no frames added", sheetName.c_str(), format);
        return;
    }
    // The entry is made only past the checks above, so a sheet refused there does not count as
    // loaded. From here on it does, even if each frame is skipped. The reference stays valid
    // because the loop inserts nothing into _sheets.
    auto& added = _sheets[key];
    for (const auto& [name, fv] : framesValue.asValueMap()) {
        if (fv.getType() != Value::Type::MAP) {
            log("SpriteFrameCache: %s: frame \"%s\": not a dictionary", sheetName.c_str(), name.c_str());
            continue;
        }
        FrameGeometry g;
        if (const char* what = readGeometry(fv, format, g)) {
            log("SpriteFrameCache: %s: frame \"%s\": %s; skipped", sheetName.c_str(), name.c_str(), what);
            continue;
        }
        if (!fitsTexture(g, texture, sheetName, name)) continue;
        if (g.source.width <= 0 || g.source.height <= 0) g.source = g.rect.size;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, g.rect, g.rotated, g.offset, g.source);
        // The table's RefPtr keeps the frame alive past the autorelease in createWithTexture; the
        // sheet's list holds a plain pointer, used for comparison. A name already in the table is
        // taken over, whichever sheet had it.
        _frames[name] = frame;
        added.emplace_back(name, frame);
        // An alias shares the frame object, and is listed too so that removing the sheet drops it.
        for (const auto& alias : g.aliases) {
            _frames[alias] = frame;
            added.emplace_back(alias, frame);
        }
    }
}

// Say sheet A and then sheet B add "coin". Removing A leaves the name, since it now holds B's
// frame. Removing B erases it and also unlists A, whose other frames stay in the table until A is
// added again and replaces them.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _sheets.find(sheetKey(plist));
    if (it == _sheets.end()) return;
    // Collected first and erased after the loops, because these walk _sheets and one of its
    // entries.
    std::vector<std::string> stale;
    for (const auto& [name, frame] : it->second) {
        auto f = _frames.find(name);
        // A later sheet may have taken the name over: leave its frame.
        if (f == _frames.end() || f->second.get() != frame) continue;
        _frames.erase(f);
        // An earlier sheet that had this name lost it to this one: it counts as not loaded, so
        // adding it again brings the frame back.
        // A copy, since clang 14 cannot capture a structured binding.
        const std::string frameName = name;
        for (const auto& [key, frames] : _sheets)
            if (key != it->first &&
                std::any_of(frames.begin(), frames.end(), [&](const auto& entry) { return entry.first == frameName; }))
                stale.push_back(key);
    }
    _sheets.erase(it);
    for (const std::string& key : stale) _sheets.erase(key);
}

// The frame belongs to no sheet. If it replaces a sheet's frame, removing that sheet leaves it in
// place, as the pointers differ. A null frame leaves an existing entry alone.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) log("SpriteFrameCache: no sprite frame \"%s\"", name.c_str());
    return f;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { _frames.erase(name); }

// Both tables go together: with _sheets kept, adding a sheet again would return early and leave
// its names missing. FileUtils' failure memory is untouched, so failed sheets stay failed.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _sheets.clear();
}

}  // namespace engine
