// The scratch card on the built resources: the pictures dealt one a square, the foil cleared
// under the finger, the prize the player sees under the scratched square paid on closing (and
// the Mope Bell when nothing was scratched), the music and the leaving request; a broken file
// with a seventh picture opens without hanging.
#include "DialogFixture.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/GameDialog/ScratchDialogCreator.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/base/Random.h"

using namespace dialogs_test;
using Call = Ext::RecordingHostBridge::Call;

namespace {

// Runs the card against recorders: sounds go to the fixture's audio, host calls to the bridge, and
// the two notifications the card posts on closing are kept as plain tags. A test then compares
// these lists with the picture that lay under the scratched square.
class ScratchDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Installed before a card is made, so that calls made while it is created and opened reach
        // the recorder too.
        host = Ext::RecordingHostBridge::install();
        auto& nc = engine::NotificationCenter::getInstance();
        // The posted object is a node whose tag carries the number. Only the tag is copied, so
        // nothing here depends on how long that node lives.
        nc.addObserver(this, Notify::kExpItemPresent, nullptr,
                       [this](engine::Ref* r) { presents.push_back(static_cast<engine::Node*>(r)->getTag()); });
        nc.addObserver(this, Notify::kMainGameAllScreenShow, nullptr,
                       [this](engine::Ref* r) { screenRequests.push_back(static_cast<engine::Node*>(r)->getTag()); });
    }
    void TearDown() override {
        // Both observers capture this, so they must be gone before the fixture is.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        Ext::HostBridge::install(nullptr);
        DialogTest::TearDown();
    }
    // Makes and opens a card, waits until it takes touches, then empties the audio and host
    // records so that a test sees just what its own taps cause. The lists of presents and screen
    // requests are not emptied here.
    engine::RefPtr<ScratchDialog> opened(std::uint64_t seed = 1) {
        // Seeding comes before the card is created, so one seed gives one repeatable deal.
        engine::Random::getInstance().seed(seed);
        engine::RefPtr<ScratchDialog> d(ScratchDialogCreator::createLayer());
        EXPECT_TRUE(d);
        if (!d) return d;
        EXPECT_TRUE(ModalLayer::open(d.get()));
        seconds(0.5);
        EXPECT_TRUE(d->isReady());
        audio->clear();
        host->clear();
        return d;
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must have a parent.
    static engine::Vec2 centre(engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // The foil of a square is a grid of small sprites, and scratching hides them. Asking for
    // visible ones gives the foil still left, asking for hidden ones gives what was cleared.
    // Children that are not sprites are passed over.
    static std::vector<engine::Node*> cells(engine::Node* square, bool visible) {
        std::vector<engine::Node*> out;
        for (engine::Node* c : square->getChildren())
            if (dynamic_cast<engine::Sprite*>(c) && c->isVisible() == visible) out.push_back(c);
        return out;
    }
    static bool played(const std::vector<std::string>& sounds, const char* s) {
        return std::find(sounds.begin(), sounds.end(), s) != sounds.end();
    }
    void closeCard(ScratchDialog* d) {
        auto* button = d->getDialogBase()->getChildByName("closeButton");
        ASSERT_NE(button, nullptr);
        tap(button);
        frames(1);
    }
    common::DataManager& data() { return *common::DataManager::getInstance(); }

    Ext::RecordingHostBridge* host = nullptr;
    std::vector<int> presents;
    std::vector<int> screenRequests;
};

TEST_F(ScratchDialogTest, EachSquareScratchedPaysThePictureUnderIt) {
    // The label each prize is tracked under, by picture tag. Tags 1 and 10 are paid as presents of
    // that number; tag 0 is the bell and pays none.
    const std::map<int, const char*> labels{{0, "EnemyAdventItem"}, {1, "ExpItem1count"}, {10, "ExpItem10count"}};
    std::set<int> prizesSeen;
    for (int square = 1; square <= ScratchDialog::kSquares; ++square) {
        for (std::uint64_t seed : {1u, 2u}) {
            SCOPED_TRACE("square " + std::to_string(square) + ", seed " + std::to_string(seed));
            // The fixture lives through all rounds of the loop, so what the previous card posted
            // has to be dropped first.
            presents.clear();
            screenRequests.clear();
            engine::RefPtr<ScratchDialog> d = opened(seed);
            ASSERT_TRUE(d);
            // Dealt: each square has exactly one picture, at its place.
            std::set<int> used;
            // A picture belongs to the square whose centre lies within half a unit of its own.
            // Collecting square numbers in a set means two pictures on one square count once, so a
            // size of 6 proves that no square was left empty.
            for (engine::Node* picture : d->getItemSprites()->getChildren()) {
                const engine::Vec2 at = centre(picture);
                for (int n = 1; n <= ScratchDialog::kSquares; ++n)
                    if (centre(d->getSquare(n)).distance(at) < 0.5f) used.insert(n);
            }
            EXPECT_EQ(used.size(), 6u);
            // Read before the scratch, so the prize fixed by the tap is compared with what was
            // already dealt and not with itself.
            const int expected = d->getPrizeUnder(square);
            ASSERT_TRUE(expected == 0 || expected == 1 || expected == 10) << expected;
            const int appearBefore = data().isItemExpAppear();

            engine::Node* s = d->getSquare(square);
            ASSERT_EQ(cells(s, true).size(), static_cast<std::size_t>(ScratchDialog::kCells * ScratchDialog::kCells));
            tap(centre(s));
            EXPECT_FALSE(d->isScratchable());
            EXPECT_EQ(d->getPrize(), expected);
            // The finger cleared the foil under it, not the whole square.
            const std::size_t cleared = cells(s, false).size();
            // A single tap must clear something, yet fewer pieces than remain, which is less than
            // half of the foil.
            EXPECT_GT(cleared, 0u);
            EXPECT_LT(cleared, cells(s, true).size());
            // Another square is left alone.
            engine::Node* other = d->getSquare(square % 6 + 1);
            // The other square is square % 6 + 1, the next one with a wrap: 1 gives 2 and 6 gives
            // 1, so it is never the scratched one.
            tap(centre(other));
            EXPECT_EQ(other->getOpacity(), 255);
            EXPECT_TRUE(cells(other, false).empty());

            // The two waits bracket the reveal: still hidden after 1.2 s, shown by 1.4 s. A change
            // to the card's timing outside that window fails here.
            seconds(1.2);
            EXPECT_FALSE(d->getResults()->isVisible());
            seconds(0.2);
            EXPECT_EQ(s->getOpacity(), 0);
            EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/trumpet.mp3"}));
            EXPECT_TRUE(d->getResults()->isVisible());
            EXPECT_FALSE(d->getScratchs()->isVisible());
            // Exactly one of the three presents may show, the one whose tag is the prize.
            for (int tag : {0, 1, 10}) EXPECT_EQ(d->getPresent(tag)->isVisible(), tag == expected) << tag;
            // Once revealed, nothing more happens.
            tap(centre(s));
            seconds(1.5);
            EXPECT_EQ(effectsPlayed().size(), 1u);

            closeCard(d.get());
            EXPECT_EQ(d->getParent(), nullptr);
            EXPECT_TRUE(played(effectsPlayed(), "Sounds/cancell.mp3"));
            // The two ways of paying exclude each other. A prize of 10 posts {10} and leaves the
            // counter alone; a prize of 0 posts nothing and raises the counter by one.
            EXPECT_EQ(presents, expected == 0 ? std::vector<int>{} : std::vector<int>{expected});
            EXPECT_EQ(data().isItemExpAppear(), appearBefore + (expected == 0 ? 1 : 0));
            EXPECT_EQ(host->callsOf("trackEvent"),
                      (std::vector<Call>{{"trackEvent",
                                          {engine::Value("Scratch"), engine::Value("PresentItem"),
                                           engine::Value(labels.at(expected))}}}));
            EXPECT_EQ(screenRequests, (std::vector<int>{30}));
            prizesSeen.insert(expected);
        }
    }
    // Without this the loop could pass with one and the same prize every time and prove little
    // about the others.
    EXPECT_GE(prizesSeen.size(), 2u) << "the seeds deal more than one prize over the squares";
}

TEST_F(ScratchDialogTest, ASwipeClearsTheFoilAlongItsPath) {
    engine::RefPtr<ScratchDialog> d = opened();
    ASSERT_TRUE(d);
    engine::Node* s = d->getSquare(2);
    const engine::Vec2 c = centre(s);
    // The stroke crosses the square's centre from corner to corner, 120 units each way in 12
    // steps, enough for the spots to join into a band.
    swipe(c + engine::Vec2(-60, -60), c + engine::Vec2(60, 60), 12);
    const std::size_t cleared = cells(s, false).size();
    // A diagonal stroke: more than one brush spot, far from the whole foil.
    EXPECT_GE(cleared, 10u);
    EXPECT_LE(cleared, 30u);
    // The square is decided where the stroke lands, and the others keep their whole foil.
    EXPECT_EQ(d->getPrize(), d->getPrizeUnder(2));
    for (int n : {1, 3, 4, 5, 6}) EXPECT_TRUE(cells(d->getSquare(n), false).empty()) << n;
}

TEST_F(ScratchDialogTest, ClosedWithoutScratchingGivesTheMopeBellAndPutsTheMusicBack) {
    // Set before the card exists, because this is the track it has to bring back when it closes.
    data().setPlayingBgmPath("Sounds/game.mp3");
    engine::Random::getInstance().seed(3);
    engine::RefPtr<ScratchDialog> d(ScratchDialogCreator::createLayer());
    ASSERT_TRUE(ModalLayer::open(d.get()));
    seconds(0.5);
    EXPECT_EQ(data().getPlayingBgmPath(), "Sounds/scratch.mp3");
    const int before = data().isItemExpAppear();
    closeCard(d.get());
    EXPECT_EQ(data().isItemExpAppear(), before + 1);
    EXPECT_TRUE(presents.empty());
    // The card is opened without the helper, so the host record was not emptied after opening.
    // Only the last tracked event is compared.
    EXPECT_EQ(host->callsOf("trackEvent").back(),
              (Call{"trackEvent",
                    {engine::Value("Scratch"), engine::Value("PresentItem"), engine::Value("EnemyAdventItem")}}));
    EXPECT_EQ(data().getPlayingBgmPath(), "Sounds/game.mp3");
    EXPECT_EQ(screenRequests, (std::vector<int>{30}));
}

TEST_F(ScratchDialogTest, ASeventhPictureIsNotDealtAndTheCardStillOpens) {
    std::string file = readBuilt(ScratchDialog::kSceneFile);
    const std::string anchor = "            Sprite bell0 {";
    const std::size_t at = file.find(anchor);
    ASSERT_NE(at, std::string::npos);
    // Put in just ahead of bell0 so that the extra picture becomes its sibling among the prize
    // pictures; the count of 7 below confirms it landed there.
    file.insert(at,
                "            Sprite extra {\n                frame = \"scratch_item10.png\"\n                tag = 10\n"
                "            }\n");
    writeOverride(ScratchDialog::kSceneFile, file);
    engine::RefPtr<ScratchDialog> d = opened();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->getItemSprites()->getChildrenCount(), 7u);
    // All seven pictures stay in the tree, and the one without a square is merely hidden, so
    // visible ones are counted.
    int dealt = 0;
    for (engine::Node* picture : d->getItemSprites()->getChildren()) dealt += picture->isVisible() ? 1 : 0;
    EXPECT_EQ(dealt, 6);
    EXPECT_TRUE(logs.contains("ScratchDialog: more prize pictures than squares; the one tagged"));
    // Zero is a real prize, the bell, so the check is for not negative rather than for not zero.
    for (int n = 1; n <= 6; ++n) EXPECT_GE(d->getPrizeUnder(n), 0) << n;
}

}  // namespace
