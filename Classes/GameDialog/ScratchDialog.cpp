/*
 * Runs one scratch card from dealing to payment. onEnter() places the pictures under the squares
 * and replaces each foil with a grid of small sprites; touches then reach onCover(), which erases
 * cells and, on the deciding event, fixes the prize and starts the fade that ends in reveal(). The
 * prize is paid in onClose(), not when it is shown. Three fields carry the state: whether the card
 * is still undecided, which square was claimed, and the prize tag.
 */
#include "Classes/GameDialog/ScratchDialog.h"

#include <algorithm>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/ControlButton.h"

namespace {

// Travels as the tag of the node posted in onExit().
constexpr int kAllScreenTag = 30;
// Cells are tagged apart from the square's control.
constexpr int kCellTag = 900;

// Returns the first child that is a control, or null when the square has none; cutFoil() relies on
// that null to leave early.
engine::Control* controlOf(engine::Node* square) {
    for (engine::Node* child : square->getChildren())
        if (auto* control = dynamic_cast<engine::Control*>(child)) return control;
    return nullptr;
}

}  // namespace

ScratchDialog::ScratchDialog() {
    bindMember("scratchs", _scratchs);
    bindMember("itemSprites", _itemSprites);
    bindMember("covers", _covers);
    bindMember("results", _results);
    bindMember("present0", _present0);
    bindMember("present1", _present1);
    bindMember("present10", _present10);
    bindSelector("onCover", &ScratchDialog::onCover);
    bindSelector("onClose", &ScratchDialog::onClose);
    releaseSpriteSheetOnDestroy(kSheet);
}

engine::Node* ScratchDialog::getSquare(int n) const { return _covers ? _covers->getChildByTag(n) : nullptr; }

int ScratchDialog::getPrizeUnder(int square) const {
    // The answer for an empty square is -1 because 0 is itself a valid prize tag.
    auto found = _prizeUnder.find(square);
    return found == _prizeUnder.end() ? -1 : found->second;
}

engine::Node* ScratchDialog::getPresent(int tag) const {
    if (tag == 0) return _present0.get();
    if (tag == 1) return _present1.get();
    if (tag == 10) return _present10.get();
    return nullptr;
}

void ScratchDialog::onEnter() {
    SceneDialog::onEnter();
    cascadeDialogBase();
    // The pictures stay hidden until the entry transition has finished, so they cannot be seen
    // while the card comes in.
    if (_itemSprites) _itemSprites->setVisible(false);
    // Entering again must not deal a second time: the prizes would move and each square would gain
    // another layer of cells.
    if (_dealt) return;
    _dealt = true;
    dealPictures();
    if (_covers)
        for (engine::Node* square : _covers->getChildren()) cutFoil(square);
}

void ScratchDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    common::Sounds::playBgm("Sounds/scratch.mp3", true);
    if (_itemSprites) _itemSprites->setVisible(true);
    runOpening();
}

void ScratchDialog::onExit() {
    engine::Node* request = engine::Node::create();
    request->setTag(kAllScreenTag);
    engine::NotificationCenter::getInstance().postNotification(Notify::kMainGameAllScreenShow, request);
    common::Sounds::playBgm();
    SceneDialog::onExit();
}

// Draws squares without replacement, so no two pictures share one. With squares 1 to 6 free, a
// pick of 2 takes square 3 and leaves 1, 2, 4, 5, 6, and the next pick ranges from 0 to 4. Squares
// missing from the scene file never enter the list.
void ScratchDialog::dealPictures() {
    if (!_itemSprites || !_covers) return;
    std::vector<int> free;
    for (int n = 1; n <= kSquares; ++n)
        if (_covers->getChildByTag(n)) free.push_back(n);
    auto& random = engine::Random::getInstance();
    // A copy: a converted picture gains a child, not a sibling, but the list stays fixed anyway.
    const std::vector<engine::Node*> pictures(_itemSprites->getChildren().begin(), _itemSprites->getChildren().end());
    for (engine::Node* picture : pictures) {
        if (free.empty()) {
            // One square a picture: a further one would have nowhere to go.
            engine::log("ScratchDialog: more prize pictures than squares; the one tagged %d is not dealt",
                        picture->getTag());
            picture->setVisible(false);
            continue;
        }
        const std::size_t pick = static_cast<std::size_t>(random.nextInt(0, static_cast<int>(free.size()) - 1));
        const int squareTag = free[pick];
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
        engine::Node* square = _covers->getChildByTag(squareTag);
        // Square and picture have different parents, so the position goes through world space to
        // land on the same spot.
        const engine::Vec2 world = square->getParent()->convertToWorldSpace(square->getPosition());
        picture->setPosition(_itemSprites->convertToNodeSpace(world));
        // Bit 0 leaves the picture as it is. Bit 1 changes its frame and its tag and adds a badge,
        // centred across and at 28% of the height: (50, 28) on a 100 x 100 picture.
        if (picture->getTag() == 0) {
            const int bit = random.nextInt(0, 1);
            engine::log("%d : 1なら変更", bit);
            auto* sprite = dynamic_cast<engine::Sprite*>(picture);
            if (bit == 1 && sprite) {
                sprite->setSpriteFrame("scratch_item00.png");
                sprite->setTag(1);
                if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("scratch_1.png")) {
                    const engine::Size size = sprite->getContentSize();
                    badge->setPosition({size.width * 0.5f, size.height * 0.28f});
                    sprite->addChild(badge);
                }
            }
        }
        // Has to follow the possible conversion, so that the map holds the new tag 1 and the prize
        // paid matches the picture shown.
        _prizeUnder[squareTag] = picture->getTag();
    }
}

void ScratchDialog::cutFoil(engine::Node* square) {
    engine::Control* control = controlOf(square);
    auto* button = dynamic_cast<engine::ControlButton*>(control);
    engine::Sprite* foil = button ? button->getBackgroundSpriteForState(engine::Control::State::NORMAL) : nullptr;
    engine::SpriteFrame* frame = foil ? foil->getSpriteFrame() : nullptr;
    // A missing control, button, foil or frame all end here as null, so the code below may use the
    // control and the texture unchecked.
    if (!frame || !frame->getTexture()) {
        engine::log("ScratchDialog: square %d has no foil to cut; it scratches whole", square->getTag());
        return;
    }
    // Lets the fade of the square in onCover() reach the cells added below.
    square->setCascadeOpacityEnabled(true);
    const engine::Rect box = control->getBoundingBox();
    const engine::Rect& texRect = frame->getRect();
    // Cells are cut in texture units and scaled to the control's box. A 120 x 120 frame on a 180 x
    // 180 box gives cells of 20 with scale 1.5, so 30 on screen; the top left one is centred at 15
    // from the left and 165 from the bottom.
    const float cw = texRect.size.width / kCells, ch = texRect.size.height / kCells;
    const float sx = box.size.width / texRect.size.width, sy = box.size.height / texRect.size.height;
    for (int row = 0; row < kCells; ++row) {
        for (int col = 0; col < kCells; ++col) {
            // Texture rows run from the top; the node's from the bottom.
            engine::Rect part({texRect.origin.x + col * cw, texRect.origin.y + row * ch}, {cw, ch});
            engine::Sprite* cell = engine::Sprite::createWithTexture(frame->getTexture(), part);
            if (!cell) continue;
            cell->setScale(sx, sy);
            cell->setPosition(
                {box.origin.x + (col + 0.5f) * cw * sx, box.origin.y + box.size.height - (row + 0.5f) * ch * sy});
            square->addChild(cell, 1, kCellTag);
        }
    }
    // The control still takes the touches; the cells are what shows.
    control->setOpacity(0);
}

void ScratchDialog::eraseUnder(engine::Node* square, const engine::Vec2& world) {
    // Cell positions are relative to the square, so the finger is converted to the same space
    // before distances are measured.
    const engine::Vec2 at = square->convertToNodeSpace(world);
    for (engine::Node* cell : square->getChildren()) {
        if (cell->getTag() != kCellTag || !cell->isVisible()) continue;
        // With cells 30 apart, a finger on a cell's centre clears it and its four direct
        // neighbours at exactly 30, while the diagonal ones at about 42 stay.
        if (cell->getPosition().distance(at) <= kBrushRadius) cell->setVisible(false);
    }
}

void ScratchDialog::onCover(engine::Ref* sender) {
    auto* control = dynamic_cast<engine::Control*>(sender);
    engine::Node* square = control ? control->getParent() : nullptr;
    if (!square) return;
    // Once a square is claimed, events from the others are ignored, also after the card is
    // decided; the claimed one can still be rubbed clear.
    if (_scratchingTag != 0 && square->getTag() != _scratchingTag) return;
    eraseUnder(square, control->getTouchLocation());
    if (!_scratchable) return;  // the card is decided: the finger only clears foil now
    // A square at full opacity drops from 255 to 235 on its first event. That differs from 255, so
    // the square is claimed, and it is not above 239, so the same event goes on to decide the
    // prize.
    const auto opacity = static_cast<std::uint8_t>(square->getOpacity() - 20);
    square->setOpacity(opacity);
    if (opacity != 255) _scratchingTag = square->getTag();
    if (opacity > 239) return;
    const int under = getPrizeUnder(square->getTag());
    // Tests for 0 or more because tag 0 is a prize; only -1 falls back to the control's tag.
    _prize = under >= 0 ? under : control->getTag();
    // Set before the fade starts, so later events return above and no longer lower the opacity or
    // start a second sequence.
    _scratchable = false;
    // reveal() runs 1.3 s later. The prize is already stored by then, so closing in the meantime
    // still pays it.
    square->runAction(engine::Sequence::create(engine::FadeTo::create(1.0f, 0), engine::DelayTime::create(0.3f),
                                               engine::CallFunc::create([this] { reveal(); })));
}

void ScratchDialog::reveal() {
    common::Sounds::playSE("Sounds/trumpet.mp3");
    if (_results) _results->setVisible(true);
    // Prize tags other than 0, 1 and 10 have no panel, and then just the results node appears.
    if (engine::Node* panel = getPresent(_prize)) panel->setVisible(true);
    if (_scratchs) _scratchs->setVisible(false);
}

void ScratchDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    const char* label = "";
    if (_prize == 1 || _prize == 10) {
        engine::Node* count = engine::Node::create();
        // The node is a mere carrier: its tag tells the observers how many items to give, 1 or 10.
        count->setTag(_prize);
        engine::NotificationCenter::getInstance().postNotification(Notify::kExpItemPresent, count);
        label = _prize == 1 ? "ExpItem1count" : "ExpItem10count";
    } else if (_prize == 0) {
        common::DataManager::getInstance()->addItemExpAppear(1);
        label = "EnemyAdventItem";
    }
    Ext::GoogleAnalytics::trackEvent("Scratch", "PresentItem", label, 0);
    hide();
}
