// The daily bonus on the real main scene: granted on the first entry of each local day, at the
// turn of the day in two zones (at entry and back in the foreground), once whatever becomes of
// its dialog (a killed session, a second check), and found after a fade into the game.
#include "GameFixture.h"
#include "StorySupport.h"

#include "Classes/AppDelegate.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/GameDialog/DailyBonusDialog.h"
#include "Classes/MainGame.h"
#include "Classes/MainGameContract.h"
#include "Classes/Opening.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/TransitionScene.h"

namespace {

class DailyBonus : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        common::SimFunc::setDailyBonusDialogHooks({});  // the real dialog
        data().setMainCharacterLevel(2);                // past the tutorial's first run
    }
    static common::DataManager& data() { return *common::DataManager::getInstance(); }
    static DailyBonusDialog* shown() {
        MainGame* game = MainGame::getRunning();
        engine::Node* container = game ? game->getChildByTag(MainGameContract::kTagDialogContainer) : nullptr;
        if (!container) return nullptr;
        DailyBonusDialog* found = nullptr;
        int count = 0;
        for (engine::Node* c : container->getChildren())
            if (auto* d = dynamic_cast<DailyBonusDialog*>(c)) found = d, ++count;
        EXPECT_LE(count, 1) << "two daily bonus dialogs";
        return found;
    }
    void enterGame() {
        runScene(MainGame::createScene());
        seconds(0.5);
    }
    void close(DailyBonusDialog* d) {
        ASSERT_TRUE(d->isReady());
        auto* button = d->getDialogBase()->getChildByName("closeButton");
        ASSERT_NE(button, nullptr);
        tap(button);
        frames(1);
    }
    struct Counts {
        int days, bells;
        bool operator==(const Counts&) const = default;
    };
    static Counts counts() { return {data().getTotalAppLaunch(), data().isItemExpAppear()}; }
};

struct Zone {
    const char* name;
    double lastMinute;  // 23:59:00 local
    const char* today;
    const char* tomorrow;
};

TEST_F(DailyBonus, GrantedOncePerLocalDayAtEntryAndInTheForeground) {
    const Zone zones[] = {{"UTC", 1709683140.0, "sim_daily_bonus_2024-3-5", "sim_daily_bonus_2024-3-6"},
                          {"Asia/Tokyo", 1709996340.0, "sim_daily_bonus_2024-3-9", "sim_daily_bonus_2024-3-10"}};
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.name);
        engine::Director::getInstance().reset();
        engine::Clock::getInstance().setTimeZone(z.name);
        engine::Clock::getInstance().useVirtualTime(z.lastMinute);
        AppDelegate app;
        const Counts before = counts();

        enterGame();
        DailyBonusDialog* first = shown();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(store().getBoolForKey(z.today, false));
        EXPECT_FALSE(store().getBoolForKey(z.tomorrow, false));
        EXPECT_EQ(counts(), (Counts{before.days + 1, before.bells + 1}));
        close(first);
        EXPECT_EQ(shown(), nullptr);

        // Away and back within the same day: nothing.
        away(30);
        seconds(0.5);
        EXPECT_EQ(shown(), nullptr);
        EXPECT_EQ(counts(), (Counts{before.days + 1, before.bells + 1}));

        // Back at 00:00 local: the new day's bonus.
        away(30);
        seconds(0.5);
        DailyBonusDialog* second = shown();
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(store().getBoolForKey(z.tomorrow, false));
        EXPECT_EQ(counts(), (Counts{before.days + 2, before.bells + 2}));
        close(second);

        // Opening the game again on that day: nothing.
        engine::Director::getInstance().reset();
        enterGame();
        EXPECT_EQ(shown(), nullptr);
        EXPECT_EQ(counts(), (Counts{before.days + 2, before.bells + 2}));
    }
}

TEST_F(DailyBonus, ASessionEndedWhileItShowsKeepsTheOneGrant) {
    enterGame();
    ASSERT_NE(shown(), nullptr);
    const Counts granted = counts();
    EXPECT_EQ(granted, (Counts{1, 1}));
    // The process ends with the dialog open; the next launch reads the same store.
    engine::Director::getInstance().reset();
    engine::UserDefault::openAt((dir / "UserDefault.sqlite").string());
    enterGame();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(counts(), granted);
    EXPECT_TRUE(data().isGrantDailyBonus());
}

TEST_F(DailyBonus, ClosingPlaysTheCancelSoundAndWritesNothing) {
    auto recording = std::make_unique<engine::RecordingAudioEngine>();
    engine::RecordingAudioEngine* audio = recording.get();
    engine::Audio::set(std::move(recording));
    enterGame();
    DailyBonusDialog* d = shown();
    ASSERT_NE(d, nullptr);
    const Counts granted = counts();
    audio->clear();
    close(d);
    seconds(0.5);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(counts(), granted);
    bool cancelled = false;
    for (const auto& c : audio->callsOf("playEffect")) cancelled = cancelled || c.path == "Sounds/cancell.mp3";
    EXPECT_TRUE(cancelled);
    engine::Audio::set(nullptr);
}

TEST_F(DailyBonus, FoundAfterAFadeIntoTheGame) {
    runScene(engine::Scene::create());
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(2.0f, MainGame::createScene(), engine::Color3B::WHITE));
    seconds(2.5);
    ASSERT_NE(MainGame::getRunning(), nullptr);
    EXPECT_NE(shown(), nullptr);
    EXPECT_TRUE(data().isGrantDailyBonus());
}

TEST_F(DailyBonus, FoundAfterThePrologueReplayedFadesIntoTheGame) {
    runScene(Opening::createScene(false));
    Opening* o = Opening::getRunning();
    ASSERT_NE(o, nullptr);
    // Every text, then the tap that leaves through the white fade.
    for (int text = 1; text <= 10 && Opening::getRunning(); ++text) {
        ASSERT_TRUE(storytest::waitForTouch(*this, o));
        tap(storytest::kAnywhere);
        tap(storytest::kAnywhere);
    }
    ASSERT_TRUE(runUntil([] { return MainGame::getRunning() != nullptr && shown() != nullptr; }, 10.0));
    EXPECT_TRUE(data().isGrantDailyBonus());
    EXPECT_EQ(counts(), (Counts{1, 1}));
}

}  // namespace
