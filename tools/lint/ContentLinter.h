// The content linter: reads every data file of a resource folder, checks each file's root type,
// keys and value types, then the cross-references between the files and with the conversation
// scripts, pictures, sprite sheets and the bitmap font (the last ones once those files exist),
// reads every scene file of its ccbItems/ (SceneLinter.h), and reports every problem it finds,
// not just the first. Main thread only (the scene files are read into nodes).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "tools/lint/Assets.h"
#include "tools/lint/Fields.h"
#include "tools/lint/Report.h"

namespace lint {

class ContentLinter {
public:
    // resourcesDir holds gameInfo/ and text/; assetDirs are searched after it for pictures,
    // sprite sheets and the font (normally the build's resource tree).
    // manifest: the asset manifest whose "later" and "optional" names are not reported missing
    // ("" for none).
    ContentLinter(std::string resourcesDir, std::vector<std::string> assetDirs, const std::string& manifest = "");

    void run(Report& report);

private:
    struct File {
        bool present = false;
        engine::Value root;
    };
    // One playable state of the forms table: an entry with "MainGameInfos".
    struct Record {
        std::string key;
        int level = 0;
        std::string path;
        std::string method;
        std::vector<std::pair<std::string, int>> candidates;  // form key, condition (0 when absent)
        bool hasCandidates = false;
        bool talkBefore = false;
        std::string clear;  // "SCENE", "TEXT_BOX" or "" when not a game clear
        std::string endingKey;
    };

    // The phases of run(), in order.
    void loadDataFiles();
    void checkProgression();  // prey, forms, prey tables, quests, stills, stories
    void checkTexts();        // questions, items, dialog texts, endings, hints, opening
    void checkScripts();
    void checkScenes();

    bool load(const std::string& name, Kind rootKind, bool optional, File& out);

    void checkPrey();
    void checkForms();
    void checkFormEntry(std::size_t index, const engine::Value& entry);
    void checkGameInfos(Fields& infos, Record& record);
    void checkCandidates(Fields& infos, Record& record);
    void checkGameClear(Fields& infos, Record& record);
    // judgeReach: also warn about entries never reached and endings no form leads to.
    void walkForms(bool judgeReach);
    void checkStills();
    void checkProbabilities();
    void checkQuests();
    void checkStories();
    void checkQuestions();
    void checkItems();
    void checkDialogTexts();
    void checkPromotions();
    void checkEndings();
    void checkSubMessages();
    void checkOpening();

    const Record* record(const std::string& key, int level) const;
    bool conversationExists(const std::string& key) const;
    // Whether starting some conversation the game plays (or an ending it marks) opens this story.
    bool unlockable(const std::string& key) const;
    void text(const std::string& file, const std::string& path, const engine::Value* value);

    std::string _dir;
    Assets _assets;
    Report* _report = nullptr;

    std::map<std::string, File> _files;
    std::set<std::string> _prey;
    std::set<std::string> _forms;
    std::vector<Record> _records;
    std::set<std::string> _endings;                     // ending keys some reachable form clears with
    std::set<std::string> _played;                      // conversation keys the game may start
    std::map<std::string, std::string> _requiredTalks;  // key -> why the game plays it
    std::vector<std::string> _stillKeys;
    bool _formsKnown = false;  // the forms could be followed from the start
};

}  // namespace lint
