// common::PopupBase: its handlers, hooks and log lines, the window it covers, and how long it
// keeps a handler's target.
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/Popup/PopupBase.h"
#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"

using namespace dialogs_test;

namespace {

// The list that TestPopup and Owner write to, shared so both kinds of entry keep their order. It
// is set only between SetUp and TearDown and is used without a null check, so no hook or handler
// may run outside that time.
std::vector<std::string>* g_events = nullptr;

// A popup that records its two touch hooks. They are entered in the same list as the handlers,
// which shows that the began handler runs before the touchBegan hook.
class TestPopup : public common::PopupBase {
public:
    // The popup is handed to the autorelease pool, so a test must add it to a parent or hold it
    // before the pool is next emptied.
    static TestPopup* create(int priority) {
        auto* p = new TestPopup();
        p->init(priority);
        p->autorelease();
        return p;
    }
    void touchBegan(bool began) override {
        g_events->push_back(std::string("hook touchBegan ") + (began ? "true" : "false"));
    }
    void touchEnded(bool ended) override {
        g_events->push_back(std::string("hook touchEnded ") + (ended ? "true" : "false"));
    }
};

// A handler target that records what it was called with, and when it dies.
class Owner : public engine::Node {
public:
    // The flag is written from the destructor, so it must outlive the node. Without one the death
    // goes unrecorded.
    static Owner* create(bool* destroyed = nullptr) {
        auto* o = new Owner();
        o->_destroyed = destroyed;
        o->autorelease();
        return o;
    }
    ~Owner() override {
        if (_destroyed) *_destroyed = true;
    }
    void onOpen(engine::Ref* sender) { record("open", sender); }
    void onClose(engine::Ref* sender) { record("close", sender); }
    void onBegan(engine::Ref* sender) { record("began", sender); }
    // The popup that should arrive as sender, compared by address. It must be set before a handler
    // runs, or the entry reads "with another sender".
    engine::Ref* expected = nullptr;

private:
    // Builds entries such as "close with the popup, attached". Whether the popup has a parent is
    // read during the call, since afterwards it would be too late to tell. A sender that is not a
    // popup counts as detached.
    void record(const char* what, engine::Ref* sender) {
        auto* popup = dynamic_cast<common::PopupBase*>(sender);
        g_events->push_back(std::string(what) + (sender == expected ? " with the popup" : " with another sender") +
                            (popup && popup->getParent() ? ", attached" : ", detached"));
    }
    bool* _destroyed = nullptr;
};

class PopupBaseTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The list belongs to the fixture, and GoogleTest makes a new fixture for each test, so
        // every test starts with an empty one.
        g_events = &events;
    }
    void TearDown() override {
        g_events = nullptr;
        DialogTest::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(PopupBaseTest, HandlersRunInTheirOrderWithThePopupAndCloseRunsWhileAttached) {
    engine::LogCapture log;
    TestPopup* popup = TestPopup::create(-256);
    Owner* owner = Owner::create();
    owner->expected = popup;
    game->addChild(owner);
    popup->setCallBackHandlerOpen(owner, &Owner::onOpen);
    popup->setCallBackHandlerClose(owner, &Owner::onClose);
    popup->setCallBackHandlerBegan(owner, &Owner::onBegan);
    game->addChild(popup, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);
    popup->show();
    // A single tap must give three entries: the began handler, then the hooks for began and ended.
    tap(engine::Vec2(320, 500));
    // hide() takes the popup out of its parent, which may be its last owner. This reference keeps
    // it alive for the getParent() check that follows.
    engine::RefPtr<TestPopup> keep(popup);
    popup->hide();
    EXPECT_EQ(popup->getParent(), nullptr);
    // The last entry says "attached" although the parent is null by now, so the close handler ran
    // before the popup was removed.
    EXPECT_EQ(events, (std::vector<std::string>{"open with the popup, attached", "began with the popup, attached",
                                                "hook touchBegan true", "hook touchEnded true",
                                                "close with the popup, attached"}));
    std::vector<std::string> lines;
    // Keeps the popup's own lines and drops what other classes log. Lines about a missing handler
    // are let through on purpose: all three handlers are set, so one would make the comparison
    // fail.
    for (const auto& l : log.lines())
        if (l.rfind("PopupBase::", 0) == 0 || l.find("non _handler") != std::string::npos) lines.push_back(l);
    // The init line is there because the capture began before the popup was created. onExit
    // follows hide, as the removal comes out of the closing.
    EXPECT_EQ(lines, (std::vector<std::string>{"PopupBase::init priority[-256]", "PopupBase::onEnter",
                                               "PopupBase::onEnterTransitionDidFinish", "PopupBase::show",
                                               "PopupBase::onTouchBegan", "PopupBase::onTouchEnded", "PopupBase::hide",
                                               "PopupBase::onExit"}));
}

TEST_F(PopupBaseTest, AMissingOpenOrCloseHandlerIsLogged) {
    engine::LogCapture log;
    TestPopup* bare = TestPopup::create(-256);
    game->addChild(bare);
    bare->show();
    bare->hide();
    EXPECT_EQ(log.count("__callBackOpen:: non _handler"), 1u);
    EXPECT_EQ(log.count("__callBackClose:: non _handler"), 1u);

    // Only a close handler, as the talk after an evolution has it.
    log.clear();
    TestPopup* talk = TestPopup::create(-256);
    Owner* owner = Owner::create();
    owner->expected = talk;
    game->addChild(owner);
    talk->setCallBackHandlerClose(owner, &Owner::onClose);
    game->addChild(talk);
    talk->show();
    talk->hide();
    std::vector<std::string> lines = log.lines();
    // Counting would not show the order, so the test finds the show line and demands the
    // missing-handler line directly after it. The assertions keep it from reading past the end of
    // the list.
    auto show = std::find(lines.begin(), lines.end(), "PopupBase::show");
    ASSERT_NE(show, lines.end());
    ASSERT_NE(show + 1, lines.end());
    EXPECT_EQ(*(show + 1), "__callBackOpen:: non _handler");
    EXPECT_EQ(log.count("__callBackClose:: non _handler"), 0u);
    EXPECT_EQ(events, (std::vector<std::string>{"close with the popup, attached"}));
}

TEST_F(PopupBaseTest, CoversTheWindowAndClaimsEveryTouchButItsOwnButtons) {
    TestPopup* popup = TestPopup::create(-256);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    EXPECT_EQ(popup->getContentSize().width, win.width);
    EXPECT_EQ(popup->getContentSize().height, win.height);
    // With its anchor at the upper left and its y at the window's height, the popup hangs from the
    // upper edge and covers the window exactly. Opacity 0 leaves it unseen, yet it must still
    // claim touches.
    EXPECT_EQ(popup->getAnchorPoint().x, 0);
    EXPECT_EQ(popup->getAnchorPoint().y, 1);
    EXPECT_EQ(popup->getPosition().y, win.height);
    EXPECT_EQ(popup->getOpacity(), 0);
    int own = 0;
    auto* button = engine::ControlButton::create(engine::Sprite::create("ccbResources/Dialog/choicebutton.png"));
    button->setPosition(320, 300);
    // The handler writes to a local through a reference, so the button may not fire once this test
    // has ended.
    button->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                       [&own](engine::Ref*, engine::Control::EventType) { ++own; });
    popup->addChild(button);
    game->addChild(popup, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);
    frames(1);

    // Both taps land on the playing field under the popup. The field counts neither, and each tap
    // gives the popup one began and one ended entry, four in all.
    tapField(0);
    tapField(1);
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));
    EXPECT_EQ(events, (std::vector<std::string>{"hook touchBegan true", "hook touchEnded true", "hook touchBegan true",
                                                "hook touchEnded true"}));
    events.clear();
    tap(button);
    EXPECT_EQ(own, 1);
    EXPECT_TRUE(events.empty()) << "the button took the tap before the popup";
}

TEST_F(PopupBaseTest, AHandlerTargetLivesUntilThePopupHasClosed) {
    // A target nothing else holds any more (the dialog that opened the popup and closed itself).
    bool targetGone = false;
    TestPopup* popup = TestPopup::create(-256);
    // The target gets no parent and no other owner, so once the frames below have passed only the
    // popup's hold can be keeping it alive.
    Owner* target = Owner::create(&targetGone);
    target->expected = popup;
    popup->setCallBackHandlerClose(target, &Owner::onClose);
    game->addChild(popup);
    frames(3);
    EXPECT_FALSE(targetGone);
    // The popup must still hold its target at this point, because closing calls the handler on it.
    // The release is checked two frames later.
    popup->hide();
    EXPECT_EQ(events, (std::vector<std::string>{"close with the popup, attached"}));
    frames(2);
    EXPECT_TRUE(targetGone) << "let go once the popup has left the scene";

    // A target that owns the popup (its parent) is not kept alive by it.
    bool parentGone = false;
    Owner* parent = Owner::create(&parentGone);
    TestPopup* child = TestPopup::create(-256);
    // The handler is set before the popup has a parent, so it cannot be known yet that the target
    // will own it. Holding it regardless would close a circle, parent to child and child to
    // parent, and neither would ever be freed.
    child->setCallBackHandlerClose(parent, &Owner::onClose);
    parent->addChild(child);
    game->addChild(parent);
    frames(1);
    // Removed without hide(), so the parent must be let go even though the popup was never closed.
    parent->removeFromParent();
    frames(2);
    EXPECT_TRUE(parentGone);
}

}  // namespace
