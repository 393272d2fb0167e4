// The picture book on the real resources: the prey grid's locks and places, the detail page's
// count, stars and extras, every extras row and the special prey without one, the still tab from
// "storyStill" and the completed-stories flag it stores, and the still viewer opened from it: its
// commentary gate, the commentary read to its end, a second press while it runs, the shares and
// the close.
#include "DialogFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/GameDialog/GeneralDialog.h"
#include "Classes/GameDialog/PicBookDialogCreator.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "Classes/Still/StillLayer.h"
#include "Classes/Still/StillView.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

using namespace dialogs_test;
using common::DataManager;

namespace {

// Adds a recording host bridge to DialogTest, plus helpers that act on the book as a player would.
// Most tests store the met, defeat and story state first, then call opened(), and after that tap
// real buttons or call the dialog's handlers directly with sender(). The results are read from the
// dialog's getters, the bridge, the audio record and the log.
class PicBookTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The base fixture is set up first and torn down last, so the bridge is installed and
        // removed while the base environment still stands.
        host = Ext::RecordingHostBridge::install();
    }
    void TearDown() override {
        Ext::HostBridge::install(nullptr);
        DialogTest::TearDown();
    }
    // Returns a book that is past its opening: 0.4 s is longer than the two frames and 0.3 s after
    // which the test of early presses finds it ready. A failed open is reported but does not stop
    // the test, and the pointer is returned all the same.
    PicBookDialog* opened(bool animate = true) {
        PicBookDialog* d = PicBookDialogCreator::createLayer(1, animate);
        EXPECT_TRUE(ModalLayer::open(d));
        seconds(0.4);
        // Drops what opening itself played or reported, so a test that expects exactly two tracked
        // events or two sounds counts only its own actions.
        audio->clear();
        host->clear();
        return d;
    }
    // The grid gives each icon the prey's "no" as its tag, not its index. The result is null when
    // no child has that tag or the child is not a button.
    static engine::Button* icon(PicBookDialog* d, int no) {
        return dynamic_cast<engine::Button*>(d->getScrollPosition()->getChildByTag(no));
    }
    // Compares the button's normal picture with the cached frame of that name. A name the cache
    // does not know gives false, so a misspelt frame fails the check instead of passing unnoticed.
    static bool shows(engine::Button* b, const std::string& frame) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        return b && f && b->getNormalSprite() && b->getNormalSprite()->isFrameDisplayed(f);
    }
    static bool showsFrame(engine::Sprite* s, const std::string& frame) {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frame);
        return s && f && s->isFrameDisplayed(f);
    }
    // A button with a tag stands for the sender of the scene file's buttons.
    static engine::Node* sender(int tag) {
        // Passing this node to onTab, onOmake or onSNS calls the handler without a touch, so
        // neither the position nor the enabled state of a real button plays a part.
        engine::Node* n = engine::Node::create();
        n->setTag(tag);
        return n;
    }
    // Stores the count under the prey's key, for example "tapCountKey_sp_rare_b" = 12. The detail
    // page takes its defeat count from here, so the value must be set before the page is shown.
    static void defeats(const std::string& key, int n) {
        engine::UserDefault::getInstance().setIntegerForKey("tapCountKey_" + key, n);
    }
    // Reads the keys from the same resource as the book, in list order: keys[0] belongs to the
    // still button with tag 1, keys[1] to tag 2. Content can therefore grow without changes to the
    // tests that loop over them.
    static std::vector<std::string> stillKeys() {
        std::vector<std::string> keys;
        const engine::ValueMap all =
            engine::FileUtils::getInstance().getValueMapFromFile("gameInfo/AllCharacters.plist");
        for (const engine::Value& v : all.at("storyStill").asValueVector())
            keys.push_back(v.asValueMap().at("key").asString());
        return keys;
    }
    // Finds the first GeneralDialog directly under the container, or null when none is open. It
    // does not tell one message from several, so the tests also compare the text key.
    GeneralDialog* message() const {
        for (engine::Node* c : container->getChildren())
            if (auto* g = dynamic_cast<GeneralDialog*>(c)) return g;
        return nullptr;
    }
    // Opens the still tab, then the viewer of the first still by tapping its button.
    Still::StillLayer* viewerOf(PicBookDialog* d) {
        // The first still must already be open in DataManager. Its button is disabled otherwise,
        // the tap below does nothing, and the function returns null.
        d->onTab(sender(2));
        engine::ScrollView* view = d->getStillScrollView();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        auto* first = dynamic_cast<engine::Button*>(view->getContainer()->getChildByTag(1));
        EXPECT_NE(first, nullptr);
        if (!first) return nullptr;
        tap(first);
        frames(1);
        // The viewer hangs under the dialog itself, by tag, one frame after the tap. The 0.6 s
        // that follow let its cover fade, and the commentary gate test relies on finding that
        // cover at opacity 0.
        auto* viewer = dynamic_cast<Still::StillLayer*>(d->getChildByTag(PicBookDialog::kViewerTag));
        seconds(0.6);
        return viewer;
    }

    // Usable from SetUp until TearDown takes the bridge out again. The fixture does not delete it.
    Ext::RecordingHostBridge* host = nullptr;
};

// One prey for the lock test. lockFrame carries two expectations at once: which picture an unmet
// prey shows, and whether its icon can be pressed. The key also becomes the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct LockCase {
    const char* key;
    int no;
    const char* lockFrame;  // null: open even unmet
    const char* iconFrame;
};

class PicBookGridLocks : public PicBookTest, public ::testing::WithParamInterface<LockCase> {};

// Runs the same prey through two books, first unmet and then met. For "rare_a" the first book
// shows enemy_rare_icon_lock.png on a disabled icon and the second rare_icon_no07.png on an
// enabled one. "nomal_b" shows nomal_icon_no02.png both times.
TEST_P(PicBookGridLocks, ARarePreyIsLockedUntilMetAndANormalOneNever) {
    const LockCase& c = GetParam();
    PicBookDialog* d = opened();
    engine::Button* b = icon(d, c.no);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isEnabled(), c.lockFrame == nullptr);
    EXPECT_TRUE(shows(b, c.lockFrame ? c.lockFrame : c.iconFrame));
    if (!c.lockFrame) {
        tap(b);
        EXPECT_EQ(d->getPreyNumber(), c.no) << "an unmet normal prey opens its page";
    } else {
        tap(b);
        // Zero is the prey number of a book that has not shown a detail page yet.
        EXPECT_EQ(d->getPreyNumber(), 0) << "a locked icon takes no tap";
    }

    // The first book is closed before the flag changes and a new one is opened, so the test does
    // not ask an open grid to refresh itself.
    d->hide();
    frames(1);
    DataManager::getInstance()->setHaveEnemy(c.key, true);
    d = opened();
    b = icon(d, c.no);
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(shows(b, c.iconFrame));
    tap(b);
    EXPECT_EQ(d->getPreyNumber(), c.no);
    // The detail page takes the grid's place, so the hidden grid is the sign that the page is up.
    // Other tests use the same sign.
    EXPECT_FALSE(d->getScrollPosition()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Rarities, PicBookGridLocks,
                         ::testing::Values(LockCase{"nomal_b", 2, nullptr, "nomal_icon_no02.png"},
                                           LockCase{"rare_a", 7, "enemy_rare_icon_lock.png", "rare_icon_no07.png"},
                                           LockCase{"sp_rare_c", 6, "enemy_sp_rare_icon_lock.png",
                                                    "sp_rare_icon_no06.png"}),
                         [](const auto& p) { return std::string(p.param.key); });

TEST_F(PicBookTest, TheGridHasThreeColumnsAndTheTenthPreyAloneOnTheLowestRow) {
    PicBookDialog* d = opened();
    const engine::ValueVector prey = engine::FileUtils::getInstance().getValueVectorFromFile(PicBookDialog::kPreyFile);
    // The row formula below holds for ten prey only: three columns need four rows, and the 4 is
    // written into it. Another count must stop the test here.
    ASSERT_EQ(prey.size(), 10u);
    for (std::size_t i = 0; i < prey.size(); ++i) {
        engine::Button* b = icon(d, prey[i].asValueMap().at("no").asInt());
        ASSERT_NE(b, nullptr);
        const engine::Size s = b->getContentSize();
        // Rows are numbered from the bottom, so the first three prey are in row 4 and index 9 is
        // in row 1. Index 4 gives row 3, column 1: x = 170 + half the width, y = 507 - 80 - half
        // the height = 427 - half the height. Index 9 gives x = 20 + half the width and y = 89 -
        // half the height.
        const int row = 4 - static_cast<int>(i / 3);
        EXPECT_FLOAT_EQ(b->getPositionX(), 20 + 150 * static_cast<float>(i % 3) + s.width / 2) << i;
        EXPECT_FLOAT_EQ(b->getPositionY(), 169.0f * row - 80 - s.height / 2) << i;
    }
}

TEST_F(PicBookTest, ADetailPageAfterTwelveDefeats) {
    // Without the met flag the icon would be locked and the tap further down would open nothing.
    DataManager::getInstance()->setHaveEnemy("sp_rare_b", true);
    // Twelve lies above both limits, five and ten, so both extras must show as open.
    defeats("sp_rare_b", 12);
    PicBookDialog* d = opened();
    // Capturing starts after the book is open, so the line looked for can only come from the tap
    // on the icon.
    engine::LogCapture log;
    tap(icon(d, 5));

    EXPECT_TRUE(log.contains("PicBookDialog::setCharaDetails classId:5"));
    EXPECT_EQ(d->getDefeatCount(), 12);
    EXPECT_EQ(d->getTapCountText()->getString(), "12 回");
    EXPECT_EQ(d->getDetailPicture(), "ccbResources/PicBookDialog/EnemyDetail/Character/sp_rare_no05.png");
    EXPECT_NE(d->getCharaText()->getString().find("Daydream: Haruka."), std::string::npos)
        << d->getCharaText()->getString();
    int filled = 0;
    // Each star slot holds its filled picture as the child with tag 1, shown or hidden. Counting
    // the visible ones gives the rating, whatever the number of slots.
    for (engine::Node* slot : d->getStars()->getChildren()) filled += slot->getChildByTag(1)->isVisible() ? 1 : 0;
    EXPECT_EQ(filled, 5);
    for (int n : {1, 2}) {
        EXPECT_TRUE(d->getOmakeButton(n)->isVisible());
        EXPECT_EQ(d->getOmakeButton(n)->getColor(), engine::Color3B::WHITE) << n;
    }
}

// One prey and defeat count for the extras test. open1 and open2 count only for a special prey,
// since the test returns before reading them for another. Key and count together form the test's
// name, so no pair may appear twice.
struct ExtrasCase {
    const char* key;
    int no;
    int count;
    bool open1, open2;
};

class PicBookExtrasLocks : public PicBookTest, public ::testing::WithParamInterface<ExtrasCase> {};

// The counts sit at the limits: 4 leaves both extras grey, 5 opens the first alone, 10 opens both.
// "rare_b" with 30 shows that a high count does not bring out the buttons for a prey that is not
// special.
TEST_P(PicBookExtrasLocks, TheExtrasOpenAtFiveAndTenDefeats) {
    const ExtrasCase& c = GetParam();
    DataManager::getInstance()->setHaveEnemy(c.key, true);
    defeats(c.key, c.count);
    PicBookDialog* d = opened();
    tap(icon(d, c.no));
    const engine::Color3B grey{100, 100, 100};
    // A search that may match only at position 0 is a test for the prefix: "sp_rare_a" passes,
    // "rare_b" does not.
    const bool special = std::string(c.key).rfind("sp_rare", 0) == 0;
    EXPECT_EQ(d->getOmakeButton(1)->isVisible(), special);
    EXPECT_EQ(d->getOmakeButton(2)->isVisible(), special);
    if (!special) return;
    EXPECT_EQ(d->getOmakeButton(1)->getColor(), c.open1 ? engine::Color3B::WHITE : grey);
    EXPECT_EQ(d->getOmakeButton(2)->getColor(), c.open2 ? engine::Color3B::WHITE : grey);

    // A locked extra tells how to open it and changes nothing.
    if (!c.open1) {
        d->onOmake(sender(1));
        ASSERT_NE(message(), nullptr);
        EXPECT_EQ(message()->getTextKey().asString(), "open_omake01");
        // The view is still kList on a detail page just opened from the grid, so this value means
        // that no extra was entered, not that the grid is back.
        EXPECT_EQ(d->getView(), PicBookDialog::kList);
    } else if (!c.open2) {
        // Reached with 5 defeats, where the second extra is the only locked one. With 10 neither
        // branch runs.
        d->onOmake(sender(2));
        ASSERT_NE(message(), nullptr);
        EXPECT_EQ(message()->getTextKey().asString(), "open_omake02");
        EXPECT_EQ(d->getView(), PicBookDialog::kList);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, PicBookExtrasLocks,
                         ::testing::Values(ExtrasCase{"sp_rare_a", 4, 4, false, false},
                                           ExtrasCase{"sp_rare_a", 4, 5, true, false},
                                           ExtrasCase{"sp_rare_a", 4, 10, true, true},
                                           ExtrasCase{"rare_b", 8, 30, false, false}),
                         [](const auto& p) { return std::string(p.param.key) + "_" + std::to_string(p.param.count); });

TEST_F(PicBookTest, EveryExtrasRowShowsItsPicturesAndTheViewsStepBack) {
    // What one prey's two extras must show and report: the profile picture and its label, then the
    // still and its label.
    struct Row {
        const char* key;
        int no;
        const char* prof;
        const char* profLabel;
        const char* still;
        const char* stillLabel;
    };
    const Row rows[] = {{"sp_rare_a", 4, "omake_01_taka.png", "prof_takaharu", "omake_02_taka.png", "still_takaharu"},
                        {"sp_rare_b", 5, "omake_01_haruka.png", "prof_haruka", "omake_02_haruka.png", "still_haruka"},
                        {"sp_rare_c", 6, "omake_01_haruto.png", "prof_haruto", "omake_02_haruto.png", "still_haruto"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        DataManager::getInstance()->setHaveEnemy(r.key, true);
        // Ten defeats is the lowest count that opens both extras.
        defeats(r.key, 10);
        PicBookDialog* d = opened();
        tap(icon(d, r.no));
        // Both sprites are looked up before an extra is opened and read again afterwards, so the
        // test expects these same nodes to receive the new pictures.
        auto* prof = dynamic_cast<engine::Sprite*>(d->getDialogBase()->getChildByName("profPos"));
        auto* still = dynamic_cast<engine::Sprite*>(d->getDialogBase()->getChildByName("stillPos"));
        ASSERT_TRUE(prof && still);

        d->onOmake(sender(1));
        EXPECT_EQ(d->getView(), PicBookDialog::kExtra1);
        EXPECT_TRUE(showsFrame(prof, r.prof));
        // The way through the views is detail page, extra 1, back, extra 2, back, back. The view
        // after the first back is kDetailBack and not kList, which lets the next back lead on to
        // the grid.
        d->onBack(nullptr);
        EXPECT_EQ(d->getView(), PicBookDialog::kDetailBack);
        EXPECT_FALSE(d->getScrollPosition()->isVisible()) << "back from an extra is the detail page";

        d->onOmake(sender(2));
        EXPECT_EQ(d->getView(), PicBookDialog::kExtra2);
        EXPECT_TRUE(showsFrame(still, r.still));
        d->onTab(sender(2));
        EXPECT_EQ(d->getTab(), 1) << "the tabs wait while extra 2 is shown";
        // The first press leaves extra 2 for the detail page, the second leaves the detail page
        // for the grid.
        d->onBack(nullptr);
        d->onBack(nullptr);
        EXPECT_EQ(d->getView(), PicBookDialog::kList);
        EXPECT_TRUE(d->getScrollPosition()->isVisible());

        // The bridge was cleared when this row's book opened, so two events are expected for every
        // row: extra 1 first, then extra 2. Neither going back nor the refused tab change may add
        // one.
        const auto events = host->callsOf("trackEvent");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].args[2].asString(), r.profLabel);
        EXPECT_EQ(events[1].args[2].asString(), r.stillLabel);
        EXPECT_EQ(events[1].args[0].asString(), "PicBook");
        EXPECT_EQ(events[1].args[1].asString(), "Omake");
        // The book is closed and given a frame to go, so the next row does not open its own on top
        // of it.
        d->hide();
        frames(1);
    }
}

TEST_F(PicBookTest, ASpecialPreyWithoutAnExtrasRowShowsNothingAndSaysSo) {
    defeats("sp_rare_a", 10);
    PicBookDialog* d = opened();
    // A special prey numbered outside the extras table (the linter refuses such content).
    d->setCharaDetails(
        {{"key", engine::Value("sp_rare_a")}, {"rarity", engine::Value("sp_rare")}, {"no", engine::Value(11)}});
    // Ten defeats would open both extras of a prey that has a row. Checking the count first makes
    // sure that the missing row for number 11 stops the presses below, and not a lock.
    ASSERT_EQ(d->getDefeatCount(), 10);
    engine::LogCapture log;
    // Each press must write its own line, which is why the log is expected to hold two.
    for (int tag : {1, 2}) d->onOmake(sender(tag));
    EXPECT_EQ(d->getView(), PicBookDialog::kList);
    EXPECT_TRUE(host->callsOf("trackEvent").empty());
    EXPECT_EQ(log.count("has no extra"), 2u);
}

// Opens the book without opened(), because that helper waits until the book is ready. Two frames
// in, the tab and back must be ignored while an icon already works.
TEST_F(PicBookTest, PressesBeforeReadyDoNothingButCloseAndTheIcons) {
    PicBookDialog* d = PicBookDialogCreator::createLayer(1, true);
    ASSERT_TRUE(ModalLayer::open(d));
    frames(2);
    d->onTab(sender(2));
    EXPECT_EQ(d->getTab(), 1);
    tap(icon(d, 1));
    EXPECT_EQ(d->getPreyNumber(), 1);
    // The same press is made twice: now it must leave the detail page up, and 0.3 s later it must
    // bring the grid back.
    d->onBack(nullptr);
    EXPECT_FALSE(d->getScrollPosition()->isVisible()) << "back waits for ready";
    seconds(0.3);
    d->onBack(nullptr);
    EXPECT_TRUE(d->getScrollPosition()->isVisible());
}

TEST_F(PicBookTest, TheStillTabIsBuiltFromStoryStillAndStoresWhetherEveryStillIsOpen) {
    const std::vector<std::string> keys = stillKeys();
    ASSERT_GT(keys.size(), 2u);
    // Starts at 1, so only the first still stays locked: the smallest gap that must keep the story
    // from counting as complete.
    for (std::size_t i = 1; i < keys.size(); ++i) DataManager::getInstance()->setOpenStory(keys[i], true);
    DataManager::getInstance()->setCompStory(true);  // as the story list may have left it
    PicBookDialog* d = opened();
    engine::LogCapture log;
    d->onTab(sender(2));

    engine::ScrollView* view = d->getStillScrollView();
    ASSERT_NE(view, nullptr);
    const int n = static_cast<int>(keys.size());
    // Each still takes 137 and the margins together 157, so ten stills would give 1527.
    EXPECT_FLOAT_EQ(view->getContainerSize().height, 137.0f * n + 157);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), keys.size());
    auto* locked = dynamic_cast<engine::Button*>(view->getContainer()->getChildByTag(1));
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_TRUE(shows(locked, "str_bt_lock.png"));
    // The first still is the highest. With ten stills the formula gives 1507 less half the
    // button's height, 20 below the container's upper end at 1527. Each later still is expected
    // further down the list.
    EXPECT_FLOAT_EQ(locked->getPositionY(), 137.0f * (n + 1) - locked->getContentSize().height / 2);
    auto* second = dynamic_cast<engine::Button*>(view->getContainer()->getChildByTag(2));
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(shows(second, "still_btn_02.png"));
    EXPECT_TRUE(log.contains("ストーリーみてない:" + keys[0]));
    // The stored flag follows from these two numbers: n - 1 open stills against n buttons are
    // unequal, so the true set above must turn to false.
    EXPECT_TRUE(log.contains("openCnt:" + std::to_string(n - 1) + " afterBtnCnt:" + std::to_string(n)));
    EXPECT_FALSE(DataManager::getInstance()->getCompStory());

    // The last still is opened while the book is up. Going to tab 1 and back makes the still tab
    // look at the state again, now with n open stills of n.
    DataManager::getInstance()->setOpenStory(keys[0], true);
    d->onTab(sender(1));
    d->onTab(sender(2));
    EXPECT_TRUE(DataManager::getInstance()->getCompStory());
    // The button is looked up afresh, as the pointers taken before the tab change may belong to an
    // earlier list.
    EXPECT_TRUE(dynamic_cast<engine::Button*>(d->getStillScrollView()->getContainer()->getChildByTag(1))->isEnabled());
}

TEST_F(PicBookTest, TheCommentaryGateIsClosedWhileAStillIsLocked) {
    const std::vector<std::string> keys = stillKeys();
    // Leaves only the last still locked, so viewerOf can still open the first. Writing i + 1 <
    // size() rather than i < size() - 1 avoids the unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) DataManager::getInstance()->setOpenStory(keys[i], true);
    DataManager::getInstance()->setCompStory(true);
    PicBookDialog* d = opened();
    Still::StillLayer* viewer = viewerOf(d);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(DataManager::getInstance()->getCompStory()) << "the still tab decides";
    Still::StillView* view = viewer->getView();
    // Grey only marks the lock. The button keeps taking taps, and the press below must answer with
    // a message.
    EXPECT_EQ(view->getCommentaryButton()->getColor(), (engine::Color3B{100, 100, 100}));
    EXPECT_EQ(viewer->getCover()->getOpacity(), 0);
    tap(view->getCommentaryButton());
    frames(1);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getTextKey().asString(), "after_story_clear");
    // A full second gives a commentary started by mistake the time to appear before its absence is
    // checked.
    seconds(1);
    EXPECT_EQ(viewer->getTypewriterNode(), nullptr);
}

TEST_F(PicBookTest, ACommentaryReadToItsEndPutsThePictureBackAndCanStartAgain) {
    for (const std::string& k : stillKeys()) DataManager::getInstance()->setOpenStory(k, true);
    PicBookDialog* d = opened();
    engine::LogCapture log;
    Still::StillLayer* viewer = viewerOf(d);
    ASSERT_NE(viewer, nullptr);
    Still::StillView* view = viewer->getView();
    EXPECT_EQ(view->getCommentaryButton()->getColor(), engine::Color3B::WHITE);
    // opened() cleared the bridge, so the single event comes from opening the viewer. The size is
    // tested first because the second half reads element 0.
    EXPECT_TRUE(host->callsOf("trackEvent").size() == 1 &&
                host->callsOf("trackEvent")[0].args[0].asString() == "still");

    // Held by value, since the map loaded from the file is a temporary that ends with this
    // statement. The viewer's own key picks the section, so the lines compared are those of the
    // still on show.
    const engine::ValueMap script = engine::FileUtils::getInstance()
                                        .getValueMapFromFile(Still::StillLayer::kScriptFile)
                                        .at(viewer->getKey())
                                        .asValueMap();
    const engine::ValueMap& lines = script.at("serifDic").asValueMap();
    EXPECT_TRUE(view->getStillSprite()->isVisible());

    tap(view->getCommentaryButton());
    seconds(0.3);
    tap(view->getCommentaryButton());  // pressed again while it runs: ignored
    seconds(0.3);
    // The lines are keyed by number as text, "1", "2" and so on. Counting up keeps the reading
    // order, which walking the map would not promise: as text, "10" sorts before "2".
    for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
        SCOPED_TRACE(line);
        const engine::ValueMap& l = lines.at(std::to_string(line)).asValueMap();
        // "character" lists who is shown in full colour, "subCharacter" who is shown in grey.
        // Anyone in neither list must be hidden, and a name in both is expected in full colour.
        std::vector<std::string> lit, grey;
        for (const auto& v : l.at("character").asValueVector()) lit.push_back(v.asString());
        for (const auto& v : l.at("subCharacter").asValueVector()) grey.push_back(v.asString());
        for (std::size_t i = 0; i < Still::StillView::kCharacterCount; ++i) {
            const std::string name = Still::StillView::kCharacterNames[i];
            engine::Node* c = view->getCharacter(i);
            const bool isLit = std::find(lit.begin(), lit.end(), name) != lit.end();
            const bool isGrey = std::find(grey.begin(), grey.end(), name) != grey.end();
            EXPECT_EQ(c->isVisible(), isLit || isGrey) << name;
            if (isLit) {
                EXPECT_EQ(c->getColor(), engine::Color3B::WHITE) << name;
            } else if (isGrey) {
                EXPECT_EQ(c->getColor(), (engine::Color3B{100, 100, 100})) << name;
            }
        }
        engine::Node* labels = view->getLabelLayer();
        EXPECT_EQ(labels->getChildrenCount(), 1u) << "one text at a time";
        Typewriter::TypewriterNode* node = viewer->getTypewriterNode();
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getCurrentLabel(), nullptr);
        seconds(0.3);     // the letters have begun
        tap({320, 600});  // completes the line
        EXPECT_EQ(node->getCurrentLabel()->getString(), l.at("serif").asString());
        tap({320, 600});  // the next line, or the end
    }
    // The second tap on the last line ended the commentary: the typewriter is gone and the
    // characters are hidden again.
    EXPECT_EQ(viewer->getTypewriterNode(), nullptr);
    for (std::size_t i = 0; i < Still::StillView::kCharacterCount; ++i)
        EXPECT_FALSE(view->getCharacter(i)->isVisible());
    EXPECT_EQ(viewer->getParent(), d) << "the end puts the picture back; it does not close";
    // The first line was begun once, although the button was pressed twice before the loop.
    EXPECT_EQ(log.count("__texNowtLineCnt [1]"), 1u);

    tap(view->getCommentaryButton());
    seconds(0.6);
    EXPECT_EQ(log.count("__texNowtLineCnt [1]"), 2u) << "the commentary starts again from its first line";
}

TEST_F(PicBookTest, SharesAndTheClose) {
    for (const std::string& k : stillKeys()) DataManager::getInstance()->setOpenStory(k, true);
    DataManager::getInstance()->setHaveEnemy("rare_a", true);
    PicBookDialog* d = opened();
    d->onSNS(sender(0));
    ASSERT_EQ(host->callsOf("showShareCharaDialogJava").size(), 1u);
    EXPECT_EQ(host->callsOf("showShareCharaDialogJava")[0].args[2].asString(), "") << "no detail shown yet";
    // Number 7 is the "rare_a" marked as met above. Its detail page supplies the picture path that
    // was empty in the first share.
    tap(icon(d, 7));
    d->onSNS(sender(0));
    const auto chara = host->callsOf("showShareCharaDialogJava");
    ASSERT_EQ(chara.size(), 2u);
    // The three arguments are the common share text, the target application and the path of the
    // picture, the same path the detail page shows.
    EXPECT_EQ(chara[1].args[0].asString(), common::CommFunc::getShareText());
    EXPECT_EQ(chara[1].args[1].asString(), "twitter.android");
    EXPECT_EQ(chara[1].args[2].asString(), "ccbResources/PicBookDialog/EnemyDetail/Character/rare_no07.png");

    // The tab is changed straight from the detail page, which does not hold the tabs back as extra
    // 2 does.
    Still::StillLayer* viewer = viewerOf(d);
    ASSERT_NE(viewer, nullptr);
    tap(viewer->getView()->getSnsButton());
    const auto still = host->callsOf("showShareDialogJava");
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].args[2].asString(), "ccbResources/Still/share_01.png");
    EXPECT_EQ(host->callsOf("showShareCharaDialogJava").size(), 2u) << "a still share is not a picture-book share";

    // Sounds and log start afresh here, so the counts below cover the two close presses alone.
    audio->clear();
    engine::LogCapture log;
    tap(viewer->getView()->getCloseButton());
    tap(viewer->getView()->getCloseButton());  // a second press while closing changes nothing
    // Both presses play the sound, yet the log further down holds a single hide: the guard stops
    // the second closing, not its sound.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Sounds/cancell.mp3", "Sounds/cancell.mp3"}));
    // The viewer must still be attached at 0.25 s and gone at 0.6 s, so closing takes time. Its
    // pointer is used only up to the first check; after that the viewer is looked up by tag.
    seconds(0.25);
    EXPECT_EQ(viewer->getParent(), d);
    seconds(0.35);
    EXPECT_EQ(d->getChildByTag(PicBookDialog::kViewerTag), nullptr);
    EXPECT_EQ(log.count("PopupBase::hide"), 1u) << "closed once";
    EXPECT_EQ(log.count("textAllSkip::"), 1u);
    EXPECT_EQ(d->getParent(), container) << "the book stays open on its still tab";
    EXPECT_EQ(d->getTab(), 2);
}

}  // namespace
