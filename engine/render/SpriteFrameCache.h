// The process-wide table of named sprite frames, filled from sprite-sheet property lists as
// texture packers write them (formats 0 to 3: frame rectangle, offset, rotation, source size,
// aliases).
//
// Rules the game relies on:
// - adding a sheet that is already loaded does nothing;
// - removing a sheet that is not loaded does nothing;
// - removing a sheet drops its names from the table, but sprites and animations that hold its
//   frames keep drawing them (frames and textures are reference counted);
// - a missing sheet, texture or frame is logged with its name; lookups then give null and the
//   caller decides;
// - a sheet that is there but does not read, or whose picture does not load, is remembered for
//   the session (FileUtils' failure memory): adding it again does nothing and logs nothing.
// A frame whose rectangle lies outside its texture, or whose geometry does not parse, is skipped
// with a log line "SHEET: frame \"NAME\": what".
//
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The texture is the metadata's textureFileName next to the plist (or the plist's name with
    // ".png" when the metadata names none).
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // From an already-read property list (sheetName is used for log lines and removal).
    void addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture, const std::string& sheetName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void removeSpriteFramesFromFile(const std::string& plist);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null, and a log line naming it, when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The same without the log line (for optional pictures).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t size() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;
    void addFrames(const ValueMap& dict, Texture2D* texture, const std::string& sheetName, const std::string& key);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    // Per sheet, the names it added (with the frame it added under each name).
    std::unordered_map<std::string, std::vector<std::pair<std::string, SpriteFrame*>>> _sheets;
};

}  // namespace engine
