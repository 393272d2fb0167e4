/*
 * Carries out one purchase or one use of an item and then opens a second dialog with the outcome.
 * onEnter() turns the item and mode, which must be set before, into a picture, a timeline and
 * texts, and disables the action button when the action is impossible. onBuy() and onUse() check
 * again, change the points and counts through PointManager and DataManager, open the result and
 * hide this dialog. Effects on the field leave here as notifications. The handlers share _done, so
 * one dialog acts at most once.
 */
#include "Classes/GameDialog/ItemUseDialog.h"

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/GameDialog/ItemUseDialogCreator.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

common::DataManager& data() { return *common::DataManager::getInstance(); }
engine::NotificationCenter& nc() { return engine::NotificationCenter::getInstance(); }

constexpr engine::Color3B kDisabledTint{170, 170, 170};
constexpr engine::Color3B kWarnColor{214, 64, 64};

// What one mode shows: the timeline to run and the key of its text in the item's info map.
struct ModeText {
    const char* timeline;
    const char* key;
    bool after;  // the text goes to "afterDescriptionLabel"
};
// Indexed directly by the Mode value, so the rows must stay in the order of the enum, 0 to 3. The
// two buy keys differ only in spelling: "buy_description" is the text before buying,
// "buyDescription" the one after.
constexpr ModeText kModes[] = {
    {"useBeforeTimeline", "description", false},
    {"useAfterTimeline", "usedDescription", true},
    {"buyBeforeTimeline", "buy_description", false},
    {"buyAfterTimeline", "buyDescription", true},
};

// Posts name with a plain node tagged tag, released after the post.
void postTagged(const char* name, int tag) {
    engine::RefPtr<engine::Node> payload = engine::Node::create();
    // The tag is how the number travels: 15 with kExpItemPresent, the item's own number with
    // kItemUse.
    payload->setTag(tag);
    nc().postNotification(name, payload.get());
}

}  // namespace

// The strings are the names used in the scene file and must match it. A bound member may be null,
// so each use in this file checks it first.
ItemUseDialog::ItemUseDialog() {
    bindMember("beforeItemPosition", _beforeItemPosition);
    bindMember("descriptionLabel", _descriptionLabel);
    bindMember("useControl", _useControl);
    bindMember("buyControl", _buyControl);
    bindMember("afterDescriptionLabel", _afterDescriptionLabel);
    bindMember("beforePointLabel", _beforePointLabel);
    bindMember("afterPointLabel", _afterPointLabel);
    bindMember("afterWarnLabel", _afterWarnLabel);
    bindMember("item00", _item00);
    bindSelector("onCancel", &ItemUseDialog::onCancel);
    bindSelector("onUse", &ItemUseDialog::onUse);
    bindSelector("onBuy", &ItemUseDialog::onBuy);
}

// An unknown item counts as 0 held, which makes canUseItem() false for it.
int ItemUseDialog::heldCount(int item) {
    if (item == kExpAppear) return data().isItemExpAppear();
    if (item == kEnemyAppear) return data().isItemEnemyAppear();
    return 0;
}

int ItemUseDialog::fullPrice(int item) {
    if (item == kExpAppear) return kExpAppearPrice;
    if (item == kEnemyAppear) return kEnemyAppearPrice;
    return 0;
}

// Despite their names, the isFirstItem flags are true once the item has been bought: onBuy() sets
// them with the first purchase. The -1 keeps an unknown item apart from a free one.
int ItemUseDialog::currentPrice(int item) {
    if (item == kExpAppear) return data().isFirstItemExpAppear() ? kExpAppearPrice : 0;
    if (item == kEnemyAppear) return data().isFirstItemEnemyAppear() ? kEnemyAppearPrice : 0;
    return -1;
}

bool ItemUseDialog::canUseItem(int item) { return heldCount(item) > 0; }

// A balance equal to the price is enough: 5 points against a price of 5 leave 0 and pass, 4 points
// leave -1 and fail. A free first buy passes even with 0 points.
bool ItemUseDialog::canBuyItem(int item) {
    const int price = currentPrice(item);
    if (price < 0) return false;
    const int balance = common::PointManager::getPoint();
    engine::log("itemNo[%d]::%d - %d = %d", item, balance, price, balance - price);
    return balance - price >= 0;
}

void ItemUseDialog::styleText(engine::Label* label) {
    if (!label) return;
    // A font already chosen in the scene file is kept; the scale, line height and alignment are
    // overwritten either way.
    if (label->getBMFontFilePath().empty()) label->setBMFontFilePath(kFont);
    label->setScale(0.5f);
    label->setLineHeight(42);
    label->setAlignment(engine::TextHAlignment::CENTER);
}

void ItemUseDialog::disable(engine::ControlButton* control) {
    if (!control) return;
    control->setEnabled(false);
    control->setColor(kDisabledTint);
}

void ItemUseDialog::onEnter() {
    SceneDialog::onEnter();
    // The sheet has to be loaded before the picture and the result frame below are looked up by
    // frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kSheetTexture);
    const engine::ValueMap info = common::GameData::itemInfo(_item);
    // The range check protects the index into kModes; with an unknown mode or no item info, the
    // picture, the timeline and the description are left out.
    if (!info.empty() && _mode >= kUseBefore && _mode <= kBuyAfter) {
        const ModeText& m = kModes[_mode];
        const std::string picture = engine::valueAt(info, "frame_path").asString();
        if (_beforeItemPosition && !picture.empty())
            if (engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(picture)) {
                s->setName(kItemPictureName);
                _beforeItemPosition->addChild(s);
            }
        runTimeline(m.timeline);
        if (engine::Label* label = m.after ? _afterDescriptionLabel.get() : _descriptionLabel.get())
            label->setString(engine::valueAt(info, m.key).asString());
    }
    for (engine::Label* l : {_descriptionLabel.get(), _afterDescriptionLabel.get(), _beforePointLabel.get(),
                             _afterPointLabel.get(), _afterWarnLabel.get()})
        styleText(l);
    if (_afterWarnLabel) {
        _afterWarnLabel->setString(kWarnText);
        _afterWarnLabel->setColor(kWarnColor);
    }
    // The button states are settled once, on entry. An unknown item holds 0 and has price -1, so
    // its use or buy button is disabled as well.
    if (_mode == kUseBefore && !canUseItem(_item)) {
        engine::log("アイテム使えないよ！！");
        disable(_useControl.get());
    } else if (_mode == kUseAfter) {
        if (_item00)
            if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                    _item == kExpAppear ? "itemDialog_item00.png" : "itemDialog_item05.png"))
                _item00->setSpriteFrame(f);
        // onUse() has taken the item before it opens this mode, so the stored count is the "after"
        // value and one more is the "before" value: with 1 left, the labels read 2 and 1.
        const int held = heldCount(_item);
        if (_afterPointLabel) _afterPointLabel->setString(std::to_string(held));
        if (_beforePointLabel) _beforePointLabel->setString(std::to_string(held + 1));
    } else if (_mode == kBuyBefore && !canBuyItem(_item)) {
        engine::log("アイテム買えないよ！！");
        disable(_buyControl.get());
    }
    cascadeDialogBase();
}

void ItemUseDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening();
}

void ItemUseDialog::onTouchEnded(engine::Touch*) {
    // A tap closes the result modes only. _done lets the first tap through and ignores later ones
    // that arrive before the dialog is gone.
    if ((_mode == kUseAfter || _mode == kBuyAfter) && isReady() && !_done) {
        _done = true;
        hide();
    }
}

void ItemUseDialog::onCancel(engine::Ref*) {
    if (_done) return;
    _done = true;
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}

void ItemUseDialog::onBuy(engine::Ref*) {
    // Other items must stop here, because the code below treats everything that is not kExpAppear
    // as kEnemyAppear.
    if (_done || (_item != kExpAppear && _item != kEnemyAppear)) return;
    engine::log("ItemUseDialog::onBuy アイテム番号:%d", _item);
    const bool exp = _item == kExpAppear;
    const bool bought = exp ? data().isFirstItemExpAppear() : data().isFirstItemEnemyAppear();
    // The same rule as currentPrice(): the first kEnemyAppear costs 0, the next one 8.
    const int price = bought ? fullPrice(_item) : 0;
    const int balance = common::PointManager::getPoint();
    engine::log(exp ? " 経験値即落ち　消費系　itemNo[%d]::%d - %d = %d"
                    : "キャラクタ即召喚　消費系　itemNo[%d]::%d - %d = %d",
                _item, balance, price, balance - price);
    // The payment is the only guard against spending more than the balance: refused, nothing is
    // given. Paid, the item and the flag are stored with it, so a kill keeps all or none.
    bool paid = false;
    // paid is captured by reference and read after the batch. A free first buy also goes through
    // setUsePoint(), with 0, and the flag is written only then.
    engine::UserDefault::getInstance().batch([&] {
        paid = common::PointManager::setUsePoint(price);
        if (!paid) return;
        if (exp) {
            if (!bought) data().setFirstItemExpAppear(true);
            data().addItemExpAppear(1);
        } else {
            if (!bought) data().setFirstItemEnemyAppear(true);
            data().addItemEnemyAppear(1);
        }
    });
    // _done is still false here, so the player can leave the dialog with the cancel button.
    if (!paid) {
        engine::log("アイテム買えないよ！！");
        disable(_buyControl.get());
        return;
    }
    _done = true;
    std::string label = exp ? "EXP_APPEAR" : "ENEMY_APPEAR";
    if (!bought) label += "_FIRST";
    common::Sounds::playSE("Sounds/magical-watch.mp3");
    Ext::GoogleAnalytics::trackEvent("Item", "Buy", label, 0);
    // If the result's scene file cannot be read, open() logs it and returns false; the purchase
    // stands and this dialog closes all the same.
    ModalLayer::open(ItemUseDialogCreator::createLayer(_item, kBuyAfter));
    hide();
    nc().postNotification(Notify::kPointUpdate);
}

void ItemUseDialog::onUse(engine::Ref*) {
    if (_done) return;
    // The disabled button is the usual guard; a count gone to 0 since then uses nothing.
    if ((_item == kExpAppear || _item == kEnemyAppear) && !canUseItem(_item)) {
        engine::log("アイテム使えないよ！！");
        disable(_useControl.get());
        return;
    }
    // Set before the notifications go out, so a receiver that leads back to a handler of this
    // dialog finds it already used.
    _done = true;
    std::string label;
    if (_item == kExpAppear) {
        postTagged(Notify::kExpItemPresent, kExpAppearRain);
        nc().postNotification(Notify::kItemUseEnemyAppear);
        // The item is taken after the effect is posted but before the result dialog opens, since
        // that dialog reads the reduced count on entry.
        data().useItemExpAppear(1);
        label = "EXP_APPEAR";
    } else if (_item == kEnemyAppear) {
        nc().postNotification(Notify::kCallAllEnemyKill);
        engine::log("ENEMY_APPEAR");
        data().useItemEnemyAppear(1);
        label = "ENEMY_APPEAR";
    }
    common::Sounds::playSE("Sounds/magical-watch.mp3");
    postTagged(Notify::kItemUse, _item);
    Ext::GoogleAnalytics::trackEvent("Item", "Use", label, 0);
    if (_item == kExpAppear || _item == kEnemyAppear) {
        ModalLayer::open(ItemUseDialogCreator::createLayer(_item, kUseAfter));
        nc().postNotification(Notify::kItemUseClose);
        nc().postNotification(Notify::kMenuClose);
    } else {
        // Items other than the two above take nothing from a count here: they post kItemUse with
        // their number and show a general dialog with their text.
        ModalLayer::open(GeneralDialogCreator::createLayer(true, common::SimFunc::getItemUsedText(_item).c_str()));
        nc().postNotification(Notify::kPointUpdate);
    }
    hide();
}
