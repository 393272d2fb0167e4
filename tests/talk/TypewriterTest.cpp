// The typewriter node on the virtual clock with the real font: when lines complete, what a skip
// leaves behind, the order of the owner's handlers, the end of the lines and broken tables.
#include <string>
#include <vector>

#include "Classes/Common/GameData.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "TalkFixture.h"
#include "engine/base/Log.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

using Typewriter::TypewriterNode;
using namespace talk_test;

namespace {

// The owner: records each handler call with the frame it came in.
class Owner : public engine::Node {
public:
    static Owner* create() { return engine::makeAutoreleased<Owner>(); }
    void onStart(engine::Node*) { events.push_back("start@" + std::to_string(*clock)); }
    void onEnd(engine::Node*) { events.push_back("end@" + std::to_string(*clock)); }
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
    std::vector<std::string> events;
    const int* clock = nullptr;
};

engine::ValueMap linesOf(const std::vector<std::string>& texts) {
    engine::ValueMap lines;
    for (std::size_t i = 0; i < texts.size(); ++i)
        lines[std::to_string(i + 1)] = engine::Value(engine::ValueMap{{"serif", engine::Value(texts[i])}});
    return lines;
}

class TypewriterTest : public TalkTest {
protected:
    TypewriterNode* make(const engine::ValueMap& lines) {
        owner = Owner::create();
        owner->clock = &frame;
        scene->addChild(owner);
        TypewriterNode* node = TypewriterNode::create(owner, lines);
        node->setTextLoadStartHandler(&Owner::onStart);
        node->setTextLoadEndHandler(&Owner::onEnd);
        owner->addChild(node);
        return node;
    }
    // loadText() now; the frame it was called in is t = 0 of the line.
    void start(TypewriterNode* node) {
        node->loadText();
        t0 = frame;
    }
    std::string at(double seconds) const { return std::to_string(t0 + framesIn(seconds)); }

    Owner* owner = nullptr;
    int t0 = 0;
};

struct LineCase {
    const char* name;
    std::string text;
};

// Each line's last letter comes 0.2 + (n - 1) x 0.05 s after loadText(), n in characters; the
// line ends then and not a frame earlier, whatever its length in bytes.
TEST_F(TypewriterTest, LinesCompleteOnTheFrameTheirCharacterCountGives) {
    const engine::ValueMap still = common::GameData::stillStory("tutorial_text_1");
    const std::string shipped = still.at("serifDic").asValueMap().at("1").asValueMap().at("serif").asString();
    ASSERT_FALSE(shipped.empty());
    const std::vector<LineCase> cases = {
        {"one letter", "A"},
        {"ascii", "Hi!"},
        {"mixed utf-8", "\xE2\x80\x9C"
                        "Caf\xC3\xA9\xE2\x80\xA6 \xE3\x82\xA2\xE3\x82\xA4\xE3\x83\x86\xE3\x83\xA0"
                        "\xE2\x80\x9D"},
        {"line break", "Good\nnight"},
        {"shipped still line", shipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypewriterNode* node = make(linesOf({c.text}));
        start(node);
        const int n = characterCount(c.text);
        const double end = 0.2 + (n - 1) * 0.05;
        frames(framesIn(end) - 1);
        EXPECT_FALSE(node->getLoadTextLineEndFlag());
        EXPECT_EQ(owner->count("end"), 0u);
        frames(1);
        EXPECT_TRUE(node->getLoadTextLineEndFlag());
        EXPECT_EQ(owner->events, (std::vector<std::string>{"start@" + at(0.2), "end@" + at(end)}));
        engine::Label* label = node->getCurrentLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getStringLength(), n);
        for (int i = 0; i < n; ++i)
            if (engine::Sprite* letter = label->getLetter(i)) {
                EXPECT_EQ(letter->getDisplayedOpacity(), 255) << "letter " << i;
                EXPECT_EQ(letter->getDisplayedColor(), engine::Color3B::BLACK) << "letter " << i;
            }
        EXPECT_EQ(node->getLineIndex(), 2);
        owner->removeFromParent();
    }
}

// Letters appear one every 0.05 s, not all at once at the end.
TEST_F(TypewriterTest, LettersAppearAtAFixedPace) {
    TypewriterNode* node = make(linesOf({"Good\nnight"}));
    start(node);
    frames(framesIn(0.2));
    engine::Label* label = node->getCurrentLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getLetter(4), nullptr);  // the break has no letter but takes its step
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < label->getStringLength(); ++i)
            if (engine::Sprite* l = label->getLetter(i)) n += l->getOpacity() == 255;
        return n;
    };
    EXPECT_EQ(shown(), 1);
    frames(framesIn(0.05));
    EXPECT_EQ(shown(), 2);
    frames(framesIn(0.15));  // 0.40 s: letters 0 to 4, the fifth position is the break
    EXPECT_EQ(shown(), 4);
    frames(framesIn(0.05));
    EXPECT_EQ(shown(), 5);
}

// A tap in the middle shows the whole line black at once, counts the line once, and nothing
// of the discarded reveal runs afterwards.
TEST_F(TypewriterTest, SkipInTheMiddleShowsTheWholeLineAndCancelsTheRest) {
    const std::string text = "Twenty letters here.";
    ASSERT_EQ(characterCount(text), 20);
    TypewriterNode* node = make(linesOf({text, "Next."}));
    start(node);
    frames(framesIn(0.3));
    ASSERT_EQ(owner->count("end"), 0u);
    node->textSkip();

    engine::Node* container = node->getChildByTag(TypewriterNode::kContainerTag);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getChildrenCount(), 1u);
    engine::Label* label = node->getCurrentLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getString(), text);
    for (int i = 0; i < label->getStringLength(); ++i) {
        engine::Sprite* letter = label->getLetter(i);
        ASSERT_NE(letter, nullptr) << i;
        EXPECT_EQ(letter->getDisplayedOpacity(), 255) << i;
        EXPECT_EQ(letter->getDisplayedColor(), engine::Color3B::BLACK) << i;
    }
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 50.0f);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 0.9f));
    EXPECT_EQ(node->getLineIndex(), 2);
    EXPECT_TRUE(node->getLoadTextLineEndFlag());
    EXPECT_EQ(owner->events, (std::vector<std::string>{"start@" + at(0.2), "end@" + at(0.3)}));

    frames(framesIn(2.0));  // past 1.15 s, when the discarded label's last letter was due
    EXPECT_EQ(owner->events.size(), 2u);
    EXPECT_EQ(node->getLineIndex(), 2);
}

// A skip before the first letter drops the pending reveal: the skipped line is not shown a
// second time and no start handler comes for it afterwards.
TEST_F(TypewriterTest, SkipBeforeTheRevealDropsIt) {
    TypewriterNode* node = make(linesOf({"Hello there.", "Next."}));
    start(node);
    frames(framesIn(0.1));
    node->textSkip();
    frames(framesIn(1.5));
    EXPECT_EQ(owner->events, (std::vector<std::string>{"end@" + at(0.1)}));
    EXPECT_EQ(node->getLineIndex(), 2);
    ASSERT_NE(node->getCurrentLabel(), nullptr);
    EXPECT_EQ(node->getCurrentLabel()->getString(), "Hello there.");
}

struct OrderCase {
    const char* name;
    bool soundFlag;
    std::vector<std::string> expected;  // in seconds after loadText()
};

TEST_F(TypewriterTest, HandlersComeInOrder) {
    const std::vector<OrderCase> cases = {
        {"letter by letter", true, {"start@0.2", "end@0.3"}},
        {"at once (sound flag cleared)", false, {"end@0.2", "start@0.2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypewriterNode* node = make(linesOf({"Hi!"}));
        node->setSoundFlag(c.soundFlag);
        start(node);
        frames(framesIn(1.0));
        std::vector<std::string> expected;
        for (const auto& e : c.expected) {
            const auto at_ = e.find('@');
            expected.push_back(e.substr(0, at_ + 1) + at(std::stod(e.substr(at_ + 1))));
        }
        EXPECT_EQ(owner->events, expected);
        EXPECT_EQ(node->getLineIndex(), 2);
        EXPECT_TRUE(node->getLoadTextLineEndFlag());
        owner->removeFromParent();
    }
}

// The end flag is true as soon as the last line has ended by its letters, without another
// loadText(); loadText() then does nothing.
TEST_F(TypewriterTest, EndFlagAfterTheLastLine) {
    TypewriterNode* node = make(linesOf({"One.", "Two.", "Three."}));
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(node->getloadTextEndFlag());
        start(node);
        frames(framesIn(1.0));
        ASSERT_TRUE(node->getLoadTextLineEndFlag());
    }
    EXPECT_TRUE(node->getloadTextEndFlag());
    EXPECT_TRUE(node->__getTextFlag());
    const std::size_t calls = owner->events.size();
    engine::Label* last = node->getCurrentLabel();
    node->loadText();
    frames(framesIn(1.0));
    EXPECT_EQ(owner->events.size(), calls);
    EXPECT_EQ(node->getCurrentLabel(), last);
    EXPECT_EQ(node->getLineIndex(), 4);
}

// A line missing from the table, or without "serif", shows empty with a log line and ends
// only on textSkip(); a trailing break (no letter at the last position) stalls the same way.
TEST_F(TypewriterTest, BrokenLinesShowEmptyAndEndOnSkip) {
    engine::ValueMap lines = linesOf({"First."});
    lines["2"] = engine::Value(engine::ValueMap{{"text", engine::Value("no serif")}});
    lines["4"] = engine::Value(engine::ValueMap{{"serif", engine::Value("Fourth.")}});
    TypewriterNode* node = make(lines);  // three entries, so the lines are "1" to "3"
    ASSERT_EQ(node->getLineCount(), 3);
    start(node);
    frames(framesIn(1.0));
    ASSERT_TRUE(node->getLoadTextLineEndFlag());

    struct Stall {
        int line;
        const char* logged;
    };
    for (const Stall& s : {Stall{2, "line \"2\" has no \"serif\""}, Stall{3, "line \"3\" is not in the table"}}) {
        SCOPED_TRACE(s.line);
        engine::LogCapture log;
        start(node);
        frames(framesIn(2.0));
        EXPECT_TRUE(log.contains(s.logged));
        EXPECT_FALSE(node->getLoadTextLineEndFlag());
        ASSERT_NE(node->getCurrentLabel(), nullptr);
        EXPECT_EQ(node->getCurrentLabel()->getString(), "");
        EXPECT_EQ(owner->count("end"), static_cast<std::size_t>(s.line - 1));
        node->textSkip();
        EXPECT_TRUE(node->getLoadTextLineEndFlag());
        EXPECT_EQ(node->getLineIndex(), s.line + 1);
    }
    // The count says the lines are used up; "4" is never asked for.
    EXPECT_TRUE(node->getloadTextEndFlag());
}

TEST_F(TypewriterTest, TrailingBreakNeverEndsByItself) {
    TypewriterNode* node = make(linesOf({"Hi\n"}));
    start(node);
    frames(framesIn(3.0));
    EXPECT_FALSE(node->getLoadTextLineEndFlag());
    EXPECT_EQ(owner->count("end"), 0u);
    node->textSkip();
    EXPECT_TRUE(node->getLoadTextLineEndFlag());
    EXPECT_EQ(owner->count("end"), 1u);
    EXPECT_TRUE(node->getloadTextEndFlag());
}

// Removing the node in the middle of a line stops its letters; nothing calls the owner.
TEST_F(TypewriterTest, RemovedNodeCallsNobody) {
    TypewriterNode* node = make(linesOf({"A longer line."}));
    start(node);
    frames(framesIn(0.3));
    node->removeFromParent();
    frames(framesIn(2.0));
    EXPECT_EQ(owner->events, (std::vector<std::string>{"start@" + at(0.2)}));
}

TEST_F(TypewriterTest, HandlerOfAnotherClassIsLeftUnset) {
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    engine::LogCapture log;
    TypewriterNode* node = TypewriterNode::create(plain, linesOf({"Hi!"}));
    node->setTextLoadEndHandler(&Owner::onEnd);
    EXPECT_TRUE(log.contains("setTextLoadEndHandler: the owner does not take this handler"));
    plain->addChild(node);
    node->loadText();
    frames(framesIn(1.0));
    EXPECT_TRUE(node->getLoadTextLineEndFlag());
}

}  // namespace
