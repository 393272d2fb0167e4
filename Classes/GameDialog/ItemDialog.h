// The item list, opened from the menu: each item's price (with the free mark before its first
// buy), the number held and a buy and a use button, and the point balance. The rows are the
// scene "ccbItems/ItemDialogContents.ccbi" (class "contentsLayer") in a scroll view on
// "scrollPosition"; its buttons carry the item number as their tag and open ItemUseDialog.
// Made by itemDialogCreator.
//
// While open it refreshes on Notify::kPointUpdate and closes on Notify::kItemUseClose; after each
// refresh it posts Notify::kItemUse (no object) so the menu shows the new counts. Takes every
// touch while open. Main thread only.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/render/Label.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ScrollView.h"

// The rows of the item list.
class ItemContentsLayer : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "contentsLayer";
    static constexpr const char* kSceneFile = "ccbItems/ItemDialogContents.ccbi";
    static constexpr int kItems = 2;

    struct Row {
        engine::RefPtr<engine::Sprite> freeMark;
        engine::RefPtr<engine::Label> priceText;
        engine::RefPtr<engine::Label> keepingText;
        engine::RefPtr<engine::ControlButton> buyButton;
        engine::RefPtr<engine::ControlButton> useButton;
    };

    // Shows the prices, free marks and held counts as stored now.
    void refresh();
    const Row& row(int item) const { return _rows[item]; }

    void onItemUse(engine::Ref* sender);
    void onItemBuy(engine::Ref* sender);

protected:
    friend class engine::SceneFile;
    ItemContentsLayer();

private:
    Row _rows[kItems];
};

class ItemDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "ItemDialog";
    static constexpr const char* kSceneFile = "ccbItems/ItemDialog.ccbi";
    static constexpr float kScrollWidth = 540;
    static constexpr float kScrollHeight = 520;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onMenu(engine::Ref* sender);

    // Refreshes the rows and the balance, then posts Notify::kItemUse.
    void refresh();

    ItemContentsLayer* getContents() const { return _contents.get(); }
    engine::Label* getPayItem() const { return _payItem.get(); }
    engine::ScrollView* getScrollView() const { return _scrollView.get(); }

protected:
    friend class engine::SceneFile;
    ItemDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void pointUpdate(engine::Ref*) { refresh(); }
    void itemUseClose(engine::Ref*) { hide(); }

    engine::RefPtr<engine::Node> _scrollPosition;
    engine::RefPtr<engine::Label> _payItem;
    engine::RefPtr<engine::ScrollView> _scrollView;
    engine::RefPtr<ItemContentsLayer> _contents;
};
