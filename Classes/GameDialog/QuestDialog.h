// The quest list, opened from the menu: every quest of "gameInfo/Quest.plist" as a button in a
// vertical scroll list on "scrollPosition", in file order from the top, with its text, its
// cleared ribbon, and either its reward (icon and count) or the taken stamp. Made by
// QuestDialogCreator.
//
// A tap on a cleared quest whose reward is not taken pays it: experience items rain on the field
// (the dialog and the menu close), or experience-advent or prey-advent items are added. The mark
// and an item reward are one store transaction, so a kill keeps both or neither, and a marked
// reward is never paid again. Whether a quest counts as cleared is taken when the list is built;
// a quest cleared while the dialog is open shows it at the next opening. Takes every touch while
// open. Main thread only.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ScrollView.h"

class QuestDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "QuestDialog";
    static constexpr const char* kSceneFile = "ccbItems/QuestDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Quest/Quest.plist";
    static constexpr const char* kSheetTexture = "ccbResources/Quest/Quest.png";
    static constexpr const char* kFont = "fonts/orvaneFont.fnt";
    static constexpr const char* kAdPlacement = "inters_quest";
    static constexpr float kViewWidth = 550;
    static constexpr float kViewHeight = 465;
    static constexpr float kContainerWidth = 500;
    static constexpr float kRowHeight = 95;
    static constexpr engine::Color3B kTakenTint{180, 180, 180};
    // Names of the parts of a quest button.
    static constexpr const char* kTextName = "questText";
    static constexpr const char* kClearName = "clear";
    static constexpr const char* kTakenName = "itemOk";
    static constexpr const char* kIconName = "rewardIcon";
    static constexpr const char* kCountName = "rewardCount";

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onClose(engine::Ref* sender);
    void onMetaps(engine::Ref* sender);
    // A quest button was released inside.
    void onQuest(engine::ControlButton* button);

    engine::ScrollView* getScrollView() const { return _scrollView.get(); }
    // The quest button of a key, or null.
    engine::ControlButton* getQuestButton(const std::string& key) const;

protected:
    friend class engine::SceneFile;
    QuestDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void buildList();
    // Reward paid: the button greyed and no longer pressed.
    static void showTaken(engine::ControlButton* button);

    engine::RefPtr<engine::Node> _scrollPosition;
    engine::RefPtr<engine::ScrollView> _scrollView;
    engine::ValueMap _quests;  // key -> "present_item" plus "cleared"
    bool _closing = false;
};
