// The building of one scene file by a SceneReader (see SceneReader.h for the steps). Internal to
// the reader and the node kinds.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/PropertyContext.h"
#include "engine/scenefile/SceneBlock.h"

namespace engine {

// Carries the working state for turning one scene text into a node tree, with its timelines and an
// animation manager. The data goes in as text through run, and the finished root comes back as a
// counted reference. References by name to members, selectors and callbacks go into pending lists
// while blocks are read, and separate bind and resolve steps take them up, so a name can refer to
// a node built later. The methods share these lists and the node maps as fields, which ties one
// object to one file.
class SceneReader;

// Holds the reader by reference and the owner as a raw pointer, so both must outlive the build.
class SceneBuild {
public:
    SceneBuild(SceneReader& reader, std::string fileName, Ref* owner);

    // Runs every step; null after a fatal error (logged).
    RefPtr<Node> run(std::string_view text);
    const NodeKind* rootKind() const { return _rootKind; }
    // Borrowed from the counted reference in _manager; a caller that needs it after this object is
    // gone must take its own reference.
    AnimationManager* manager() const { return _manager.get(); }
    const std::string& fileName() const { return _file; }

    // "FILE:LINE: PATH: message" (PATH left out when empty); counted as an error.
    void error(int line, const std::string& path, const std::string& message);
    void info(int line, const std::string& path, const std::string& message);

    void deferMember(Node* node, const SceneEntry& e, const std::string& path);
    void deferSelector(SelectorKind kind, const SceneEntry& e, const std::string& path,
                       std::function<void(SelectorHandler)> install);
    void rememberCorner(const Node* node, Corner corner);
    // Returns a reference so that the caller can update the number in place; rehashing an
    // unordered_map does not move its elements, so later insertions leave it valid.
    int& nodeValue(const Node* node, const std::string& key, int initial);

private:
    struct NodeInfo {
        Node* node = nullptr;
        std::string path;
        int line = 0;
        Corner corner = Corner::BottomLeft;
        Size parentSize;
    };
    // The strings are owned copies, but node is a raw pointer and must still be alive when the
    // members are bound.
    struct PendingMember {
        Node* node;
        std::string target, name, path;
        int line;
    };
    struct PendingSelector {
        SelectorKind kind;
        std::string target, name, path;
        int line;
        // Called with the handler once it is known, so whatever it captures must live until then.
        std::function<void(SelectorHandler)> install;
    };
    struct PendingCallback {
        // An index rather than a pointer, since growing the vector of timelines may move them:
        // index 2 still means the third one afterwards.
        std::size_t timeline;
        int order;
        std::string target, name;
        int line;
    };

    bool applySettings(const SceneBlock& file, std::string& autoplay, const SceneEntry*& managerMember);
    RefPtr<Node> buildNode(const SceneBlock& b, const std::string& path, const Size& parentSize, int depth,
                           const NodeKind** kindOut);
    RefPtr<Node> buildInclude(const SceneBlock& b, const std::string& path, const Size& parentSize,
                              const NodeKind** kindOut);
    void applyProperties(Node* node, const NodeKind* kind, const SceneBlock& b, const std::string& path,
                         const Size& parentSize);
    void nameNode(Node* node, const std::string& name, int line, const std::string& path, const Size& parentSize);
    void buildTimelines(const SceneBlock& file, std::vector<Timeline>& out);
    void buildTrack(const SceneBlock& b, Timeline& tl, const std::string& where);
    // A track's node and property from its header; false (logged) when it names neither.
    bool resolveTrackTarget(const SceneBlock& b, const std::string& where, NodeInfo& info, TrackProperty& property);
    void buildEvents(const SceneBlock& b, Timeline& tl, std::size_t index, bool sounds, const std::string& where);
    // Splits "owner.NAME" / "root.NAME" / "NAME"; false (logged) for anything else.
    bool splitTarget(const SceneToken& t, std::string& target, std::string& name, const std::string& path,
                     const char* what);
    Ref* targetObject(const std::string& target, int line, const std::string& path, const char* what);
    void bindMembers();
    void bindSelectors();
    void bindManagerMember(const SceneEntry* e);
    void resolveCallbacks(std::vector<Timeline>& timelines);

    SceneReader& _reader;
    std::string _file;
    Ref* _owner;
    RefPtr<Node> _root;
    const NodeKind* _rootKind = nullptr;
    RefPtr<AnimationManager> _manager;
    std::unordered_map<std::string, NodeInfo> _named;
    // Holds its own NodeInfo copies, separate from those in _named, so a change made in one map
    // does not show in the other.
    std::unordered_map<const Node*, NodeInfo> _infoByNode;
    // Children come before their parent: a root with children A and C, where A holds B, gives B,
    // A, C, root.
    std::vector<Node*> _loadOrder;  // post-order, for the node-loaded listeners
    std::vector<PendingMember> _members;
    std::vector<PendingSelector> _selectors;
    std::vector<PendingCallback> _callbacks;
    int _eventOrder = 0;
    std::unordered_map<std::string, int> _nodeValues;  // "address/key"; element references are stable
};

}  // namespace engine
