// The review prompt in the evolution's place: its two pages, the store page and "reviewed" once
// the player goes there, its close running the evolution's close steps (with or without the
// after-evolution conversation, which outlives it), the touches it lets through, and the prompt
// coming back after an evolution only while the player has not reviewed.
#include "DialogFixture.h"

#include <string>
#include <vector>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/GameDialog/EvolutionDialogCreator.h"
#include "Classes/GameDialog/ReviewDialogCreator.h"
#include "Classes/Platform/RecordingHostBridge.h"

using namespace dialogs_test;
using common::DataManager;
using Call = Ext::RecordingHostBridge::Call;

namespace {

// Fixture for the review prompt. Host calls are recorded, and heard collects the two evolution
// notifications in the order they arrive, so a test can tell which close steps have run and which
// are still waiting on a conversation.
class ReviewDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        host = Ext::RecordingHostBridge::install();
        // The lambda copies name, since the loop variable is gone by the time a notification
        // arrives.
        for (const char* name : {Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd})
            engine::NotificationCenter::getInstance().addObserver(
                this, name, nullptr, [this, name](engine::Ref*) { heard.push_back(name); });
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        Ext::HostBridge::install(nullptr);
        DialogTest::TearDown();
    }
    // Sets the state that decides whether a conversation follows the close. In the cases below,
    // form 4a with branch 1 leads to evolution_4a_1, while form 5a with branch 1 has none.
    static void store(const std::string& form, int level, int branch) {
        DataManager* data = DataManager::getInstance();
        data->setMainCharacterKey(engine::Value(form));
        data->setMainCharacterLevel(level);
        data->setEvolutionChoiced(branch);
    }
    // Held by its container only, as the evolution dialog leaves it.
    ReviewDialog* opened() {
        ReviewDialog* d = ReviewDialogCreator::createLayer();
        EXPECT_TRUE(ModalLayer::open(d));
        seconds(0.3);
        audio->clear();
        return d;
    }
    // Searches depth first: each child is compared before its own subtree, and the first match
    // wins. The root itself is not compared, and null means that the name is nowhere below it. The
    // depth is needed because the callers name both pages and the buttons within them.
    static engine::Node* child(engine::Node* root, const std::string& name) {
        for (engine::Node* c : root->getChildren()) {
            if (c->getName() == name) return c;
            if (engine::Node* found = child(c, name)) return found;
        }
        return nullptr;
    }
    ReviewDialog* shownReview() const {
        return container->getChildrenCount() == 1 ? dynamic_cast<ReviewDialog*>(container->getChildren().at(0))
                                                  : nullptr;
    }

    Ext::RecordingHostBridge* host = nullptr;
    std::vector<std::string> heard;
};

struct CloseCase {
    const char* name;
    const char* form;
    int level;
    int branch;
    bool enjoyFirst;      // "onFun", then "onItsOk"; otherwise "onNot" on the first page
    const char* talkKey;  // the after-evolution conversation, or null
};

// Adds the case table to the fixture; the plain tests below use ReviewDialogTest directly and run
// once.
class ReviewClose : public ReviewDialogTest, public ::testing::WithParamInterface<CloseCase> {};

// Both ways of declining must end alike. Without a conversation the two notifications come at
// once, in order. With one, the close is posted first and the end of the talk only after the
// player has read it through.
TEST_P(ReviewClose, RunsTheEvolutionCloseStepsAndLeavesTheReviewDue) {
    const CloseCase& c = GetParam();
    store(c.form, c.level, c.branch);
    ReviewDialog* d = opened();
    if (c.enjoyFirst) {
        tap(child(d, "funButton"));
        // The second page needs time to replace the first before its button can be tapped.
        seconds(0.7);
        tap(child(d, "laterButton"));
    } else {
        tap(child(d, "notButton"));
    }
    EXPECT_EQ(container->getChildrenCount(), 0u);
    EXPECT_EQ(effectsPlayed().back(), "Sounds/cancell.mp3");
    EXPECT_FALSE(DataManager::getInstance()->isReviewed()) << "declining leaves the prompt due";
    EXPECT_TRUE(host->callsOf("showOpenUrl").empty());
    if (!c.talkKey) {
        EXPECT_EQ(heard, (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
        EXPECT_EQ(talk(), nullptr);
        // The remaining checks concern the conversation, which this case does not have.
        return;
    }
    EXPECT_EQ(heard, std::vector<std::string>{Notify::kEvolutionDialogClose});
    ASSERT_NE(talk(), nullptr);
    EXPECT_EQ(talk()->getKey(), c.talkKey);
    EXPECT_EQ(talk()->getLocalZOrder(), MainGameContract::kZTalkLayer);
    EXPECT_TRUE(talk()->isDark());
    frames(3);  // the review dialog is released while the conversation plays on
    readTalkToTheEnd();
    EXPECT_EQ(talk(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
}

// Crosses the two ways out with a form that has a conversation and one that has none. The names
// become part of the test names and must differ.
INSTANTIATE_TEST_SUITE_P(Cases, ReviewClose,
                         ::testing::Values(CloseCase{"NotOnTheFirstPage", "5a", 5, 1, false, nullptr},
                                           CloseCase{"LaterAfterEnjoying", "5a", 5, 1, true, nullptr},
                                           CloseCase{"WithTheAfterEvolutionTalk", "4a", 4, 1, true, "evolution_4a_1"},
                                           CloseCase{"NotWithTheAfterEvolutionTalk", "4a", 4, 1, false,
                                                     "evolution_4a_1"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReviewDialogTest, EnjoyingLeadsToTheStorePageWhichCountsAsReviewedOnce) {
    ReviewDialog* d = opened();
    engine::Node* askPage = child(d, "askPage");
    engine::Node* thanksPage = child(d, "thanksPage");
    ASSERT_NE(askPage, nullptr);
    ASSERT_NE(thanksPage, nullptr);
    EXPECT_TRUE(askPage->isVisible());
    EXPECT_FALSE(thanksPage->isVisible());
    tap(child(d, "funButton"));
    seconds(0.7);
    EXPECT_FALSE(askPage->isVisible());
    EXPECT_TRUE(thanksPage->isVisible());

    auto* review = dynamic_cast<engine::ControlButton*>(child(d, "reviewButton"));
    ASSERT_NE(review, nullptr);
    // This one tap has to store the reviewed mark, send a single host call, and leave the button
    // disabled and grey.
    tap(review);
    EXPECT_TRUE(DataManager::getInstance()->isReviewed());
    EXPECT_EQ(host->calls(), (std::vector<Call>{{"showOpenUrl", {engine::Value(common::CommFunc::reviewUrl())}}}));
    EXPECT_FALSE(review->isEnabled());
    EXPECT_EQ(review->getColor(), (engine::Color3B{140, 140, 140}));
    EXPECT_EQ(shownReview(), d) << "the dialog stays open";
    // The second tap adds neither a host call nor a sound. The two clicks compared below belong to
    // the fun button and the first press here.
    tap(review);
    EXPECT_EQ(host->calls().size(), 1u) << "a greyed button opens nothing";
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/button00.mp3", "Sounds/button00.mp3"}));
    EXPECT_TRUE(heard.empty()) << "nothing closes until the player leaves the prompt";
}

TEST_F(ReviewDialogTest, TouchesOutsideItsButtonsReachTheField) {
    ReviewDialog* d = opened();
    // Unlike a dialog that takes every touch, this one must let both taps through, so each counter
    // reads 1.
    tapField(0);  // under the dialog's middle
    tapField(1);  // in a corner
    EXPECT_EQ(fieldTaps, (std::vector<int>{1, 1}));
    EXPECT_EQ(shownReview(), d);
}

TEST_F(ReviewDialogTest, AnEvolutionShowsThePromptUntilThePlayerHasBeenToTheStore) {
    // This form has no conversation, so both notifications arrive directly at the close and heard
    // can be compared straight away.
    store("5a", 5, 1);
    // Plays one evolution from opening to close and leaves whatever follows on screen. Clearing
    // heard first makes each comparison cover a single evolution. A failed assertion in here
    // leaves only the lambda, so callers check the outcome themselves.
    auto closeAnEvolution = [this] {
        heard.clear();
        EvolutionDialog* evolution = EvolutionDialogCreator::createLayer("5a");
        ASSERT_TRUE(ModalLayer::open(evolution));
        // The evolution needs longer than the prompt before its close button answers; the shorter
        // wait after the tap gives the prompt time to open.
        seconds(1.2);
        tap(child(evolution, "closeButton"));
        seconds(0.3);
    };
    closeAnEvolution();
    ReviewDialog* first = shownReview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(heard.empty()) << "the evolution's close waits for the prompt";
    tap(child(first, "notButton"));
    EXPECT_EQ(heard, (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));

    closeAnEvolution();
    ReviewDialog* again = shownReview();
    ASSERT_NE(again, nullptr) << "declined, it comes back with the next evolution";
    tap(child(again, "funButton"));
    seconds(0.7);
    // Going to the store sets the mark but keeps the prompt open, so the later button is still
    // needed to run the close steps.
    tap(child(again, "reviewButton"));
    tap(child(again, "laterButton"));
    EXPECT_EQ(heard, (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));

    // With the mark set, the evolution runs its own close steps directly, giving the same two
    // notifications without a prompt in between.
    closeAnEvolution();
    EXPECT_EQ(container->getChildrenCount(), 0u) << "once reviewed, never again";
    EXPECT_EQ(heard, (std::vector<std::string>{Notify::kEvolutionDialogClose, Notify::kEvolutionAfterTalkEnd}));
}

}  // namespace
