// A class built from its scene file with SceneFile::readAs: its declarations are bound, it keeps
// the file's animation manager, and every failure is reported one way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneFileFixture.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/scenefile/SceneFileRoot.h"
#include "engine/ui/ControlButton.h"

using namespace engine;
using namespace testing_scenefile;

namespace {

class Panel : public Layer, public SceneFileRoot, public AnimationManagerDelegate {
public:
    // The bindings are declared in the constructor so that they exist before readAs matches them
    // against the file. Their names have to agree with the member, selector and callback names in
    // kPanel.
    Panel() {
        bindMember("title", title);
        bindMember("icon", icon);
        bindSelector("onTap", &Panel::onTap);
        bindCallback("cue", &Panel::cue);
        bindManagerMember("mAnim");
    }
    void onTap(Ref*) { events.push_back("tap"); }
    // A callback is handed the root of the file, which for this class is the panel itself; any
    // other node would show up as "cue elsewhere".
    void cue(Node* root) { events.push_back(root == this ? "cue" : "cue elsewhere"); }
    void onTimelineCompleted(AnimationManager*, const std::string& name) override { events.push_back("end " + name); }

    RefPtr<Label> title;
    RefPtr<Sprite> icon;
    std::vector<std::string> events;
};

const char* const kPanel = R"(sheet = "sheets/ui.plist"
managerMember = mAnim
Layer {
    class = Panel
    Label title { member = title; font = "fonts/t.fnt"; text = "AB" }
    Sprite icon { member = icon; frame = "icon.png" }
    ControlButton button { background = "btn.png"; selector = onTap }
}
timeline beat { duration = 0.1; callbacks { 0.05 = cue } }
)";

// Replaces the first match and nothing after it. Text without a match comes back unchanged, so a
// case whose search string no longer fits kPanel would quietly read the good file.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

using SceneFileTest = testing_scenefile::SceneFileTest;

TEST_F(SceneFileTest, AClassIsBuiltWithItsDeclarationsAndKeepsItsManager) {
    writeText("ccbItems/Panel.ccbi", kPanel);
    LogCapture logs;
    // The RefPtr keeps the panel alive across the frames run below, whether or not it has a
    // parent.
    RefPtr<Panel> panel(SceneFile::readAs<Panel>("ccbItems/Panel.ccbi"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(logs.lines().empty()) << ::testing::PrintToString(logs.lines());
    EXPECT_EQ(panel->getSceneFile(), "ccbItems/Panel.ccbi");
    ASSERT_NE(panel->title, nullptr);
    EXPECT_EQ(panel->title->getString(), "AB");
    EXPECT_NE(panel->icon, nullptr);
    ASSERT_NE(panel->getAnimationManager(), nullptr);
    EXPECT_EQ(panel->getAnimationManager(), AnimationManager::forNode(panel));
    EXPECT_EQ(panel->getAnimationManager()->getDelegate(), panel.get());

    auto* button = panel->getChildByName<ControlButton*>("button");
    ASSERT_NE(button, nullptr);
    // Sent straight to the control, so the selector is tried without a touch or a scene. This is
    // why "tap" comes first in the list of events.
    button->sendActionsForControlEvents(Control::EventType::TOUCH_UP_INSIDE);
    scene->addChild(panel);
    frames(1);
    ASSERT_TRUE(panel->getAnimationManager()->runTimeline("beat"));
    // Ten frames have to cover the 0.1 s timeline, so that both the cue at 0.05 and the completion
    // have arrived when the events are compared.
    frames(10);
    EXPECT_EQ(panel->events, (std::vector<std::string>{"tap", "cue", "end beat"}));
}

// What the caller gets and the lines that say why. A file that gives no Panel says so in one line.
struct Outcome {
    const char* name;
    const char* from;  // edit of the good file ("" writes no file at all)
    const char* to;
    bool built;
    std::string line;
};

// Found by googletest through the namespace of Outcome, so a failing case is printed by name and
// not as raw bytes.
void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

class SceneFileOutcomeTest : public testing_scenefile::SceneFileTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(SceneFileOutcomeTest, IsReportedOneWay) {
    const Outcome& c = GetParam();
    // An empty search string means that nothing is written, so readAs meets a path with no file
    // behind it.
    if (*c.from) writeText("ccbItems/Panel.ccbi", edited(kPanel, c.from, c.to));
    LogCapture logs;
    RefPtr<Panel> panel(SceneFile::readAs<Panel>("ccbItems/Panel.ccbi"));
    EXPECT_EQ(panel != nullptr, c.built);
    EXPECT_TRUE(logs.contains(c.line)) << ::testing::PrintToString(logs.lines());
    // Counted and not just looked for: a failure gives the line once and a success not at all,
    // even if the file has lesser errors.
    EXPECT_EQ(logs.count("; no Panel"), c.built ? 0u : 1u) << ::testing::PrintToString(logs.lines());
    if (panel) { EXPECT_EQ(panel->icon, nullptr) << "a missing or wrong member leaves its slot null"; }
}

// The edits fall into two groups. The first three leave no usable Panel: no file, a "text ="
// without its value, and a root of class Other. The last two touch the icon alone, so the panel is
// built and the message names the member.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileOutcomeTest,
    ::testing::Values(
        Outcome{"no file", "", "", false, "ccbItems/Panel.ccbi: could not be read; no Panel"},
        Outcome{"syntax error", "text = \"AB\"", "text = ", false, "ccbItems/Panel.ccbi: could not be read; no Panel"},
        Outcome{"another root class", "class = Panel", "class = Other", false,
                "ccbItems/Panel.ccbi: the root is not a Panel (is it \"class = Panel\"?); no Panel"},
        Outcome{"missing member", "member = icon; ", "", true,
                "Panel: ccbItems/Panel.ccbi: no member \"icon\" (Sprite); the steps that use it are skipped"},
        Outcome{"member of the wrong kind", "Sprite icon { member = icon; frame = \"icon.png\" }",
                "Label icon { member = icon }", true,
                "ccbItems/Panel.ccbi:6: Panel/icon: member \"icon\": the node is Label, the owner takes Sprite"}),
    [](const auto& p) { return caseName(p.param.name); });

// The folder and the extension are both dropped. In "a.b/Chara01.ccbi" the dot inside the folder
// name must not be taken for the start of the extension.
TEST(SceneFileNames, TheClassNameIsTheFileName) {
    EXPECT_EQ(SceneFile::classNameOf("ccbItems/MenuLayer.ccbi"), "MenuLayer");
    EXPECT_EQ(SceneFile::classNameOf("Loading.ccbi"), "Loading");
    EXPECT_EQ(SceneFile::classNameOf("a.b/Chara01.ccbi"), "Chara01");
}

}  // namespace
