// The engine's node kinds and their properties, declared once (docs/scene-format.md lists them for
// authors; a test holds the two together).
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/NodeProperties.h"

namespace engine {

namespace {

using namespace kinds;

// Sets the position and records the corner it was given from, bottom left by default. When reading
// fails neither happens, so the remembered corner belongs to a position that was really set.
void applyPosition(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    Vec2 p;
    Corner corner = Corner::BottomLeft;
    if (ctx.position(e, p, Corner::BottomLeft, &corner)) {
        n->setPosition(p);
        ctx.rememberCorner(corner);
    }
}

// One value scales both axes: "2" gives x = 2 and y = 2, while "2, 3" gives x = 2 and y = 3. The
// second number is read only when it is there, and if that fails the scale is left alone.
void applyScale(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    float x = 1, y = 1;
    if (ctx.count(e, 1, 2) && ctx.number(e, 0, x)) {
        y = x;
        if (e.values.size() == 1 || ctx.number(e, 1, y)) n->setScale(x, y);
    }
}

// "frame" (a sprite frame of the cache) and "texture" (a whole picture file) for a sprite.
void applyFrame(Sprite* s, const SceneEntry& e, PropertyContext& ctx) {
    std::string name;
    if (!ctx.string(e, name)) return;
    // The lookup comes first so that a missing frame can be reported against its entry; the sprite
    // is given the name either way.
    if (SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        s->setSpriteFrame(f);
    } else {
        ctx.error(e, "no sprite frame \"" + name + "\" (is its sheet listed with sheet = ...?)");
        s->setSpriteFrame(name);  // the placeholder shows where the picture belongs
    }
}

// A missing file is reported but does not end the method: the name still goes to setTexture. Only
// an entry without a readable string leaves the sprite untouched.
void applyTexture(Sprite* s, const SceneEntry& e, PropertyContext& ctx) {
    std::string name;
    if (!ctx.string(e, name)) return;
    if (!FileUtils::getInstance().isFileExist(name)) ctx.error(e, "no picture file \"" + name + "\"");
    s->setTexture(name);
}

// Reads all four numbers before touching the sprite, so a bad third value cannot leave a
// half-changed rect.
void applyRect(Sprite* s, const SceneEntry& e, PropertyContext& ctx) {
    if (!ctx.count(e, 4, 4)) return;
    float v[4];
    for (std::size_t i = 0; i < 4; ++i)
        if (!ctx.number(e, i, v[i])) return;
    // This looks at the sprite as it is now, so a texture entry applied after the rect comes too
    // late for it.
    if (!s->getTexture()) {
        ctx.error(e, "a rect cuts a texture: give texture = \"...\" before it");
        return;
    }
    s->setTextureRect(Rect(v[0], v[1], v[2], v[3]));
}

// Treats a missing file as applyTexture does: it is reported, and the path is still handed to the
// label.
void applyFont(Label* l, const SceneEntry& e, PropertyContext& ctx) {
    std::string f;
    if (!ctx.string(e, f)) return;
    if (!FileUtils::getInstance().isFileExist(f)) ctx.error(e, "no font file \"" + f + "\"");
    l->setBMFontFilePath(f);
}

// A bar's picture, "frame" or "texture" as for a sprite.
template <void (*Read)(Sprite*, const SceneEntry&, PropertyContext&)>
void applyBarPicture(ProgressTimer* p, const SceneEntry& e, PropertyContext& ctx) {
    // The bar's present sprite is reused, and a new one is made only when it has none. The RefPtr
    // keeps the sprite alive across setSprite, even when it is the one the bar already holds.
    RefPtr<Sprite> s(p->getSprite() ? p->getSprite() : Sprite::create());
    // Read is applyFrame or applyTexture, fixed at compile time, so a bar finds its picture and
    // reports errors just as a sprite does.
    Read(s, e, ctx);
    p->setSprite(s);
    // The bar takes the size of its picture, so a "size" entry applied earlier is overwritten and
    // one applied later wins.
    p->setContentSize(s->getContentSize());
}

}  // namespace

// Adds the core kinds from the top down, because NodeKind::add looks the base up at once: Node
// comes first, and Layer comes before LayerColor. Each braced entry gives the name, the base (null
// here, since add fills it from the second argument), the factory, the type check and the kind's
// own properties.
void registerCoreKinds() {
    // The empty base name leaves Node without a kind above it, so searches up the chain end here.
    // A property listed here is open to the kinds below as well, unless one of them declares the
    // same name itself.
    NodeKind::add({"Node",
                   nullptr,
                   [] { return Node::create(); },
                   isA<Node>(),
                   {
                       custom<Node>("position", ValueKind::Position, applyPosition),
                       pair<Node>("anchor", &Node::setAnchorPoint),
                       size<Node>("size", &Node::setContentSize),
                       custom<Node>("scale", ValueKind::Scale, applyScale),
                       number<Node>("rotation", &Node::setRotation),
                       pair<Node>("skew",
                                  [](Node* n, const Vec2& s) {
                                      // One entry sets both axes: "10, 0" gives a skew of 10 on x
                                      // and 0 on y.
                                      n->setSkewX(s.x);
                                      n->setSkewY(s.y);
                                  }),
                       integer<Node>("tag", &Node::setTag),
                       integer<Node>("z", &Node::setLocalZOrder),
                       flag<Node>("visible", &Node::setVisible),
                       byte<Node>("opacity", &Node::setOpacity),
                       colour<Node>("color", &Node::setColor),
                       flag<Node>("cascadeOpacity", &Node::setCascadeOpacityEnabled),
                       flag<Node>("cascadeColor", &Node::setCascadeColorEnabled),
                       flag<Node>("ignoreAnchor", &Node::setIgnoreAnchorPointForPosition),
                       custom<Node>("member", ValueKind::Name,
                                    [](Node*, const SceneEntry& e, PropertyContext& ctx) { ctx.member(e); }),
                       {"class", ValueKind::Name, nullptr},
                   }},
                  "");
    // With an empty property list, the keys a Layer takes are all found on Node through the base
    // pointer. Scene works the same way.
    NodeKind::add({"Layer", nullptr, [] { return static_cast<Node*>(Layer::create()); }, isA<Layer>(), {}}, "Node");
    NodeKind::add({"Scene", nullptr, [] { return static_cast<Node*>(Scene::create()); }, isA<Scene>(), {}}, "Node");
    // Having Layer as its base makes isKindOf true for Layer as well as Node. Its "color" is
    // Node's property, found two steps up.
    NodeKind::add(
        {"LayerColor", nullptr, [] { return static_cast<Node*>(LayerColor::create()); }, isA<LayerColor>(), {}},
        "Layer");
    // These properties belong to Sprite alone; position, scale, opacity and the like are found on
    // Node.
    NodeKind::add({"Sprite",
                   nullptr,
                   [] { return static_cast<Node*>(Sprite::create()); },
                   isA<Sprite>(),
                   {
                       custom<Sprite>("frame", ValueKind::Picture, applyFrame),
                       custom<Sprite>("texture", ValueKind::Picture, applyTexture),
                       custom<Sprite>("rect", ValueKind::Rect, applyRect),
                       flag<Sprite>("flipX", &Sprite::setFlippedX),
                       flag<Sprite>("flipY", &Sprite::setFlippedY),
                   }},
                  "Node");
    // For "align" and "valign" the handler gets the word's place in the list and casts it straight
    // to the enum, so "center" arrives as 1. The words must therefore stay in the order of the
    // enum's values; moving one changes the alignment it sets.
    NodeKind::add(
        {"Label",
         nullptr,
         [] { return static_cast<Node*>(Label::create()); },
         isA<Label>(),
         {
             custom<Label>("font", ValueKind::File, applyFont),
             text<Label>("text", &Label::setString),
             choice<Label>("align", {"left", "center", "right"},
                           [](Label* l, int i) { l->setHorizontalAlignment(static_cast<TextHAlignment>(i)); }),
             choice<Label>("valign", {"top", "center", "bottom"},
                           [](Label* l, int i) { l->setVerticalAlignment(static_cast<TextVAlignment>(i)); }),
             number<Label>("width", &Label::setMaxLineWidth),
             pair<Label>("dimensions", [](Label* l, const Vec2& d) { l->setDimensions(d.x, d.y); }),
             number<Label>("lineHeight", &Label::setLineHeight),
             number<Label>("fontSize", &Label::setBMFontSize),
         }},
        "Node");
    // The factory makes a bar without a sprite, and applyBarPicture supplies one at the first
    // "frame" or "texture" entry. The kind hangs from Node, not Sprite, so it declares these two
    // itself and takes no "rect", "flipX" or "flipY". "type" knows the single word "bar", which is
    // why its handler ignores the index.
    NodeKind::add({"ProgressTimer",
                   nullptr,
                   [] { return static_cast<Node*>(ProgressTimer::create(nullptr)); },
                   isA<ProgressTimer>(),
                   {
                       custom<ProgressTimer>("frame", ValueKind::Picture, applyBarPicture<applyFrame>),
                       custom<ProgressTimer>("texture", ValueKind::Picture, applyBarPicture<applyTexture>),
                       choice<ProgressTimer>("type", {"bar"},
                                             [](ProgressTimer* p, int) { p->setType(ProgressTimer::Type::BAR); }),
                       pair<ProgressTimer>("midpoint", &ProgressTimer::setMidpoint),
                       pair<ProgressTimer>("barChangeRate", &ProgressTimer::setBarChangeRate),
                       number<ProgressTimer>("percentage", &ProgressTimer::setPercentage),
                   }},
                  "Node");
}

}  // namespace engine
