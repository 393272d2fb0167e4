// The picture book, opened from the menu, with two tabs. Tab 1: a grid of the prey of
// "gameInfo/PicBookEnemyCharacter.plist" (rare and special prey locked until met); an icon opens
// the prey's detail page (name plate, picture, defeat count, stars, description, share) and, for
// the special prey, two extras unlocked at 5 and 10 defeats. Tab 2: a scrolling column of the
// stills of "storyStill" (gameInfo/AllCharacters.plist), unlocked once their story has been
// played; an unlocked one opens the still viewer. Building tab 2 stores whether every still is
// unlocked (the completed-stories flag the viewer's commentary reads).
//
// Views: 1 the list or a detail page, 2 a detail page reached back from an extra, 3 extra 1,
// 4 extra 2. The tabs, back, the extras and the share answer only once ready (0.3 s after the
// entry transition); the icons and close always do. Takes every touch while open. Made by
// PicBookDialogCreator. Main thread only.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/render/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ScrollView.h"

class PicBookDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "PicBookDetailDialog";
    static constexpr const char* kSceneFile = "ccbItems/PicBookDetailDialog.ccbi";
    static constexpr const char* kPreyFile = "gameInfo/PicBookEnemyCharacter.plist";
    static constexpr const char* kStillFile = "gameInfo/AllCharacters.plist";
    static constexpr const char* kIconSheet = "ccbResources/PicBookDialog/PicBookEnemyIcons.plist";
    static constexpr const char* kIconTexture = "ccbResources/PicBookDialog/PicBookEnemyIcons.png";
    static constexpr const char* kStillSheet = "ccbResources/PicBookDialog/still.plist";
    static constexpr const char* kStillTexture = "ccbResources/PicBookDialog/still.png";
    static constexpr const char* kCommonSheet = "ccbResources/PicBookDialog/PicBookCommon.plist";
    static constexpr int kViewerTag = 10000;
    static constexpr float kReadyDelay = 0.3f;
    static constexpr int kExtra1Count = 5;
    static constexpr int kExtra2Count = 10;
    static constexpr float kStillViewWidth = 480;
    static constexpr float kStillViewHeight = 460;
    static constexpr float kStillRow = 137;

    enum View { kList = 1, kDetailBack = 2, kExtra1 = 3, kExtra2 = 4 };

    void setTab(int tab) { _tab = tab; }
    void setAnimate(bool animate) { _animate = animate; }
    int getTab() const { return _tab; }
    int getView() const { return _view; }
    int getPreyNumber() const { return _preyNumber; }
    int getDefeatCount() const { return _defeatCount; }
    const std::string& getDetailPicture() const { return _detailPicture; }
    engine::Node* getScrollPosition() const { return _scrollPosition.get(); }
    engine::ScrollView* getStillScrollView() const { return _stillScrollView.get(); }
    engine::Label* getCharaText() const { return _charaText.get(); }
    engine::Label* getTapCountText() const { return _tapCountText.get(); }
    engine::Node* getStars() const { return _stars.get(); }
    engine::ControlButton* getOmakeButton(int n) const { return n == 1 ? _omake01.get() : _omake02.get(); }

    // The picture and analytics label of an extra (1 or 2) of a prey number; false for a number
    // without extras.
    static bool extraOf(int preyNumber, int extra, std::string* picture, std::string* label);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void setCharaScrollContents();
    void setStillScrollContents();
    void setCharaDetails(const engine::ValueMap& prey);

    void onTab(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onBack(engine::Ref* sender);
    void onOmake(engine::Ref* sender);
    void onSNS(engine::Ref* sender);

protected:
    friend class engine::SceneFile;
    PicBookDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch*) override;

private:
    void setTabOrder(int chara, int still);
    void openStill(const std::string& key);

    engine::RefPtr<engine::Node> _scrollPosition;
    engine::RefPtr<engine::Sprite> _charaFrame, _stillFrame, _charaNameBase, _charaImage, _stars;
    engine::RefPtr<engine::Sprite> _omakeLock01, _omakeLock02, _profPos, _stillPos;
    engine::RefPtr<engine::Label> _charaText, _tapCountText;
    engine::RefPtr<engine::ControlButton> _omake01, _omake02;
    engine::RefPtr<engine::ScrollView> _stillScrollView;
    int _tab = 1;
    bool _animate = false;
    int _view = kList;
    int _preyNumber = 0;
    int _defeatCount = 0;
    std::string _detailPicture;
};
