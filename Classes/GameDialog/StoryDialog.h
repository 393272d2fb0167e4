// The story list, opened from the menu: every story of "gameInfo/Stories.plist" as an icon on a
// tall vertical scroll over the drawn line that links them, with the prologue button at the top.
// An open story (its "default_open" present, or its key marked opened) shows its picture and
// replays its conversation inside the dialog; a locked one shows a lock and takes no tap.
// Reading a game-clear story (numbers 12 to 15) to its end goes on to its ending; any other end,
// or a skip, brings the list back with the game music. The prologue replays the opening.
//
// The icons' places are the placeholders of "ccbItems/StoryButton.ccbi" (StoryContents: children
// of its "StoryButton" layer, tagged with story numbers); the line is "ccbItems/StoryLine.ccbi"
// (StoryLine). Building the list stores whether every story is open (DataManager::setCompStory).
// Made by StoryDialogCreator. Takes every touch while open; a replayed conversation, drawn above
// the list, is asked first. Main thread only.
#pragma once

#include <map>
#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

// The placeholder template of the icons; never shown.
class StoryContents : public engine::Sprite, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "StoryContents";
    static constexpr const char* kSceneFile = "ccbItems/StoryButton.ccbi";

    // The layer whose children, tagged with story numbers, mark the icons' places; or null.
    engine::Layer* getStoryButton() const { return _storyButton.get(); }

protected:
    friend class engine::SceneFile;
    StoryContents();

private:
    engine::RefPtr<engine::Layer> _storyButton;
};

// The drawn backdrop of the list; binds nothing.
class StoryLine : public engine::Sprite, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "StoryContents";
    static constexpr const char* kSceneFile = "ccbItems/StoryLine.ccbi";

protected:
    friend class engine::SceneFile;
    StoryLine() = default;
};

class StoryDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "StoryDialog";
    static constexpr const char* kSceneFile = "ccbItems/StoryDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/StoryDialog/Story.plist";
    static constexpr const char* kTexture = "ccbResources/StoryDialog/Story.png";
    static constexpr const char* kLinePicture = "ccbResources/StoryDialog/story_line.png";
    static constexpr const char* kStoriesFile = "gameInfo/Stories.plist";
    static constexpr const char* kOpeningSlot = "inters_story";
    static constexpr float kScrollHeight = 460;
    static constexpr float kContainerHeight = 2300;
    static constexpr float kScrollX = 5;
    static constexpr float kIconOffsetX = 7;
    static constexpr int kTalkTag = 10000;
    static constexpr int kTalkZ = 10000;
    static constexpr int kPrologueTag = -2;
    // Story numbers 12 to 15 lead to endings 1 to 4.
    static constexpr int kFirstEndingStory = 12;
    static constexpr int kLastEndingStory = 15;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onClose(engine::Ref* sender);
    void onMetaps(engine::Ref* sender);
    void onOpening(engine::Ref* sender, engine::Button::TouchEventType type);
    void onIcon(engine::Ref* sender, engine::Button::TouchEventType type);
    // The all-end handler of a replayed conversation.
    void __textBoxIcon(engine::Node* talk);

    engine::ScrollView* getScrollView() const { return _scrollView.get(); }
    int getOpenedCount() const { return _openedCount; }
    int getStoryCount() const { return _storyCount; }
    // The icon of story no on the list, or null (no placeholder, or no such story).
    engine::Button* getIcon(int no) const;
    engine::Button* getPrologueButton() const { return _prologue; }

protected:
    friend class engine::SceneFile;
    StoryDialog();
    ~StoryDialog() override;

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void setScrollContents();
    engine::Button* __createMainCharaButton(const engine::ValueMap& entry, bool open);
    void textBoxEnd(engine::Ref*);

    engine::RefPtr<engine::Node> _scrollPosition;
    engine::RefPtr<engine::ScrollView> _scrollView;
    engine::Button* _prologue = nullptr;    // owned by the scroll view
    std::map<int, engine::Button*> _icons;  // shown icons, owned by the scroll view
    int _openedCount = 0;
    int _storyCount = 0;
    bool _built = false;
};
