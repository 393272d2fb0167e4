/*
 * Builds a tree of nodes and its animation manager from the text of a scene file. run() parses the
 * text, applies the file's settings, builds the nodes depth first and then the timelines. Members,
 * selectors and callbacks met on the way are queued and bound afterwards, when the whole tree
 * exists. An include runs a nested SceneBuild on the same reader, whose include stack reveals
 * cycles. Errors come in two grades: a broken structure returns a null node and ends the build,
 * while a bad property, keyframe or binding is logged and skipped.
 */
#include "engine/scenefile/SceneBuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/MemberAssigner.h"
#include "engine/scenefile/MemberReport.h"
#include "engine/scenefile/NodeLoadedListener.h"
#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/scenefile/SelectorResolver.h"

namespace engine {

namespace {

// Slack in seconds for comparing times. A duration is read through a float, so 0.7 is stored as
// about 0.69999999; without the slack a keyframe at 0.7, kept as a double, would count as past the
// end.
constexpr double kEps = 1e-6;

std::string kindList() {
    std::string s;
    for (const NodeKind* k : NodeKind::all()) s += (s.empty() ? "" : ", ") + k->name;
    return s;
}

// Walks from the kind up through its bases and sorts the result, so inherited properties are mixed
// with the kind's own.
std::string propertyList(const NodeKind* kind) {
    std::vector<std::string> names;
    for (const NodeKind* k = kind; k; k = k->base)
        for (const auto& p : k->properties) names.push_back(p.name);
    std::sort(names.begin(), names.end());
    std::string s;
    for (const auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// The path segment of a child block: its name, or "Kind[index]".
std::string segmentFor(const SceneBlock& b, std::size_t index) {
    // An include has its file name in header[1], so its node name comes one place later. A block
    // "Sprite logo" gives "logo"; an unnamed Sprite that is the third child block gives
    // "Sprite[2]". The header must not be empty.
    bool include = b.header[0].isWord("include");
    std::size_t nameAt = include ? 2 : 1;
    if (b.header.size() > nameAt && b.header[nameAt].kind == SceneToken::Kind::Word) return b.header[nameAt].text;
    return (include ? std::string("include") : b.header[0].text) + "[" + std::to_string(index) + "]";
}

// ---- the phases of a track keyframe ----

bool readKeyframeTime(const SceneEntry& e, const TimelineTrack& track, const Timeline& tl, PropertyContext& ctx,
                      double& time) {
    if (e.key.kind != SceneToken::Kind::Number) {
        ctx.error(e.line, "expected a keyframe time in seconds, got " + describeToken(e.key));
        return false;
    }
    // The time is the entry's key, not one of its values. Each failure below is logged and makes
    // the caller drop this one keyframe.
    time = e.key.number;
    if (!std::isfinite(time) || time < 0) {
        ctx.error(e, "a keyframe time cannot be negative");
        return false;
    }
    // The comparison is with the last keyframe that was kept, since dropped ones are not in
    // track.keys. Two keyframes at the same time pass.
    if (!track.keys.empty() && time + kEps < track.keys.back().time) {
        ctx.error(e, "keyframes go in time order (the one before is at " + formatNumber(track.keys.back().time) + ")");
        return false;
    }
    // A negative duration means the timeline gave none. There is no end to check against then,
    // because buildTimelines() later derives the duration from the keyframes and events.
    if (tl.duration >= 0 && time > tl.duration + kEps) {
        ctx.error(e, "after the end of the timeline (" + formatNumber(tl.duration) + " s); left out");
        return false;
    }
    return true;
}

// Reads the values for one property into k: position and scale use two slots of k.v, rotation and
// opacity one, color three, while visible goes to k.flag and frame to k.frame. A false return may
// leave k partly filled, which is harmless because the caller discards it.
bool readKeyframeValue(const SceneEntry& e, TrackProperty property, Corner corner, PropertyContext& ctx,
                       TimelineKeyframe& k) {
    bool ok = true;
    switch (property) {
    case TrackProperty::Position: {
        Vec2 v;
        // corner is the one the node's own position was measured from, so a keyframe without
        // "from" uses the same origin as the node's position property.
        ok = ctx.position(e, v, corner);
        k.v[0] = v.x, k.v[1] = v.y;
        break;
    }
    case TrackProperty::Scale:
        ok = ctx.count(e, 1, 2) && ctx.number(e, 0, k.v[0]);
        if (ok) {
            // One number scales both axes: 0.5 gives v[0] = v[1] = 0.5. A second number replaces
            // the copy.
            k.v[1] = k.v[0];
            if (e.values.size() == 2) ok = ctx.number(e, 1, k.v[1]);
        }
        break;
    case TrackProperty::Rotation: ok = ctx.count(e, 1, 1) && ctx.number(e, 0, k.v[0]); break;
    case TrackProperty::Opacity: {
        std::uint8_t o = 0;
        ok = ctx.count(e, 1, 1) && ctx.byte(e, 0, o);
        k.v[0] = o;
        break;
    }
    case TrackProperty::Color: {
        Color3B c;
        ok = ctx.color(e, c);
        k.v[0] = c.r, k.v[1] = c.g, k.v[2] = c.b;
        break;
    }
    case TrackProperty::Visible: ok = ctx.boolean(e, k.flag); break;
    case TrackProperty::Frame: {
        std::string frame;
        ok = ctx.string(e, frame);
        if (!ok) break;
        // The frame is looked up at build time, so its sheet must be in the cache already. run()
        // applies the sheet settings before it builds timelines for this reason.
        k.frame = SpriteFrameCache::getInstance().findSpriteFrame(frame);
        if (!k.frame) {
            ctx.error(e, "no sprite frame \"" + frame + "\" (is its sheet listed with sheet = ...?)");
            ok = false;
        }
        break;
    }
    }
    return ok;
}

// Options only tune the keyframe: a bad one is logged and the keyframe is kept.
void readKeyframeOptions(const SceneEntry& e, const TimelineTrack& track, const std::string& prop, PropertyContext& ctx,
                         TimelineKeyframe& k) {
    // ctx.option() marks the option as used before its value is judged, so a rejected ease or rate
    // gets its own message and is not reported again by the loop at the end.
    if (const SceneToken* ease = ctx.option(e, "ease")) {
        if (track.isDiscrete()) {
            ctx.error(e, "ease: " + prop + " switches at its keyframes and takes no ease");
        } else if (ease->kind != SceneToken::Kind::Word || !easeTypeFromName(ease->text, k.ease)) {
            ctx.error(e,
                      "ease: unknown curve " + describeToken(*ease) +
                          " (linear, in, out, inOut, sineIn, sineOut, sineInOut, quadIn ... see docs/scene-format.md)");
        }
    }
    if (const SceneToken* rate = ctx.option(e, "rate")) {
        // Written as !(number > 0) so that NaN is refused together with zero and negative numbers.
        // The upper limit of 100 is inclusive.
        if (rate->kind != SceneToken::Kind::Number || !(rate->number > 0) || rate->number > 100)
            ctx.error(e, "rate: expected a number above 0, got " + describeToken(*rate));
        else k.rate = static_cast<float>(rate->number);
    }
    for (const auto& o : e.options)
        if (!ctx.optionUsed(o.name.text)) ctx.error(e, "unknown option \"" + o.name.text + "\"");
}

}  // namespace

SceneBuild::SceneBuild(SceneReader& reader, std::string fileName, Ref* owner)
    : _reader(reader), _file(std::move(fileName)), _owner(owner) {}

// Formats "FILE:LINE: PATH: message" and leaves the path part out when it is empty, as for
// settings of the file itself. The flag given to report() is what separates an error from info().
void SceneBuild::error(int line, const std::string& path, const std::string& message) {
    std::string s = _file + ":" + std::to_string(line) + ": " + (path.empty() ? "" : path + ": ") + message;
    _reader.report(s, true);
}

void SceneBuild::info(int line, const std::string& path, const std::string& message) {
    std::string s = _file + ":" + std::to_string(line) + ": " + (path.empty() ? "" : path + ": ") + message;
    _reader.report(s, false);
}

RefPtr<Node> SceneBuild::run(std::string_view text) {
    SceneParser::Result parsed = SceneParser::parse(text);
    if (!parsed.ok) {
        error(parsed.errorLine, "", parsed.error);
        return {};
    }
    const SceneBlock& file = parsed.root;
    std::string autoplay;
    const SceneEntry* managerMember = nullptr;
    // Settings come first because they load the sprite sheets that later steps look frames up in.
    // managerMember points into parsed.root, which stays alive until run() returns.
    if (!applySettings(file, autoplay, managerMember)) return {};

    // Timelines may stand before or after the root node. Any other top-level block is taken as the
    // root, and a second one ends the build.
    const SceneBlock* rootBlock = nullptr;
    for (const auto& b : file.blocks) {
        if (b.header[0].isWord("timeline")) continue;
        if (rootBlock) {
            error(b.line, "",
                  "a file has one root node; another one begins here (the first is at line " +
                      std::to_string(rootBlock->line) + ")");
            return {};
        }
        rootBlock = &b;
    }
    if (!rootBlock) {
        error(1, "", "no root node");
        return {};
    }
    // _root is set by buildNode() for a real node at depth 0. buildInclude() does not set it, so
    // an include here would leave the bindings and tracks without a root.
    if (rootBlock->header[0].isWord("include")) {
        error(rootBlock->line, "", "the root of a file cannot be an include");
        return {};
    }
    // The root has no parent yet, so the visible size stands in for one: a root of size 50%, 50%
    // on a 960 x 640 view becomes 480 x 320.
    const Size visible = Director::getInstance().getVisibleSize();
    std::string rootPath = segmentFor(*rootBlock, 0);
    if (rootPath.back() == ']') {
        // An unnamed root is known by its class, or its kind.
        rootPath = rootBlock->header[0].text;
        for (const auto& e : rootBlock->entries)
            if (e.key.isWord("class") && !e.values.empty()) rootPath = e.values[0].text;
    }
    RefPtr<Node> root = buildNode(*rootBlock, rootPath, visible, 0, &_rootKind);
    if (!root) return {};

    _manager = AnimationManager::create(root, _file);
    std::vector<Timeline> timelines;
    // Building the timelines also fills _callbacks with an index into this vector. Nothing may
    // reorder or remove entries before resolveCallbacks() has used those indices.
    buildTimelines(file, timelines);
    bindMembers();
    bindSelectors();
    bindManagerMember(managerMember);
    // Has to come before the timelines are moved into the manager, because the handlers are
    // written into the events held in this vector.
    resolveCallbacks(timelines);
    for (auto& t : timelines) _manager->addTimeline(std::move(t));
    // Started after members, selectors and callbacks are bound, so whatever the timeline triggers
    // finds them in place.
    if (!autoplay.empty()) {
        _manager->setAutoplayTimeline(autoplay);
        _manager->runTimeline(autoplay);
    }
    // The nodes are copied into retaining references because a listener may take nodes out of the
    // tree, and one still waiting for its call must not be destroyed. buildInclude() adds nothing
    // to _loadOrder: nodes of an included file were told in that file's own run.
    std::vector<RefPtr<Node>> order(_loadOrder.begin(), _loadOrder.end());
    for (auto& n : order)
        if (auto* l = dynamic_cast<NodeLoadedListener*>(n.get())) l->onNodeLoaded(n.get(), _manager.get());
    return root;
}

// Returns false for a bad or unknown format, which ends the build. Faults in other settings are
// logged and the setting is skipped. A file without a format entry is accepted.
bool SceneBuild::applySettings(const SceneBlock& file, std::string& autoplay, const SceneEntry*& managerMember) {
    PropertyContext ctx(*this, nullptr, "", Size::ZERO);
    const SceneEntry* autoplayEntry = nullptr;
    for (const auto& e : file.entries) {
        ctx.clearOptions();
        if (e.key.isWord("format")) {
            int v = 0;
            if (!ctx.count(e, 1, 1) || !ctx.integer(e, 0, v)) return false;
            if (v != 1) {
                error(e.line, "", "format " + std::to_string(v) + " is unknown to this reader (it reads format 1)");
                return false;
            }
        } else if (e.key.isWord("sheet")) {
            std::string plist, texture;
            if (!ctx.string(e, plist)) continue;
            if (const SceneToken* t = ctx.option(e, "texture")) {
                // A texture that is not a string skips the sheet altogether instead of loading it
                // with its default texture.
                if (t->kind != SceneToken::Kind::String) {
                    ctx.error(e, "texture: expected a string in quotes, got " + describeToken(*t));
                    continue;
                }
                texture = t->text;
            }
            if (!FileUtils::getInstance().isFileExist(plist)) {
                ctx.error(e, "no sprite sheet \"" + plist + "\"");
            } else if (texture.empty()) {
                SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
            } else {
                SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist, texture);
            }
        } else if (e.key.isWord("autoplay")) {
            if (!ctx.count(e, 1, 1)) continue;
            const SceneToken& t = e.values[0];
            if (t.kind != SceneToken::Kind::Word && t.kind != SceneToken::Kind::String) {
                ctx.error(e, "expected a timeline name, got " + describeToken(t));
                continue;
            }
            // A later autoplay entry replaces an earlier one. The entry is kept for its line
            // number, since the name can be checked only after the loop.
            autoplay = t.text;
            autoplayEntry = &e;
        } else if (e.key.isWord("managerMember")) {
            std::string w;
            // The word read here just validates the entry. The entry itself is kept because
            // bindManagerMember() needs its token and line.
            if (ctx.word(e, w)) managerMember = &e;
        } else {
            error(e.line, "",
                  "unknown setting \"" + e.key.text + "\" (a file takes format, sheet, autoplay and managerMember)");
            // Skips the option check below, so an unknown setting gives one message and not one
            // more for each of its options.
            continue;
        }
        for (const auto& o : e.options)
            if (!ctx.optionUsed(o.name.text)) ctx.error(e, "unknown option \"" + o.name.text + "\"");
    }
    // The timelines are not built yet, so the name is compared with the headers of the raw blocks.
    // An unknown name is cleared, and run() then starts nothing.
    if (autoplayEntry) {
        bool found = false;
        for (const auto& b : file.blocks)
            if (b.header[0].isWord("timeline") && b.header.size() == 2 && b.header[1].text == autoplay) found = true;
        if (!found) {
            error(autoplayEntry->line, "", "autoplay: no timeline \"" + autoplay + "\" in this file");
            autoplay.clear();
        }
    }
    return true;
}

// Records where a node came from and makes it reachable by name for tracks. Must run before the
// node's properties are applied, because rememberCorner() ignores a node that has no record.
void SceneBuild::nameNode(Node* node, const std::string& name, int line, const std::string& path,
                          const Size& parentSize) {
    NodeInfo info;
    info.node = node;
    info.path = path;
    info.line = line;
    info.parentSize = parentSize;
    // Unnamed nodes are recorded too: a track on "root" and rememberCorner() both look nodes up by
    // pointer.
    _infoByNode[node] = info;
    // An include without a name of its own stops here and leaves the node name set by the included
    // file as it was.
    if (name.empty()) return;
    node->setName(name);
    auto it = _named.find(name);
    // The first node keeps the name in _named. The later one still carries it as its node name,
    // but tracks do not reach it.
    if (it != _named.end()) {
        error(line, path,
              "the name \"" + name + "\" is taken by the node at line " + std::to_string(it->second.line) +
                  "; timelines reach that one");
        return;
    }
    _named[name] = info;
}

void SceneBuild::rememberCorner(const Node* node, Corner corner) {
    auto it = _infoByNode.find(node);
    if (it == _infoByNode.end()) return;
    // Updates the record in _infoByNode and not the copy in _named, which is why
    // resolveTrackTarget() fetches the record by node.
    it->second.corner = corner;
}

int& SceneBuild::nodeValue(const Node* node, const std::string& key, int initial) {
    // One map serves all nodes, with keys made of the node's address and the property's key, such
    // as "4096/tag". try_emplace leaves an existing value alone, so initial counts on the first
    // request only.
    std::string k = std::to_string(reinterpret_cast<std::uintptr_t>(node)) + "/" + key;
    return _nodeValues.try_emplace(k, initial).first->second;
}

// Builds one block and its children, depth first. A null return means the structure is broken, and
// it travels up through the callers until run() gives up the file. *kindOut is set on success and
// tells the caller which property table fits the node.
RefPtr<Node> SceneBuild::buildNode(const SceneBlock& b, const std::string& path, const Size& parentSize, int depth,
                                   const NodeKind** kindOut) {
    const SceneToken& head = b.header[0];
    if (head.isWord("include")) return buildInclude(b, path, parentSize, kindOut);
    if (head.isWord("timeline")) {
        error(b.line, path, "a timeline belongs at the top level of the file, not inside a node");
        return {};
    }
    // A quoted string or a number in this place is not looked up and ends in the same error as an
    // unknown word.
    const NodeKind* kind = head.kind == SceneToken::Kind::Word ? NodeKind::find(head.text) : nullptr;
    if (!kind) {
        error(b.line, path, "unknown node kind " + describeToken(head) + " (kinds: " + kindList() + ")");
        return {};
    }
    std::string name;
    if (b.header.size() >= 2) {
        if (b.header[1].kind != SceneToken::Kind::Word) {
            error(b.line, path, "a node's name is a word, got " + describeToken(b.header[1]));
            return {};
        }
        name = b.header[1].text;
    }
    if (b.header.size() > 2) {
        error(b.line, path, "unexpected " + describeToken(b.header[2]) + " after the node's name");
        return {};
    }

    // The class: the first name of "class = A, B" that the library knows, else the kind itself.
    LoaderLibrary& library = _reader.getLoaderLibrary();
    Node* made = nullptr;
    for (const auto& e : b.entries) {
        if (!e.key.isWord("class")) continue;
        std::string chosen, tried;
        for (const auto& v : e.values) {
            if (v.kind != SceneToken::Kind::Word) {
                error(e.line, path, "class: expected a class name, got " + describeToken(v));
                continue;
            }
            // tried lists the names for the message, while chosen stops at the first registered
            // one. With "class = Fancy, Plain" and just Plain registered, chosen becomes Plain and
            // tried "Fancy, Plain".
            tried += (tried.empty() ? "" : ", ") + v.text;
            if (chosen.empty() && library.hasClass(v.text)) chosen = v.text;
        }
        if (!chosen.empty()) {
            made = library.create(chosen);
            if (!made) {
                error(e.line, path, "the factory of class \"" + chosen + "\" made no node; built as " + kind->name);
            } else if (!kind->isA(made)) {
                // The property setters static_cast the node to the type of its kind, so applying
                // them to an unrelated class would be undefined behaviour. The node is given up
                // and the kind's own class is built instead.
                error(e.line, path,
                      "class \"" + chosen + "\" makes " + scenefile_detail::typeName(typeid(*made)) +
                          ", which is not a " + kind->name + "; built as " + kind->name);
                made = nullptr;
            }
        } else if (!tried.empty()) {
            if (_reader.isStandIn()) info(e.line, path, "class \"" + tried + "\" is drawn as its kind " + kind->name);
            else
                error(e.line, path,
                      "unknown class \"" + tried + "\" (not registered with this reader); built as " + kind->name);
        }
        // The first class entry decides; further ones are not looked at.
        break;
    }
    if (!made) {
        // A class registered under the kind's own name takes precedence over the built-in factory,
        // provided it passes the same type test.
        made = library.hasClass(kind->name) ? library.create(kind->name) : nullptr;
        if (!made || !kind->isA(made)) made = kind->factory();
    }
    RefPtr<Node> node(made);
    if (!node) {
        error(b.line, path, "no " + kind->name + " could be made");
        return {};
    }
    // Set before the children are built, because an include among them receives _root as its
    // owner.
    if (depth == 0) _root = node;
    *kindOut = kind;
    // The order matters: the record must exist before the properties, which may store a corner in
    // it, and the properties must be applied before the children, which measure percentages
    // against this node's content size.
    nameNode(node, name, b.line, path, parentSize);
    applyProperties(node, kind, b, path, parentSize);

    for (std::size_t i = 0; i < b.blocks.size(); ++i) {
        const NodeKind* childKind = nullptr;
        // The content size is read after the node's properties were applied. In a node of 200 x
        // 100, a child of size 50%, 50% becomes 100 x 50.
        RefPtr<Node> child = buildNode(b.blocks[i], path + "/" + segmentFor(b.blocks[i], i), node->getContentSize(),
                                       depth + 1, &childKind);
        // One child that cannot be built fails its parent too, and so the whole file.
        if (!child) return {};
        node->addChild(child);
    }
    // Added after the children, which gives run() its order of children before parents and the
    // root last.
    _loadOrder.push_back(node);
    return node;
}

// Applies the entries in file order and reports problems without failing the build. Also used for
// the block of an include, where it changes a node that is already complete.
void SceneBuild::applyProperties(Node* node, const NodeKind* kind, const SceneBlock& b, const std::string& path,
                                 const Size& parentSize) {
    PropertyContext ctx(*this, node, path, parentSize);
    for (const auto& e : b.entries) {
        if (e.key.kind != SceneToken::Kind::Word) {
            ctx.error(e.line, "expected a property name, got " + describeToken(e.key));
            continue;
        }
        if (e.key.isWord("class")) continue;  // chosen before the node was made
        ctx.clearOptions();
        // false is taken to mean that neither the kind nor its bases know the name. The option
        // check is skipped then, so the property is logged once.
        if (!kind->applyProperty(node, e, ctx)) {
            ctx.error(e.line, "unknown property \"" + e.key.text + "\" for " + kind->name + " (it takes " +
                                  propertyList(kind) + ")");
            continue;
        }
        // Whatever option the property's code did not ask for through ctx.option() is unknown by
        // definition.
        for (const auto& o : e.options)
            if (!ctx.optionUsed(o.name.text)) ctx.error(e, "unknown option \"" + o.name.text + "\"");
    }
}

// Builds another file with a nested SceneBuild and applies this block's properties to the root
// that comes back. An include that is malformed, cyclic or unreadable returns null and thereby
// fails the including file as well.
RefPtr<Node> SceneBuild::buildInclude(const SceneBlock& b, const std::string& path, const Size& parentSize,
                                      const NodeKind** kindOut) {
    if (b.header.size() < 2 || b.header[1].kind != SceneToken::Kind::String) {
        error(b.line, path, "an include names its file in quotes: include \"ccbItems/StoryButton.ccbi\" name { ... }");
        return {};
    }
    std::string name;
    if (b.header.size() >= 3) {
        if (b.header[2].kind != SceneToken::Kind::Word) {
            error(b.line, path, "a node's name is a word, got " + describeToken(b.header[2]));
            return {};
        }
        name = b.header[2].text;
    }
    if (b.header.size() > 3) {
        error(b.line, path, "unexpected " + describeToken(b.header[3]) + " after the include's name");
        return {};
    }
    if (!b.blocks.empty()) {
        error(b.blocks[0].line, path, "an include takes properties, not child nodes");
        return {};
    }
    // The root is made while the included file is read, so a class named here would come too late.
    for (const auto& e : b.entries)
        if (e.key.isWord("class")) {
            error(e.line, path, "an include cannot change the class of the file's root");
            return {};
        }
    const std::string& file = b.header[1].text;
    // The stack belongs to the reader and is shared by the nested builds, so it lists the files
    // now being included. A file found in it would include itself without end; names are compared
    // exactly as written.
    auto& stack = _reader._includeStack;
    if (std::find(stack.begin(), stack.end(), file) != stack.end()) {
        std::string chain;
        for (const auto& f : stack) chain += f + " -> ";
        error(b.line, path, "include cycle: " + chain + file);
        return {};
    }
    if (static_cast<int>(stack.size()) > SceneReader::kMaxIncludeDepth) {
        error(b.line, path, "includes nested deeper than " + std::to_string(SceneReader::kMaxIncludeDepth));
        return {};
    }
    if (!FileUtils::getInstance().isFileExist(file)) {
        error(b.line, path, "included file \"" + file + "\" not found");
        return {};
    }
    std::string text = FileUtils::getInstance().getStringFromFile(file);
    // The included file's "owner." names go to the root of this file, not to the node that
    // directly holds the include.
    SceneBuild sub(_reader, file, _root.get());
    stack.push_back(file);
    RefPtr<Node> root = sub.run(text);
    // Popped before the result is looked at, so the stack stays balanced when the included file
    // fails.
    stack.pop_back();
    // The nested run has logged the cause under its own file name; this message adds the place
    // that asked for it.
    if (!root) {
        error(b.line, path, "included file \"" + file + "\" could not be read");
        return {};
    }
    *kindOut = sub.rootKind();
    // The root is recorded in this build as well, with the parent it really gets, so this file's
    // tracks can address it. Names inside the included file stay in the nested build and cannot be
    // reached from here.
    nameNode(root, name, b.line, path, parentSize);
    // A second pass over the same node: values given here replace those from its own file.
    // Percentages now refer to the actual parent, so with a parent of 200 x 100 a size of 50%, 50%
    // gives 100 x 50, where the file's own entry was measured against the visible size. The nested
    // run has already started its autoplay and called its listeners.
    applyProperties(root, sub.rootKind(), b, path, parentSize);
    return root;
}

// ---- timelines ----

void SceneBuild::buildTimelines(const SceneBlock& file, std::vector<Timeline>& out) {
    // Runs parallel to out: both grow together at the end of the loop, so nexts[i] belongs to
    // out[i].
    std::vector<std::pair<std::string, int>> nexts;  // (name, line) per timeline
    for (const auto& b : file.blocks) {
        if (!b.header[0].isWord("timeline")) continue;
        if (b.header.size() != 2 ||
            (b.header[1].kind != SceneToken::Kind::Word && b.header[1].kind != SceneToken::Kind::String)) {
            error(b.line, "", "a timeline has one name: timeline \"Default Timeline\" { ... }");
            continue;
        }
        const std::string& name = b.header[1].text;
        std::string where = "timeline \"" + name + "\"";
        bool duplicate = false;
        for (const auto& t : out) duplicate = duplicate || t.name == name;
        if (duplicate) {
            error(b.line, where, "a timeline of this name comes earlier in the file; this one is left out");
            continue;
        }
        Timeline tl;
        tl.name = name;
        bool hasDuration = false;
        int nextLine = 0;
        PropertyContext ctx(*this, nullptr, where, Size::ZERO);
        for (const auto& e : b.entries) {
            ctx.clearOptions();
            if (e.key.isWord("duration")) {
                float d = 0;
                if (!ctx.count(e, 1, 1) || !ctx.number(e, 0, d)) continue;
                if (d < 0) {
                    ctx.error(e, "a duration cannot be negative");
                    continue;
                }
                tl.duration = d;
                hasDuration = true;
            } else if (e.key.isWord("next")) {
                if (!ctx.count(e, 1, 1)) continue;
                if (e.values[0].kind != SceneToken::Kind::Word && e.values[0].kind != SceneToken::Kind::String) {
                    ctx.error(e, "expected a timeline name, got " + describeToken(e.values[0]));
                    continue;
                }
                tl.next = e.values[0].text;
                nextLine = e.line;
            } else {
                ctx.error(e.line,
                          "unknown timeline setting \"" + e.key.text + "\" (a timeline takes duration and next)");
                continue;
            }
            // Neither duration nor next takes options, so each one found is reported without
            // asking ctx.
            for (const auto& o : e.options) ctx.error(e, "unknown option \"" + o.name.text + "\"");
        }
        // Has to be set before the blocks are read, because the tracks and events compare their
        // times with a duration that is not negative.
        if (!hasDuration) tl.duration = -1;  // from the keyframes and events, below
        // The place this timeline will take in out. buildEvents() stores it with each callback, so
        // nothing between here and push_back may leave the timeline out.
        std::size_t index = out.size();
        for (const auto& c : b.blocks) {
            if (c.header[0].isWord("track")) {
                buildTrack(c, tl, where);
            } else if (c.header[0].isWord("callbacks") || c.header[0].isWord("sounds")) {
                if (c.header.size() != 1) {
                    error(c.line, where, c.header[0].text + " takes no words before \"{\"");
                    continue;
                }
                // The nested blocks are ignored, but the entries beside them are still read.
                if (!c.blocks.empty()) error(c.blocks[0].line, where, c.header[0].text + " holds entries, not blocks");
                buildEvents(c, tl, index, c.header[0].isWord("sounds"), where);
            } else {
                error(c.line, where,
                      "unknown block " + describeToken(c.header[0]) +
                          " in a timeline (it holds track, callbacks and sounds)");
            }
        }
        // Without a given duration the timeline ends with its last keyframe or event: tracks
        // ending at 1.5 and a sound at 2 give 2. Keyframes are in time order, so the last of each
        // track is enough; events are not, so all are compared. An empty timeline gets 0.
        if (tl.duration < 0) {
            double d = 0;
            for (const auto& tr : tl.tracks)
                if (!tr.keys.empty()) d = std::max(d, tr.keys.back().time);
            for (const auto& ev : tl.events) d = std::max(d, ev.time);
            tl.duration = d;
        }
        nexts.emplace_back(tl.next, nextLine);
        out.push_back(std::move(tl));
    }
    // Checked after all timelines are read, so next may name a later timeline or the timeline
    // itself. An unknown name is cleared so that it does not reach the manager.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i].next.empty()) continue;
        bool found = false;
        for (const auto& t : out) found = found || t.name == out[i].next;
        if (!found) {
            error(nexts[i].second, "timeline \"" + out[i].name + "\"",
                  "next: no timeline \"" + out[i].next + "\" in this file");
            out[i].next.clear();
        }
    }
}

// Reads the header "track NODE PROPERTY" into the node's record and the property. On false the
// error is logged and the caller drops the track.
bool SceneBuild::resolveTrackTarget(const SceneBlock& b, const std::string& where, NodeInfo& info,
                                    TrackProperty& property) {
    if (b.header.size() != 3 || b.header[1].kind != SceneToken::Kind::Word ||
        b.header[2].kind != SceneToken::Kind::Word) {
        error(b.line, where, "a track names its node and property: track dialogBase opacity { ... }");
        return false;
    }
    const std::string& nodeName = b.header[1].text;
    const std::string& prop = b.header[2].text;
    // Names given in the file come first, and "root" is the fallback. A node that is itself named
    // root therefore hides the file's root.
    auto it = _named.find(nodeName);
    if (it != _named.end()) {
        // Goes through _infoByNode because that record holds the corner stored while the
        // properties were applied; the copy in _named was taken before.
        info = _infoByNode[it->second.node];
    } else if (nodeName == "root") {
        info = _infoByNode[_root.get()];
    } else {
        error(b.line, where, "track: no node named \"" + nodeName + "\" in this file");
        return false;
    }
    // The index is cast to TrackProperty, so the names must follow the order of that enum.
    static const char* const names[] = {"position", "scale", "rotation", "opacity", "color", "visible", "frame"};
    int p = -1;
    for (int i = 0; i < 7; ++i)
        if (prop == names[i]) p = i;
    if (p < 0) {
        error(b.line, where,
              "track: unknown property \"" + prop +
                  "\" (tracks animate position, scale, rotation, opacity, color, visible, frame)");
        return false;
    }
    property = static_cast<TrackProperty>(p);
    if (property == TrackProperty::Frame && !dynamic_cast<Sprite*>(info.node)) {
        error(b.line, where, "track: \"" + nodeName + "\" is not a Sprite; only sprites take a frame track");
        return false;
    }
    return true;
}

// Adds one track to tl, or nothing when its target is invalid or no keyframe survives. The end
// check on keyframe times relies on tl.duration, which the caller sets first.
void SceneBuild::buildTrack(const SceneBlock& b, Timeline& tl, const std::string& where) {
    NodeInfo info;
    TimelineTrack track;
    if (!resolveTrackTarget(b, where, info, track.property)) return;
    const std::string& prop = b.header[2].text;
    std::string trackWhere = where + ": track " + b.header[1].text + " " + prop;
    track.node = info.node;
    if (info.node != _root.get()) track.hold = info.node;
    if (!b.blocks.empty()) error(b.blocks[0].line, trackWhere, "a track holds keyframes, not blocks");
    // Percentages and corners in keyframes are resolved against the parent size recorded when the
    // node was built.
    PropertyContext ctx(*this, info.node, trackWhere, info.parentSize);
    for (const auto& e : b.entries) {
        ctx.clearOptions();
        TimelineKeyframe k;
        // A bad time or value drops this keyframe and keeps the others, while a bad option further
        // down costs only the option.
        if (!readKeyframeTime(e, track, tl, ctx, k.time)) continue;
        if (!readKeyframeValue(e, track.property, info.corner, ctx, k)) continue;
        readKeyframeOptions(e, track, prop, ctx, k);
        track.keys.push_back(std::move(k));
    }
    if (track.keys.empty()) {
        // When there were entries, each one has logged why it was dropped, so the message is kept
        // for a block that was empty from the start.
        if (b.entries.empty()) error(b.line, trackWhere, "a track without keyframes is left out");
        return;
    }
    tl.tracks.push_back(std::move(track));
}

// Reads a callbacks or sounds block, whose entries are keyed by time, into tl.events. Unlike
// keyframes, events need not be in time order and are stored in the order of the file.
void SceneBuild::buildEvents(const SceneBlock& b, Timeline& tl, std::size_t index, bool sounds,
                             const std::string& where) {
    std::string chanWhere = where + ": " + (sounds ? "sounds" : "callbacks");
    PropertyContext ctx(*this, nullptr, chanWhere, Size::ZERO);
    for (const auto& e : b.entries) {
        ctx.clearOptions();
        if (e.key.kind != SceneToken::Kind::Number) {
            ctx.error(e.line, "expected a time in seconds, got " + describeToken(e.key));
            continue;
        }
        TimelineEvent ev;
        ev.time = e.key.number;
        if (!std::isfinite(ev.time) || ev.time < 0) {
            ctx.error(e, "a time cannot be negative");
            continue;
        }
        if (tl.duration >= 0 && ev.time > tl.duration + kEps) {
            ctx.error(e, "after the end of the timeline (" + formatNumber(tl.duration) + " s); left out");
            continue;
        }
        // A number unique within this build, by which resolveCallbacks() finds the event again.
        // Entries skipped below use one up, which leaves gaps but no duplicates.
        ev.order = ++_eventOrder;
        if (sounds) {
            ev.kind = TimelineEvent::Kind::Sound;
            if (!ctx.string(e, ev.name)) continue;
            // Each row ties an option to the field it sets and its inclusive limits. A value
            // outside them is logged and the field keeps its default, so a gain of 1.5 leaves the
            // gain untouched.
            struct Opt {
                const char* name;
                float* out;
                float lo, hi;
            } opts[] = {{"pitch", &ev.pitch, 0.01f, 100}, {"pan", &ev.pan, -1, 1}, {"gain", &ev.gain, 0, 1}};
            for (auto& o : opts) {
                const SceneToken* t = ctx.option(e, o.name);
                if (!t) continue;
                if (t->kind != SceneToken::Kind::Number || t->number < o.lo || t->number > o.hi)
                    ctx.error(e, std::string(o.name) + ": expected a number from " + formatNumber(o.lo) + " to " +
                                     formatNumber(o.hi) + ", got " + describeToken(*t));
                else *o.out = static_cast<float>(t->number);
            }
            // A missing file is only reported: the event stays in the timeline.
            if (!FileUtils::getInstance().isFileExist(ev.name)) ctx.error(e, "no sound file \"" + ev.name + "\"");
        } else {
            ev.kind = TimelineEvent::Kind::Callback;
            if (!ctx.count(e, 1, 1)) continue;
            std::string target, name;
            // An unusable name drops the event before anything is queued, so _callbacks holds no
            // entry without an event.
            if (!splitTarget(e.values[0], target, name, chanWhere, "callback")) continue;
            ev.name = name;
            // The handler is not looked up yet; the names wait for resolveCallbacks(), after the
            // members and selectors are bound.
            _callbacks.push_back({index, ev.order, target, name, e.line});
        }
        for (const auto& o : e.options)
            if (!ctx.optionUsed(o.name.text)) ctx.error(e, "unknown option \"" + o.name.text + "\"");
        tl.events.push_back(std::move(ev));
    }
}

// ---- members and selectors ----

bool SceneBuild::splitTarget(const SceneToken& t, std::string& target, std::string& name, const std::string& path,
                             const char* what) {
    if (t.kind != SceneToken::Kind::Word) {
        error(t.line, path, std::string(what) + ": expected a name, got " + describeToken(t));
        return false;
    }
    std::size_t dot = t.text.find('.');
    if (dot == std::string::npos) {
        target = "root";
        name = t.text;
        return true;
    }
    target = t.text.substr(0, dot);
    name = t.text.substr(dot + 1);
    if ((target != "owner" && target != "root") || name.find('.') != std::string::npos) {
        error(t.line, path, std::string(what) + ": \"" + t.text + "\" is not NAME, owner.NAME or root.NAME");
        return false;
    }
    return true;
}

// Queues the member, because its target may be the root, whose tree is still being built. The
// entry must have a value; PropertyContext::member() checks that.
void SceneBuild::deferMember(Node* node, const SceneEntry& e, const std::string& path) {
    std::string target, name;
    if (!splitTarget(e.values[0], target, name, path, "member")) return;
    _members.push_back({node, target, name, path, e.line});
}

// Queues the selector together with install, which hands the handler to the node once it is found.
// The caller has checked that the entry has its value.
void SceneBuild::deferSelector(SelectorKind kind, const SceneEntry& e, const std::string& path,
                               std::function<void(SelectorHandler)> install) {
    std::string target, name;
    if (!splitTarget(e.values[0], target, name, path, "selector")) return;
    _selectors.push_back({kind, target, name, path, e.line, std::move(install)});
}

Ref* SceneBuild::targetObject(const std::string& target, int line, const std::string& path, const char* what) {
    if (target == "root") return _root.get();
    if (!_owner) {
        if (!_reader.isStandIn())
            error(line, path, std::string(what) + ": no owner was given to the reader for \"owner.\" names");
        return nullptr;
    }
    return _owner;
}

void SceneBuild::bindMembers() {
    for (const auto& m : _members) {
        Ref* target = targetObject(m.target, m.line, m.path, "member");
        if (!target) continue;
        auto* assigner = dynamic_cast<MemberAssigner*>(target);
        if (!assigner) {
            if (!_reader.isStandIn())
                error(m.line, m.path,
                      "member \"" + m.name + "\": the " + m.target + " (" +
                          scenefile_detail::typeName(typeid(*target)) + ") binds no members");
            continue;
        }
        // Lives until the end of this pass, so messages it receives during assignMember() carry
        // the line and path of this member.
        MemberReport report([&](const std::string& msg) { error(m.line, m.path, msg); });
        if (!assigner->assignMember(target, m.name, m.node))
            error(m.line, m.path,
                  "member \"" + m.name + "\" is not taken by " + scenefile_detail::typeName(typeid(*target)));
    }
}

void SceneBuild::bindSelectors() {
    for (const auto& s : _selectors) {
        Ref* target = targetObject(s.target, s.line, s.path, "selector");
        if (!target) continue;
        auto* resolver = dynamic_cast<SelectorResolver*>(target);
        if (!resolver) {
            if (!_reader.isStandIn())
                error(s.line, s.path,
                      "selector \"" + s.name + "\": the " + s.target + " (" +
                          scenefile_detail::typeName(typeid(*target)) + ") resolves no selectors");
            continue;
        }
        // The property that queued the selector decides which of the two lookups is used, so one
        // name can have different handlers for menus and controls.
        SelectorHandler h = s.kind == SelectorKind::Menu ? resolver->resolveMenuSelector(target, s.name)
                                                         : resolver->resolveControlSelector(target, s.name);
        // An empty handler means the name is not taken. install is not called then, and the node
        // keeps the state its properties gave it.
        if (!h) {
            error(s.line, s.path,
                  std::string(s.kind == SelectorKind::Menu ? "menu" : "control") + " selector \"" + s.name +
                      "\" is not taken by " + scenefile_detail::typeName(typeid(*target)));
            continue;
        }
        s.install(std::move(h));
    }
}

// e is null when the file has no managerMember setting. The path stays empty in the messages
// because the setting belongs to the file and not to a node.
void SceneBuild::bindManagerMember(const SceneEntry* e) {
    if (!e) return;
    std::string target, name;
    if (!splitTarget(e->values[0], target, name, "", "managerMember")) return;
    Ref* t = targetObject(target, e->line, "", "managerMember");
    if (!t) return;
    auto* assigner = dynamic_cast<MemberAssigner*>(t);
    if (!assigner) {
        if (!_reader.isStandIn())
            error(e->line, "",
                  "managerMember \"" + name + "\": the " + target + " (" + scenefile_detail::typeName(typeid(*t)) +
                      ") binds no members");
        return;
    }
    if (!assigner->assignAnimationManager(t, name, _manager.get()))
        error(e->line, "", "managerMember \"" + name + "\" is not taken by " + scenefile_detail::typeName(typeid(*t)));
}

// Fills in the handlers of callback events. c.timeline is an index into timelines, so the vector
// must be the one buildTimelines() filled, with its order unchanged.
void SceneBuild::resolveCallbacks(std::vector<Timeline>& timelines) {
    for (const auto& c : _callbacks) {
        std::string where = "timeline \"" + timelines[c.timeline].name + "\": callbacks";
        Ref* target = targetObject(c.target, c.line, where, "callback");
        if (!target) continue;
        auto* resolver = dynamic_cast<SelectorResolver*>(target);
        if (!resolver) {
            if (!_reader.isStandIn())
                error(c.line, where,
                      "callback \"" + c.name + "\": the " + c.target + " (" +
                          scenefile_detail::typeName(typeid(*target)) + ") resolves no callbacks");
            continue;
        }
        CallbackHandler h = resolver->resolveCallback(target, c.name);
        // Without a handler the event stays in its timeline with no callback set.
        if (!h) {
            error(c.line, where,
                  "callback \"" + c.name + "\" is not taken by " + scenefile_detail::typeName(typeid(*target)));
            continue;
        }
        // The order number finds the event even when several share a time or a name.
        for (auto& ev : timelines[c.timeline].events)
            if (ev.order == c.order) ev.callback = h;
    }
}

}  // namespace engine
