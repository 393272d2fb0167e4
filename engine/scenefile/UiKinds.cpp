// The ui node kinds (buttons, menus, scroll views) and their properties, declared once.
#include <string>

#include "engine/io/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scenefile/NodeKind.h"
#include "engine/scenefile/NodeProperties.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/ScrollView.h"

namespace engine {

namespace {

using namespace kinds;

// A picture named by a string: a sprite frame of the cache, else a picture file. Null (logged
// with the place) when neither exists.
Sprite* picture(const SceneEntry& e, PropertyContext& ctx, SpriteFrame** frameOut = nullptr) {
    std::string name;
    if (!ctx.string(e, name)) return nullptr;
    // The cache is asked first, so a sprite frame hides a picture file of the same name.
    if (SpriteFrame* f = SpriteFrameCache::getInstance().findSpriteFrame(name)) {
        if (frameOut) *frameOut = f;
        return Sprite::createWithSpriteFrame(f);
    }
    // Checking for the file first lets a wrong name be reported with its place in the scene file.
    if (FileUtils::getInstance().isFileExist(name)) return Sprite::create(name);
    ctx.error(e, "no sprite frame or picture file \"" + name + "\" (is its sheet listed with sheet = ...?)");
    return nullptr;
}

const struct {
    const char* name;
    Control::EventType type;
} kEvents[] = {
    {"touchDown", Control::EventType::TOUCH_DOWN},
    {"dragInside", Control::EventType::DRAG_INSIDE},
    {"dragOutside", Control::EventType::DRAG_OUTSIDE},
    {"dragEnter", Control::EventType::DRAG_ENTER},
    {"dragExit", Control::EventType::DRAG_EXIT},
    {"touchUpInside", Control::EventType::TOUCH_UP_INSIDE},
    {"touchUpOutside", Control::EventType::TOUCH_UP_OUTSIDE},
    {"touchCancel", Control::EventType::TOUCH_CANCEL},
};

using S = Control::State;

NodeProperty background(const char* name, S state) {
    // state is captured by value because the property keeps this function long after background
    // has returned.
    return custom<ControlButton>(name, ValueKind::Picture,
                                 [state](ControlButton* b, const SceneEntry& e, PropertyContext& ctx) {
                                     // A null picture leaves the state's background as it was.
                                     if (Sprite* s = picture(e, ctx)) b->setBackgroundSpriteForState(s, state);
                                 });
}

void applyButtonSelector(ControlButton* b, const SceneEntry& e, PropertyContext& ctx) {
    // The mask is kept per node under the name "controlEvents", which applyButtonEvents writes
    // too. Without an "events" entry the selector answers touchUpInside.
    int& mask = ctx.nodeValue("controlEvents", static_cast<int>(Control::EventType::TOUCH_UP_INSIDE));
    // The lambda takes the mask by reference because it runs when selectors are resolved, after
    // the whole tree is built. An "events" entry written below "selector" therefore still counts.
    // The reference has to stay valid until then, so the node's value must not move in the
    // meantime.
    ctx.selector(e, SelectorKind::Control, [b, &mask](SelectorHandler h) {
        // One handler is added for the whole mask. Control sends events bit by bit, so with
        // touchDown and touchUpInside a tap calls h twice. The event type is dropped, since a
        // SelectorHandler takes the sender alone.
        b->addHandler(static_cast<Control::EventType>(mask), [h](Ref* sender, Control::EventType) { h(sender); });
    });
}

void applyButtonEvents(ControlButton*, const SceneEntry& e, PropertyContext& ctx) {
    // The words are gathered in a local mask first and stored at the end, so a bad word cannot
    // leave half a list behind.
    int mask = 0;
    for (std::size_t i = 0; i < e.values.size(); ++i) {
        bool found = false;
        for (const auto& ev : kEvents)
            if (e.values[i].isWord(ev.name)) {
                // OR-ing makes the order of the words and any repeats irrelevant: "touchDown,
                // touchCancel, touchDown" sets two bits.
                mask |= static_cast<int>(ev.type);
                found = true;
            }
        if (!found) {
            ctx.error(e,
                      "unknown event " + describeToken(e.values[i]) +
                          " (touchDown, dragInside, dragOutside, dragEnter, dragExit, touchUpInside, touchUpOutside, "
                          "touchCancel)");
            // One unknown word drops the whole entry: the stored mask keeps its earlier value, or
            // the selector falls back to its default.
            return;
        }
    }
    // The assignment replaces the mask, so of two "events" entries on a button the later one
    // counts.
    ctx.nodeValue("controlEvents", 0) = mask;
}

void applyTitleFont(ControlButton* b, const SceneEntry& e, PropertyContext& ctx) {
    std::string f;
    // When the value is not a usable string, the button's title font is left alone.
    if (!ctx.string(e, f)) return;
    if (!FileUtils::getInstance().isFileExist(f)) ctx.error(e, "no font file \"" + f + "\"");
    b->setTitleBMFontForState(f, S::NORMAL);
}

void applyMenuSelector(MenuItem* m, const SceneEntry& e, PropertyContext& ctx) {
    // A menu item takes one callback and no event mask, so the handler goes in directly. The
    // lambda runs when selectors are resolved, so m must still exist then; by that time it is part
    // of the built tree.
    ctx.selector(e, SelectorKind::Menu, [m](SelectorHandler h) { m->setCallback(std::move(h)); });
}

// The pictures of a MenuItemSprite (and so of a MenuItemImage).
NodeProperty itemPicture(const char* name, void (*set)(MenuItemSprite*, Sprite*)) {
    // set is a plain function pointer, so the lambdas passed to this helper must not capture
    // anything.
    return custom<MenuItemSprite>(name, ValueKind::Picture,
                                  [set](MenuItemSprite* m, const SceneEntry& e, PropertyContext& ctx) {
                                      // set runs with a sprite that is not null, so the setters
                                      // may read its size unchecked.
                                      if (Sprite* s = picture(e, ctx)) set(m, s);
                                  });
}

// A property of a MenuItemLabel's label; the item then takes the label's size (so it can be
// tapped where the text is).
template <class F>
NodeProperty itemLabel(const char* name, ValueKind values, F apply) {
    return custom<MenuItemLabel>(name, values, [apply](MenuItemLabel* m, const SceneEntry& e, PropertyContext& ctx) {
        // The item may carry a label that is not a Label; the cast then gives null and the
        // property is skipped without a message.
        auto* l = dynamic_cast<Label*>(m->getLabel());
        // apply returns false to say that nothing was changed, which also skips the resizing
        // below.
        if (!l || !apply(l, e, ctx)) return;
        // The size is read after apply has run. Since font, text and fontSize all pass through
        // here, the item fits its label whichever of them is written last.
        m->setContentSize(l->getContentSize());
    });
}

}  // namespace

void registerUiKinds() {
    // The four backgrounds go to separate states, while the title's text, colour, font and size
    // are set for NORMAL alone. The last argument of NodeKind::add names the parent kind; a kind
    // whose parent is also added in this function comes after that parent, as with MenuItem,
    // MenuItemSprite and MenuItemImage.
    NodeKind::add(
        {"ControlButton",
         nullptr,
         [] { return static_cast<Node*>(ControlButton::create()); },
         isA<ControlButton>(),
         {
             background("background", S::NORMAL),
             background("backgroundHighlighted", S::HIGHLIGHTED),
             background("backgroundDisabled", S::DISABLED),
             background("backgroundSelected", S::SELECTED),
             custom<ControlButton>("selector", ValueKind::Name, applyButtonSelector),
             custom<ControlButton>("events", ValueKind::Words, applyButtonEvents),
             text<ControlButton>("title",
                                 [](ControlButton* b, const std::string& t) { b->setTitleForState(t, S::NORMAL); }),
             colour<ControlButton>("titleColor",
                                   [](ControlButton* b, const Color3B& c) { b->setTitleColorForState(c, S::NORMAL); }),
             custom<ControlButton>("titleFont", ValueKind::File, applyTitleFont),
             number<ControlButton>("titleSize",
                                   [](ControlButton* b, float v) { b->setTitleTTFSizeForState(v, S::NORMAL); }),
             size<ControlButton>("preferredSize", &ControlButton::setPreferredSize),
             pair<ControlButton>("margins", [](ControlButton* b, const Vec2& m) { b->setMargins(m.x, m.y); }),
             flag<ControlButton>("zoomOnTouchDown", &ControlButton::setZoomOnTouchDown),
             number<ControlButton>("zoomScale", &ControlButton::setZoomScale),
             flag<ControlButton>("enabled", [](ControlButton* b, bool v) { b->setEnabled(v); }),
             flag<ControlButton>("selected", [](ControlButton* b, bool v) { b->setSelected(v); }),
         }},
        "Node");
    NodeKind::add({"Menu",
                   nullptr,
                   [] { return static_cast<Node*>(Menu::create()); },
                   isA<Menu>(),
                   {flag<Menu>("enabled", [](Menu* m, bool v) { m->setEnabled(v); })}},
                  "Node");
    NodeKind::add({"MenuItem",
                   nullptr,
                   [] { return static_cast<Node*>(MenuItem::create()); },
                   isA<MenuItem>(),
                   {
                       custom<MenuItem>("selector", ValueKind::Name, applyMenuSelector),
                       flag<MenuItem>("enabled", [](MenuItem* m, bool v) { m->setEnabled(v); }),
                   }},
                  "Node");
    // The factory makes an item without pictures, because they arrive afterwards as properties. A
    // file may give them in whatever order it likes.
    NodeKind::add({"MenuItemSprite",
                   nullptr,
                   [] { return static_cast<Node*>(MenuItemSprite::create(nullptr, nullptr)); },
                   isA<MenuItemSprite>(),
                   {
                       itemPicture("normal",
                                   [](MenuItemSprite* m, Sprite* s) {
                                       m->setNormalImage(s);
                                       // The normal picture alone decides the item's size. If
                                       // normal is 80 by 30 and selected is 90 by 34, the item
                                       // stays 80 by 30.
                                       m->setContentSize(s->getContentSize());
                                   }),
                       itemPicture("selected", [](MenuItemSprite* m, Sprite* s) { m->setSelectedImage(s); }),
                       itemPicture("disabled", [](MenuItemSprite* m, Sprite* s) { m->setDisabledImage(s); }),
                   }},
                  "MenuItem");
    // This kind has no properties of its own; its pictures come from MenuItemSprite, and
    // "selector" and "enabled" from MenuItem above that.
    NodeKind::add({"MenuItemImage",
                   nullptr,
                   [] { return static_cast<Node*>(MenuItemImage::create("", "")); },
                   isA<MenuItemImage>(),
                   {}},
                  "MenuItemSprite");
    // The item is made around a Label from the start, because the label properties below change an
    // existing label and skip an item without one.
    NodeKind::add({"MenuItemLabel",
                   nullptr,
                   [] { return static_cast<Node*>(MenuItemLabel::create(Label::create())); },
                   isA<MenuItemLabel>(),
                   {
                       itemLabel("font", ValueKind::File,
                                 [](Label* l, const SceneEntry& e, PropertyContext& ctx) {
                                     std::string f;
                                     // False here tells itemLabel to leave the item's size alone.
                                     if (!ctx.string(e, f)) return false;
                                     if (!FileUtils::getInstance().isFileExist(f))
                                         ctx.error(e, "no font file \"" + f + "\"");
                                     l->setBMFontFilePath(f);
                                     return true;
                                 }),
                       itemLabel("text", ValueKind::Text,
                                 [](Label* l, const SceneEntry& e, PropertyContext& ctx) {
                                     std::string t;
                                     // A value that is not a string leaves the old text. The size
                                     // is then copied from the unchanged label.
                                     if (ctx.string(e, t)) l->setString(t);
                                     return true;
                                 }),
                       itemLabel("fontSize", ValueKind::Number,
                                 [](Label* l, const SceneEntry& e, PropertyContext& ctx) {
                                     float s = 0;
                                     // count has to pass before number reads value 0, so an entry
                                     // with no value or with several does not set a size.
                                     if (ctx.count(e, 1, 1) && ctx.number(e, 0, s)) l->setBMFontSize(s);
                                     return true;
                                 }),
                       custom<MenuItemLabel>("disabledColor", ValueKind::Colour,
                                             [](MenuItemLabel* m, const SceneEntry& e, PropertyContext& ctx) {
                                                 Color3B c;
                                                 // This does not go through itemLabel, since a colour
                                                 // does not alter the label's size. The cast comes
                                                 // first, so without a Label the value is not even
                                                 // read.
                                                 if (dynamic_cast<Label*>(m->getLabel()) && ctx.color(e, c))
                                                     m->setDisabledColor(c);
                                             }),
                   }},
                  "MenuItem");
    // "size" and "viewSize" both set the visible window, so the one written later wins;
    // "containerSize" sets the content size instead. The words of "direction" must stay in step
    // with ScrollView::Direction, because the number passed for the chosen word is cast straight
    // to that enum.
    NodeKind::add(
        {"ScrollView",
         nullptr,
         [] { return static_cast<Node*>(ScrollView::create(Size(0, 0))); },
         isA<ScrollView>(),
         {
             size<ScrollView>("size", &ScrollView::setViewSize),
             size<ScrollView>("viewSize", &ScrollView::setViewSize),
             size<ScrollView>("containerSize", [](ScrollView* v, const Size& s) { v->setContentSize(s); }),
             choice<ScrollView>("direction", {"none", "horizontal", "vertical", "both"},
                                [](ScrollView* v, int i) { v->setDirection(static_cast<ScrollView::Direction>(i)); }),
             flag<ScrollView>("bounce", &ScrollView::setBounceable),
             flag<ScrollView>("clipping", &ScrollView::setClippingToBounds),
             flag<ScrollView>("touchEnabled", &ScrollView::setTouchEnabled),
             pair<ScrollView>("contentOffset", [](ScrollView* v, const Vec2& o) { v->setContentOffset(o); }),
         }},
        "Node");
}

}  // namespace engine
