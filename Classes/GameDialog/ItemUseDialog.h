// The confirmation and result of one item: the experience-advent item (0, fifteen experience
// items drop at once) or the prey-advent item (1, the field's prey are cleared and renewed), in one
// of four modes: before use, after use, before buying, after buying. Made by
// ItemUseDialogCreator; opened by the item list and the recommendation.
//
// Buying pays the price (0 until the item's first buy) and adds the item in one store
// transaction: a refused payment gives nothing, and a kill keeps both or neither. Using takes one
// item and posts the effect for the main scene. The after-modes close on a tap once they have
// appeared; the before-modes only by their buttons. Takes every touch while open. Main thread only.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/render/Label.h"
#include "engine/ui/ControlButton.h"

class ItemUseDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "ItemUseDialog";
    static constexpr const char* kSceneFile = "ccbItems/ItemUseDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/ItemDialog/ItemDialog.plist";
    static constexpr const char* kSheetTexture = "ccbResources/ItemDialog/ItemDialog.png";
    static constexpr const char* kFont = "fonts/orvaneFont.fnt";
    static constexpr const char* kWarnText = "*Items aren't effective \n unless you tap the 'Use' button!";
    // The node name of the item picture placed at "beforeItemPosition".
    static constexpr const char* kItemPictureName = "itemPicture";

    enum Mode { kUseBefore = 0, kUseAfter = 1, kBuyBefore = 2, kBuyAfter = 3 };
    enum Item { kExpAppear = 0, kEnemyAppear = 1 };
    static constexpr int kExpAppearPrice = 5;
    static constexpr int kEnemyAppearPrice = 8;
    static constexpr int kExpAppearRain = 15;

    // The held count is above 0.
    static bool canUseItem(int item);
    // The balance covers the current price; false for an unknown item. Logs the sum.
    static bool canBuyItem(int item);
    // 0 before the item's first buy, else its price; -1 for an unknown item.
    static int currentPrice(int item);
    // The full price (5 or 8), 0 for an unknown item.
    static int fullPrice(int item);
    static int heldCount(int item);

    void setItem(int item, int mode) {
        _item = item;
        _mode = mode;
    }
    int getItem() const { return _item; }
    int getMode() const { return _mode; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onCancel(engine::Ref* sender);
    void onUse(engine::Ref* sender);
    void onBuy(engine::Ref* sender);

    engine::ControlButton* getUseControl() const { return _useControl.get(); }
    engine::ControlButton* getBuyControl() const { return _buyControl.get(); }
    engine::Label* getDescriptionLabel() const { return _descriptionLabel.get(); }
    engine::Label* getAfterDescriptionLabel() const { return _afterDescriptionLabel.get(); }
    engine::Label* getBeforePointLabel() const { return _beforePointLabel.get(); }
    engine::Label* getAfterPointLabel() const { return _afterPointLabel.get(); }
    engine::Label* getAfterWarnLabel() const { return _afterWarnLabel.get(); }
    engine::Sprite* getResultPicture() const { return _item00.get(); }
    engine::Node* getBeforeItemPosition() const { return _beforeItemPosition.get(); }

protected:
    friend class engine::SceneFile;  // readAs constructs it
    ItemUseDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch* touch) override;

private:
    void styleText(engine::Label* label);
    void disable(engine::ControlButton* control);

    engine::RefPtr<engine::Node> _beforeItemPosition;
    engine::RefPtr<engine::Label> _descriptionLabel;
    engine::RefPtr<engine::ControlButton> _useControl;
    engine::RefPtr<engine::ControlButton> _buyControl;
    engine::RefPtr<engine::Label> _afterDescriptionLabel;
    engine::RefPtr<engine::Label> _beforePointLabel;
    engine::RefPtr<engine::Label> _afterPointLabel;
    engine::RefPtr<engine::Label> _afterWarnLabel;
    engine::RefPtr<engine::Sprite> _item00;
    int _item = 0;
    int _mode = kUseBefore;
    bool _done = false;  // a button acted: a second press in the same frame does nothing
};
