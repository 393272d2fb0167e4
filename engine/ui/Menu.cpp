/*
 * Follows one touch at a time and maps it to the item under it. onTouchBegan claims the touch and
 * selects an item, onTouchMoved changes the selection, and onTouchEnded activates what is still
 * selected. An enclosing scroll view is told of each step and can take the touch over, after which
 * moves only go to it. The listener is registered from onEnter to onExit.
 */
#include "engine/ui/Menu.h"
#include "engine/input/TrackingTouchListener.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    m->init();
    for (MenuItem* i : items)
        if (i) m->addChild(i);
    m->autorelease();
    return m;
}

Menu::Menu() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance().getVisibleSize());
    // The listener gets the address of _trackingId, so it reads the current id. The menu holds its
    // own reference, which lets the same listener be registered again on a later onEnter.
    _listener = makeTrackingTouchListener(this, &_trackingId);
    _listener->retain();
}

Menu::~Menu() { _listener->release(); }

void Menu::onEnter() {
    Node::onEnter();
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    EventDispatcher::getInstance().removeEventListener(_listener);
    // Drops a touch in progress. If _trackingId kept its value, onTouchBegan would refuse every
    // touch after the menu enters again.
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem.reset();
    _trackingId = -1;
    _handedOver = false;
    Node::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    Vec2 world = touch->getLocation();
    if (!ScrollView::isPointVisibleThroughScrollViews(this, world)) return nullptr;
    Vec2 p = convertToNodeSpace(world);
    // Sorted first so that walking the children backwards meets the front-most item first.
    // Children that aren't menu items are passed over.
    sortAllChildren();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (!_enabled || _trackingId != -1 || !isRunning()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    _trackingId = touch->getId();
    _handedOver = false;
    _selectedItem = item;
    if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchBegan(touch);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    ScrollView* sv = ScrollView::enclosing(this);
    if (_handedOver) {
        if (sv) sv->childTouchMoved(touch);
        return;
    }
    // True means the view has taken the touch: the selection is dropped here, so the lift
    // activates nothing.
    if (sv && sv->childTouchMoved(touch)) {
        _handedOver = true;
        if (_selectedItem) _selectedItem->unselected();
        _selectedItem.reset();
        return;
    }
    MenuItem* now = itemForTouch(touch);
    // Staying on the same item must not call selected again, as that would restart a label's zoom.
    // Off all items, now is null and nothing stays selected.
    if (now == _selectedItem.get()) return;
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem = now;
    if (now) now->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    _trackingId = -1;
    if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchEnded(touch);
    if (_handedOver) {
        _handedOver = false;
        return;
    }
    // The callback may remove the item or the whole menu. The local reference keeps the item
    // alive, and the menu's state is cleared beforehand so that onExit finds nothing to unselect.
    RefPtr<MenuItem> item = _selectedItem;
    _selectedItem.reset();
    if (item) {
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    _trackingId = -1;
    _handedOver = false;
    if (ScrollView* sv = ScrollView::enclosing(this)) sv->childTouchCancelled(touch);
    if (_selectedItem) _selectedItem->unselected();
    _selectedItem.reset();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding leaves one gap fewer than items. Heights 40 and 60 with padding 10 give
    // 110: the first centre is at 55 - 20 = 35, the second at 5 - 30 = -25. Positions are centres,
    // so children need a middle anchor.
    float height = -padding;
    for (Node* c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    // Same sum from left to right: widths 40 and 60 with padding 10 start at -55 and put the
    // centres at -35 and 25.
    float x = -width / 2;
    for (Node* c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
