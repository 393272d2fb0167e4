// Every conversation of the shipped text/commText.plist, played alone the way `orvane --talk KEY
// --autoplay` plays it: to its end by taps, and once more skipped at a seeded moment. Each must
// close exactly once and log no error line. And the command line: a key the file lacks is a
// clear error with exit status 2.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Autoplay.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/MainGameContract.h"
#include "Classes/TalkPreview.h"
#include "TalkFixture.h"
#include "engine/base/Random.h"
#include "engine/ui/MenuItem.h"
#include "tools/gamerun/LogErrors.h"

using Typewriter::TypewriterLayer;
using namespace talk_test;

namespace {

// Stops short of the tag number, so that counting it finds a close under any tag; tag 0 is asked
// for separately where the conversation plays to its end.
constexpr const char* kClosed = "TalkPreview: the conversation closed with tag";

// The keys come from the file itself, so a conversation added there is tested without a change
// here. "charaIllustType" sits at the same level but is not played as a conversation.
std::vector<std::string> shippedKeys() {
    std::vector<std::string> keys;
    const engine::ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile(TypewriterLayer::kScriptFile);
    for (const auto& [key, value] : root)
        if (key != "charaIllustType") keys.push_back(key);
    return keys;
}

class ShippedTalks : public TalkGameTest {
protected:
    // Autoplay is a singleton and outlives the fixture, so it is stopped here as well, before the
    // base class resets the engine and closes the world.
    void TearDown() override {
        Autoplay::getInstance().stop();
        TalkGameTest::TearDown();
    }

    // Runs once per key within a single test, so it first resets the engine and empties the log;
    // otherwise the closing line of the previous key would be counted again. Null means a failure
    // is already recorded. The scene tree holds the layer returned, not the caller.
    TypewriterLayer* play(const std::string& key) {
        testsupport::resetEngineState();
        logs.clear();
        std::string problem;
        engine::Scene* talkScene = TalkPreview::createScene(key, 0, problem);
        EXPECT_NE(talkScene, nullptr) << problem;
        if (!talkScene) return nullptr;
        runScene(talkScene);
        // The layer is a grandchild of the scene, so each child is asked for the tag; the cast
        // turns a missing node and one of another type alike into null.
        for (engine::Node* child : talkScene->getChildren())
            if (auto* talk = dynamic_cast<TypewriterLayer*>(child->getChildByTag(MainGameContract::kTagTalkLayer)))
                return talk;
        ADD_FAILURE() << "no conversation on the preview";
        return nullptr;
    }
    static bool ended() { return engine::Director::getInstance().isEnded(); }
    // Lets one more second pass before counting, so that a second close or a late error still gets
    // into the log. At most five error lines are reported per key: with seven, the last two are
    // left out.
    void expectClosedOnceCleanly(const std::string& key) {
        seconds(1);
        EXPECT_EQ(logs.count(kClosed), 1u) << key;
        int shown = 0;
        for (const std::string& line : logs.lines())
            if (gamerun::isErrorLine(line) && shown++ < 5) ADD_FAILURE() << key << " logged: " << line;
    }
    static engine::Node* skipButton(TypewriterLayer* talk) { return findItem(talk->getView()); }
    // Searches depth first and returns the first menu item below root, or null; root itself is not
    // tested. skipButton() relies on that first item being the skip button.
    static engine::Node* findItem(engine::Node* root) {
        for (engine::Node* child : root->getChildren()) {
            if (dynamic_cast<engine::MenuItem*>(child)) return child;
            if (engine::Node* found = findItem(child)) return found;
        }
        return nullptr;
    }
};

TEST_F(ShippedTalks, EveryConversationPlaysToItsEndByTaps) {
    const std::vector<std::string> keys = shippedKeys();
    if (keys.empty()) GTEST_SKIP() << "no conversations shipped yet";
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        TypewriterLayer* talk = play(key);
        ASSERT_NE(talk, nullptr);
        // Read before playing, because nothing here keeps the layer alive once the conversation
        // closes. It also sets the time limit: 4 lines give 10 + 30 x 4 = 130 s.
        const int lines = talk->getLineCount();
        Autoplay::getInstance().start();
        // Each line takes its set-up, fades and letters: far less than 30 s.
        EXPECT_TRUE(runUntil(ended, 10 + 30.0 * lines)) << "still open after " << lines << " lines";
        Autoplay::getInstance().stop();
        EXPECT_TRUE(logs.contains("TalkPreview: the conversation closed with tag 0"));
        EXPECT_EQ(logs.count("__texNowtLineCnt"), static_cast<std::size_t>(lines));
        expectClosedOnceCleanly(key);
    }
}

TEST_F(ShippedTalks, EveryConversationClosesOnceWhenSkippedAtASeededMoment) {
    const std::vector<std::string> keys = shippedKeys();
    if (keys.empty()) GTEST_SKIP() << "no conversations shipped yet";
    engine::Random::getInstance().seed(20261225);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        TypewriterLayer* talk = play(key);
        ASSERT_NE(talk, nullptr);
        // Autoplay may reach the end before the chosen moment; this reference keeps the layer
        // alive so that isClosing() can still be asked.
        engine::RefPtr<TypewriterLayer> keep(talk);
        // A draw of 0 to 1000 thousandths of 2 + 2 s per line: with 5 lines the span is 12 s, and
        // a draw of 250 skips at 3 s.
        const double moment =
            engine::Random::getInstance().nextInt(0, 1000) / 1000.0 * (2.0 + 2.0 * talk->getLineCount());
        Autoplay::getInstance().start();
        seconds(moment);
        Autoplay::getInstance().stop();
        // A conversation already closing by itself gets no tap, but must still close just once.
        if (!talk->isClosing()) tap(skipButton(talk));
        EXPECT_TRUE(runUntil(ended, 3)) << "skipped at " << moment << " s";
        expectClosedOnceCleanly(key);
    }
}

// A key the file lacks stops the game before it starts: a message on stderr and exit status 2.
TEST_F(ShippedTalks, UnknownKeyIsAClearErrorWithExitStatusTwo) {
    // The game is looked for beside the running test program, so the working directory does not
    // matter.
    const std::string game = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "orvane";
    const std::string command =
        game + " --headless --data-dir " + (dir / "data").string() + " --talk no_such_conversation 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    // pclose() waits for the child and returns a wait status, not the exit code, so WIFEXITED must
    // hold before WEXITSTATUS means anything. The output is read to its end first.
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(text.find("orvane: --talk: no conversation \"no_such_conversation\" in text/commText.plist"),
              std::string::npos)
        << text;
}

}  // namespace
