/*
 * Plays the first-start tutorial in the real main scene and checks the step number, hint text,
 * arrows and prey after each event. Events arrive either through real taps or as notifications
 * whose payload carries the event number, and they are handled before the post returns, so most
 * results are read at once. The fixture's hints pointer belongs to the scene entered last, so
 * enterFirstStart() has to run before any helper that reads it. Tests that loop over cases first
 * reset the director and the notification centre, while the stored data carries over from case to
 * case.
 */
#include "GameFixture.h"

#include <fstream>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/GameDialog/GameTopHelpLayer.h"
#include "Classes/GameItems/EnemyCharacter.h"
#include "Classes/GameItems/ExpItem.h"
#include "Classes/GameItems/HelpArrow.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/MainGame.h"

namespace {

// Offers two ways to move the tutorial on: tapping what a player would tap, or posting the event
// directly to reach a later step quickly.
class Tutorial : public GameTest {
protected:
    // A first start (level 1, never cleared) on the field, ready for touches.
    MainGame* enterFirstStart() {
        // The kind of start depends on the stored level and clear count, so a test that wants
        // another one sets them before this call.
        runScene(MainGame::createScene());
        seconds(0.1);
        MainGame* g = MainGame::getRunning();
        // Fetched anew for each scene; the pointer from an earlier one must not be used after a
        // reset.
        if (g) hints = g->getSubMessage();
        return g;
    }
    void post(const char* name, engine::Ref* payload = nullptr) {
        engine::NotificationCenter::getInstance().postNotification(name, payload);
    }
    // Sends the event number as the tag of a node made for the purpose. The RefPtr keeps that node
    // alive until the observers have run.
    void postEvent(int event) {
        engine::RefPtr<engine::Node> payload(engine::Node::create());
        payload->setTag(event);
        post(Notify::kTutorial, payload.get());
    }
    // Looks only at the game's direct children, so the arrow sprite attached to the first prey is
    // not counted.
    std::vector<common::HelpArrow*> arrows(MainGame* g) {
        std::vector<common::HelpArrow*> out;
        for (engine::Node* n : g->getChildren())
            if (auto* a = dynamic_cast<common::HelpArrow*>(n)) out.push_back(a);
        return out;
    }
    // Matches both tag and type, and gives nullptr while no item lies on the field.
    ExpItem* firstItem(MainGame* g) {
        for (engine::Node* n : g->getChildren())
            if (n->getTag() == MainGameContract::kTagExpItem)
                if (auto* i = dynamic_cast<ExpItem*>(n)) return i;
        return nullptr;
    }
    // The shipped text of a hint for a first start's group "1_0".
    static std::string hint(const std::string& key) {
        // Read from the text file, not from the hint layer, so the expected text is independent of
        // what is shown. An unknown key gives an empty string.
        engine::ValueMap texts = common::GameData::loadMap("text/SubMessage.plist");
        for (const engine::Value& e : texts["1_0"].asValueVector()) {
            const engine::ValueMap& m = e.asValueMap();
            if (m.at("messageKey").asString() == key) return m.at("contents").asString();
        }
        return "";
    }
    // A missing layer or label reads as empty text, which keeps the comparisons from touching a
    // null pointer.
    std::string shownText() const { return hints && hints->getLabel() ? hints->getLabel()->getString() : ""; }
    // Taps the real button, so it works only while the button can be touched; once the hints are
    // hidden, the tests post the event instead.
    void pressButton() {
        ASSERT_NE(hints->getBtnTutorial(), nullptr);
        tap(hints->getBtnTutorial());
    }
    // Returns nullptr when the overlay is closed, which is how the tests see that a tap removed
    // it.
    GameTopHelpLayer* helpLayer(MainGame* g) {
        for (engine::Node* n : g->getDialogContainer()->getChildren())
            if (auto* h = dynamic_cast<GameTopHelpLayer*>(n)) return h;
        return nullptr;
    }

    // Not owned here: the layer belongs to the game scene and goes with it.
    SubMessage* hints = nullptr;
};

// Walks the whole course: step 1 at the start, 2 on touching the prey, 3 on taking an item, 4 to 6
// for the pointers, 7 for the tutorial batch, and the last step with the help overlay.
TEST_F(Tutorial, RunsItsStepsInOrderFromTheFirstPreyToTheHelpOverlay) {
    MainGame* g = enterFirstStart();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(hints->isVisible());
    EXPECT_EQ(g->getEnemyCount(), 0);

    post(Notify::kTutorialStart);
    EXPECT_EQ(hints->getTutorialStep(), 1);
    EXPECT_TRUE(hints->isVisible());
    EXPECT_EQ(shownText(), hint("tutorial_1"));
    // Two empty strings would also be equal, so the comparison above means something only with a
    // text present.
    ASSERT_FALSE(shownText().empty());
    // Exactly one prey, with the arrow above it pointing down, and no countdown until it is
    // touched.
    auto first = prey(g);
    ASSERT_EQ(first.size(), 1u);
    engine::Sprite* arrow = nullptr;
    // The arrow is recognised by its half turn among the prey's child sprites.
    for (engine::Node* c : first[0]->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c); s && c->getRotation() == 180) arrow = s;
    ASSERT_NE(arrow, nullptr);
    const engine::Size size = first[0]->getContentSize();
    EXPECT_FLOAT_EQ(arrow->getPositionX(), size.width / 2);
    // The arrow is centred 80 above the prey's top edge: a prey of 100 by 120 has it at (50, 200).
    EXPECT_FLOAT_EQ(arrow->getPositionY(), size.height + 80);
    // Half a minute without a touch must bring no second prey and must not start the countdown.
    seconds(30);
    EXPECT_EQ(g->getEnemyCount(), 1);
    EXPECT_FALSE(g->getMenuLayer()->isAdventCounting());
    EXPECT_FALSE(hints->getBtnTutorial()->isVisible());

    // One touch does two things: it moves the tutorial to step 2 and starts the countdown to the
    // regular batch.
    tap(first[0]->getTouchButton());
    EXPECT_EQ(hints->getTutorialStep(), 2);
    EXPECT_EQ(shownText(), hint("tutorial_2"));
    EXPECT_TRUE(g->getMenuLayer()->isAdventCounting());

    // The prey leaves its item only after a while, so the test waits before looking for one.
    seconds(2.1);
    ExpItem* item = firstItem(g);
    ASSERT_NE(item, nullptr);
    tap(item->getTouchButton());
    EXPECT_EQ(hints->getTutorialStep(), 3);
    EXPECT_EQ(shownText(), hint("tutorial_3"));
    EXPECT_TRUE(hints->getBtnTutorial()->isVisible());
    // A second item is not an event of step 3.
    seconds(0.5);
    // A second item may not be there; then nothing is tapped and the step is still expected to be
    // 3.
    if (ExpItem* second = firstItem(g)) tap(second->getTouchButton());
    EXPECT_EQ(hints->getTutorialStep(), 3);

    // Three pointers, each for 1.0 s: the scratch button and the countdown from below (turned to
    // point up), the menu from above.
    MenuLayer* menu = g->getMenuLayer();
    // The first two positions lie one full height below the centre of what they point at: a base
    // at y 200 and 90 high puts the arrow at y 110. The third is a fixed point.
    const struct {
        const char* line;
        float rotation;
        engine::Vec2 at;
    } pointers[] = {
        {"MainGame::tutorialMenuScratchYa",
         180,
         {menu->getScratchBaseBtn()->getPositionX(),
          menu->getScratchBaseBtn()->getPositionY() - menu->getScratchBaseBtn()->getContentSize().height}},
        {"MainGame::tutorialSeconds10Ya",
         180,
         {menu->getAdventBase()->getPositionX(),
          menu->getAdventBase()->getPositionY() - menu->getAdventBase()->getContentSize().height}},
        {"MainGame::tutorialMenuYa", 0, {320, 120}},
    };
    // Raised before each comparison, so the three presses expect steps 4, 5 and 6 with the hints
    // of the same numbers.
    int step = 3;
    for (const auto& p : pointers) {
        SCOPED_TRACE(p.line);
        // Emptied so that the count of 1 covers this press alone.
        logs.clear();
        pressButton();
        EXPECT_EQ(hints->getTutorialStep(), ++step);
        EXPECT_EQ(shownText(), hint("tutorial_" + std::to_string(step)));
        EXPECT_EQ(logs.count(p.line), 1u);
        auto shown = arrows(g);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->getLocalZOrder(), MainGameContract::kZHelpArrow);
        // An arrow with the talk layer's tag could be returned by a search for the conversation.
        EXPECT_NE(shown[0]->getTag(), MainGameContract::kTagTalkLayer);
        EXPECT_FLOAT_EQ(shown[0]->getPositionX(), p.at.x);
        EXPECT_FLOAT_EQ(shown[0]->getPositionY(), p.at.y);
        ASSERT_NE(shown[0]->getView(), nullptr);
        EXPECT_FLOAT_EQ(shown[0]->getView()->getRotation(), p.rotation);
        // Checks both sides of the 1.0 s limit: the arrow is still there at 0.95 s and gone at
        // 1.05 s.
        seconds(0.95);
        EXPECT_EQ(arrows(g).size(), 1u);
        seconds(0.1);
        EXPECT_TRUE(arrows(g).empty());
    }

    // The tutorial batch: the first after 1.0 s, then one every 3.0 s.
    const int before = g->getEnemyCount();
    pressButton();
    EXPECT_EQ(hints->getTutorialStep(), 7);
    EXPECT_EQ(shownText(), hint("tutorial_7"));
    seconds(0.95);
    EXPECT_EQ(g->getEnemyCount(), before);
    seconds(0.1);
    EXPECT_EQ(g->getEnemyCount(), before + 1);
    // 4.05 s after the press, just past the second prey's time of 1.0 + 3.0 = 4.0 s.
    seconds(3.0);
    EXPECT_EQ(g->getEnemyCount(), before + 2);

    pressButton();
    EXPECT_EQ(hints->getTutorialStep(), SubMessage::kLastStep);
    EXPECT_FALSE(hints->isVisible());
    ASSERT_NE(helpLayer(g), nullptr);
    // The menu still answers that the tutorial is running.
    EXPECT_EQ(MenuLayer::tutorialStep(), SubMessage::kLastStep);
    tap({320, 568});
    EXPECT_EQ(helpLayer(g), nullptr);
    // A further press or event does nothing.
    postEvent(GameSetting::kTutorialEventButton);
    EXPECT_EQ(hints->getTutorialStep(), SubMessage::kLastStep);
    EXPECT_EQ(g->getDialogContainer()->getChildrenCount(), 0u);
}

// Each case goes to a step, posts an event that does not belong there and expects step, prey, text
// and visibility to stay as they were.
TEST_F(Tutorial, EventsOutOfTheirStepAreIgnored) {
    // (events that reach the step, the event then posted)
    const struct {
        // Events 0, 1 and 2 posted in order lead to steps 1, 2 and 3; an empty list leaves the
        // tutorial at step 0, not yet started.
        std::vector<int> reach;
        int event;
    } cases[] = {
        {{}, GameSetting::kTutorialEventEnemyTouched}, {{}, GameSetting::kTutorialEventButton},
        {{0}, GameSetting::kTutorialEventStart},       {{0}, GameSetting::kTutorialEventExpItemGot},
        {{0}, GameSetting::kTutorialEventButton},      {{0, 1}, GameSetting::kTutorialEventEnemyTouched},
        {{0, 1}, GameSetting::kTutorialEventButton},   {{0, 1, 2}, GameSetting::kTutorialEventExpItemGot},
        {{0, 1, 2}, GameSetting::kTutorialEventStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reach.size() << " steps, event " << c.event);
        engine::Director::getInstance().reset();
        // Observers left from the previous case would otherwise receive this case's events as
        // well.
        engine::NotificationCenter::getInstance().clear();
        MainGame* g = enterFirstStart();
        ASSERT_NE(g, nullptr);
        for (int e : c.reach) postEvent(e);
        const int step = hints->getTutorialStep();
        // Every event in the list must have been accepted, so the step equals their number.
        ASSERT_EQ(step, static_cast<int>(c.reach.size()));
        // Taken just before the event, so that only its own effect is compared.
        const int preyBefore = g->getEnemyCount();
        const std::string text = shownText();
        const bool visible = hints->isVisible();
        postEvent(c.event);
        EXPECT_EQ(hints->getTutorialStep(), step);
        EXPECT_EQ(g->getEnemyCount(), preyBefore);
        EXPECT_EQ(shownText(), text);
        EXPECT_EQ(hints->isVisible(), visible);
    }
}

// After each kind of start the normal game notifications are posted, and none of them may lead to
// a tutorial event or bring the step above 0.
TEST_F(Tutorial, OnlyAFirstStartHasOne) {
    // A first level-up during the tutorial ends it; a returning player and a restarted game
    // (level 1 after a clear) see no tutorial event.
    const struct {
        const char* name;
        int level;
        int clears;
        // Plays the tutorial up to step 3 and then levels up, so this case also checks that the
        // step falls back to 0.
        bool levelUpAtStep3;
    } cases[] = {
        {"first level-up", 1, 0, true},
        {"level 2", 2, 0, false},
        {"after a restart", 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        auto* data = common::DataManager::getInstance();
        data->setMainCharacterLevel(c.level);
        // Clears can only be added here and stay stored between cases, so the cases without one
        // come first; the last goes from 0 to 1.
        for (int i = data->getTotalGameClear(); i < c.clears; ++i) data->addTotalGameClear();
        MainGame* g = enterFirstStart();
        ASSERT_NE(g, nullptr);
        int posted = 0;
        // Counts the tutorial events that are posted. The counter's address serves as the
        // observer's identity, by which it is removed at the end of the case.
        engine::NotificationCenter::getInstance().addObserver(&posted, Notify::kTutorial, nullptr,
                                                              [&](engine::Ref*) { ++posted; });
        if (c.levelUpAtStep3) {
            post(Notify::kTutorialStart);
            for (int e : {GameSetting::kTutorialEventEnemyTouched, GameSetting::kTutorialEventExpItemGot}) postEvent(e);
            ASSERT_EQ(hints->getTutorialStep(), 3);
            // One item short of the first threshold (60): the next one levels up.
            data->setExp(57);
            post(Notify::kExpItemGet);
            frames(1);
            ASSERT_EQ(data->getMainCharacterLevel(), 2);
            // The events this test posted itself were counted too, so counting starts again here.
            posted = 0;
        }
        const int preyBefore = g->getEnemyCount();
        post(Notify::kTutorialStart);
        post(Notify::kExpItemGet);
        EXPECT_EQ(posted, 0);
        EXPECT_EQ(hints->getTutorialStep(), 0);
        EXPECT_EQ(MenuLayer::tutorialStep(), 0);
        EXPECT_FALSE(hints->isVisible());
        EXPECT_EQ(g->getEnemyCount(), preyBefore);
        // The observer refers to a local of this pass of the loop and has to go before that
        // variable does.
        engine::NotificationCenter::getInstance().removeAllObservers(&posted);
        data->setMainCharacterLevel(1);
    }
}

// Step 5 has no text of its own here: the step must still advance, with the fourth hint left
// standing.
TEST_F(Tutorial, AHintMissingFromTheTextsKeepsTheTextShownBefore) {
    // The shipped texts without "tutorial_5", first on the search path.
    auto folder = dir / "res";
    std::filesystem::create_directories(folder / "text");
    engine::ValueMap texts = common::GameData::loadMap("text/SubMessage.plist");
    std::ifstream in(engine::FileUtils::getInstance().fullPathForFilename("text/SubMessage.plist"));
    std::string plist((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "<string>tutorial_5</string>";
    // Guards the edit below, as std::string::replace throws when given npos as its position.
    ASSERT_NE(plist.find(key), std::string::npos);
    // Only the key is renamed, so the file stays valid and just the lookup of "tutorial_5" finds
    // nothing.
    plist.replace(plist.find(key), key.size(), "<string>tutorial_5_gone</string>");
    std::ofstream(folder / "text" / "SubMessage.plist") << plist;
    // Set before the scene is built, with the edited copy ahead of the shipped resources.
    engine::FileUtils::getInstance().setSearchPaths({folder.string(), engine::builtResourceDir()});

    MainGame* g = enterFirstStart();
    ASSERT_NE(g, nullptr);
    for (int e : {0, 1, 2, 3}) postEvent(e);
    ASSERT_EQ(hints->getTutorialStep(), 4);
    const std::string fourth = shownText();
    EXPECT_EQ(fourth, hint("tutorial_4"));
    // Hidden by hand so that being visible afterwards proves that step 5 shows the layer again,
    // even without a new text.
    hints->setVisible(false);
    postEvent(GameSetting::kTutorialEventButton);
    EXPECT_EQ(hints->getTutorialStep(), 5);
    EXPECT_EQ(shownText(), fourth);
    EXPECT_TRUE(hints->isVisible());
}

// Level 2 keeps the tutorial out of the way, so the overlay can come only from the help button.
TEST_F(Tutorial, HelpButtonOpensTheHelpOverlayAndTheMenuLayerStaysAMenuLayer) {
    common::DataManager::getInstance()->setMainCharacterLevel(2);
    MainGame* g = enterFirstStart();
    ASSERT_NE(g, nullptr);
    MenuLayer* menu = g->getMenuLayer();
    ASSERT_NE(menu, nullptr);
    engine::Node* help = menu->getChildByName("helpButton");
    ASSERT_NE(help, nullptr);
    tap(help);
    GameTopHelpLayer* overlay = helpLayer(g);
    ASSERT_NE(overlay, nullptr);
    // Both files name "MenuLayer"; each reader builds its own class.
    EXPECT_EQ(dynamic_cast<MenuLayer*>(g->getChildByTag(MainGameContract::kTagMenuLayer)), menu);
    engine::RefPtr<MenuLayer> another(MenuLayer::create());
    EXPECT_NE(another.get(), nullptr);
    // Its card and texts are there; a tap anywhere on it closes it and reaches nothing beneath.
    EXPECT_GT(overlay->getChildrenCount(), 1u);
    // The count before the closing tap; prey hit through the overlay would change it.
    const int preyBefore = g->getEnemyCount();
    tap({320, 568});
    EXPECT_EQ(helpLayer(g), nullptr);
    EXPECT_EQ(g->getEnemyCount(), preyBefore);
    EXPECT_EQ(g->getDialogContainer()->getChildrenCount(), 0u);
}

// The tutorial batch and a regular batch running at once (the countdown started by the first
// prey ends during the 46 s tutorial batch, or before a slow player reaches it): the field never
// holds more than the limit, and each batch runs to its end, so the field is full after both.
TEST_F(Tutorial, OverlappingTutorialAndRegularBatchesStayWithinTheLimit) {
    // The tutorial batch brings its first prey after 1 s and then one every 3 s, so 16 of them
    // take 1 + 15 × 3 = 46 s. Starting at 2.5 s it lasts until 48.5 s and overlaps the regular
    // batch; starting at 45 s it comes after the countdown.
    const struct {
        const char* name;
        double batchAfter;  // seconds from the first prey's touch to the tutorial batch
        int popAt30;        // prey popped 30 s after the touch (during the batch)
    } cases[] = {
        {"the countdown ends during the tutorial batch", 2.5, 0},
        {"prey popped before the countdown ends", 2.5, 3},
        {"the tutorial batch after the regular one", 45.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Director::getInstance().reset();
        engine::NotificationCenter::getInstance().clear();
        MainGame* g = enterFirstStart();
        ASSERT_NE(g, nullptr);
        const int limit = 16;
        int most = 0;
        double t = 0;
        // Advances one frame at a time so that a short excess over the limit is caught in most.
        // The clock t counts only frames run here and starts at the touch of the first prey; a
        // target already passed runs nothing.
        auto runTo = [&](double until) {
            for (; t < until; t += kFrame) {
                frames(1);
                most = std::max(most, g->getEnemyCount());
            }
        };
        post(Notify::kTutorialStart);
        auto first = prey(g);
        ASSERT_EQ(first.size(), 1u);
        tap(first[0]->getTouchButton());
        ASSERT_EQ(hints->getTutorialStep(), 2);
        runTo(c.batchAfter);
        // From step 2, event 2 leads to step 3 and the four presses to step 7, all without letting
        // time pass.
        for (int e : {2, 3, 3, 3, 3}) postEvent(e);
        ASSERT_EQ(hints->getTutorialStep(), 7);
        if (c.popAt30 > 0) runTo(30.0);
        for (int i = 0; i < c.popAt30; ++i) {
            // Collected again for each tap, because the prey on the field change in between.
            auto all = prey(g);
            ASSERT_FALSE(all.empty());
            tap(all.back()->getTouchButton());
            runTo(t + 1.0);  // the attack ends before the next tap counts
        }
        // The 46 s of the batch plus 4 s to spare: 52.5 s on the clock for the first two cases, 95
        // s for the third.
        runTo(c.batchAfter + 50.0);
        EXPECT_LE(most, limit);
        // Never too many is not enough: the field must also end up full, including the places
        // freed by popped prey, with no summons still waiting.
        EXPECT_EQ(g->getEnemyCount(), limit);
        EXPECT_EQ(g->getPendingSummons(), 0);
        EXPECT_TRUE(logs.contains("召喚上限:16"));  // the regular batch did start
        // Cleared so that the next case has to log the start of its own regular batch.
        logs.clear();
    }
}

}  // namespace
