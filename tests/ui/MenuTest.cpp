// Menus: item callbacks on release, selected and disabled looks, and menu items inside a
// scroll view tapped versus dragged.
#include "engine/ui/Menu.h"
#include "UiFixture.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace testing_ui;

namespace {

class MenuTest : public UiTest {
protected:
    MenuItemImage* item(const std::string& id, Vec2 at) {
        MenuItemImage* i = MenuItemImage::create("box.png", "box_on.png", [this, id](Ref*) { fired.push_back(id); });
        i->setPosition(at);
        return i;
    }
    std::vector<std::string> fired;
};

TEST_F(MenuTest, ReleaseOnTheItemFiresItOnce) {
    Menu* menu = Menu::create(item("a", Vec2(100, 100)), item("b", Vec2(100, 200)));
    scene->addChild(menu);
    tap(Vec2(110, 105));
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    // Down on a, slide to b, release: b fires (the item under the finger when it lifts).
    swipe(Vec2(100, 100), Vec2(100, 200), 3);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b"}));
    // Down on a, slide off everything: nothing.
    swipe(Vec2(100, 100), Vec2(300, 300), 3);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(MenuTest, SelectedLookAndDisabledItems) {
    MenuItemImage* a = item("a", Vec2(100, 100));
    Menu* menu = Menu::create(a);
    scene->addChild(menu);
    touches().touchBegan(1, Vec2(100, 100));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    touches().touchEnded(1, Vec2(100, 100));
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());

    a->setEnabled(false);
    tap(Vec2(100, 100));
    menu->setEnabled(false);
    a->setEnabled(true);
    tap(Vec2(100, 100));
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

TEST_F(MenuTest, LabelItemZoomsWhileSelected) {
    Sprite* face = Sprite::create("box.png");
    MenuItemLabel* l = MenuItemLabel::create(face, [this](Ref*) { fired.push_back("label"); });
    l->setPosition(100, 100);
    scene->addChild(Menu::create(l));
    touches().touchBegan(1, Vec2(100, 100));
    frames(10);
    EXPECT_FLOAT_EQ(l->getScale(), 1.2f);
    touches().touchEnded(1, Vec2(100, 100));
    frames(10);
    EXPECT_FLOAT_EQ(l->getScale(), 1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"label"}));
    l->setEnabled(false);
    EXPECT_EQ(l->getColor(), (Color3B{126, 126, 126}));
}

TEST_F(MenuTest, ItemInAScrollViewTappedVersusDragged) {
    ScrollView* view = ScrollView::create(Size(200, 100));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setPosition(50, 50);
    view->setContentSize(Size(200, 400));
    scene->addChild(view);
    Menu* menu = Menu::create(item("row", Vec2(100, 350)));  // on screen at (150, 100)
    menu->setPosition(Vec2::ZERO);
    view->addChild(menu);

    tap(Vec2(150, 100));
    EXPECT_EQ(fired, (std::vector<std::string>{"row"}));
    swipe(Vec2(150, 95), Vec2(150, 135), 4);
    EXPECT_EQ(fired.size(), 1u) << "a drag scrolls instead of firing";
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -260));
    frames(120);
    // Scrolled away below the view's bottom edge: the item's spot is clipped and takes nothing.
    view->setContentOffset(Vec2(0, -200));  // item at screen y 200: above the view (50..150)
    tap(Vec2(150, 200));
    EXPECT_EQ(fired.size(), 1u);
}

}  // namespace
