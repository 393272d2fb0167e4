// Reading scene files into node trees: every kind and property, the order of the interface
// calls, per-reader class tables, includes, and the log line of every author error.
#include <gtest/gtest.h>

#include "SceneFileFixture.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneParser.h"
#include "engine/scenefile/SceneWriter.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using namespace testing_scenefile;

namespace {

// Every kind, every property and every setting, with values the test below expects.
const char* const kEverything = R"(# Every kind and property of the format.
format = 1
sheet = "sheets/ui.plist"
sheet = "sheets/more.plist" texture "sheets/other.png"
autoplay = intro
managerMember = mAnim

Layer root {
    class = NotRegistered, TestOwner, Layer
    size = 100%, 50%
    anchor = 0, 1
    ignoreAnchor = false
    position = 0, 0 from topLeft
    cascadeOpacity = true
    cascadeColor = true

    Node mover { position = 1, 1 from topRight }
    Node box {
        member = box
        position = 10%, 20 from topRight
        anchor = 0.5, 0.25
        size = 40, 30
        scale = 2
        rotation = 45
        skew = 5, -5
        tag = 7
        z = -1
        visible = false
        opacity = 128
        color = "#ff8000"
    }
    Sprite icon { class = LoudSprite; member = icon; frame = "icon.png"; flipX = true; flipY = false; scale = 1.5, 0.5; color = 10, 20, 30 }
    Sprite pic { texture = "pics/a.png"; rect = 0, 0, 8, 4; position = 5, 6 from center }
    Label title {
        member = title
        font = "fonts/t.fnt"
        text = "AB\nBA \u{e9}"
        align = center
        valign = bottom
        width = 200
        dimensions = 300, 0
        lineHeight = 30
        fontSize = 40
    }
    LayerColor shade { size = 50%, 100%; color = 0, 0, 255; opacity = 75; position = 10, 10 from bottomRight }
    ProgressTimer bar { frame = "btn.png"; type = bar; midpoint = 0, 1; barChangeRate = 1, 0; percentage = 40 }
    ControlButton button {
        tag = 3
        selector = onTap
        events = touchUpInside, dragInside
        background = "btn.png"
        backgroundHighlighted = "btn_on.png"
        backgroundDisabled = "more1.png"
        backgroundSelected = "pics/a.png"
        title = "Go"
        titleColor = 1, 2, 3
        titleFont = "fonts/t.fnt"
        titleSize = 25
        preferredSize = 60, 30
        margins = 4, 2
        zoomOnTouchDown = false
        zoomScale = 0.2
        enabled = true
        selected = false
    }
    Menu menu {
        enabled = true
        MenuItemImage skip { tag = 11; selector = onItem; normal = "btn.png"; selected = "btn_on.png"; disabled = "pics/a.png"; enabled = false }
        MenuItemLabel more { tag = 12; selector = owner.onItem; font = "fonts/t.fnt"; text = "Go"; fontSize = 20; disabledColor = 9, 9, 9 }
        MenuItem plain { tag = 13; selector = root.onItem; enabled = true }
        MenuItemSprite pics { normal = "icon.png" }
    }
    ScrollView list {
        viewSize = 200, 100
        containerSize = 200, 400
        direction = vertical
        bounce = false
        clipping = true
        touchEnabled = true
        contentOffset = 0, -250
        include "inc/Item.ccbi" item { member = item; position = 20, 30 }
    }
    Scene stage { tag = 99 }
}

timeline intro {
    duration = 1
    next = "loop time"
    track mover position { 0 = 0, 0; 1 = 100, 50 ease sineOut }
    track mover scale { 0 = 1; 0.5 = 2, 3 ease in rate 3 }
    track mover rotation { 0 = 0; 1 = 90 }
    track mover opacity { 0 = 0; 1 = 255 }
    track mover color { 0 = 0, 0, 0; 1 = "#ffffff" }
    track mover visible { 0 = false; 0.5 = true }
    track icon frame { 0 = "icon.png"; 0.5 = "more1.png" }
    track root opacity { 0 = 255 }
    callbacks { 0.5 = cueHalf }
    sounds { 0.25 = "Sounds/tap.mp3" pitch 1.5 pan -0.5 gain 0.8 }
}

timeline "loop time" {
    duration = 0.5
    next = "loop time"
    callbacks { 0.5 = owner.cueLoop }
}
)";

// Read through the include in kEverything. The track names the node itemRoot, its name in this
// file, although the including file calls the same node "item".
const char* const kItem = R"(sheet = "sheets/ui.plist"
autoplay = wiggle
Sprite itemRoot {
    frame = "btn.png"
    Node part { member = owner.part }
}
timeline wiggle { track itemRoot rotation { 0 = 0; 2 = 10 } }
)";

// Adds nothing to the fixture; the name of its own gives these tests their own suite.
class SceneReaderTest : public SceneFileTest {};

// Two Owner objects take part: one is passed to the reader as the owner, the other is built from
// the file as its root. Plain and "root." names go to the root and "owner." names to the first.
// After the read the test walks the tree node by node, comparing it with the text of kEverything.
TEST_F(SceneReaderTest, EverythingBuildsTheExpectedTree) {
    // The included file has to exist before the read, because the reader builds its nodes into the
    // same tree.
    writeText("inc/Item.ccbi", kItem);
    SceneReader reader;
    registerTestClasses(reader);
    // Needed for the "owner." names of the file, owner.onItem and owner.cueLoop. Without an owner
    // each of them would count as an error.
    Owner* outer = Owner::create();
    LogCapture logs;
    Node* rootNode = reader.readString(kEverything, "ccbItems/Everything.ccbi", outer);
    ASSERT_NE(rootNode, nullptr);
    // Zero errors also shows that NotRegistered, first in the root's class list, is passed over
    // without complaint when a later name in the list is known.
    EXPECT_EQ(reader.getErrorCount(), 0u) << ::testing::PrintToString(logs.lines());
    auto* root = dynamic_cast<Owner*>(rootNode);
    ASSERT_NE(root, nullptr) << "the first registered class of the list builds the root";
    // The root has no parent, so its percentages and its corner are measured against the visible
    // size.
    const Size win = Director::getInstance().getVisibleSize();

    EXPECT_EQ(root->getName(), "root");
    // The root takes the full width and half the height. Its children measure their own
    // percentages and corners against this size, which is why win.height / 2 and win.height / 4
    // turn up below.
    EXPECT_EQ(root->getContentSize(), Size(win.width, win.height / 2));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FALSE(root->isIgnoreAnchorPointForPosition());
    // An offset of 0, 0 from the top left corner is x = 0 and y = the full height, since y grows
    // upwards.
    EXPECT_EQ(root->getPosition(), Vec2(0, win.height));
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_TRUE(root->isCascadeColorEnabled());

    Node* box = root->getChildByName("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(root->nodes["box"].get(), box);
    // From the right edge the offset counts inwards, and 10% is a share of the parent's width:
    // with a width of 400 this would be 400 - 40 = 360.
    EXPECT_FLOAT_EQ(box->getPositionX(), win.width - win.width * 0.1f);
    // The top of the parent is at half the window height, and the 20 goes down from there.
    EXPECT_FLOAT_EQ(box->getPositionY(), win.height / 2 - 20);
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(box->getContentSize(), Size(40, 30));
    // A single scale value applies to both axes; the icon below gives two values and gets them
    // apart.
    EXPECT_FLOAT_EQ(box->getScaleX(), 2);
    EXPECT_FLOAT_EQ(box->getScaleY(), 2);
    EXPECT_FLOAT_EQ(box->getRotation(), 45);
    EXPECT_FLOAT_EQ(box->getSkewX(), 5);
    EXPECT_FLOAT_EQ(box->getSkewY(), -5);
    EXPECT_EQ(box->getTag(), 7);
    EXPECT_EQ(box->getLocalZOrder(), -1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getOpacity(), 128);
    // The hex pairs are read in the order red, green, blue: ff is 255, 80 is 128 and 00 is 0.
    EXPECT_EQ(box->getColor(), (Color3B{255, 128, 0}));
    // Sorting explicitly brings the child list into z order before its front is read; in file
    // order the mover would come first.
    root->sortAllChildren();
    EXPECT_EQ(root->getChildren().front(), box) << "z -1 sorts it first";

    // The autoplay timeline has started: its keyframes at 0 are in place, and positions in
    // keyframes are measured from the corner the node's own position names.
    Node* mover = root->getChildByName("mover");
    ASSERT_NE(mover, nullptr);
    // The file places the mover at 1, 1 from the top right, which would be one unit inside the
    // corner. The keyframe at 0 says 0, 0, still from the top right, so the expected place is the
    // corner itself.
    EXPECT_EQ(mover->getPosition(), Vec2(win.width, win.height / 2));
    EXPECT_FALSE(mover->isVisible());
    EXPECT_EQ(mover->getOpacity(), 0);

    auto* icon = root->getChildByName<LoudSprite*>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(root->icon.get(), icon);
    // The rect is the one the fixture's sheet gives for icon.png. The intro's frame track names
    // the same frame at time 0, so the running timeline does not change it yet.
    EXPECT_EQ(icon->getSpriteFrame()->getRect(), Rect(0, 10, 12, 12));
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_FALSE(icon->isFlippedY());
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(icon->getScaleY(), 0.5f);
    EXPECT_EQ(icon->getColor(), (Color3B{10, 20, 30}));

    auto* pic = root->getChildByName<Sprite*>("pic");
    ASSERT_NE(pic, nullptr);
    // The picture is 16 by 8, so the rect cuts out a quarter of it.
    EXPECT_EQ(pic->getTextureRect(), Rect(0, 0, 8, 4));
    EXPECT_FALSE(pic->isPlaceholder());
    // From the center the offset is simply added: half the root's width plus 5, and half of its
    // height, a quarter of the window's, plus 6.
    EXPECT_EQ(pic->getPosition(), Vec2(win.width / 2 + 5, win.height / 4 + 6));

    auto* title = root->getChildByName<Label*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(root->title.get(), title);
    EXPECT_EQ(title->getBMFontFilePath(), "fonts/t.fnt");
    EXPECT_EQ(title->getString(), "AB\nBA \xC3\xA9");
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::BOTTOM);
    // The maximum line width and the dimensions are set apart from each other, so 200 must survive
    // next to the 300 given for the dimensions.
    EXPECT_FLOAT_EQ(title->getMaxLineWidth(), 200);
    EXPECT_EQ(title->getDimensions(), Size(300, 0));
    EXPECT_FLOAT_EQ(title->getLineHeight(), 30);
    EXPECT_FLOAT_EQ(title->getBMFontSize(), 40);

    auto* shade = root->getChildByName<LayerColor*>("shade");
    ASSERT_NE(shade, nullptr);
    // The full height here is that of the parent, which is itself half the window's.
    EXPECT_EQ(shade->getContentSize(), Size(win.width / 2, win.height / 2));
    EXPECT_EQ(shade->getColor(), (Color3B{0, 0, 255}));
    EXPECT_EQ(shade->getOpacity(), 75);
    // From the bottom right, x counts leftwards from the right edge while y still counts upwards.
    EXPECT_EQ(shade->getPosition(), Vec2(win.width - 10, 10));

    auto* bar = root->getChildByName<ProgressTimer*>("bar");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getSprite(), nullptr);
    // A progress timer draws through an inner sprite, so the frame property is checked there and
    // not on the timer.
    EXPECT_EQ(bar->getSprite()->getSpriteFrame()->getRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);

    auto* button = root->getChildByName<ControlButton*>("button");
    ASSERT_NE(button, nullptr);
    using S = Control::State;
    // The first two states use frames of the same sheet, so their rects are what tells them apart.
    EXPECT_EQ(button->getBackgroundSpriteForState(S::NORMAL)->getSpriteFrame()->getRect(), Rect(0, 0, 20, 10));
    EXPECT_EQ(button->getBackgroundSpriteForState(S::HIGHLIGHTED)->getSpriteFrame()->getRect(), Rect(20, 0, 20, 10));
    // more1.png belongs to the sheet that names no picture. Finding it on other.png shows that the
    // texture option of the sheet line was used.
    EXPECT_EQ(button->getBackgroundSpriteForState(S::DISABLED)->getSpriteFrame()->getTexture(),
              TextureCache::getInstance().getTextureForKey("sheets/other.png"));
    // No sheet has a frame called "pics/a.png", so the value is taken as the path of a picture.
    EXPECT_EQ(button->getBackgroundSpriteForState(S::SELECTED)->getTexture(),
              TextureCache::getInstance().getTextureForKey("pics/a.png"));
    EXPECT_EQ(button->getTitleForState(S::NORMAL), "Go");
    EXPECT_EQ(button->getTitleColorForState(S::NORMAL), (Color3B{1, 2, 3}));
    EXPECT_FLOAT_EQ(button->getTitleTTFSizeForState(S::NORMAL), 25);
    EXPECT_EQ(button->getPreferredSize(), Size(60, 30));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.2f);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->isSelected());
    // The selector fires for the events the file names, and only for them.
    journal().clear();
    // Of the three events sent, TOUCH_DOWN is not in the file's list and must leave no trace. The
    // other two each write "onTap 3", where 3 is the button's tag.
    button->sendActionsForControlEvents(Control::EventType::DRAG_INSIDE);
    button->sendActionsForControlEvents(Control::EventType::TOUCH_DOWN);
    button->sendActionsForControlEvents(Control::EventType::TOUCH_UP_INSIDE);
    EXPECT_EQ(journal(), (std::vector<std::string>{"onTap 3", "onTap 3"}));

    auto* menu = root->getChildByName<Menu*>("menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    auto* skip = menu->getChildByName<MenuItemImage*>("skip");
    auto* more = menu->getChildByName<MenuItemLabel*>("more");
    auto* plain = menu->getChildByName<MenuItem*>("plain");
    auto* pics = menu->getChildByName<MenuItemSprite*>("pics");
    // The pointers are checked together before use, since a failed cast or a missing name gives
    // null.
    ASSERT_TRUE(skip && more && plain && pics);
    // The item has just a normal picture, and its size follows from that: icon.png is 12 by 12.
    EXPECT_EQ(pics->getContentSize(), Size(12, 12));
    EXPECT_FALSE(skip->isEnabled());
    EXPECT_EQ(skip->getContentSize(), Size(20, 10));
    ASSERT_NE(skip->getSelectedImage(), nullptr);
    ASSERT_NE(skip->getDisabledImage(), nullptr);
    // The text properties of the item end up on the label it wraps, so they are read from there.
    auto* moreLabel = dynamic_cast<Label*>(more->getLabel());
    ASSERT_NE(moreLabel, nullptr);
    EXPECT_EQ(moreLabel->getString(), "Go");
    EXPECT_FLOAT_EQ(moreLabel->getBMFontSize(), 20);
    journal().clear();
    // The file disables this item, so it is enabled again before its selector is tried.
    skip->setEnabled(true);
    // Both owners write the same words for onItem, so the entries are told apart by the tags 11,
    // 12 and 13, in the order of activation.
    skip->activate();
    more->activate();
    plain->activate();
    // "owner.onItem" went to the owner given to the reader, the others to the root.
    EXPECT_EQ(journal(), (std::vector<std::string>{"onItem 11", "onItem 12", "onItem 13"}));

    auto* list = root->getChildByName<ScrollView*>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getViewSize(), Size(200, 100));
    EXPECT_EQ(list->getContainerSize(), Size(200, 400));
    EXPECT_EQ(list->getDirection(), ScrollView::Direction::VERTICAL);
    EXPECT_FALSE(list->isBounceable());
    EXPECT_TRUE(list->isClippingToBounds());
    EXPECT_TRUE(list->isTouchEnabled());
    // The container is 400 high in a view of 100, so the vertical offset runs from 100 - 400 =
    // -300 to 0. The -250 lies inside that range and is kept as written.
    EXPECT_EQ(list->getContentOffset(), Vec2(0, -250));
    // A child of a scroll view goes into its container, so looking for the item directly under the
    // list would not find it.
    auto* item = list->getContainer()->getChildByName<Sprite*>("item");
    ASSERT_NE(item, nullptr) << "the include's name replaces the included root's";
    // The position comes from the include's own block and the frame below from the included file:
    // the block adds to the included root without replacing what that root already has.
    EXPECT_EQ(item->getPosition(), Vec2(20, 30));
    EXPECT_EQ(item->getSpriteFrame()->getRect(), Rect(0, 0, 20, 10));
    // The included file has its own manager, autoplaying its own timeline; its member went to
    // the including root, and the include block's member too.
    AnimationManager* itemManager = AnimationManager::forNode(item);
    ASSERT_NE(itemManager, nullptr);
    EXPECT_NE(itemManager, reader.getAnimationManager());
    // Reading the outer file starts both timelines, intro on the outer manager and wiggle on this
    // one.
    EXPECT_EQ(itemManager->getRunningTimelineName(), "wiggle");
    // Inside the included file "owner" means the root that includes it, not the Owner passed to
    // the reader. That is why "owner.part" arrives here.
    EXPECT_EQ(root->nodes["part"].get(), item->getChildByName("part"));
    EXPECT_EQ(root->nodes["item"].get(), item);

    auto* stage = root->getChildByName<Scene*>("stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->getTag(), 99);

    AnimationManager* m = reader.getAnimationManager();
    ASSERT_NE(m, nullptr);
    // The reader, the root node and the root's member all have to lead to the same manager.
    EXPECT_EQ(AnimationManager::forNode(root), m);
    EXPECT_EQ(root->manager.get(), m);
    EXPECT_EQ(m->getAutoplayTimeline(), "intro");
    EXPECT_EQ(m->getRunningTimelineName(), "intro");
    EXPECT_EQ(m->getTimelineNames(), (std::vector<std::string>{"intro", "loop time"}));
    EXPECT_DOUBLE_EQ(m->getTimelineDuration("intro"), 1);
    EXPECT_DOUBLE_EQ(m->getTimelineDuration("loop time"), 0.5);
    // The next timeline is stored by name. Here it stands further down in the file, so such a name
    // can be checked only once all the timelines are known.
    EXPECT_EQ(m->getTimeline("intro")->next, "loop time");
    // Six tracks for the mover, one for the icon and one for the root make eight. The callbacks
    // and sounds blocks are kept apart and do not count.
    EXPECT_EQ(m->getTimeline("intro")->tracks.size(), 8u);
}

// Parses, writes and parses again without a reader, so no class, sheet or include is needed: at
// this level the file is just entries and blocks.
TEST_F(SceneReaderTest, WritingBackGivesTheSameTree) {
    auto first = SceneParser::parse(kEverything);
    ASSERT_TRUE(first.ok) << first.error;
    std::string text = SceneWriter::write(first.root);
    auto second = SceneParser::parse(text);
    ASSERT_TRUE(second.ok) << second.error << "\n" << text;
    EXPECT_TRUE(first.root == second.root) << text;
    // Writing the second tree must give the same text again, so the writer's layout is stable
    // after one pass.
    EXPECT_EQ(SceneWriter::write(second.root), text);
}

// The documented order: the tree (children built before the parent's listener), members in file
// order, selectors, the manager member, callbacks, then the listeners, children first.
TEST_F(SceneReaderTest, InterfacesAreCalledInTheDocumentedOrder) {
    SceneReader reader;
    registerTestClasses(reader);
    // No owner is passed, so all the plain names go to the root. The settings are placed against
    // the order of the calls: managerMember opens the text although its call comes fourth, and
    // autoplay closes it.
    Node* n = reader.readString(R"(managerMember = mAnim
Layer root {
    class = TestOwner
    Sprite a {
        class = LoudSprite
        member = icon
        Sprite a1 { class = LoudSprite }
    }
    ControlButton b { selector = onTap; member = box }
}
timeline t { callbacks { 0 = cueStart } }
autoplay = t
)",
                                "order.ccbi");
    ASSERT_NE(n, nullptr);
    // The button gives no "loaded" entry because its class does not listen. There is no "cueStart"
    // entry with a frame tag either: the autoplay timeline has a cue at 0, but reading the file
    // resolves it without firing it.
    EXPECT_EQ(journal(), (std::vector<std::string>{"member icon", "member box", "control onTap", "manager mAnim",
                                                   "callback cueStart", "loaded a1", "loaded a", "loaded root"}));
}

// One text is read by three readers that understand "Thing" differently: as LoudSprite, as a plain
// Sprite made by a function, and not at all.
TEST_F(SceneReaderTest, EachReaderHasItsOwnClassTable) {
    const char* text = "Sprite s { class = Thing }\n";
    SceneReader a, b;
    a.getLoaderLibrary().registerClass<LoudSprite>("Thing");
    // The cast gives the lambda the return type Node*, since Sprite::create would otherwise make
    // it a Sprite*.
    b.getLoaderLibrary().registerClass("Thing", [] { return static_cast<Node*>(Sprite::create()); });
    Node* na = a.readString(text, "a.ccbi");
    Node* nb = b.readString(text, "b.ccbi");
    ASSERT_TRUE(na && nb);
    EXPECT_NE(dynamic_cast<LoudSprite*>(na), nullptr);
    // The LoudSprite registered with reader a must not leak into b, which builds a plain Sprite.
    EXPECT_EQ(dynamic_cast<LoudSprite*>(nb), nullptr);
    // A third reader knows only the built-ins.
    SceneReader c;
    LogCapture logs;
    Node* nc = c.readString(text, "c.ccbi");
    // An unknown class is no reason to give up the node; it is built as the kind written in front
    // of its name.
    ASSERT_NE(nc, nullptr);
    EXPECT_TRUE(
        logs.contains("c.ccbi:1: s: unknown class \"Thing\" (not registered with this reader); built as Sprite"));
}

// The text asks for a class, a manager member, a member, a selector and a callback that nobody
// here provides. Read normally they would be reported as errors; in this mode the count stays at
// zero and the class leaves a note.
TEST_F(SceneReaderTest, StandInModeDrawsCustomClassesAsTheirKindQuietly) {
    SceneReader reader;
    // Has to be set before the read, because it decides how the classes and names of the file are
    // treated.
    reader.setStandIn(true);
    LogCapture logs;
    Node* n = reader.readString(
        "managerMember = mAnim\nLayer root {\n class = GeneralDialog\n Sprite base { member = dialogBase }\n"
        " ControlButton close { selector = onClose }\n}\ntimeline t { callbacks { 0 = cue } }\n",
        "ccbItems/GeneralDialog.ccbi");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(reader.getErrorCount(), 0u) << ::testing::PrintToString(logs.lines());
    EXPECT_TRUE(
        logs.contains("ccbItems/GeneralDialog.ccbi:3: root: class \"GeneralDialog\" is drawn as its kind Layer"));
}

TEST_F(SceneReaderTest, AMissingFrameShowsThePlaceholderAndSaysWhere) {
    SceneReader reader;
    LogCapture logs;
    Node* n = reader.readString("Sprite s {\n  frame = \"nope.png\"\n}\n", "x.ccbi");
    ASSERT_NE(n, nullptr);
    // A missing frame costs the picture and not the node, so a layout can still be looked at.
    EXPECT_TRUE(static_cast<Sprite*>(n)->isPlaceholder());
    EXPECT_TRUE(logs.contains("x.ccbi:2: s: frame: no sprite frame \"nope.png\""));
}

// Files that cannot be read give null, and no game code sees any of their nodes.
struct Unreadable {
    const char* name;
    std::string text;
    // The line is expected in part: the message for an unknown kind, for one, goes on with a list
    // of kinds that is not repeated in full.
    std::string line;  // the log line expected (a part of it)
};

class UnreadableTest : public SceneFileTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableTest, GivesNullAndTheLine) {
    const Unreadable& c = GetParam();
    // The two files include each other, so whichever is read first comes round to itself again.
    // The helper files are written for all the cases, though few of them use them.
    writeText("inc/Loop.ccbi", "Node a { include \"inc/Loop2.ccbi\" { } }\n");
    writeText("inc/Loop2.ccbi", "Node b { include \"inc/Loop.ccbi\" { } }\n");
    // The block is never closed, so the file is found but cannot be parsed, unlike inc/Gone.ccbi,
    // which does not exist.
    writeText("inc/Broken.ccbi", "Node a {\n");
    SceneReader reader;
    registerTestClasses(reader);
    LogCapture logs;
    Node* n = reader.readString(c.text, "ccbItems/T.ccbi");
    EXPECT_EQ(n, nullptr);
    // A failed read must leave no manager behind for a tree that was never handed out.
    EXPECT_EQ(reader.getAnimationManager(), nullptr);
    EXPECT_TRUE(logs.contains(c.line)) << ::testing::PrintToString(logs.lines());
    // The rfind call with position 0 tests the start of the entry. No listener may have run, not
    // even for nodes read before the error.
    for (const auto& j : journal()) EXPECT_EQ(j.rfind("loaded", 0), std::string::npos) << j;
    // The missing include case makes this matter: its node with "member = box" comes before the
    // include that fails. Members can therefore be bound only after the whole tree, includes and
    // all, has been read.
    for (const auto& j : journal()) EXPECT_EQ(j.rfind("member", 0), std::string::npos) << j;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableTest,
    ::testing::Values(
        Unreadable{"syntax", "Layer root {\n  Sprite s {\n    frame = \n  }\n}\n",
                   "ccbItems/T.ccbi:3: expected a value after \"=\", got the end of the line"},
        Unreadable{"unclosed", "Layer root {\n  Sprite s {\n",
                   "ccbItems/T.ccbi:3: missing \"}\" for the block opened at line 2"},
        Unreadable{"not utf8", "Layer root {\n text = \"\xC3\x28\"\n}\n", "ccbItems/T.ccbi:2: the text is not UTF-8"},
        Unreadable{"unknown kind", "Layer root {\n  class = TestOwner\n  Sprit s { }\n}\n",
                   "ccbItems/T.ccbi:3: root/s: unknown node kind \"Sprit\" (kinds: Node, Layer"},
        Unreadable{"no root", "format = 1\n", "ccbItems/T.ccbi:1: no root node"},
        Unreadable{"two roots", "Node a { }\nNode b { }\n", "ccbItems/T.ccbi:2: a file has one root node"},
        Unreadable{"newer format", "format = 2\nNode a { }\n", "ccbItems/T.ccbi:1: format 2 is unknown to this reader"},
        Unreadable{"missing include",
                   "Layer root {\n class = TestOwner\n Node n { member = box }\n  include \"inc/Gone.ccbi\" x { }\n}\n",
                   "ccbItems/T.ccbi:4: root/x: included file \"inc/Gone.ccbi\" not found"},
        Unreadable{"broken include", "Node root {\n  include \"inc/Broken.ccbi\" { }\n}\n",
                   "ccbItems/T.ccbi:2: root/include[0]: included file \"inc/Broken.ccbi\" could not be read"},
        Unreadable{"include cycle", "Node root { include \"inc/Loop.ccbi\" { } }\n",
                   "include cycle: ccbItems/T.ccbi -> inc/Loop.ccbi -> inc/Loop2.ccbi -> inc/Loop.ccbi"},
        Unreadable{"include with children", "Node root {\n include \"inc/Broken.ccbi\" {\n  Node c { }\n }\n}\n",
                   "ccbItems/T.ccbi:3: root/include[0]: an include takes properties, not child nodes"},
        Unreadable{"timeline inside a node", "Node root {\n timeline t { }\n}\n",
                   "ccbItems/T.ccbi:2: root/t: a timeline belongs at the top level"}),
    [](const auto& p) { return caseName(p.param.name); });

// A missing file is told apart from one that cannot be parsed, and it counts as one error although
// no line of it was ever read.
TEST_F(SceneReaderTest, AMissingFileGivesNullAndItsName) {
    SceneReader reader;
    LogCapture logs;
    EXPECT_EQ(reader.readFile("ccbItems/Nothing.ccbi"), nullptr);
    EXPECT_TRUE(logs.contains("ccbItems/Nothing.ccbi: no such scene file"));
    EXPECT_EQ(reader.getErrorCount(), 1u);
}

// Errors that leave a piece out: the rest of the file is built, and each gives its line with the
// node's path.
struct AuthorError {
    // Becomes the name of the test through caseName, so it must stay unique within the table.
    const char* name;
    std::string body;  // inside "Layer root { class = TestOwner ... }", from line 3
    std::string line;
};

class AuthorErrorTest : public SceneFileTest, public ::testing::WithParamInterface<AuthorError> {};

TEST_P(AuthorErrorTest, IsLoggedWithFileLineAndPath) {
    const AuthorError& c = GetParam();
    SceneReader reader;
    registerTestClasses(reader);
    LogCapture logs;
    Node* n = reader.readString("sheet = \"sheets/ui.plist\"\nLayer root {\n class = TestOwner\n" + c.body + "\n}\n" +
                                    "timeline ok { track root opacity { 0 = 1 } }\n",
                                "ccbItems/E.ccbi");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(logs.contains(c.line)) << ::testing::PrintToString(logs.lines());
    // Exactly one error: a piece that is left out must not cause further messages, and the
    // surrounding text must be free of errors itself.
    EXPECT_EQ(reader.getErrorCount(), 1u) << ::testing::PrintToString(logs.lines());
    // The timeline comes after the faulty body, so finding it shows that reading went on to the
    // end of the file.
    EXPECT_TRUE(reader.getAnimationManager()->hasTimeline("ok"));
}

// Each body has one mistake, which keeps the error count at one. A node without a name is given by
// kind and index, so the second unnamed Node is Node[1]. The menu case uses onTap on purpose:
// Owner takes that name for controls but not for menus, so the two resolvers are seen to be
// separate. No owner is passed to the reader, which is what the "owner.box" case needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthorErrorTest,
    ::testing::Values(
        AuthorError{"unknown property", " Sprite s { frmae = \"btn.png\" }",
                    "ccbItems/E.ccbi:4: root/s: unknown property \"frmae\" for Sprite (it takes anchor,"},
        AuthorError{"bad value", " Node n {\n  opacity = 300\n }",
                    "ccbItems/E.ccbi:5: root/n: opacity: expected 0 to 255, got 300"},
        AuthorError{"wrong type", " Node n { visible = yes }",
                    "ccbItems/E.ccbi:4: root/n: visible: expected true or false, got \"yes\""},
        AuthorError{"value count", " Node n { position = 1 }",
                    "ccbItems/E.ccbi:4: root/n: position: takes 2 values, got 1"},
        AuthorError{"unknown option", " Node n { position = 1, 2 form topLeft }",
                    "ccbItems/E.ccbi:4: root/n: position: unknown option \"form\""},
        AuthorError{
            "bad corner", " Node n { position = 1, 2 from top }",
            "root/n: position: from: expected bottomLeft, topLeft, topRight, bottomRight or center, got \"top\""},
        AuthorError{"unnamed path", " Node { }\n Node { opacity = -1 }",
                    "ccbItems/E.ccbi:5: root/Node[1]: opacity: expected 0 to 255, got -1"},
        AuthorError{"member not taken", " Node n { member = dialogBase }",
                    "ccbItems/E.ccbi:4: root/n: member \"dialogBase\" is not taken by testing_scenefile::Owner"},
        AuthorError{"member of the wrong kind", " Sprite s { member = title }",
                    "ccbItems/E.ccbi:4: root/s: member \"title\": the node is Sprite, the owner takes Label"},
        AuthorError{"member without an owner", " Node n { member = owner.box }",
                    "ccbItems/E.ccbi:4: root/n: member: no owner was given to the reader"},
        AuthorError{"bad member target", " Node n { member = parent.box }",
                    "ccbItems/E.ccbi:4: root/n: member: \"parent.box\" is not NAME, owner.NAME or root.NAME"},
        AuthorError{"selector not taken", " ControlButton b { selector = onClose }",
                    "ccbItems/E.ccbi:4: root/b: control selector \"onClose\" is not taken by testing_scenefile::Owner"},
        AuthorError{"menu selector not taken", " Menu m { MenuItem i { selector = onTap } }",
                    "ccbItems/E.ccbi:4: root/m/i: menu selector \"onTap\" is not taken by testing_scenefile::Owner"},
        AuthorError{"unknown event", " ControlButton b { events = tap }", "root/b: events: unknown event \"tap\""},
        AuthorError{
            "unknown class", " Sprite s { class = Fancy }",
            "ccbItems/E.ccbi:4: root/s: unknown class \"Fancy\" (not registered with this reader); built as Sprite"},
        AuthorError{
            "class of another kind", " Sprite s { class = TestOwner }",
            "ccbItems/E.ccbi:4: root/s: class \"TestOwner\" makes testing_scenefile::Owner, which is not a Sprite"},
        AuthorError{"duplicate name", " Node a { }\n Node a { }",
                    "ccbItems/E.ccbi:5: root/a: the name \"a\" is taken by the node at line 4"},
        AuthorError{"missing picture", " Sprite s { texture = \"pics/none.png\" }",
                    "root/s: texture: no picture file \"pics/none.png\""},
        AuthorError{"missing font", " Label l { font = \"fonts/none.fnt\" }",
                    "root/l: font: no font file \"fonts/none.fnt\""},
        AuthorError{"bad colour", " Node n { color = \"#12345\" }",
                    "root/n: color: expected a colour \"#rrggbb\" or r, g, b"},
        AuthorError{"rect without texture", " Sprite s { rect = 0, 0, 1, 1 }", "root/s: rect: a rect cuts a texture"},
        AuthorError{"number key", " Node n { 12 = 3 }", "ccbItems/E.ccbi:4: root/n: expected a property name, got 12"},
        AuthorError{"negative size", " Node n { size = -1, 2 }", "root/n: size: a size cannot be negative"}),
    [](const auto& p) { return caseName(p.param.name); });

// Settings and timelines: the rest of the file still builds.
struct TimelineError {
    const char* name;
    std::string text;  // after the root
    std::string line;
};

class TimelineErrorTest : public SceneFileTest, public ::testing::WithParamInterface<TimelineError> {};

TEST_P(TimelineErrorTest, IsLogged) {
    const TimelineError& c = GetParam();
    SceneReader reader;
    registerTestClasses(reader);
    LogCapture logs;
    // The root holds a sprite called "s", so tracks have both a Sprite and a plain layer to name.
    // The frame track case depends on that difference.
    Node* n = reader.readString(
        "sheet = \"sheets/ui.plist\"\nLayer root { class = TestOwner; Sprite s { } }\n" + c.text, "ccbItems/T.ccbi");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(logs.contains(c.line)) << ::testing::PrintToString(logs.lines());
    // One error here as well, so a timeline with a bad part must not lead to more messages about
    // the same part.
    EXPECT_EQ(reader.getErrorCount(), 1u) << ::testing::PrintToString(logs.lines());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineErrorTest,
    ::testing::Values(
        TimelineError{"unknown setting", "autoPlay = t\n", "ccbItems/T.ccbi:3: unknown setting \"autoPlay\""},
        TimelineError{"missing sheet", "sheet = \"sheets/none.plist\"\n",
                      "ccbItems/T.ccbi:3: sheet: no sprite sheet \"sheets/none.plist\""},
        TimelineError{"unknown autoplay", "autoplay = nope\n",
                      "ccbItems/T.ccbi:3: autoplay: no timeline \"nope\" in this file"},
        TimelineError{"manager member not taken", "managerMember = other\n",
                      "ccbItems/T.ccbi:3: managerMember \"other\" is not taken by testing_scenefile::Owner"},
        TimelineError{"unknown track node", "timeline t {\n track x opacity { 0 = 1 }\n}\n",
                      "ccbItems/T.ccbi:4: timeline \"t\": track: no node named \"x\" in this file"},
        TimelineError{"unknown track property", "timeline t { track s alpha { 0 = 1 } }\n",
                      "timeline \"t\": track: unknown property \"alpha\""},
        TimelineError{"frame track on a node", "timeline t { track root frame { 0 = \"btn.png\" } }\n",
                      "track: \"root\" is not a Sprite; only sprites take a frame track"},
        TimelineError{"missing frame", "timeline t {\n track s frame {\n  0 = \"gone.png\"\n }\n}\n",
                      "ccbItems/T.ccbi:5: timeline \"t\": track s frame: 0: no sprite frame \"gone.png\""},
        TimelineError{"keys out of order", "timeline t { track s opacity { 1 = 0; 0.5 = 3 } }\n",
                      "track s opacity: 0.5: keyframes go in time order (the one before is at 1)"},
        TimelineError{"key after the end", "timeline t { duration = 1; track s opacity { 2 = 3 } }\n",
                      "track s opacity: 2: after the end of the timeline (1 s); left out"},
        TimelineError{"unknown ease", "timeline t { track s opacity { 0 = 1; 1 = 2 ease wobble } }\n",
                      "track s opacity: 1: ease: unknown curve \"wobble\""},
        TimelineError{"ease on a switch", "timeline t { track s visible { 0 = true ease in } }\n",
                      "track s visible: 0: ease: visible switches at its keyframes and takes no ease"},
        TimelineError{"callback not taken", "timeline t {\n callbacks { 0 = onNothing }\n}\n",
                      "ccbItems/T.ccbi:4: timeline \"t\": callbacks: callback \"onNothing\" is not taken by "
                      "testing_scenefile::Owner"},
        TimelineError{"missing sound", "timeline t { sounds { 0 = \"Sounds/none.mp3\" } }\n",
                      "timeline \"t\": sounds: 0: no sound file \"Sounds/none.mp3\""},
        TimelineError{"bad gain", "timeline t { sounds { 0 = \"Sounds/tap.mp3\" gain 2 } }\n",
                      "sounds: 0: gain: expected a number from 0 to 1, got 2"},
        TimelineError{"unknown next", "timeline t {\n next = u\n}\n",
                      "ccbItems/T.ccbi:4: timeline \"t\": next: no timeline \"u\" in this file"},
        TimelineError{"duplicate timeline", "timeline t { }\ntimeline t { }\n",
                      "ccbItems/T.ccbi:4: timeline \"t\": a timeline of this name comes earlier in the file"},
        TimelineError{"unknown block", "timeline t { keys { } }\n",
                      "timeline \"t\": unknown block \"keys\" in a timeline"}),
    [](const auto& p) { return caseName(p.param.name); });

}  // namespace
