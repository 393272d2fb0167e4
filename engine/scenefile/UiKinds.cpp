// The ui node kinds (buttons, menus, scroll views) and their properties.
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

template <class T>
NodeKind::IsA isA() {
    return [](const Node* n) { return dynamic_cast<const T*>(n) != nullptr; };
}

// A picture named by a string: a sprite frame of the cache, else a picture file. Null (logged
// with the place) when neither exists.
Sprite* picture(const SceneEntry& e, PropertyContext& ctx, SpriteFrame** frameOut = nullptr) {
    std::string name;
    if (!ctx.string(e, name)) return nullptr;
    if (SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        if (frameOut) *frameOut = f;
        return Sprite::createWithSpriteFrame(f);
    }
    if (FileUtils::getInstance().isFileExist(name)) return Sprite::create(name);
    ctx.error(e, "no sprite frame or picture file \"" + name + "\" (is its sheet listed with sheet = ...?)");
    return nullptr;
}

const struct {
    const char* name;
    Control::EventType type;
} kEvents[] = {
    {"touchDown", Control::EventType::TOUCH_DOWN},       {"dragInside", Control::EventType::DRAG_INSIDE},
    {"dragOutside", Control::EventType::DRAG_OUTSIDE},   {"dragEnter", Control::EventType::DRAG_ENTER},
    {"dragExit", Control::EventType::DRAG_EXIT},         {"touchUpInside", Control::EventType::TOUCH_UP_INSIDE},
    {"touchUpOutside", Control::EventType::TOUCH_UP_OUTSIDE}, {"touchCancel", Control::EventType::TOUCH_CANCEL},
};

bool applyControlButton(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* b = static_cast<ControlButton*>(n);
    const std::string& k = e.key.text;
    using S = Control::State;
    static const struct {
        const char* key;
        S state;
    } backgrounds[] = {{"background", S::NORMAL},
                       {"backgroundHighlighted", S::HIGHLIGHTED},
                       {"backgroundDisabled", S::DISABLED},
                       {"backgroundSelected", S::SELECTED}};
    for (const auto& bg : backgrounds)
        if (k == bg.key) {
            if (Sprite* s = picture(e, ctx)) b->setBackgroundSpriteForState(s, bg.state);
            return true;
        }
    if (k == "selector") {
        int& mask = ctx.nodeValue("controlEvents", static_cast<int>(Control::EventType::TOUCH_UP_INSIDE));
        ctx.selector(e, SelectorKind::Control, [b, &mask](SelectorHandler h) {
            b->addHandler(static_cast<Control::EventType>(mask), [h](Ref* sender, Control::EventType) { h(sender); });
        });
    } else if (k == "events") {
        int mask = 0;
        for (std::size_t i = 0; i < e.values.size(); ++i) {
            bool found = false;
            for (const auto& ev : kEvents)
                if (e.values[i].isWord(ev.name)) {
                    mask |= static_cast<int>(ev.type);
                    found = true;
                }
            if (!found) {
                ctx.error(e, "unknown event " + describeToken(e.values[i]) +
                                 " (touchDown, dragInside, dragOutside, dragEnter, dragExit, touchUpInside, touchUpOutside, "
                                 "touchCancel)");
                return true;
            }
        }
        ctx.nodeValue("controlEvents", 0) = mask;
    } else if (k == "title") {
        std::string t;
        if (ctx.string(e, t)) b->setTitleForState(t, S::NORMAL);
    } else if (k == "titleColor") {
        Color3B c;
        if (ctx.color(e, c)) b->setTitleColorForState(c, S::NORMAL);
    } else if (k == "titleFont") {
        std::string f;
        if (!ctx.string(e, f)) return true;
        if (!FileUtils::getInstance().isFileExist(f)) ctx.error(e, "no font file \"" + f + "\"");
        b->setTitleBMFontForState(f, S::NORMAL);
    } else if (k == "titleSize") {
        float s = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, s)) b->setTitleTTFSizeForState(s, S::NORMAL);
    } else if (k == "preferredSize") {
        Size s;
        if (ctx.size(e, s)) b->setPreferredSize(s);
    } else if (k == "margins") {
        Vec2 m;
        if (ctx.vec2(e, m)) b->setMargins(m.x, m.y);
    } else if (k == "zoomOnTouchDown") {
        bool v = true;
        if (ctx.boolean(e, v)) b->setZoomOnTouchDown(v);
    } else if (k == "zoomScale") {
        float z = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, z)) b->setZoomScale(z);
    } else if (k == "enabled") {
        bool v = true;
        if (ctx.boolean(e, v)) b->setEnabled(v);
    } else if (k == "selected") {
        bool v = false;
        if (ctx.boolean(e, v)) b->setSelected(v);
    } else {
        return false;
    }
    return true;
}

bool applyMenu(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    if (e.key.text != "enabled") return false;
    bool v = true;
    if (ctx.boolean(e, v)) static_cast<Menu*>(n)->setEnabled(v);
    return true;
}

bool applyMenuItem(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* m = static_cast<MenuItem*>(n);
    const std::string& k = e.key.text;
    if (k == "selector") {
        ctx.selector(e, SelectorKind::Menu, [m](SelectorHandler h) { m->setCallback(std::move(h)); });
    } else if (k == "enabled") {
        bool v = true;
        if (ctx.boolean(e, v)) m->setEnabled(v);
    } else {
        return false;
    }
    return true;
}

// The pictures of a MenuItemSprite (and so of a MenuItemImage).
bool applyMenuItemSprite(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* m = static_cast<MenuItemSprite*>(n);
    const std::string& k = e.key.text;
    if (k != "normal" && k != "selected" && k != "disabled") return false;
    Sprite* s = picture(e, ctx);
    if (!s) return true;
    if (k == "normal") {
        m->setNormalImage(s);
        m->setContentSize(s->getContentSize());
    } else if (k == "selected") {
        m->setSelectedImage(s);
    } else {
        m->setDisabledImage(s);
    }
    return true;
}

bool applyMenuItemLabel(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* m = static_cast<MenuItemLabel*>(n);
    auto* l = dynamic_cast<Label*>(m->getLabel());
    const std::string& k = e.key.text;
    if (k != "font" && k != "text" && k != "fontSize" && k != "disabledColor") return false;
    if (!l) return true;
    if (k == "disabledColor") {
        Color3B c;
        if (ctx.color(e, c)) m->setDisabledColor(c);
        return true;
    }
    if (k == "font") {
        std::string f;
        if (!ctx.string(e, f)) return true;
        if (!FileUtils::getInstance().isFileExist(f)) ctx.error(e, "no font file \"" + f + "\"");
        l->setBMFontFilePath(f);
    } else if (k == "text") {
        std::string t;
        if (ctx.string(e, t)) l->setString(t);
    } else {
        float s = 0;
        if (ctx.count(e, 1, 1) && ctx.number(e, 0, s)) l->setBMFontSize(s);
    }
    // The item takes its label's size (so it can be tapped where the text is).
    m->setContentSize(l->getContentSize());
    return true;
}

bool applyScrollView(Node* n, const SceneEntry& e, PropertyContext& ctx) {
    auto* v = static_cast<ScrollView*>(n);
    const std::string& k = e.key.text;
    if (k == "size" || k == "viewSize") {
        Size s;
        if (ctx.size(e, s)) v->setViewSize(s);
    } else if (k == "containerSize") {
        Size s;
        if (ctx.size(e, s)) v->setContentSize(s);
    } else if (k == "direction") {
        int i = 0;
        if (ctx.choice(e, {"none", "horizontal", "vertical", "both"}, i))
            v->setDirection(static_cast<ScrollView::Direction>(i));
    } else if (k == "bounce") {
        bool b = true;
        if (ctx.boolean(e, b)) v->setBounceable(b);
    } else if (k == "clipping") {
        bool b = true;
        if (ctx.boolean(e, b)) v->setClippingToBounds(b);
    } else if (k == "touchEnabled") {
        bool b = true;
        if (ctx.boolean(e, b)) v->setTouchEnabled(b);
    } else if (k == "contentOffset") {
        Vec2 o;
        if (ctx.vec2(e, o)) v->setContentOffset(o);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void registerUiKinds() {
    NodeKind::add({"ControlButton", nullptr, [] { return static_cast<Node*>(ControlButton::create()); },
                   isA<ControlButton>(), applyControlButton,
                   {"background", "backgroundHighlighted", "backgroundDisabled", "backgroundSelected", "selector",
                    "events", "title", "titleColor", "titleFont", "titleSize", "preferredSize", "margins",
                    "zoomOnTouchDown", "zoomScale", "enabled", "selected"}},
                  "Node");
    NodeKind::add({"Menu", nullptr, [] { return static_cast<Node*>(Menu::create()); }, isA<Menu>(), applyMenu,
                   {"enabled"}},
                  "Node");
    NodeKind::add({"MenuItem", nullptr, [] { return static_cast<Node*>(MenuItem::create()); }, isA<MenuItem>(),
                   applyMenuItem, {"selector", "enabled"}},
                  "Node");
    NodeKind::add({"MenuItemSprite", nullptr,
                   [] { return static_cast<Node*>(MenuItemSprite::create(nullptr, nullptr)); }, isA<MenuItemSprite>(),
                   applyMenuItemSprite, {"normal", "selected", "disabled"}},
                  "MenuItem");
    NodeKind::add({"MenuItemImage", nullptr, [] { return static_cast<Node*>(MenuItemImage::create("", "")); },
                   isA<MenuItemImage>(), nullptr, {}},
                  "MenuItemSprite");
    NodeKind::add({"MenuItemLabel", nullptr,
                   [] { return static_cast<Node*>(MenuItemLabel::create(Label::create())); }, isA<MenuItemLabel>(),
                   applyMenuItemLabel, {"font", "text", "fontSize", "disabledColor"}},
                  "MenuItem");
    NodeKind::add({"ScrollView", nullptr, [] { return static_cast<Node*>(ScrollView::create(Size(0, 0))); },
                   isA<ScrollView>(), applyScrollView,
                   {"size", "viewSize", "containerSize", "direction", "bounce", "clipping", "touchEnabled",
                    "contentOffset"}},
                  "Node");
}

}  // namespace engine
