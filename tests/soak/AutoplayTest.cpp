#include "game/GameFixture.h"

#include "Classes/Autoplay.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/Loading.h"
#include "Classes/MainGame.h"
#include "Classes/TalkPreview.h"
#include "engine/io/FileUtils.h"

namespace {

class AutoplayDialogs : public GameTest {
protected:
    void TearDown() override {
        Autoplay::getInstance().stop();
        GameTest::TearDown();
    }
};

// A dialog left open stops the autoplayer for the rest of the run: every later act only taps at
// it. The message shown after ten taps on the reservation item closes only by its button.
TEST_F(AutoplayDialogs, ClosesMessagesByTapAndByTheirCloseButton) {
    auto* data = common::DataManager::getInstance();
    data->setMainCharacterLevel(2);
    // A countdown just started: no prey come while the dialog is open.
    data->setEnemyPrevSummonsTime(common::CommFunc::getNowTime());
    runScene(MainGame::createScene());
    MainGame* game = MainGame::getRunning();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(runUntil([&] { return game->isTouchReady(); }, 1.0));

    for (bool closeButtonMode : {false, true}) {
        SCOPED_TRACE(closeButtonMode ? "close button" : "tap to close");
        ASSERT_TRUE(ModalLayer::open(GeneralDialogCreator::createLayer("review_item_present", closeButtonMode)));
        ASSERT_EQ(game->getDialogContainer()->getChildrenCount(), 1u);
        Autoplay::getInstance().start();
        EXPECT_TRUE(runUntil([&] { return game->getDialogContainer()->getChildrenCount() == 0; }, 3.0));
        Autoplay::getInstance().stop();
    }
}

// A fresh install: the loading screen hands over to the opening and the first start, and the
// player reads the opening, taps through the welcome conversation and gets through
// the tutorial by its own taps (the text box, the prey, the items, the tutorial button, the help
// overlay) and then plays on, collecting more.
TEST_F(AutoplayDialogs, GetsThroughTheTutorialFromAFreshStoreAndPlaysOn) {
    engine::Random::getInstance().seed(1);
    runScene(Loading::createScene());
    Autoplay::getInstance().start();
    ASSERT_TRUE(runUntil([&] { return MainGame::getRunning() != nullptr; }, 180.0));
    MainGame* game = MainGame::getRunning();
    ASSERT_TRUE(runUntil([&] { return game->getSubMessage() && game->getSubMessage()->getTutorialStep() > 0; }, 120.0));
    ASSERT_TRUE(runUntil(
        [&] {
            return game->getSubMessage()->getTutorialStep() == SubMessage::kLastStep &&
                   game->getDialogContainer()->getChildrenCount() == 0;
        },
        120.0));
    EXPECT_FALSE(game->getSubMessage()->isVisible());
    auto* data = common::DataManager::getInstance();
    const int collected = data->getTotalExpItem();
    seconds(60);
    EXPECT_GT(data->getTotalExpItem(), collected);
    EXPECT_GT(Autoplay::getInstance().getTaps(), 0);
}

class AutoplayModel : public AutoplayDialogs {
protected:
    void TearDown() override {
        Autoplay::getInstance().stop();
        Autoplay::getInstance().setModel({});
        AutoplayDialogs::TearDown();
    }
};

// The question of a form is answered with the branch it was told, whatever the seed would draw.
TEST_F(AutoplayModel, AnswersTheQuestionWithTheBranchItWasTold) {
    struct Case {
        int branch;
        const char* form;
    };
    for (const Case& c : {Case{1, "4a"}, Case{2, "4b"}}) {
        SCOPED_TRACE(c.form);
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            testsupport::resetEngineState();
            engine::Random::getInstance().seed(seed);
            auto* data = common::DataManager::getInstance();
            data->setMainCharacterLevel(3);
            data->setMainCharacterKey(engine::Value("3"));
            data->setEnemyPrevSummonsTime(common::CommFunc::getNowTime());
            runScene(MainGame::createScene());
            MainGame* game = MainGame::getRunning();
            ASSERT_TRUE(runUntil([&] { return game->isTouchReady(); }, 1.0));
            Autoplay::Model model;
            model.reaction = 0.3;
            model.answers = {{"3", c.branch}};
            Autoplay::getInstance().setModel(model);
            Autoplay::getInstance().start();
            game->levelUpTalkEnd(nullptr);
            EXPECT_TRUE(runUntil([&] { return data->getMainCharacterLevel() == 4; }, 30.0));
            EXPECT_EQ(data->getMainCharacterKey().asString(), c.form) << "seed " << seed;
            Autoplay::getInstance().stop();
        }
    }
}

// A reader lets each line type out and reads it before tapping on, so a conversation takes at
// least its characters over the reading speed; tapping through takes far less.
TEST_F(AutoplayModel, ReadsEachLineAtItsReadingSpeed) {
    const std::string key = "tutorial_text_1";
    const engine::ValueMap script = engine::FileUtils::getInstance().getValueMapFromFile("text/commText.plist");
    int characters = 0;
    for (const auto& [number, line] : script.at(key).asValueMap().at("serifDic").asValueMap()) {
        (void)number;
        for (unsigned char ch : line.asValueMap().at("serif").asString()) characters += (ch & 0xC0) != 0x80;
    }
    ASSERT_GT(characters, 20);
    auto playSeconds = [&](double cps) {
        testsupport::resetEngineState();
        std::string problem;
        runScene(TalkPreview::createScene(key, 0, problem));
        Autoplay::Model model;
        model.reaction = 0.2;
        model.spread = 0;
        model.readCps = cps;
        Autoplay::getInstance().setModel(model);
        Autoplay::getInstance().start();
        int frames = 0;
        while (!engine::Director::getInstance().isEnded() && frames < 60 * 600) {
            this->frames(1);
            ++frames;
        }
        Autoplay::getInstance().stop();
        EXPECT_TRUE(engine::Director::getInstance().isEnded()) << "read at " << cps;
        return frames / 60.0;
    };
    const double skipped = playSeconds(0);
    const double read = playSeconds(4);
    EXPECT_GE(read, characters / 4.0);
    EXPECT_LT(skipped, characters / 4.0 / 2);
}

}  // namespace
