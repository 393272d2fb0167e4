// The settings: each switch stored and applied at once and still so after the game restarts,
// the click rules of the two switches, the credits page, the store page and the official
// account as host calls, the restart button before and after the first game clear, and the
// daily bonus check on closing.
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/RestartDialog.h"
#include "Classes/GameDialog/SettingDialogCreator.h"
#include "Classes/Platform/RecordingHostBridge.h"

using namespace dialogs_test;
using Call = Ext::RecordingHostBridge::Call;

namespace {

// Drives the settings by taps and looks at the effect from several sides: the stored value, the
// audio record, the host record and the picture on the switch. The store lies in the fixture's
// directory, which lets a test reopen it to stand for a new session.
class SettingDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        host = Ext::RecordingHostBridge::install();
        // Stands in for the daily bonus: the first hook answers false and the second only counts,
        // so a test can tell whether closing ran the check without a real dialog opening.
        common::SimFunc::setDailyBonusDialogHooks({[] { return false; }, [this] { ++dailyBonusShown; }});
    }
    void TearDown() override {
        // The hook captures this and has to be taken out before the fixture goes.
        common::SimFunc::setDailyBonusDialogHooks({});
        Ext::HostBridge::install(nullptr);
        DialogTest::TearDown();
    }
    // Waits until the dialog takes taps, then empties the audio record, so later sound lists hold
    // only what the test's own taps caused. The host record is left as it is.
    engine::RefPtr<SettingDialog> opened() {
        engine::RefPtr<SettingDialog> d(SettingDialogCreator::createLayer());
        EXPECT_TRUE(ModalLayer::open(d));
        seconds(0.5);
        EXPECT_TRUE(d->isReady());
        audio->clear();
        return d;
    }
    // Searches the whole tree depth first and gives the first node of that name, or null when
    // there is none. It suits buttons the dialog has no getter for.
    static engine::Node* named(SettingDialog* d, const char* name) {
        engine::Node* found = nullptr;
        // Held in a std::function because the lambda calls itself and needs a name to do so.
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            if (found) return;
            if (n->getName() == name) found = n;
            for (engine::Node* c : n->getChildren()) walk(c);
        };
        walk(d);
        return found;
    }
    // Which picture the switch shows, in both states that must agree.
    static std::string switchShows(engine::ControlButton* control) {
        // Gives the frame name shown by both the normal and the highlighted background. When the
        // two differ, or neither shows a switch picture, the result is an empty string, which
        // fails every comparison in the tests.
        auto& cache = engine::SpriteFrameCache::getInstance();
        std::string shown;
        for (const char* name : {SettingDialog::kSwitchOnFrame, SettingDialog::kSwitchOffFrame}) {
            engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            auto* normal = control->getBackgroundSpriteForState(engine::Control::State::NORMAL);
            auto* lit = control->getBackgroundSpriteForState(engine::Control::State::HIGHLIGHTED);
            if (frame && normal && lit && normal->isFrameDisplayed(frame) && lit->isFrameDisplayed(frame)) shown = name;
        }
        return shown;
    }
    // A new session on the same store: the process ends and the game starts again.
    void restartTheGame() { engine::UserDefault::openAt((dir / "UserDefault.sqlite").string()); }

    common::DataManager& data() { return *common::DataManager::getInstance(); }
    std::vector<std::string> music(const char* op) const {
        std::vector<std::string> out;
        for (const auto& c : audio->callsOf(op)) out.push_back(c.path);
        return out;
    }

    Ext::RecordingHostBridge* host = nullptr;
    int dailyBonusShown = 0;
};

TEST_F(SettingDialogTest, MusicSwitchStoresStopsAndStartsAtOnceAndSurvivesARestartOfTheGame) {
    // Starts the game track first, so that switching off has something to stop.
    common::Sounds::playBgm();
    engine::RefPtr<SettingDialog> d = opened();
    ASSERT_NE(d->getBgmControl(), nullptr);
    EXPECT_EQ(switchShows(d->getBgmControl()), "on_bt.png");

    tap(d->getBgmControl());
    EXPECT_FALSE(data().isBgmEnable());
    // Reads the store directly, past DataManager, to show that the value was written at once and
    // not when the dialog closes.
    EXPECT_EQ(engine::UserDefault::getInstance().getValueForKey("sim_bgm_enable"), engine::Value(false));
    EXPECT_EQ(audio->currentMusic(), "") << "the track stops at once";
    // "stop" takes the place of a path once the music is switched off.
    EXPECT_EQ(data().getPlayingBgmPath(), "stop");
    EXPECT_TRUE(effectsPlayed().empty()) << "switching music off makes no click";
    EXPECT_EQ(switchShows(d->getBgmControl()), "off_bt.png");

    // Reopening the store makes the next answers come from what was saved, not from what the last
    // session had in memory.
    restartTheGame();
    EXPECT_FALSE(data().isBgmEnable());
    common::Sounds::playBgm();
    EXPECT_EQ(audio->currentMusic(), "") << "music stays off in the next session";
    // The first dialog was never closed, so the second opens over it, and the tap below must reach
    // the upper one.
    engine::RefPtr<SettingDialog> next = opened();
    EXPECT_EQ(switchShows(next->getBgmControl()), "off_bt.png");

    tap(next->getBgmControl());
    EXPECT_TRUE(data().isBgmEnable());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"});
    // The test does not ask for music after this tap; the switch itself starts the game track
    // again.
    EXPECT_EQ(audio->currentMusic(), "Sounds/game.mp3");
    EXPECT_TRUE(audio->isMusicLooping());
    EXPECT_EQ(switchShows(next->getBgmControl()), "on_bt.png");
    EXPECT_EQ(next->getParent(), container) << "the switches leave the dialog open";
}

TEST_F(SettingDialogTest, EffectsSwitchClicksOnceEitherWayStopsEffectsAndSurvivesARestartOfTheGame) {
    engine::RefPtr<SettingDialog> d = opened();
    ASSERT_NE(d->getSeControl(), nullptr);
    // An effect has to be sounding before the tap, or the stop counted below would prove nothing.
    // The record is then emptied so that this start is not taken for the click.
    common::Sounds::playSE("Sounds/levelup.mp3");
    ASSERT_EQ(audio->activeEffectCount(), 1u);
    audio->clear();

    tap(d->getSeControl());
    EXPECT_FALSE(data().isSeEnable());
    EXPECT_EQ(engine::UserDefault::getInstance().getValueForKey("sim_se_enable"), engine::Value(false));
    EXPECT_EQ(audio->callsOf("stopAllEffects").size(), 1u) << "what was sounding stops";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"}) << "the last click heard";
    EXPECT_EQ(switchShows(d->getSeControl()), "off_bt.png");
    audio->clear();
    // Effects are asked for while switched off, and the record, emptied just above, must stay
    // empty.
    common::Sounds::playSE("Sounds/levelup.mp3");
    EXPECT_TRUE(effectsPlayed().empty()) << "effects off applies at once";

    restartTheGame();
    common::Sounds::playSE("Sounds/levelup.mp3");
    EXPECT_TRUE(effectsPlayed().empty()) << "effects stay off in the next session";
    engine::RefPtr<SettingDialog> next = opened();
    EXPECT_EQ(switchShows(next->getSeControl()), "off_bt.png");
    tap(next->getSeControl());
    EXPECT_TRUE(data().isSeEnable());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"})
        << "the click before switching on is silent, the one after is heard";
    EXPECT_EQ(switchShows(next->getSeControl()), "on_bt.png");
}

TEST_F(SettingDialogTest, TheStorePageAndTheOfficialAccountGoOutThroughTheHost) {
    engine::RefPtr<SettingDialog> d = opened();
    ASSERT_NE(d->getReviewControl(), nullptr);
    // Both taps are made before any check because the host calls are compared as one list. It
    // shows that the review button only opens its page, while the account button opens its page
    // and then tracks the event, in that order.
    tap(d->getReviewControl());
    tap(named(d, "accountControl"));
    EXPECT_EQ(host->calls(),
              (std::vector<Call>{
                  {"showOpenUrl", {engine::Value(common::CommFunc::reviewUrl())}},
                  {"showOpenUrl", {engine::Value(engine::buildSetting(engine::BuildSetting::OfficialAccountUrl))}},
                  {"trackEvent", {engine::Value("OfficialTwitter"), engine::Value("Show"), engine::Value("Twitter")}},
              }));
    // Ties the address to the build's own package, so a page for some other app would not pass.
    EXPECT_NE(common::CommFunc::reviewUrl().find(engine::buildSetting(engine::BuildSetting::StorePackage)),
              std::string::npos);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>(2, "Sounds/button00.mp3"));
    EXPECT_FALSE(data().isReviewed()) << "the settings' review button does not count as reviewed";
    EXPECT_EQ(d->getParent(), container);
}

TEST_F(SettingDialogTest, CloseOnTheCreditsGoesBackAndOnlyTheSettingsPageClosesWithTheDailyBonusCheck) {
    engine::RefPtr<SettingDialog> d = opened();
    ASSERT_NE(d->getCredits(), nullptr);
    ASSERT_NE(d->getDialogNames(), nullptr);
    engine::Node* settingsTitle = d->getDialogNames()->getChildByTag(SettingDialog::kSettingsTitleTag);
    engine::Node* creditsTitle = d->getDialogNames()->getChildByTag(SettingDialog::kCreditsTitleTag);
    ASSERT_NE(settingsTitle, nullptr);
    ASSERT_NE(creditsTitle, nullptr);
    // Reads four flags anew at each call: settings title, settings page, credits title, credits
    // page. Settings showing is {true, true, false, false} and credits showing is the reverse, so
    // a title out of step with its page is caught.
    auto page = [&] {
        return std::vector<bool>{settingsTitle->isVisible(), d->getSettings()->isVisible(), creditsTitle->isVisible(),
                                 d->getCredits()->isVisible()};
    };
    EXPECT_EQ(page(), (std::vector<bool>{true, true, false, false}));

    tap(d->getCreditControl());
    EXPECT_EQ(page(), (std::vector<bool>{false, false, true, true}));
    // Aims at the music switch while its page is hidden. Had the tap gone through, the music would
    // now be off and a sound would be missing or added in the list at the end.
    tap(d->getBgmControl());
    EXPECT_TRUE(data().isBgmEnable()) << "the hidden settings page takes no tap";

    // The same button has two meanings. On the credits it only turns back to the settings, so the
    // dialog keeps its parent and no bonus check runs; the next press, on the settings, closes and
    // runs it once.
    tap(named(d, "closeButton"));
    EXPECT_EQ(page(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(d->getParent(), container);
    EXPECT_EQ(dailyBonusShown, 0);

    tap(named(d, "closeButton"));
    EXPECT_EQ(d->getParent(), nullptr);
    EXPECT_EQ(dailyBonusShown, 1);
    // One click for opening the credits and one cancel sound for each press of close. The tap on
    // the hidden switch added nothing.
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"Sounds/button00.mp3", "Sounds/cancell.mp3", "Sounds/cancell.mp3"}));
    tapField(0);
    // The count of one also shows that none of the earlier taps fell through the open dialog to
    // the field.
    EXPECT_EQ(fieldTaps, (std::vector<int>{1, 0})) << "closed, the field is free again";
}

TEST_F(SettingDialogTest, RestartIsGreyAndDeadBeforeTheFirstClearAndLeadsToTheOneStepQuestionAfter) {
    int restarts = 0;
    // The lambda refers to the local counter, so the observer is removed at the end of the test,
    // before the counter goes out of scope.
    engine::NotificationCenter::getInstance().addObserver(this, Notify::kRestart, nullptr,
                                                          [&restarts](engine::Ref*) { ++restarts; });
    engine::RefPtr<SettingDialog> locked = opened();
    ASSERT_NE(locked->getRestartControl(), nullptr);
    EXPECT_FALSE(locked->getRestartControl()->isEnabled());
    EXPECT_EQ(locked->getRestartControl()->getColor(), (engine::Color3B{140, 140, 140}));
    EXPECT_TRUE(named(locked, SettingDialog::kRestartHintName)->isVisible());
    tap(locked->getRestartControl());
    frames(2);
    EXPECT_EQ(locked->getParent(), container);
    // The one child is the settings dialog itself, so the tap on the grey button opened no
    // question.
    EXPECT_EQ(container->getChildrenCount(), 1u);
    EXPECT_TRUE(effectsPlayed().empty());
    // The locked dialog has to leave the container, because the checks below expect a single child
    // and take it by index 0.
    locked->hide();
    frames(1);

    // The clear is counted before the second dialog is made, so that it is built with the button
    // unlocked.
    data().addTotalGameClear();
    engine::RefPtr<SettingDialog> d = opened();
    EXPECT_TRUE(d->getRestartControl()->isEnabled());
    EXPECT_EQ(d->getRestartControl()->getColor(), engine::Color3B::WHITE);
    EXPECT_FALSE(named(d, SettingDialog::kRestartHintName)->isVisible());
    tap(d->getRestartControl());
    EXPECT_EQ(d->getParent(), nullptr);
    // The settings have gone and the question is the container's only child, so the two are not
    // stacked.
    ASSERT_EQ(container->getChildrenCount(), 1u);
    auto* question = dynamic_cast<RestartDialog*>(container->getChildren().at(0));
    ASSERT_NE(question, nullptr);
    // The value 1 marks the question as opened from the settings: its confirming text is already
    // up, and a single press on restart posts the notification.
    EXPECT_EQ(question->getSingleStep(), 1);
    seconds(0.3);
    EXPECT_TRUE(question->getConfirmText()->isVisible());
    tap(question->getDialogBase()->getChildByName("restart"));
    EXPECT_EQ(restarts, 1) << "from the settings one press confirms";
    EXPECT_EQ(dailyBonusShown, 0) << "leaving for the question is not a close";
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

}  // namespace
