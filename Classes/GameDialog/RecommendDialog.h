// The recommendation the menu opens after its minus-ten-seconds button: one of the maker's other
// games from the cross-promotion list (Ads::TeamAds), drawn once when the dialog is entered and
// shown for its whole life, with its picture in "osusumeImage" (from the downloaded archive, or
// "TeamAdsEn/<BigImageName>" among the resources). "onRecommend" (the menu item "useControl")
// opens the game's store page; "onUseItem" (the button "recommendControl") opens the item-use
// dialog of the Wish Lantern, whose use ("sim_item_use_enemy_appear") closes this dialog.
//
// Store addresses come from outside: "ShortURLAndroid" is opened whole when it is an "https:" or
// "http:" address and not at all otherwise; "AndroidURL" is percent-encoded into the store page's
// "id" (common::CommFunc::storeDetailsUrl). An entry without a picture that can be made shows the
// holder's own card and works as any other. Made by RecommendDialogCreator. Main thread only.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/MenuItem.h"

class RecommendDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "RecommendDialog";
    static constexpr const char* kSceneFile = "ccbItems/RecommendDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/Recommend.plist";
    static constexpr const char* kAdPlacement = "inters_quest";

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onClose(engine::Ref* sender);
    void onUseItem(engine::Ref* sender);
    void onMetaps(engine::Ref* sender);
    void onRecommend(engine::Ref* sender);

    const engine::ValueMap& getEntry() const { return _entry; }
    engine::Sprite* getOsusumeImage() const { return _osusumeImage.get(); }
    engine::MenuItem* getUseControl() const { return _useControl.get(); }
    engine::ControlButton* getRecommendControl() const { return _recommendControl.get(); }
    // Whether an address may leave the app: "https:" or "http:" (any case), nothing else.
    static bool isOpenableAddress(const std::string& url);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    RecommendDialog();
    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void __showPicture();
    void __enemyAppear(engine::Ref*);

    engine::RefPtr<engine::MenuItem> _useControl;
    engine::RefPtr<engine::ControlButton> _recommendControl;
    engine::RefPtr<engine::Sprite> _osusumeImage;
    engine::ValueMap _entry;
};
