// What the linter knows of the files made outside the data files: pictures, sprite sheets and
// the bitmap font, looked up in the content folder and then in the built resource tree.
//
// Every picture, sheet and font that is there is read with the engine's own readers, so what the
// game would refuse (a truncated sheet, a picture that does not decode, a malformed font line) is
// reported. Each check turns on by itself once the files it needs exist, so content can be checked
// before the art is there: a picture is checked once its folder exists in a root, a frame once its
// sheet exists, the glyphs once "fonts/orvaneFont.fnt" exists. Until then the check is skipped
// silently. A name that the asset manifest (art/manifest.txt) marks "later" (not made yet) or
// "optional" is not reported either, until the mark goes.
#pragma once

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/lint/Report.h"

namespace lint {

class Assets {
public:
    static constexpr const char* kFont = "fonts/orvaneFont.fnt";

    explicit Assets(std::vector<std::string> roots);

    // Reads the asset manifest; a missing file leaves every name unexcused.
    void loadManifest(const std::string& path);

    // The folders searched, in order, each with a trailing '/'.
    const std::vector<std::string>& roots() const { return _roots; }
    // The full path of a file in the first root that has it, or "".
    std::string find(const std::string& name) const;
    bool folderExists(const std::string& folder) const;
    // Whether a file of this name that is missing is to be reported now: its folder exists in a
    // root and the manifest does not excuse it, or the name would leave the resource tree.
    bool expectsFile(const std::string& name) const;
    // Whether the manifest excuses a missing name of this kind ("file" or "frame").
    bool pending(const std::string& kind, const std::string& name) const;

    // A picture named by content: an error when its folder exists but the file does not, or when
    // the name would leave the resource tree.
    void checkPicture(Report& report, const std::string& file, const std::string& path, const std::string& picture);
    // A sound file named by content (through a code): the same rule as a picture.
    void checkSound(Report& report, const std::string& file, const std::string& path, const std::string& sound);
    // The width of one line of text in the font's units (the sum of its letters' advances), or
    // nothing while the font does not exist.
    std::optional<float> textWidth(const std::string& line);
    // A frame of a sprite sheet (a texture-packer property list): an error when the sheet exists
    // and has no such frame.
    void checkFrame(Report& report, const std::string& file, const std::string& path, const std::string& sheet,
                    const std::string& frame);

    // A text the game shows: remembered for checkGlyphs.
    void addText(const std::string& file, const std::string& path, const std::string& text);
    // What the game would refuse in the font, then one error per text with characters the font
    // lacks (when the font exists and loads).
    void checkGlyphs(Report& report);

private:
    // Each reads its file once through the engine's reader and reports what that reader refuses
    // (a sheet that does not parse, its picture missing or not decoding, frames it skips; a font
    // line that does not read, with its line, page pictures); null when the check cannot go on.
    // The font's problems wait in _fontErrors for checkGlyphs.
    const std::set<std::string>* sheetFrames(Report& report, const std::string& sheet);
    const std::set<char32_t>* fontGlyphs();
    // Why a picture that is there does not decode, or null when it does (decoded once).
    const std::string* undecodable(const std::string& picture, const std::string& full);

    struct ShownText {
        std::string file, path, text;
    };

    struct Pending {
        std::string kind;
        std::regex pattern;
    };

    std::vector<std::string> _roots;
    std::vector<Pending> _pending;
    std::map<std::string, std::optional<std::set<std::string>>> _sheets;
    std::optional<std::optional<std::set<char32_t>>> _glyphs;
    std::map<char32_t, int> _advances;
    std::vector<std::pair<std::string, std::string>> _fontErrors;  // where, what
    std::map<std::string, std::optional<std::string>> _decoded;    // full path -> why it does not decode
    std::vector<ShownText> _texts;
};

}  // namespace lint
