// The engine's node kinds and their properties (docs/scene-format.md lists them for authors).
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

namespace engine {

namespace {

template <class T>
NodeKind::IsA isA() {
    return [](const Node* n) { return dynamic_cast<const T*>(n) != nullptr; };
}

bool applyNode(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    const std::string& k = e.key.text;
    if (k == "position") {
        Vec2 p;
        Corner corner = Corner::BottomLeft;
        if (ctx.position(e, p, Corner::BottomLeft, &corner)) {
            n->setPosition(p);
            ctx.rememberCorner(corner);
        }
    } else if (k == "anchor") {
        Vec2 a;
        if (ctx.vec2(e, a)) n->setAnchorPoint(a);
    } else if (k == "size") {
        Size s;
        if (ctx.size(e, s)) n->setContentSize(s);
    } else if (k == "scale") {
        float x = 1, y = 1;
        if (ctx.count(e, 1, 2) && ctx.number(e, 0, x)) {
            y = x;
            if (e.values.size() == 1 || ctx.number(e, 1, y)) n->setScale(x, y);
        }
    } else if (k == "rotation") {
        float r = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, r)) n->setRotation(r);
    } else if (k == "skew") {
        Vec2 s;
        if (ctx.vec2(e, s)) {
            n->setSkewX(s.x);
            n->setSkewY(s.y);
        }
    } else if (k == "tag") {
        int t = 0;
        if (ctx.count(e, 1, 1) && ctx.integer(e, 0, t)) n->setTag(t);
    } else if (k == "z") {
        int z = 0;
        if (ctx.count(e, 1, 1) && ctx.integer(e, 0, z)) n->setLocalZOrder(z);
    } else if (k == "visible") {
        bool v = true;
        if (ctx.boolean(e, v)) n->setVisible(v);
    } else if (k == "opacity") {
        std::uint8_t o = 255;
        if (ctx.count(e, 1, 1) && ctx.byte(e, 0, o)) n->setOpacity(o);
    } else if (k == "color") {
        Color3B c;
        if (ctx.color(e, c)) n->setColor(c);
    } else if (k == "cascadeOpacity") {
        bool v = false;
        if (ctx.boolean(e, v)) n->setCascadeOpacityEnabled(v);
    } else if (k == "cascadeColor") {
        bool v = false;
        if (ctx.boolean(e, v)) n->setCascadeColorEnabled(v);
    } else if (k == "ignoreAnchor") {
        bool v = false;
        if (ctx.boolean(e, v)) n->setIgnoreAnchorPointForPosition(v);
    } else if (k == "member") {
        ctx.member(e);
    } else {
        return false;
    }
    return true;
}

// "frame" (a sprite frame of the cache) and "texture" (a whole picture file) for a sprite.
bool applyPicture(Sprite* s, const SceneEntry& e, PropertyContext& ctx) {
    const std::string& k = e.key.text;
    std::string name;
    if (k == "frame") {
        if (!ctx.string(e, name)) return true;
        if (SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
            s->setSpriteFrame(f);
        } else {
            ctx.error(e, "no sprite frame \"" + name + "\" (is its sheet listed with sheet = ...?)");
            s->setSpriteFrame(name);  // the placeholder shows where the picture belongs
        }
        return true;
    }
    if (k == "texture") {
        if (!ctx.string(e, name)) return true;
        if (!FileUtils::getInstance().isFileExist(name)) ctx.error(e, "no picture file \"" + name + "\"");
        s->setTexture(name);
        return true;
    }
    return false;
}

bool applySprite(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* s = static_cast<Sprite*>(n);
    if (applyPicture(s, e, ctx)) return true;
    const std::string& k = e.key.text;
    if (k == "rect") {
        if (!ctx.count(e, 4, 4)) return true;
        float v[4];
        for (std::size_t i = 0; i < 4; ++i)
            if (!ctx.number(e, i, v[i])) return true;
        if (!s->getTexture()) {
            ctx.error(e, "a rect cuts a texture: give texture = \"...\" before it");
            return true;
        }
        s->setTextureRect(Rect(v[0], v[1], v[2], v[3]));
    } else if (k == "flipX" || k == "flipY") {
        bool v = false;
        if (!ctx.boolean(e, v)) return true;
        if (k == "flipX") s->setFlippedX(v);
        else s->setFlippedY(v);
    } else {
        return false;
    }
    return true;
}

bool applyLabel(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* l = static_cast<Label*>(n);
    const std::string& k = e.key.text;
    if (k == "font") {
        std::string f;
        if (!ctx.string(e, f)) return true;
        if (!FileUtils::getInstance().isFileExist(f)) ctx.error(e, "no font file \"" + f + "\"");
        l->setBMFontFilePath(f);
    } else if (k == "text") {
        std::string t;
        if (ctx.string(e, t)) l->setString(t);
    } else if (k == "align") {
        int i = 0;
        if (ctx.choice(e, {"left", "center", "right"}, i)) l->setHorizontalAlignment(static_cast<TextHAlignment>(i));
    } else if (k == "valign") {
        int i = 0;
        if (ctx.choice(e, {"top", "center", "bottom"}, i)) l->setVerticalAlignment(static_cast<TextVAlignment>(i));
    } else if (k == "width") {
        float w = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, w)) l->setMaxLineWidth(w);
    } else if (k == "dimensions") {
        Vec2 d;
        if (ctx.vec2(e, d)) l->setDimensions(d.x, d.y);
    } else if (k == "lineHeight") {
        float h = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, h)) l->setLineHeight(h);
    } else if (k == "fontSize") {
        float s = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, s)) l->setBMFontSize(s);
    } else {
        return false;
    }
    return true;
}

bool applyProgress(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* p = static_cast<ProgressTimer*>(n);
    const std::string& k = e.key.text;
    if (k == "frame" || k == "texture") {
        RefPtr<Sprite> s(p->getSprite() ? p->getSprite() : Sprite::create());
        applyPicture(s, e, ctx);
        p->setSprite(s);
        p->setContentSize(s->getContentSize());
    } else if (k == "type") {
        int i = 0;
        if (ctx.choice(e, {"bar"}, i)) p->setType(ProgressTimer::Type::BAR);
    } else if (k == "midpoint") {
        Vec2 v;
        if (ctx.vec2(e, v)) p->setMidpoint(v);
    } else if (k == "barChangeRate") {
        Vec2 v;
        if (ctx.vec2(e, v)) p->setBarChangeRate(v);
    } else if (k == "percentage") {
        float v = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, v)) p->setPercentage(v);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void registerCoreKinds() {
    NodeKind::add({"Node", nullptr, [] { return Node::create(); }, isA<Node>(), applyNode,
                   {"position", "anchor", "size", "scale", "rotation", "skew", "tag", "z", "visible", "opacity", "color",
                    "cascadeOpacity", "cascadeColor", "ignoreAnchor", "member", "class"}},
                  "");
    NodeKind::add({"Layer", nullptr, [] { return static_cast<Node*>(Layer::create()); }, isA<Layer>(), nullptr, {}},
                  "Node");
    NodeKind::add({"Scene", nullptr, [] { return static_cast<Node*>(Scene::create()); }, isA<Scene>(), nullptr, {}},
                  "Node");
    NodeKind::add({"LayerColor", nullptr, [] { return static_cast<Node*>(LayerColor::create()); }, isA<LayerColor>(),
                   nullptr, {}},
                  "Layer");
    NodeKind::add({"Sprite", nullptr, [] { return static_cast<Node*>(Sprite::create()); }, isA<Sprite>(), applySprite,
                   {"frame", "texture", "rect", "flipX", "flipY"}},
                  "Node");
    NodeKind::add({"Label", nullptr, [] { return static_cast<Node*>(Label::create()); }, isA<Label>(), applyLabel,
                   {"font", "text", "align", "valign", "width", "dimensions", "lineHeight", "fontSize"}},
                  "Node");
    NodeKind::add({"ProgressTimer", nullptr, [] { return static_cast<Node*>(ProgressTimer::create(nullptr)); },
                   isA<ProgressTimer>(), applyProgress,
                   {"frame", "texture", "type", "midpoint", "barChangeRate", "percentage"}},
                  "Node");
}

}  // namespace engine
