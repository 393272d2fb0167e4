// The settings in the running game: opened by the menu's button over the real field, the music
// switch stopping and starting the field's track, and a restart from the settings bringing the
// field back to level 1 with the collection kept.
#include "GameFixture.h"

#include <string>

#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/RestartDialog.h"
#include "Classes/GameDialog/SettingDialog.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "engine/audio/Audio.h"
#include "engine/render/Label.h"

namespace {

class SettingsInGame : public GameTest {
protected:
    static common::DataManager* data() { return common::DataManager::getInstance(); }
    // Looks at the last child alone, so a dialog covered by another one is not found.
    template <class T>
    T* dialog() const {
        auto& all = g->getDialogContainer()->getChildren();
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
    // Compares a child before its descendants and returns the first match. The root must not be
    // null, as its children are read at once.
    static engine::Node* named(engine::Node* root, const std::string& name) {
        for (engine::Node* c : root->getChildren()) {
            if (c->getName() == name) return c;
            if (engine::Node* found = named(c, name)) return found;
        }
        return nullptr;
    }
    // Gives null when something other than the settings is on top after the opening time.
    SettingDialog* openSettings() {
        tap(g->getMenuLayer()->getChildByTag(MenuLayer::kSettings));
        seconds(0.6);
        return dialog<SettingDialog>();
    }
    MainGame* g = nullptr;
};

// The music is tried first because the restart closes the settings. After it, the form, level and
// experience are back at their start, while the clear, the waiting items and the opened story
// remain.
TEST_F(SettingsInGame, MusicSwitchesTheFieldsTrackAndARestartFromTheSettingsStartsTheRunAgain) {
    data()->setMainCharacterKey(engine::Value("4b"));
    data()->setMainCharacterLevel(4);
    data()->setExp(120);
    data()->addTotalGameClear();
    data()->addItemExpAppear(3);
    data()->setOpenStory("sub_evolution_4b_33", true);
    runScene(MainGame::createScene());
    seconds(0.5);
    g = MainGame::getRunning();
    ASSERT_NE(g, nullptr);
    engine::RecordingAudioEngine* audio = engine::Audio::recording();
    ASSERT_NE(audio, nullptr);
    const std::string fieldTrack = audio->currentMusic();
    // A field without music would let the check for silence below pass for no reason.
    ASSERT_FALSE(fieldTrack.empty());

    SettingDialog* settings = openSettings();
    ASSERT_NE(settings, nullptr);
    tap(settings->getBgmControl());
    EXPECT_EQ(audio->currentMusic(), "");
    // The second tap on the same control has to bring the track back, not just allow later music.
    tap(settings->getBgmControl());
    EXPECT_EQ(audio->currentMusic(), "Sounds/game.mp3");

    tap(settings->getRestartControl());
    seconds(0.5);
    RestartDialog* question = dialog<RestartDialog>();
    ASSERT_NE(question, nullptr);
    // The question has taken the place of the settings: one dialog is open, not two on top of each
    // other.
    EXPECT_EQ(g->getDialogContainer()->getChildrenCount(), 1u);
    tap(named(question, "restart"));
    frames(2);
    EXPECT_EQ(g->getDialogContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(data()->getMainCharacterKey().asString(), "1");
    EXPECT_EQ(data()->getMainCharacterLevel(), 1);
    EXPECT_EQ(data()->getCurrentExp(), 0);
    // rfind from position 0 tests for a prefix, so the new level's threshold is left open.
    EXPECT_EQ(g->getMenuLayer()->getStatusExpLabel()->getString().rfind("EXP 0 / ", 0), 0u);
    EXPECT_FALSE(g->isEventRunning());
    EXPECT_TRUE(g->getMenuLayer()->isVisible());
    EXPECT_EQ(data()->isItemExpAppear(), 3);
    EXPECT_TRUE(data()->openedStory("sub_evolution_4b_33"));
    EXPECT_EQ(data()->getTotalGameClear(), 1);
    // Opening the settings once more shows that the restarted field still takes taps on its menu.
    EXPECT_NE(openSettings(), nullptr) << "the settings open again on the new run";
}

}  // namespace
