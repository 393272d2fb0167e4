/*
 * Shows what each item costs and how many are held, and keeps that in step with the stored data.
 * The dialog reads the rows from a second scene file, hosts them in a scroll view and drives their
 * refresh, while the rows' own buttons open ItemUseDialog for the item pressed. The rows cache no
 * counts or prices, so a refresh reads them all again.
 */
#include "Classes/GameDialog/ItemDialog.h"

#include <cstdio>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/ItemUseDialogCreator.h"
#include "engine/base/Log.h"

namespace {

// Gives -1 for a sender that is not a node, null included, since a dynamic_cast of null yields
// null.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

ItemContentsLayer::ItemContentsLayer() {
    // The loop index is both the row's position and the two-digit suffix of its names in the scene
    // file: row 1 binds "itemFree01", "itemBuyBtnText01" and so on.
    for (int i = 0; i < kItems; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "itemFree%02d", i);
        bindMember(n, _rows[i].freeMark);
        std::snprintf(n, sizeof n, "itemBuyBtnText%02d", i);
        bindMember(n, _rows[i].priceText);
        std::snprintf(n, sizeof n, "itemKeepingText%02d", i);
        bindMember(n, _rows[i].keepingText);
        std::snprintf(n, sizeof n, "itemBuyBtn%02d", i);
        bindMember(n, _rows[i].buyButton);
        std::snprintf(n, sizeof n, "itemUseBtn%02d", i);
        bindMember(n, _rows[i].useButton);
    }
    bindSelector("onItemUse", &ItemContentsLayer::onItemUse);
    bindSelector("onItemBuy", &ItemContentsLayer::onItemBuy);
}

void ItemContentsLayer::refresh() {
    for (int i = 0; i < kItems; ++i) {
        const Row& r = _rows[i];
        // Every index but kExpAppear takes the enemy flag, which fits the two rows; a third item
        // would need a case of its own.
        const bool bought = i == ItemUseDialog::kExpAppear
                                ? common::DataManager::getInstance()->isFirstItemExpAppear()
                                : common::DataManager::getInstance()->isFirstItemEnemyAppear();
        const int price = ItemUseDialog::fullPrice(i);
        if (r.freeMark) r.freeMark->setVisible(!bought);
        // Before the first buy a price of 100 reads "100→0", afterwards plain "100".
        if (r.priceText) r.priceText->setString(bought ? std::to_string(price) : std::to_string(price) + "→0");
        if (r.keepingText) r.keepingText->setString(std::to_string(ItemUseDialog::heldCount(i)));
    }
}

void ItemContentsLayer::onItemUse(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/menu.mp3");
    const int tag = tagOf(sender);
    engine::log("itemContentsDialog::onItemUse tag[%d]", tag);
    ModalLayer::open(ItemUseDialogCreator::createLayer(tag, ItemUseDialog::kUseBefore));
}

void ItemContentsLayer::onItemBuy(engine::Ref* sender) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    const int tag = tagOf(sender);
    engine::log("itemContentsDialog::onItemBuy tag[%d]", tag);
    ModalLayer::open(ItemUseDialogCreator::createLayer(tag, ItemUseDialog::kBuyBefore));
}

ItemDialog::ItemDialog() {
    bindMember("scrollPosition", _scrollPosition);
    bindMember("payItem", _payItem);
    bindSelector("onMenu", &ItemDialog::onMenu);
}

void ItemDialog::onEnter() {
    SceneDialog::onEnter();
    // The rows are built once; if the dialog enters again the existing list is kept and the
    // refresh below updates it.
    if (!_contents) {
        _contents =
            engine::SceneFile::readAs<ItemContentsLayer>(ItemContentsLayer::kSceneFile, ItemContentsLayer::kClassName);
        if (_contents && _scrollPosition) {
            // The window is 540 by 520, while the content size set below is that of the rows, so
            // rows beyond the window's height are reached by scrolling.
            _scrollView = engine::ScrollView::create(engine::Size{kScrollWidth, kScrollHeight});
            _scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
            _scrollView->setBounceable(true);
            _scrollView->setContainer(_contents.get());
            _scrollView->setContentSize(_contents->getContentSize());
            _scrollPosition->addChild(_scrollView.get());
        } else if (!_scrollPosition) {
            engine::log("ItemDialog: no \"scrollPosition\"; the item list is not shown");
        }
    }
    observe(Notify::kPointUpdate, &ItemDialog::pointUpdate);
    observe(Notify::kItemUseClose, &ItemDialog::itemUseClose);
    refresh();
    cascadeDialogBase();
}

void ItemDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening();
}

void ItemDialog::refresh() {
    if (_contents) _contents->refresh();
    if (_payItem) _payItem->setString(std::to_string(common::PointManager::getPoint()));
    // This dialog does not observe kItemUse itself, so the post does not lead back into refresh.
    engine::NotificationCenter::getInstance().postNotification(Notify::kItemUse);
}

void ItemDialog::onMenu(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    // The daily bonus check belongs to this button only; a close through kItemUseClose hides the
    // dialog without it.
    common::SimFunc::checkDailyBonus();
    hide();
}
