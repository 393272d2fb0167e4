// Checks of the two script files: the conversation scripts and their expression table
// ("text/commText.plist") and the still records with their commentary ("text/StillStories.plist").
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "tools/lint/Assets.h"
#include "tools/lint/Report.h"

namespace lint {

class ScriptLinter {
public:
    static constexpr const char* kCommText = "text/commText.plist";
    static constexpr const char* kStillStories = "text/StillStories.plist";

    ScriptLinter(Report& report, Assets& assets) : _report(report), _assets(assets) {}

    // Every script's lines and character entries, the expression table, and the keys the game
    // plays: required maps a key to why the game plays it ("played at 33 % of ...").
    void checkConversations(const engine::Value& root, const std::map<std::string, std::string>& required);
    // Every record named by the picture book's still tab exists; lines have their three keys.
    void checkStills(const engine::Value& root, const std::vector<std::string>& stillKeys);

private:
    void checkScript(const std::string& key, const engine::Value& script, const engine::ValueMap& expressions);
    void checkLine(const std::string& path, const engine::Value& line, const engine::ValueMap& expressions);
    void checkCharacter(const std::string& path, const engine::Value& entry, const engine::ValueMap& expressions,
                        std::vector<int>& positions);
    void checkSound(const std::string& path, const engine::Value& sound);
    // At most the text box's lines, each no wider than it (once the font exists): warnings.
    void checkTextFits(const std::string& path, const std::string& text);
    void checkImage(const std::string& path, const engine::Value& image);
    // "1" to "N" without gaps; returns the lines in order (null for a key not there).
    std::vector<const engine::Value*> numberedLines(const std::string& file, const std::string& path,
                                                    const engine::Value& serifDic);

    Report& _report;
    Assets& _assets;
};

}  // namespace lint
