/*
 * Builds the scrolling quest list and pays out a quest's reward when its button is tapped. The
 * first entry creates the rows and fills _quests, keyed by the same string that names each button;
 * a tap goes from the button's name to that entry, so the payout uses the cleared state taken at
 * build time. Whether a reward was already received is instead asked of the DataManager on each
 * tap. _closing is shared by the experience payout and the close button, so whichever comes first
 * shuts out the other while the dialog hides.
 */
#include "Classes/GameDialog/QuestDialog.h"

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/MainGame.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

common::DataManager& data() { return *common::DataManager::getInstance(); }

// Other items, "ExpItem" among them, fall through to the default icon; an unknown item therefore
// still shows an icon although onQuest pays nothing for it.
const char* iconOf(const std::string& item) {
    if (item == "ItemNo0") return "quest_item2.png";
    if (item == "EnemyItem") return "quest_item3.png";
    return "quest_item.png";
}

// The count in the digit sprites, right-aligned at x = 0, 24 units apart.
engine::Node* digits(int count) {
    // Walks the text from its last digit leftwards, each sprite anchored at its right edge: 120
    // puts "0" at x = 0, "2" at -24 and "1" at -48. A negative count shows as 0, and a digit
    // without a frame is skipped without leaving a gap.
    engine::Node* row = engine::Node::create();
    std::string text = std::to_string(count < 0 ? 0 : count);
    float x = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        engine::Sprite* d = engine::Sprite::createWithSpriteFrameName(std::string("quest") + *it + ".png");
        if (!d) continue;
        d->setAnchorPoint({1, 0.5f});
        d->setPosition(x, 0);
        row->addChild(d);
        x -= 24;
    }
    return row;
}

void showGeneral(const char* key) {
    if (GeneralDialog* d = GeneralDialogCreator::createLayer(key)) d->show();
}

}  // namespace

// The bound strings have to match the names in the scene file. The sheet released with the dialog
// is the one buildList loads.
QuestDialog::QuestDialog() {
    bindMember("scrollPosition", _scrollPosition);
    bindSelector("onClose", &QuestDialog::onClose);
    bindSelector("onMetaps", &QuestDialog::onMetaps);
    releaseSpriteSheetOnDestroy(kSheet);
}

void QuestDialog::onEnter() {
    SceneDialog::onEnter();
    // A repeated entry keeps the existing rows; building again would add a second list over the
    // first.
    if (!_scrollView) buildList();
    cascadeDialogBase();
}

void QuestDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInShowAdAction(kAdPlacement));
}

void QuestDialog::buildList() {
    if (!_scrollPosition) {
        engine::log("QuestDialog: no \"scrollPosition\"; the quest list is not shown");
        return;
    }
    // The frames must be in the cache before the loop, which creates its sprites by frame name.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kSheetTexture);
    const engine::ValueVector quests = common::GameData::quests();
    const int n = static_cast<int>(quests.size());
    _scrollView = engine::ScrollView::create(engine::Size{kViewWidth, kViewHeight});
    _scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _scrollView->setBounceable(true);
    // One row more than there are quests, leaving room at the ends: 3 quests give a height of 4 *
    // 95 = 380.
    _scrollView->setContentSize(engine::Size{kContainerWidth, (n + 1) * kRowHeight});
    _scrollPosition->addChild(_scrollView.get());
    for (int i = 0; i < n; ++i) {
        const engine::ValueMap& quest = quests[i].asValueMap();
        const std::string key = common::GameData::questKey(quest, "[" + std::to_string(i) + "]");
        engine::Sprite* face = engine::Sprite::createWithSpriteFrameName("quest_waku.png");
        // Without its face a quest gets neither a row nor an entry in _quests, and its place in
        // the list stays empty.
        if (!face) continue;
        engine::ControlButton* button = engine::ControlButton::create(face);
        button->setPreferredSize(face->getContentSize());
        const engine::Size size = button->getContentSize();
        // The key ties three things together: the button's name, the received mark and the entry
        // in _quests. Quests sharing a key would share the mark, and the later one would overwrite
        // the entry.
        button->setName(key);
        button->setTag(0);
        // Lets the grey of showTaken reach the button's children as well as its face.
        button->setCascadeColorEnabled(true);
        // Counts down from the top because y grows upwards. With 3 quests the top edges lie at
        // 345, 250 and 155; the 35 units kept free above the first row are the height by which the
        // cleared ribbon rises over its button.
        button->setPosition(size.width / 2, (n + 1 - i) * kRowHeight - size.height / 2 - 35);
        const std::string text = engine::valueAt(quest, "text").asString();
        if (!text.empty()) {
            engine::Label* label = engine::Label::createWithBMFont(kFont, text);
            label->setName(kTextName);
            label->setScale(0.5f);
            label->setColor(engine::Color3B::BLACK);
            label->setLineHeight(40);
            label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
            label->setAnchorPoint({0, 0.4f});
            label->setPosition(40, size.height * 0.6f);
            button->addChild(label);
        }
        const bool cleared = common::SimFunc::clearedQuest(quest);
        if (cleared)
            if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("clear.png")) {
                mark->setName(kClearName);
                mark->setAnchorPoint({0, 1});
                mark->setScale(0.9f);
                mark->setPosition(0, size.height + 35);
                button->addChild(mark);
            }
        // A copy, since "cleared" is added to it below before it goes into _quests.
        engine::ValueMap present = engine::valueAt(quest, "present_item").asValueMap();
        if (data().isQuestItemReceived(key)) {
            if (engine::Sprite* ok = engine::Sprite::createWithSpriteFrameName("item_ok.png")) {
                ok->setName(kTakenName);
                ok->setPosition(size.width - 68, size.height / 2);
                button->addChild(ok);
            }
            showTaken(button);
        } else {
            button->setZoomScale(0.05f);
            if (engine::Sprite* icon =
                    engine::Sprite::createWithSpriteFrameName(iconOf(engine::valueAt(present, "item").asString()))) {
                icon->setName(kIconName);
                icon->setAnchorPoint({0.5f, 0});
                icon->setPosition(size.width - 65, 40);
                button->addChild(icon);
            }
            engine::Node* count = digits(engine::valueAt(present, "count").asInt());
            count->setName(kCountName);
            // The digits' right edge sits 24 units right of the icon's centre, one digit step, so
            // a two-digit count is centred under the icon.
            count->setPosition(size.width - 65 + 24, 22);
            button->addChild(count);
        }
        // The button is captured as a plain pointer: a counted one held by the button's own
        // handler would keep the button alive for good.
        button->addHandler(engine::Control::EventType::TOUCH_UP_INSIDE,
                           [this, button](engine::Ref*, engine::Control::EventType) { onQuest(button); });
        _scrollView->addChild(button);
        present["cleared"] = engine::Value(cleared);
        _quests[key] = engine::Value(present);
    }
}

engine::ControlButton* QuestDialog::getQuestButton(const std::string& key) const {
    if (!_scrollView || !_scrollView->getContainer()) return nullptr;
    // The rows are looked up in the scroll view's inner container, not among its direct children.
    return dynamic_cast<engine::ControlButton*>(_scrollView->getContainer()->getChildByName(key));
}

void QuestDialog::showTaken(engine::ControlButton* button) {
    button->setZoomOnTouchDown(false);
    button->setColor(kTakenTint);
}

void QuestDialog::onQuest(engine::ControlButton* button) {
    common::Sounds::playSE("Sounds/button00.mp3");
    if (_closing) return;
    const std::string key = button->getName();
    // Rows already taken when the list was built keep their handler and are not disabled, so this
    // check is what stops a second payout from them.
    if (data().isQuestItemReceived(key)) return;
    auto found = _quests.find(key);
    if (found == _quests.end()) return;
    const engine::ValueMap& present = found->second.asValueMap();
    const std::string item = engine::valueAt(present, "item").asString();
    const int count = engine::valueAt(present, "count").asInt();
    const bool cleared = engine::valueAt(present, "cleared").asBool();
    if (item == "ExpItem") {
        if (!cleared) {
            showGeneral("quest_not_clear");
            common::Sounds::playSE("Sounds/ng.mp3");
            return;
        }
        auto* game = dynamic_cast<MainGame*>(ModalLayer::findMainGameLayer());
        // Refused before anything is marked, so the reward can still be claimed once the current
        // rain has ended.
        if (game && game->isPresentRaining()) {
            if (GeneralDialog* d = GeneralDialogCreator::createLayer(true, "アイテム受け取り中")) d->show();
            return;
        }
        // Set before the payout so that further taps, or the close button, do nothing while the
        // dialog hides.
        _closing = true;
        data().setQuestItemReceived(key, true);
        engine::RefPtr<engine::Node> payload = engine::Node::create();
        // The count travels as the node's tag: a reward of 20 posts a node tagged 20. The RefPtr
        // keeps the node alive during the post.
        payload->setTag(count);
        auto& nc = engine::NotificationCenter::getInstance();
        nc.postNotification(Notify::kExpItemPresent, payload.get());
        nc.postNotification(Notify::kMenuClose);
        hide();
        return;
    }
    if (item != "ItemNo0" && item != "EnemyItem") return;  // an unknown reward gives nothing
    if (!cleared) {
        showGeneral("quest_not_clear");
        return;
    }
    // The mark and the items are one transaction: a kill keeps both or neither.
    engine::UserDefault::getInstance().batch([&] {
        data().setQuestItemReceived(key, true);
        if (item == "ItemNo0") data().addItemExpAppear(count);
        else data().addItemEnemyAppear(count);
    });
    // Unlike the experience reward, this one leaves the dialog open, so the row is updated in
    // place. The icon and count stay, greyed; the stamp replaces them when the list is next built.
    button->setEnabled(false);
    showTaken(button);
    showGeneral(item == "ItemNo0" ? "quest_item_present" : "quest_item_enemy_present");
}

void QuestDialog::onClose(engine::Ref*) {
    // Tested before the sound, so a second tap is silent and the daily bonus check runs once per
    // closing. Closing through an experience reward does not pass here.
    if (_closing) return;
    _closing = true;
    common::Sounds::playSE("Sounds/cancell.mp3");
    common::SimFunc::checkDailyBonus();
    hide();
}

void QuestDialog::onMetaps(engine::Ref*) { common::Sounds::playSE("Sounds/cancell.mp3"); }
