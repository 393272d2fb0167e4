// Reads scene files (docs/scene-format.md) into node trees.
//
// Each reader has its own loader library (class name -> factory). Reading a file, in order:
//   1. the text is parsed; the file's sheets are added to the sprite-frame cache;
//   2. the tree is built depth-first in file order: each node is made by its factory, takes its
//      properties in the order written, then its children are built and added; an included
//      file is read completely (all of these steps, with its own animation manager, its owner
//      being the including file's root) and then takes the include block's properties;
//   3. the file's animation manager is made and attached to the root;
//   4. members are offered in file order to the root or the owner (MemberAssigner), then button
//      and menu selectors are resolved (SelectorResolver), then the manager member, then the
//      timeline callbacks;
//   5. the autoplay timeline starts;
//   6. nodes that are NodeLoadedListeners hear onNodeLoaded, children before parents, the root
//      last.
//
// Errors for authors are logged as "FILE:LINE: NODE/PATH: what" and counted. A file that cannot
// be read (missing, not UTF-8, a syntax error, an unknown node kind, an include that fails or
// loops) gives null: no game code has seen any of its nodes then. Other errors (an unknown
// property, a bad value, a member or selector nobody takes, an unknown custom class, which is
// then built as its kind) leave that piece out and the rest is built.
//
// Main thread only (nodes are made).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/LoaderLibrary.h"

namespace engine {

class Node;

class SceneReader {
public:
    static constexpr int kMaxIncludeDepth = 16;

    SceneReader() = default;
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    LoaderLibrary& getLoaderLibrary() { return _library; }
    const LoaderLibrary& getLoaderLibrary() const { return _library; }

    // The root of the file's tree (autoreleased), or null. file is a resource name resolved by
    // FileUtils ("ccbItems/GeneralDialog.ccbi"). owner is the target of "owner." members and
    // selectors; it is not retained.
    Node* readFile(const std::string& file, Ref* owner = nullptr);
    // The same from text; name stands for the file in log lines and is where includes are
    // resolved from (includes name resource files either way).
    Node* readString(std::string_view text, const std::string& name, Ref* owner = nullptr);

    // The animation manager of the last file read, or null after a failure. The file's root
    // keeps it alive; so does this reader until the next read.
    AnimationManager* getAnimationManager() const { return _manager.get(); }

    // Stand-in mode, for tools that run without the game: a custom class the library does not
    // know is built as its kind with one informative line, and members, selectors and callbacks
    // that nothing can take are skipped silently.
    void setStandIn(bool on) { _standIn = on; }
    bool isStandIn() const { return _standIn; }

    // The lines logged by the last read (included files too), and how many were errors.
    const std::vector<std::string>& getMessages() const { return _messages; }
    std::size_t getErrorCount() const { return _errorCount; }

private:
    friend class SceneBuild;
    Node* read(std::string_view text, const std::string& name, Ref* owner);
    void report(const std::string& line, bool isError);

    LoaderLibrary _library;
    RefPtr<AnimationManager> _manager;
    bool _standIn = false;
    std::vector<std::string> _messages;
    std::size_t _errorCount = 0;
    std::vector<std::string> _includeStack;
};

}  // namespace engine
