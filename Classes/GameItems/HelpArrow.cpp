/*
 * Wraps a view read from a scene file in a sprite of the same size and anchor point. Rotation goes
 * to the view alone, so the sprite's own transform stays free for its owner.
 */
#include "Classes/GameItems/HelpArrow.h"

#include "engine/scenefile/SceneFile.h"

HelpArrowView::HelpArrowView() { bindManagerMember("mAnimationManager"); }

HelpArrowView* HelpArrowView::create() { return engine::SceneFile::readAs<HelpArrowView>(kSceneFile, kClassName); }

namespace common {

HelpArrow* HelpArrow::create() {
    auto* arrow = new HelpArrow();
    if (!arrow->init()) {
        delete arrow;
        return nullptr;
    }
    arrow->autorelease();
    return arrow;
}

bool HelpArrow::init() {
    if (!engine::Sprite::init()) return false;
    _view = HelpArrowView::create();
    // Still a success: create would otherwise return null, and setRotationArrow copes with the
    // missing view.
    if (!_view) return true;
    const engine::Size size = _view->getContentSize();
    const engine::Vec2 anchor = _view->getAnchorPoint();
    setContentSize(size);
    setAnchorPoint(anchor);
    // The view's anchor sits on the arrow's, so both turn about the same point.
    _view->setPosition(size.width * anchor.x, size.height * anchor.y);
    addChild(_view);
    return true;
}

void HelpArrow::setRotationArrow(float degrees) {
    if (_view) _view->setRotation(degrees);
}

}  // namespace common
