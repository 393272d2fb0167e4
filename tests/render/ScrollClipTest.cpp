// A scroll view draws its container only inside its view, also when it is nested or scaled.
#include "RenderFixture.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace testing_render;

namespace {

using ScrollClipTest = RenderTest;

TEST_F(ScrollClipTest, ContainerIsClippedToTheView) {
    Node* root = Node::create();
    ScrollView* view = ScrollView::create(Size(20, 20));
    view->setPosition(10, 10);  // view: x 10..30, y 10..30 (pixel rows 34..53)
    view->setContentSize(Size(40, 40));
    view->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 40, 40));
    root->addChild(view);
    root->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 4, 4));  // drawn after: not clipped
    render(root);
    EXPECT_TRUE(near(px(10, 53), rgb(255, 0, 0))) << str(px(10, 53));
    EXPECT_TRUE(near(px(29, 34), rgb(255, 0, 0))) << str(px(29, 34));
    EXPECT_TRUE(near(px(30, 40), rgb(0, 0, 0))) << "right of the view: " << str(px(30, 40));
    EXPECT_TRUE(near(px(20, 33), rgb(0, 0, 0))) << "above the view: " << str(px(20, 33));
    EXPECT_TRUE(near(px(1, 62), rgb(0, 0, 255))) << "the clip ends with the view: " << str(px(1, 62));

    view->setClippingToBounds(false);
    render(root);
    EXPECT_TRUE(near(px(40, 40), rgb(255, 0, 0))) << str(px(40, 40));
}

TEST_F(ScrollClipTest, NestedAndScaledViewsIntersect) {
    Node* root = Node::create();
    root->setScale(2);  // everything twice as large: the outer view covers pixels x 0..39
    ScrollView* outer = ScrollView::create(Size(20, 32));
    outer->setContentSize(Size(40, 40));
    outer->setContentOffset(Vec2::ZERO);
    root->addChild(outer);
    ScrollView* inner = ScrollView::create(Size(30, 10));
    inner->setPosition(5, 5);  // inner view: units x 5..35 y 5..15 -> cut by the outer at x 20
    inner->setContentSize(Size(60, 60));
    inner->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 60, 60));
    outer->addChild(inner);
    render(root);
    // Units (x, y) land on pixel (2x, 64 - 2y).
    EXPECT_TRUE(near(px(12, 64 - 20), rgb(0, 255, 0))) << str(px(12, 44));
    EXPECT_TRUE(near(px(38, 64 - 20), rgb(0, 255, 0))) << str(px(38, 44));
    EXPECT_TRUE(near(px(41, 64 - 20), rgb(0, 0, 0))) << "cut by the outer view: " << str(px(41, 44));
    EXPECT_TRUE(near(px(12, 64 - 32), rgb(0, 0, 0))) << "above the inner view: " << str(px(12, 32));
}

}  // namespace
