// Every game class built from a scene file, read from a broken copy of its real file: a member the
// file lacks and a member of the wrong kind are reported the same way whatever the class, the
// class is still built and the member's slot stays null.
#include <functional>
#include <string>

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/GameDialog/DailyBonusDialogCreator.h"
#include "Classes/GameDialog/EvolutionChoiceDialogCreator.h"
#include "Classes/GameDialog/EvolutionDialogCreator.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ItemDialogCreator.h"
#include "Classes/GameDialog/ItemUseDialogCreator.h"
#include "Classes/GameDialog/QuestDialogCreator.h"
#include "Classes/GameDialog/ScratchDialogCreator.h"
#include "Classes/GameDialog/StoryDialogCreator.h"
#include "Classes/GameItems/MenuLayer.h"
#include "Classes/MainGame.h"
#include "DialogFixture.h"
#include "engine/base/Log.h"

using namespace dialogs_test;

namespace {

// One row of the table below. The strings play two parts: dropFrom, kindFrom and kindTo edit the
// text of the real file, while who, file, member, kind and wrongKind are pieced together into the
// log line the edit must cause. A row therefore has to agree with both the scene file and the
// wording of the log.
struct SceneClass {
    // Becomes the suffix of the test name, so it must be unique in the table and hold only
    // characters a test name may have. That is why the typewriter row is named TypewriterView here
    // but Typewriter::TypewriterView in who.
    const char* name;
    const char* who;  // the class as log lines name it
    const char* file;
    // Gives back a counted reference, so the node stays alive while the test looks into it.
    std::function<engine::RefPtr<engine::Node>()> make;
    // The slot of the member a case breaks, read from what make gave (unset: not readable).
    std::function<engine::Node*(engine::Node*)> slot;
    // The name as the scene file spells it, which can differ from the getter: the row with
    // strSprite is read through getStillSprite().
    const char* member;
    const char* kind;      // the kind the class takes
    const char* dropFrom;  // removing this text leaves the member out
    const char* kindFrom;  // replacing it by kindTo offers the member with another kind
    const char* kindTo;
    const char* wrongKind;  // the kind then offered
};

// GoogleTest finds this overload by argument lookup and prints the row's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const SceneClass& c, std::ostream* os) { *os << c.name; }

// Changes the first occurrence only, so from must first appear at the member meant. An empty to
// deletes the text. When from is absent the test is marked as failed, which catches a row that no
// longer fits its file, and the text comes back unchanged so that the caller can go on.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each row runs both tests below. They differ in the edit made to the file and in the line they
// expect, and share buildAndFind for writing the copy, building the class and searching the log.
class SceneFileClassesTest : public DialogTest, public ::testing::WithParamInterface<SceneClass> {
protected:
    // Builds the class from the edited copy; the line the report gave, or "" when none matches.
    std::string buildAndFind(const std::string& text, const std::string& lineStart, const std::string& lineEnd,
                             engine::RefPtr<engine::Node>& made) {
        // The order matters: the edited copy must be in place before make reads the file, and the
        // capture must be open before make so that lines logged while building are seen.
        writeOverride(GetParam().file, text);
        engine::LogCapture log;
        // Handed back through the reference parameter, so the caller can check the built node
        // whether or not a line was found.
        made = GetParam().make();
        // A line matches when it begins with lineStart and ends with lineEnd; what lies between is
        // free. An empty lineStart accepts any beginning. The length is compared first because the
        // subtraction is unsigned and would wrap on a line shorter than lineEnd.
        for (const auto& l : log.lines())
            if (l.rfind(lineStart, 0) == 0 && l.size() >= lineEnd.size() &&
                l.compare(l.size() - lineEnd.size(), lineEnd.size(), lineEnd) == 0)
                return l;
        // Marks the test as failed without leaving it, and lists the captured lines so that a
        // changed wording is easy to spot.
        ADD_FAILURE() << "no line \"" << lineStart << "...\" ending \"" << lineEnd << "\" in "
                      << ::testing::PrintToString(log.lines());
        return "";
    }
};

TEST_P(SceneFileClassesTest, AMissingMemberIsReportedOneWay) {
    const SceneClass& c = GetParam();
    engine::RefPtr<engine::Node> made;
    // The whole message is passed as the ending and the start is left empty. For the first row it
    // reads: MainGame: then the file, then no member "whiteLayer" (LayerColor); the steps that use
    // it are skipped.
    std::string line = buildAndFind(replaced(readBuilt(c.file), c.dropFrom, ""), "",
                                    std::string(c.who) + ": " + c.file + ": no member \"" + c.member + "\" (" + c.kind +
                                        "); the steps that use it are skipped",
                                    made);
    // The search would also accept text in front of the message, so this demands that the class
    // name comes first. It fails as well on the empty string given when nothing matched.
    EXPECT_EQ(line.rfind(c.who, 0), 0u) << line;
    // This has to stop the test on null, because the slot reader below casts the node and calls a
    // getter on it.
    ASSERT_NE(made, nullptr) << "the class is still built";
    // A row without a reader, such as MainGame, is checked by its log line and by being built, but
    // not by its slot.
    if (c.slot) { EXPECT_EQ(c.slot(made), nullptr); }
}

TEST_P(SceneFileClassesTest, AMemberOfTheWrongKindIsReportedOneWay) {
    const SceneClass& c = GetParam();
    engine::RefPtr<engine::Node> made;
    // Here the line begins with the file and ends with the mismatch, as in: member "mayu": the
    // node is Node, the owner takes Sprite. Anything between the two, such as a place in the file,
    // is not compared. The returned line is dropped because a missing one has already failed the
    // test.
    buildAndFind(
        replaced(readBuilt(c.file), c.kindFrom, c.kindTo), std::string(c.file) + ":",
        std::string(": member \"") + c.member + "\": the node is " + c.wrongKind + ", the owner takes " + c.kind, made);
    ASSERT_NE(made, nullptr) << "the class is still built";
    if (c.slot) { EXPECT_EQ(c.slot(made), nullptr); }
}

// Wraps the raw pointer that the create functions return in a counted reference to the common
// base, so every row's make can have the same type.
engine::RefPtr<engine::Node> held(engine::Node* n) { return engine::RefPtr<engine::Node>(n); }

// To add a class, give it a row whose dropFrom and kindFrom both occur in its scene file, and
// whose slot casts to the very type that make builds. The kind edit changes only the word before
// the node's name, so the member line stays and still asks for that slot. The mayu row removes
// "member = mayu; " with its separator, because other text follows on the same line.
INSTANTIATE_TEST_SUITE_P(
    Classes, SceneFileClassesTest,
    ::testing::Values(
        SceneClass{"MainGame", "MainGame", MainGame::kSceneFile, [] { return held(MainGame::create()); },
                   nullptr,  // its members are its own
                   "whiteLayer", "LayerColor", "member = whiteLayer", "LayerColor whiteLayer {", "Layer whiteLayer {",
                   "Layer"},
        SceneClass{"MenuLayer", "MenuLayer", MenuLayer::kSceneFile, [] { return held(MenuLayer::create()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<MenuLayer*>(n)->getStatusExpLabel(); },
                   "statusExpLabel", "Label", "member = statusExpLabel", "Label statusExpLabel {",
                   "Sprite statusExpLabel {", "Sprite"},
        SceneClass{"CharacterView", "CharacterView", "ccbItems/Chara01.ccbi",
                   [] { return held(common::Character::create(1)->getCurrentView()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<CharacterView*>(n)->getMayu(); }, "mayu",
                   "Sprite", "member = mayu; ", "Sprite mayu {", "Node mayu {", "Node"},
        SceneClass{"GeneralDialog", "GeneralDialog", GeneralDialog::kSceneFile,
                   [] { return held(GeneralDialogCreator::createLayer("quest_not_clear")); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<GeneralDialog*>(n)->getLabel(); }, "label",
                   "Label", "member = label", "Label label {", "Sprite label {", "Sprite"},
        SceneClass{
            "EvolutionChoiceDialog", "EvolutionChoiceDialog", EvolutionChoiceDialog::kSceneFile,
            [] { return held(EvolutionChoiceDialogCreator::createLayer(3)); },
            [](engine::Node* n) -> engine::Node* { return static_cast<EvolutionChoiceDialog*>(n)->getQuestionLabel(); },
            "questionLabel", "Label", "member = questionLabel", "Label questionLabel {", "Sprite questionLabel {",
            "Sprite"},
        SceneClass{"EvolutionDialog", "EvolutionDialog", EvolutionDialog::kSceneFile,
                   [] { return held(EvolutionDialogCreator::createLayer("4a")); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<EvolutionDialog*>(n)->getStillSprite(); },
                   "strSprite", "Sprite", "member = strSprite", "Sprite strSprite {", "Node strSprite {", "Node"},
        SceneClass{"ItemDialog", "ItemDialog", ItemDialog::kSceneFile,
                   [] { return held(itemDialogCreator::createLayer()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<ItemDialog*>(n)->getPayItem(); },
                   "payItem", "Label", "member = payItem", "Label payItem {", "Sprite payItem {", "Sprite"},
        SceneClass{
            "ItemUseDialog", "ItemUseDialog", ItemUseDialog::kSceneFile,
            [] { return held(ItemUseDialogCreator::createLayer(0, ItemUseDialog::kUseAfter)); },
            [](engine::Node* n) -> engine::Node* { return static_cast<ItemUseDialog*>(n)->getAfterPointLabel(); },
            "afterPointLabel", "Label", "member = afterPointLabel", "Label afterPointLabel {",
            "Sprite afterPointLabel {", "Sprite"},
        SceneClass{"QuestDialog", "QuestDialog", QuestDialog::kSceneFile,
                   [] { return held(QuestDialogCreator::createLayer()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<QuestDialog*>(n)->getDialogBase(); },
                   "dialogBase", "Sprite", "member = dialogBase", "Sprite dialogBase {", "Node dialogBase {", "Node"},
        SceneClass{"StoryDialog", "StoryDialog", StoryDialog::kSceneFile,
                   [] { return held(StoryDialogCreator::createLayer()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<StoryDialog*>(n)->getDialogBase(); },
                   "dialogBase", "Sprite", "member = dialogBase", "Sprite dialogBase {", "Node dialogBase {", "Node"},
        SceneClass{"StoryContents", "StoryContents", StoryContents::kSceneFile,
                   [] {
                       // This row reads the file directly and passes the class name, where the
                       // dialog rows around it go through a creator.
                       return held(engine::SceneFile::readAs<StoryContents>(StoryContents::kSceneFile,
                                                                            StoryContents::kClassName));
                   },
                   [](engine::Node* n) -> engine::Node* { return static_cast<StoryContents*>(n)->getStoryButton(); },
                   "StoryButton", "Layer", "member = StoryButton", "Layer StoryButton {", "Sprite StoryButton {",
                   "Sprite"},
        SceneClass{"DailyBonusDialog", "DailyBonusDialog", DailyBonusDialog::kSceneFile,
                   [] { return held(DailyBonusDialogCreator::createLayer()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<DailyBonusDialog*>(n)->getDialogBase(); },
                   "dialogBase", "Sprite", "member = dialogBase", "Sprite dialogBase {", "Node dialogBase {", "Node"},
        SceneClass{"ScratchDialog", "ScratchDialog", ScratchDialog::kSceneFile,
                   [] { return held(ScratchDialogCreator::createLayer()); },
                   [](engine::Node* n) -> engine::Node* { return static_cast<ScratchDialog*>(n)->getDialogBase(); },
                   "dialogBase", "Sprite", "member = dialogBase", "Sprite dialogBase {", "Node dialogBase {", "Node"},
        SceneClass{"TypewriterView", "Typewriter::TypewriterView", Typewriter::TypewriterView::kSceneFile,
                   [] { return held(Typewriter::TypewriterView::createFromFile()); },
                   [](engine::Node* n) -> engine::Node* {
                       return static_cast<Typewriter::TypewriterView*>(n)->getStillSprite();
                   },
                   "stillSprite", "Sprite", "member = stillSprite", "Sprite stillSprite {", "Node stillSprite {",
                   "Node"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
