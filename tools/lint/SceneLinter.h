// The scene files' part of the linter. Every shipped scene file (ccbItems/*.ccbi of the content
// folder) is read by the engine's scene reader in stand-in mode (the game is not linked: a custom
// class is built as its kind, and members, selectors and callbacks only the game takes are
// skipped), and each author error the reader reports becomes one line,
// "ccbItems/X.ccbi:LINE: NODE/PATH: what": the place stays with the file name so an editor can
// jump to it, and "(file)" stands for the path of a problem of the file as a whole (a setting, a
// syntax error). An error of an included file is reported once, under that file.
//
// Missing pictures, sheets, frames, fonts and sounds are judged as the other checks judge them
// (see Assets.h): a file is expected once its folder exists in a root and the asset manifest does
// not excuse it; a frame once every sheet its scene file lists (with the files it includes)
// exists. A name that would leave the resource tree is always reported.
//
// Nodes of "ccbItems/MainGame.ccbi" (which becomes the main game layer, whose children the game
// finds by tag) carrying a tag the layer reserves are warned about.
//
// Main thread only. For the run it sets the file search paths to the linter's roots (restored
// afterwards), empties the sprite-frame cache before each file so that a file is judged on the
// sheets it lists, and drains the autorelease pool after each file (it stands in for the frame
// loop).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scenefile/SceneBlock.h"
#include "tools/lint/Assets.h"
#include "tools/lint/Report.h"

namespace engine {
class Node;
}

namespace lint {

class SceneLinter {
public:
    static constexpr const char* kFolder = "ccbItems";
    static constexpr const char* kMainGame = "ccbItems/MainGame.ccbi";
    static constexpr const char* kScratchCard = "ccbItems/ScratchDialog.ccbi";

    // resourcesDir: the content folder whose ccbItems/ holds the shipped scene files.
    SceneLinter(Report& report, Assets& assets, std::string resourcesDir);

    void run();

private:
    // What the linter needs of a file's syntax tree, parsed once per run.
    struct Facts {
        bool parsed = false;
        engine::SceneBlock tree;
        const engine::SceneBlock* root = nullptr;  // the root node's block
        std::string rootPath;                      // how the reader names the root in its lines
        std::vector<std::string> sheets;
        std::vector<std::string> includes;
    };

    const Facts& facts(const std::string& file);
    void read(const std::string& file);
    void reportLine(const std::string& currentFile, const std::string& line);
    // Whether a missing asset named in the reader's message is to be reported now.
    bool assetExpected(const std::string& file, const std::string& what, const std::string& name);
    bool sheetsPresent(const std::string& file, std::set<std::string>& visited);
    // A text callback ("callBackShowText") at its timeline's very end leaves taps off for good.
    void checkTextCallbacks(const std::string& file, engine::Node* root);
    // The scratch card deals one prize picture a square: at most six under "itemSprites", and
    // squares tagged 1 to 6 under "covers".
    void checkScratchCard(const std::string& file, engine::Node* root);
    void checkTags(const std::string& file, const engine::SceneBlock& block, const std::string& path, bool tagged,
                   const std::string& via, int depth);

    Report& _report;
    Assets& _assets;
    std::string _dir;
    std::map<std::string, Facts> _facts;
    std::set<std::string> _reported;  // reader lines already turned into problems
};

}  // namespace lint
