// The conversation layer on the virtual clock with the real view, font, characters and sounds
// (recorded) and small scripts (tests/fixtures/talk/text/talkScenes.plist): the timings of a line,
// the fades, the name plate, the stage, the actions, the sounds, every way to close, and the
// guards that keep a closing conversation from starting anything.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Characters/CharacterName.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterCodes.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/GameDialog/ModalLayer.h"
#include "Classes/MainGameContract.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "TalkFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/base/BuildSettings.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

using testsupport::findIn;
using Typewriter::TypewriterLayer;
using Typewriter::TypewriterNode;
using namespace talk_test;

namespace {

constexpr const char* kScripts = "text/talkScenes.plist";
constexpr int kTag = 9;

// The owner: records each end of a conversation with the layer's tag and the frame.
class Owner : public engine::Node {
public:
    static Owner* create() { return engine::makeAutoreleased<Owner>(); }
    void onAllEnd(engine::Node* layer) { ends.push_back({layer->getTag(), *clock}); }
    void onClose(engine::Ref*) { closes.push_back(*clock); }
    struct End {
        int tag;
        int frame;
    };
    std::vector<End> ends;
    std::vector<int> closes;
    const int* clock = nullptr;
};

class ConversationTest : public TalkGameTest {
protected:
    void SetUp() override {
        TalkGameTest::SetUp();
        engine::FileUtils::getInstance().addSearchPath(engine::sourceDir() + "/tests/fixtures/talk");
        owner = Owner::create();
        owner->clock = &frame;
        scene->addChild(owner);
    }

public:
    // The skip cases drive the fixture from their own lambdas.
    TypewriterLayer* make(const std::string& key, int tag = kTag) {
        TypewriterLayer* layer = TypewriterLayer::create(owner, kScripts, key, tag);
        layer->setTextAllLoadEndHandler(&Owner::onAllEnd);
        layer->setCallBackHandlerClose(owner, &Owner::onClose);
        return layer;
    }
    // Attached as the main scene attaches its conversations; t = 0 is this frame.
    TypewriterLayer* open(const std::string& key, int tag = kTag) {
        TypewriterLayer* layer = make(key, tag);
        attach(layer);
        return layer;
    }
    void attach(TypewriterLayer* layer) {
        current = layer;
        scene->addChild(layer, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);
        t0 = frame;
    }
    double since(int from) const { return (frame - from) * kFrame; }
    double since() const { return since(t0); }
    // Seconds since from when pred first holds (frames run until then), or -1.
    template <class P>
    double when(P pred, int from, double max = 12) {
        return runUntil(pred, max) ? since(from) : -1;
    }
    template <class P>
    double when(P pred) {
        return when(pred, t0);
    }

    TypewriterNode* node() const { return current->getTypewriterNode(); }
    bool lineComplete() const { return node() && node()->getLoadTextLineEndFlag(); }
    bool attached() const { return current->getParent() != nullptr; }
    engine::Node* textBox() const { return current->getView()->getTextboxLayer(); }
    engine::Node* textBoxButton() const {
        for (engine::Node* child : textBox()->getChildren())
            if (dynamic_cast<engine::ControlButton*>(child)) return child;
        return nullptr;
    }
    engine::Node* skipButton() const { return findIn<engine::MenuItem>(current->getView()); }
    void tapText() { tap(textBoxButton()); }
    void skip() { tap(skipButton()); }
    // Runs to the end of the current line and taps once it is complete.
    void advance() {
        ASSERT_TRUE(runUntil([&] { return lineComplete() && current->isTouchEnabled(); }, 10));
        tapText();
    }
    std::size_t linesStarted() const { return logs.count("__texNowtLineCnt"); }
    // The plate showing in the name holder, by its frame, or "".
    std::string plateShown() const {
        engine::Sprite* holder = current->getView()->getName();
        if (!current->getView()->getTextboxName()->isVisible()) return "";
        for (engine::Node* child : holder->getChildren())
            if (auto* plate = dynamic_cast<common::CharacterName*>(child); plate && plate->isVisible())
                for (int type = 0; type <= 8; ++type) {
                    std::string frameName = common::CharacterName::plateFrame(type);
                    if (plate->isFrameDisplayed(
                            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName)))
                        return frameName;
                }
        return "";
    }
    std::vector<engine::AudioCall> callsSince(const std::string& op, double time) const {
        std::vector<engine::AudioCall> out;
        for (const auto& c : audio().callsOf(op))
            if (c.time >= time - 1e-6) out.push_back(c);
        return out;
    }
    static double now() { return engine::Clock::getInstance().now(); }

    Owner* owner = nullptr;
    engine::RefPtr<TypewriterLayer> current;
    int t0 = 0;
};

constexpr double kTol = 1.5 * (1.0 / 60.0);

// A line without stage keys: the white opens in 1.5 s, the text starts 0.5 s later with no wait,
// and the tap after it closes through 1.0 s of white with the close tag.
TEST_F(ConversationTest, OneLineScriptOpensReadsAndClosesOnTime) {
    TypewriterLayer* layer = open("one_line");
    EXPECT_EQ(layer->getCover()->getOpacity(), 255);
    EXPECT_EQ(layer->getCover()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(layer->getBackdrop()->getOpacity(), TypewriterLayer::kDarkAlpha);
    EXPECT_EQ(logs.count("PopupBase::show"), 1u);
    EXPECT_NEAR(when([&] { return layer->getCover()->getOpacity() == 0; }), 1.5, kTol);
    EXPECT_NEAR(when([&] { return node() != nullptr; }), 1.5, kTol);
    EXPECT_FALSE(textBox()->isVisible());
    EXPECT_NEAR(when([&] { return linesStarted() == 1; }), 2.0, kTol);
    EXPECT_TRUE(textBox()->isVisible());  // no wait
    // "Hello." : 0.2 s, then five more letters 0.05 s apart.
    EXPECT_NEAR(when([&] { return lineComplete(); }), 2.0 + 0.2 + 5 * 0.05, kTol);
    ASSERT_TRUE(current->isTouchEnabled());
    engine::Node* cue = textBox()->getChildByName(TypewriterLayer::kNextCueName);
    ASSERT_NE(cue, nullptr);
    EXPECT_TRUE(cue->isVisible());  // waiting for a tap

    const int tapped = frame;
    tapText();
    EXPECT_TRUE(layer->isClosing());
    EXPECT_FALSE(cue->isVisible());
    EXPECT_EQ(audio().callsOf("stopAllEffects").size(), 1u);
    EXPECT_NEAR(when([&] { return !owner->ends.empty(); }, tapped), 1.0, kTol);
    EXPECT_EQ(layer->getCover()->getOpacity(), 255);
    ASSERT_EQ(owner->ends.size(), 1u);
    EXPECT_EQ(owner->ends[0].tag, kTag);
    EXPECT_EQ(owner->closes.size(), 1u);
    EXPECT_EQ(scene->getChildByTag(MainGameContract::kTagTalkLayer), nullptr);
    seconds(2);
    EXPECT_EQ(owner->ends.size(), 1u);
}

struct FadeCase {
    const char* key;
    double nextLineAfter;  // seconds from the tap to the next line's set-up
    engine::Color3B coverAtNextLine;
    bool opaqueAtNextLine;  // with both, the black fade's way back runs beside the white fade
};

// The tap after a fading line turns the cover black (2.0 s, 0.5 s, set-up, 2.0 s back); with both
// flags the black fade's call runs the white fade, and only that one's call sets the line up.
TEST_F(ConversationTest, FadesBetweenLines) {
    const std::vector<FadeCase> cases = {
        {"black_fade", 2.0 + 0.5, engine::Color3B::BLACK, true},
        {"both_fades", 2.0 + 0.5 + 1.0 + 0.5, engine::Color3B::WHITE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        logs.clear();
        TypewriterLayer* layer = open(c.key);
        advance();
        const int tapped = frame;
        EXPECT_EQ(layer->getCover()->getColor(), engine::Color3B::BLACK);
        EXPECT_NEAR(when([&] { return layer->getCover()->getOpacity() == 255; }, tapped), 2.0, kTol);
        EXPECT_NEAR(when([&] { return linesStarted() == 2; }, tapped), c.nextLineAfter, kTol);
        EXPECT_EQ(layer->getCover()->getColor(), c.coverAtNextLine);
        if (c.opaqueAtNextLine) { EXPECT_EQ(layer->getCover()->getOpacity(), 255); }
        EXPECT_LT(when([&] { return layer->getCover()->getOpacity() == 0; }, tapped), c.nextLineAfter + 2.0 + kTol);
        advance();
        ASSERT_TRUE(runUntil([&] { return !attached(); }, 3));
        EXPECT_EQ(owner->ends.size(), 1u);
        owner->ends.clear();
    }
}

// "nameFlag" stays in force until a line sets it again; a line without "character" shows no
// plate; "nameNoneFlag" shows the nameless plate.
TEST_F(ConversationTest, NamePlateCarriesOverLineToLine) {
    open("plates");
    const std::vector<std::string> expected = {common::CharacterName::plateFrame(1),
                                               common::CharacterName::plateFrame(3), "",
                                               common::CharacterName::plateFrame(0), ""};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        ASSERT_TRUE(runUntil([&] { return linesStarted() == i + 1; }, 10));
        EXPECT_EQ(plateShown(), expected[i]);
        advance();
    }
}

// Each line names its characters again: one left out is gone, the speaker is white in front, a
// listener grey behind, an invisible one is not put on stage and adds no wait.
TEST_F(ConversationTest, StageHoldsOnlyWhatTheLineNames) {
    TypewriterLayer* layer = open("stage");
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    common::Character* left = layer->getSlotCharacter(Typewriter::kPositionLeft);
    common::Character* right = layer->getSlotCharacter(Typewriter::kPositionRight);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getType(), 1);
    EXPECT_EQ(left->getLocalZOrder(), TypewriterLayer::kSpeakerZ);
    EXPECT_EQ(left->getCurrentView()->getKuchi()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance().getSpriteFrameByName("conatu_kuchi_02.png"));
    EXPECT_EQ(left->getCurrentView()->getBody()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(right->getLocalZOrder(), TypewriterLayer::kListenerZ);
    EXPECT_EQ(right->getCurrentView()->getBody()->getColor(), common::Character::kWaitShade);
    advance();
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 2; }, 5));
    EXPECT_EQ(layer->getSlotCharacter(Typewriter::kPositionLeft), nullptr);
    ASSERT_NE(layer->getSlotCharacter(Typewriter::kPositionRight), nullptr);
    EXPECT_EQ(layer->getSlotCharacter(Typewriter::kPositionRight)->getCurrentView()->getBody()->getColor(),
              engine::Color3B::WHITE);

    logs.clear();
    layer = open("hidden");
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    EXPECT_EQ(layer->getSlotCharacter(Typewriter::kPositionCenter), nullptr);
    EXPECT_FALSE(logs.contains("aFrameInTag"));
    EXPECT_TRUE(textBox()->isVisible());  // the text starts with the line
}

// Entrances start at the edge (x -100 or twice the width) and land home in 1.5 s; action 3 makes
// two jumps where 1 and 4 make three, so half a second in it is in the air and they are down.
TEST_F(ConversationTest, EntranceAndExitActions) {
    TypewriterLayer* layer = open("jumps");
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    common::Character* in1 = layer->getSlotCharacter(Typewriter::kPositionLeft);
    common::Character* in3 = layer->getSlotCharacter(Typewriter::kPositionRight);
    common::Character* out4 = layer->getSlotCharacter(Typewriter::kPositionCenter);
    ASSERT_TRUE(in1 && in3 && out4);
    const int started = frame;
    EXPECT_FALSE(textBox()->isVisible());
    EXPECT_EQ(in1->getPosition(), engine::Vec2(-100, 0));
    EXPECT_EQ(in3->getPosition(), engine::Vec2(1280, 0));
    for (const char* line : {"aJumpFlameInLTag L-> ", "aJumpFlameInRTag R-> ", "aJumpFlameOutRTag ->R"})
        EXPECT_TRUE(logs.contains(line)) << line;
    seconds(0.5);
    EXPECT_FALSE(textBox()->isVisible());
    EXPECT_NEAR(in1->getPositionY(), 0, 0.5);
    EXPECT_NEAR(out4->getPositionY(), 0, 0.5);
    EXPECT_NEAR(in3->getPositionY(), 20 * 4 * (1.0 / 3) * (2.0 / 3), 1.0);
    // An entrance holds the text back 0.85 s; the movement goes on under it.
    EXPECT_NEAR(when([&] { return textBox()->isVisible(); }, started), 0.85, kTol);
    seconds(1.5 - since(started));
    EXPECT_EQ(in1->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(in3->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(out4->getPosition(), engine::Vec2(1280, 0));
}

// Start music at once, the start effect 0.25 s later; at the end of the text the end music and,
// 0.25 s later, the end effect. A quick tap keeps each line's own end effect.
TEST_F(ConversationTest, SoundsOfALineKeepTheirMoments) {
    open("sounds");
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    const double start = now();
    EXPECT_EQ(audio().currentMusic(), "Sounds/kaiwa.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
    ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 2));
    const double complete = now();
    EXPECT_EQ(audio().currentMusic(), "");
    EXPECT_EQ(engine::UserDefault::getInstance().getStringForKey("playing_bgm", ""), "stop");
    seconds(0.5);
    auto effects = callsSince("playEffect", start);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].path, "Sounds/se_don.mp3");
    EXPECT_NEAR(effects[0].time - start, 0.25, kTol);
    EXPECT_EQ(effects[1].path, "Sounds/se_gatan.mp3");
    EXPECT_NEAR(effects[1].time - complete, 0.25, kTol);
    tapText();
    ASSERT_TRUE(runUntil([&] { return !attached(); }, 3));

    open("quick_effects");
    ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 5));
    const double first = now();
    seconds(0.1);
    tapText();  // line 2 starts before line 1's end effect has played
    ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 5));
    const double second = now();
    seconds(0.5);
    effects = callsSince("playEffect", first);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].path, "Sounds/se_neko.mp3");
    EXPECT_NEAR(effects[0].time - first, 0.25, kTol);
    EXPECT_EQ(effects[1].path, "Sounds/se_dosa.mp3");
    EXPECT_NEAR(effects[1].time - second, 0.25, kTol);
}

struct SkipCase {
    const char* state;
    std::function<void(ConversationTest&)> reach;
};

// A skip at any moment closes through the white fade with tag 0, once; nothing pending starts
// afterwards (no line, no music), and later taps and skips are ignored.
TEST_F(ConversationTest, SkipInEveryStateClosesOnceWithTagZero) {
    auto untilLines = [](ConversationTest& t, std::size_t n) {
        ASSERT_TRUE(t.runUntil([&] { return t.linesStarted() == n; }, 12));
    };
    const std::vector<SkipCase> cases = {
        {"opening", [](ConversationTest& t) { t.seconds(1.2); }},
        {"before the first line", [](ConversationTest& t) { t.seconds(1.8); }},
        {"stage wait",
         [&](ConversationTest& t) {
             untilLines(t, 1);
             t.seconds(0.4);
         }},
        {"revealing",
         [&](ConversationTest& t) {
             untilLines(t, 1);
             t.seconds(1.3);
         }},
        {"complete", [](ConversationTest& t) { ASSERT_TRUE(t.runUntil([&] { return t.lineComplete(); }, 10)); }},
        {"black fade",
         [](ConversationTest& t) {
             t.advance();
             t.seconds(1.0);
         }},
        {"held in black",
         [](ConversationTest& t) {
             t.advance();
             t.seconds(2.2);
         }},
        {"white fade",
         [&](ConversationTest& t) {
             t.advance();
             untilLines(t, 2);
             t.advance();
             t.seconds(0.6);
         }},
        {"end action hold",
         [&](ConversationTest& t) {
             t.advance();
             untilLines(t, 2);
             t.advance();
             untilLines(t, 3);
             ASSERT_TRUE(t.runUntil([&] { return t.lineComplete(); }, 5));
             t.seconds(0.1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        common::Sounds::stopBgm();
        logs.clear();
        owner->ends.clear();
        TypewriterLayer* layer = open("every_state");
        c.reach(*this);
        const std::size_t started = linesStarted();
        const std::string music = audio().currentMusic();
        const int skipped = frame;
        const double at = now();
        skip();
        EXPECT_TRUE(logs.contains("textAllSkip::すきっぷ"));
        skip();
        tapText();
        EXPECT_EQ(logs.count("textAllSkip::すきっぷ"), 1u);
        EXPECT_EQ(layer->getCover()->getColor(), engine::Color3B::WHITE);
        EXPECT_NEAR(when([&] { return !owner->ends.empty(); }, skipped), 1.0, kTol);
        ASSERT_EQ(owner->ends.size(), 1u);
        EXPECT_EQ(owner->ends[0].tag, 0);
        EXPECT_FALSE(attached());
        seconds(6);
        EXPECT_EQ(owner->ends.size(), 1u);
        EXPECT_EQ(linesStarted(), started);
        EXPECT_EQ(audio().currentMusic(), music);
        EXPECT_TRUE(callsSince("playBackgroundMusic", at).empty());
        EXPECT_TRUE(common::DataManager::getInstance()->openedStory("every_state"));
    }
}

// A game-clear script read to the end closes quietly: effects keep playing, characters fade out,
// the cover stays clear and the handler comes 1.0 s later with the close tag, also when the skip
// is pressed during that close. Skipped before its end it closes as any other, tag 0.
TEST_F(ConversationTest, GameClearScriptClosesQuietlyWhenReadToTheEnd) {
    for (bool skipDuringClose : {false, true}) {
        SCOPED_TRACE(skipDuringClose ? "skip during the quiet close" : "read to the end");
        logs.clear();
        owner->ends.clear();
        TypewriterLayer* layer = open("gameclear_7a", 12);
        EXPECT_TRUE(layer->isQuietClose());
        ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 5));
        const double complete = now();
        common::Character* left = layer->getSlotCharacter(Typewriter::kPositionLeft);
        ASSERT_NE(left, nullptr);
        engine::RefPtr<common::Character> keep(left);
        seconds(0.1);
        const int tapped = frame;
        tapText();
        EXPECT_EQ(logs.count("aFadeOutTag "), 2u);
        if (skipDuringClose) {
            seconds(0.5);
            skip();
        }
        EXPECT_NEAR(when([&] { return !owner->ends.empty(); }, tapped), 1.0, kTol);
        ASSERT_EQ(owner->ends.size(), 1u);
        EXPECT_EQ(owner->ends[0].tag, 12);
        EXPECT_EQ(layer->getCover()->getOpacity(), 0);
        EXPECT_TRUE(audio().callsOf("stopAllEffects").empty());
        EXPECT_EQ(left->getCurrentView()->getBody()->getOpacity(), 0);
        auto effects = callsSince("playEffect", complete);
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].path, "Sounds/se_butukaru.mp3");
    }

    owner->ends.clear();
    TypewriterLayer* layer = open("gameclear_7a", 12);
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    skip();
    EXPECT_FALSE(layer->isQuietClose());
    ASSERT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 2));
    EXPECT_EQ(owner->ends[0].tag, 0);
    EXPECT_EQ(layer->getCover()->getOpacity(), 255);
}

// A conversation counts as seen, and is reported, as soon as it is made, even skipped at once.
TEST_F(ConversationTest, StartingMarksTheStoryOpenedAndReportsIt) {
    auto* data = common::DataManager::getInstance();
    EXPECT_FALSE(data->openedStory("one_line"));
    TypewriterLayer* layer = make("one_line");
    EXPECT_TRUE(data->openedStory("one_line"));
    EXPECT_EQ(host->callsOf("trackEvent"),
              (std::vector<Ext::RecordingHostBridge::Call>{
                  {"trackEvent", {engine::Value("Talk"), engine::Value("one_line"), engine::Value("")}}}));
    attach(layer);
    skip();
    ASSERT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 2));
    EXPECT_EQ(owner->ends[0].tag, 0);
}

// The popup takes a tap outside the text box and the skip button: nothing advances and nothing
// beneath hears it.
TEST_F(ConversationTest, TapOutsideTheTextBoxDoesNothing) {
    int beneath = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*) {
        ++beneath;
        return true;
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, owner);
    TypewriterLayer* layer = open("stage");
    ASSERT_TRUE(runUntil([&] { return lineComplete() && layer->isTouchEnabled(); }, 5));
    tap(engine::Vec2(320, 700));
    tap(engine::Vec2(20, 20));
    seconds(2);
    EXPECT_EQ(linesStarted(), 1u);
    EXPECT_FALSE(logs.contains("TypewriterLayer::__textLoad"));
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(owner->ends.empty());
}

struct PlacementCase {
    float height;
    float above;  // the text box's bottom above the window's bottom
    bool wide;
};

// The text box sits 120 above the bottom of a phone-shaped window, 60 on a wider one.
TEST_F(ConversationTest, TextBoxPlacementFollowsTheWindowShape) {
    const std::vector<PlacementCase> cases = {{1136, 120, false}, {1386, 120, false}, {853, 60, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height));
        auto& d = engine::Director::getInstance();
        d.setFrameSize(640, c.height);
        d.setDesignResolutionSize(640, 1136);
        ASSERT_FLOAT_EQ(d.getWinSize().height, c.height);
        logs.clear();
        TypewriterLayer* layer = open("one_line");
        const engine::Vec2 bottom = textBox()->convertToWorldSpace(engine::Vec2(0, 0));
        EXPECT_NEAR(bottom.y, c.above, 0.01);
        EXPECT_EQ(logs.contains("アイパッドですね"), c.wide);
        // The view's top edge is the window's.
        EXPECT_NEAR(layer->getView()->convertToWorldSpace(engine::Vec2(0, 1136)).y, c.height, 0.01);
        layer->removeFromParent();
    }
}

// A tap between the end actions' 0.5 s hold and the next line's set-up: the delayed
// ready-for-a-tap of the old line must not let a further tap start the new line again.
TEST_F(ConversationTest, StaleEndOfLineDoesNotStartALineTwice) {
    open("stale_touch");
    ASSERT_TRUE(
        runUntil([&] { return node() && node()->getCurrentLabel() && node()->getCurrentLabel()->isVisible(); }, 5));
    seconds(0.3);
    tapText();  // completes line 1; its exit holds taps for 0.5 s, but the tap gave touch back
    seconds(0.1);
    const double second = now();
    tapText();  // line 2 starts: an entrance, so 0.85 s before its text
    seconds(0.6);
    tapText();  // would start line 2 again if the old hold had turned touch back on
    seconds(3);
    EXPECT_EQ(logs.count("__texNowtLineCnt [2]"), 1u);
    auto effects = callsSince("playEffect", second);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].path, "Sounds/se_don.mp3");
}

// A tap that reaches the layer before the opening has made the text node is ignored; the
// conversation then plays as usual.
TEST_F(ConversationTest, TapBeforeTheTextExistsIsIgnored) {
    TypewriterLayer* layer = make("one_line");
    ASSERT_TRUE(layer->isTouchEnabled());
    current = layer;
    layer->__textLoad(nullptr);
    EXPECT_TRUE(layer->isTouchEnabled());
    attach(layer);
    advance();
    ASSERT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 3));
    EXPECT_EQ(owner->ends[0].tag, kTag);
}

struct BrokenCase {
    const char* key;
    const char* logged;  // the line that reports what is wrong
    std::size_t lines;   // lines played
};

// A script error the linter reports does not stop a conversation: it is logged, the line plays
// as far as it can, and the conversation closes once by taps as usual.
TEST_F(ConversationTest, ScriptErrorsAreLoggedAndPlayedThrough) {
    const std::vector<BrokenCase> cases = {
        {"broken_serif", "line \"1\" has no \"serif\"", 2},
        {"broken_gap", "line \"2\" is not in the table", 2},
        {"broken_stage", "__creatCharacter posTag couldn't be found", 1},
        {"broken_stage", "no expression \"Frown\" for character type 2", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.logged);
        logs.clear();
        owner->ends.clear();
        common::Sounds::stopBgm();
        open(c.key);
        for (int taps = 0; taps < 10 && owner->ends.empty(); ++taps) {
            ASSERT_TRUE(runUntil([&] { return current->isTouchEnabled() || !owner->ends.empty(); }, 10));
            if (owner->ends.empty()) tapText();
            seconds(0.1);
        }
        ASSERT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 3));
        EXPECT_TRUE(logs.contains(c.logged));
        EXPECT_EQ(linesStarted(), c.lines);
        EXPECT_EQ(owner->ends.size(), 1u);
        EXPECT_EQ(audio().currentMusic(), "");  // music type 7 does nothing
    }
}

// Starting further in (an author's preview): the first line set up is that one, with its own
// background, and the conversation ends after the last as usual.
TEST_F(ConversationTest, StartsAtTheLineGiven) {
    TypewriterLayer* layer = make("plates");
    layer->setFirstLine(4);
    attach(layer);
    ASSERT_TRUE(runUntil([&] { return linesStarted() == 1; }, 5));
    EXPECT_TRUE(logs.contains("__texNowtLineCnt [4]"));
    EXPECT_EQ(plateShown(), "");  // line 1's "nameFlag" was never read
    advance();
    advance();
    ASSERT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 5));
    EXPECT_EQ(linesStarted(), 2u);
    EXPECT_EQ(owner->ends[0].tag, kTag);
}

// A script missing from the file closes at once the ordinary way, so the owner goes on.
TEST_F(ConversationTest, MissingScriptClosesAtOnce) {
    TypewriterLayer* layer = open("no_such_script");
    EXPECT_TRUE(logs.contains("\"no_such_script\" is missing"));
    EXPECT_TRUE(layer->isClosing());
    EXPECT_NEAR(when([&] { return !owner->ends.empty(); }), 1.0, kTol);
    EXPECT_EQ(owner->ends[0].tag, 0);
    EXPECT_EQ(owner->closes.size(), 1u);
    EXPECT_FALSE(attached());
    EXPECT_TRUE(common::DataManager::getInstance()->openedStory("no_such_script"));
    EXPECT_EQ(linesStarted(), 0u);
}

}  // namespace

namespace {

// A bare dialog, as the evolution question stands over the end of a conversation.
class OverDialog : public ModalLayer {
public:
    static OverDialog* create() {
        auto* d = new OverDialog();
        d->init();
        d->autorelease();
        return d;
    }
};

}  // namespace

// Space, Enter and Right are a tap on the text: the first completes the line, the next reads on;
// other keys are taken by the conversation and do nothing.
TEST_F(ConversationTest, AdvanceKeysTapTheTextAndOthersDoNothing) {
    using engine::KeyCode;
    for (KeyCode k : {KeyCode::Space, KeyCode::Enter, KeyCode::Right}) {
        SCOPED_TRACE(static_cast<int>(k));
        TypewriterLayer* layer = open("one_line");
        ASSERT_TRUE(runUntil([&] { return linesStarted() >= 1 && node() && current->isTouchEnabled(); }, 5));
        seconds(0.1);
        ASSERT_FALSE(lineComplete());
        EXPECT_TRUE(key(KeyCode::Escape));
        EXPECT_TRUE(key(KeyCode::F11));
        EXPECT_FALSE(lineComplete());
        EXPECT_TRUE(key(k));
        EXPECT_TRUE(lineComplete());
        EXPECT_FALSE(layer->isClosing());
        ASSERT_TRUE(runUntil([&] { return current->isTouchEnabled(); }, 2));
        key(k);
        EXPECT_TRUE(layer->isClosing());
        ASSERT_TRUE(runUntil([&] { return !attached(); }, 3));
        logs.clear();
    }
    EXPECT_EQ(owner->ends.size(), 3u);
}

// Ctrl held taps at a steady pace through every line to the close; released, the reading stops.
TEST_F(ConversationTest, CtrlHeldReadsOnAndStopsWhenReleased) {
    using engine::KeyCode;
    TypewriterLayer* layer = open("plates");
    ASSERT_TRUE(runUntil([&] { return node() != nullptr; }, 5));
    press(KeyCode::Ctrl);
    ASSERT_TRUE(runUntil([&] { return linesStarted() >= 2; }, 5));
    release(KeyCode::Ctrl);
    EXPECT_FALSE(layer->isFastForwarding());
    // A line the last tap started still comes in; then the conversation waits for a tap.
    ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 5));
    const int line = layer->getLineCounter();
    seconds(5);
    EXPECT_EQ(layer->getLineCounter(), line);
    EXPECT_FALSE(layer->isClosing());
    press(KeyCode::Ctrl);
    EXPECT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 30));
    release(KeyCode::Ctrl);
}

// A dialog over the conversation takes the keys: Space does not read on beneath it, and a Ctrl
// hold stops at it for good; only a new press reads on once it has gone.
TEST_F(ConversationTest, DialogOverTheConversationStopsKeysAndTheCtrlHold) {
    using engine::KeyCode;
    TypewriterLayer* layer = open("plates");
    ASSERT_TRUE(runUntil([&] { return node() != nullptr; }, 5));
    press(KeyCode::Ctrl);
    ASSERT_TRUE(runUntil([&] { return linesStarted() >= 2; }, 5));
    engine::RefPtr<OverDialog> dialog(OverDialog::create());
    scene->addChild(dialog.get(), MainGameContract::kZTalkLayer + 1);
    ASSERT_TRUE(runUntil([&] { return lineComplete(); }, 5));
    const int line = layer->getLineCounter();
    seconds(3);
    EXPECT_EQ(layer->getLineCounter(), line);
    EXPECT_TRUE(key(KeyCode::Space));
    seconds(1);
    EXPECT_EQ(layer->getLineCounter(), line);
    dialog->hide();
    seconds(3);
    EXPECT_EQ(layer->getLineCounter(), line) << "the hold went past the dialog";
    release(KeyCode::Ctrl);
    press(KeyCode::Ctrl);
    EXPECT_TRUE(runUntil([&] { return !owner->ends.empty(); }, 30));
    release(KeyCode::Ctrl);
}
