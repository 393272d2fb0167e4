/*
 * Builds a portrait from a numeric type and lets a conversation change its parts. The type selects
 * a scene file, an optional sprite sheet and a view tag; the view is added as a child under that
 * tag and stays hidden until it is selected. Each later operation finds the view again through the
 * current tag and does nothing if there is none. Pictures are swapped on single parts, while tints
 * and fades go over all the view's children.
 */
#include "Classes/Common/Characters/Character.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scenefile/SceneFile.h"

namespace common {

const engine::Color3B Character::kWaitShade{166, 166, 166};

namespace {

// The scene file and the view tag both depend on this range, so a new type has to be admitted here
// as well as in fileIndex.
bool knownType(int type) { return type >= 0 && type <= 8; }

// Types 0, 6, 7 and 8 share the first file (and its view tag).
int fileIndex(int type) { return (type >= 1 && type <= 5) ? type : 0; }

}  // namespace

// Type 3 gives "ccbItems/Chara03.ccbi", while type 7 maps to index 0 and gives
// "ccbItems/Chara00.ccbi".
std::string Character::sceneFile(int type) {
    if (!knownType(type)) return "";
    char name[32];
    std::snprintf(name, sizeof name, "ccbItems/Chara%02d.ccbi", fileIndex(type));
    return name;
}

std::string Character::sheetFile(int type) {
    switch (type) {
    case GameSetting::kCharacterKonatsu: return "ccbResources/TextBox/Characters/konatsu/konatsu.plist";
    case GameSetting::kCharacterHaruto: return "ccbResources/TextBox/Characters/haruto/haruto.plist";
    case GameSetting::kCharacterHaruka: return "ccbResources/TextBox/Characters/haruka/haruka.plist";
    case GameSetting::kCharacterHarutaka: return "ccbResources/TextBox/Characters/harutaka/harutaka.plist";
    default: return "";
    }
}

// Type 3 gives tag 103, and types 0, 6, 7 and 8 all give 100, so a character made for one of those
// four can be selected with any other of them.
int Character::viewTag(int type) { return knownType(type) ? 100 + fileIndex(type) : -1; }

// The result of initWithType is not checked because it is true on every path, even when no view
// could be made. The caller must add the character to a parent or retain it, or the autorelease
// will free it.
Character* Character::create(int type) {
    auto* character = new Character();
    character->initWithType(type);
    character->autorelease();
    return character;
}

bool Character::initWithType(int type) {
    Sprite::init();
    setAnchorPoint(engine::Vec2::ZERO);
    engine::log("Character::~init");
    _type = type;
    _viewTag = viewTag(type);
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    if (!knownType(type)) {
        engine::log("Character: no character type %d (types are 0 to 8); nothing is shown", type);
        return true;
    }
    const std::string sheet = sheetFile(type);
    // Puts the sheet's frames in the shared cache, where setFramePart later looks up eyes,
    // eyebrows and mouths by name. For a type without a sheet, those frames must already be there.
    if (!sheet.empty()) engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet);

    char className[32];
    // The class name uses the type itself, not the file index: type 7 asks for "charaNode07"
    // although it reads Chara00.ccbi.
    std::snprintf(className, sizeof className, "charaNode%02d", type);
    CharacterView* view = engine::SceneFile::readAs<CharacterView>(sceneFile(type), className);
    if (!view) {
        engine::log("Character: nothing is shown for type %d", type);
        return true;
    }
    addChild(view);
    view->setTag(_viewTag);
    // The character takes over the view's size and anchor, so placing the character lays it out by
    // the portrait's own bounds.
    setContentSize(view->getContentSize());
    setAnchorPoint(view->getAnchorPoint());
    view->setVisible(false);
    // Set again: the view's parts must not inherit the character's 0 (the view passes nothing on).
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    return true;
}

CharacterView* Character::getCurrentView() const { return getChildByTag<CharacterView*>(_viewTag); }

// The tag changes before the lookup. If type belongs to another file, the view keeps its
// visibility, but later operations find nothing until a matching type is set. _type stays the type
// the character was created with.
void Character::setCharacter(int type) {
    engine::log("Character::setCharacter[%d]", type);
    _viewTag = viewTag(type);
    CharacterView* view = getCurrentView();
    if (!view) {
        engine::log("Character::setCharacter: no view tagged %d in character type %d", _viewTag, _type);
        return;
    }
    view->setVisible(true);
}

void Character::setVisibleCharacter(bool visible) {
    if (CharacterView* view = getCurrentView()) view->setVisible(visible);
}

void Character::setImageItemBody(const std::string& name, bool flag) {
    if (name.empty()) return;
    CharacterView* view = getCurrentView();
    engine::Sprite* body = view ? view->getBody() : nullptr;
    if (!body) return;
    // Visibility is applied before the picture is loaded, so a missing file still shows the body
    // with its earlier picture.
    body->setVisible(flag);
    if (!flag) return;
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(name);
    if (!texture) {
        engine::log("Character: no body picture \"%s\" for type %d; the body is left as it was", name.c_str(), _type);
        return;
    }
    body->setTexture(texture);
    // Body pictures are separate files that may differ in size, so the rectangle is reset to cover
    // the whole new texture.
    body->setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
}

// Shared by eyes, eyebrows and mouth; a null part covers both a missing view and a view lacking
// that part. partName serves only the log message.
void Character::setFramePart(engine::Sprite* part, const char* partName, const std::string& name, bool flag) {
    if (name.empty() || !part) return;
    part->setVisible(flag);
    if (!flag) return;
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
    if (!frame) {
        engine::log("Character: no sprite frame \"%s\" for the %s of type %d; the part is left as it was", name.c_str(),
                    partName, _type);
        return;
    }
    part->setSpriteFrame(frame);
}

void Character::setImageItemMe(const std::string& name, bool flag) {
    CharacterView* view = getCurrentView();
    setFramePart(view ? view->getMe() : nullptr, "eyes", name, flag);
}

void Character::setImageItemMayu(const std::string& name, bool flag) {
    CharacterView* view = getCurrentView();
    setFramePart(view ? view->getMayu() : nullptr, "eyebrows", name, flag);
}

void Character::setImageItemKuchi(const std::string& name, bool flag) {
    CharacterView* view = getCurrentView();
    setFramePart(view ? view->getKuchi() : nullptr, "mouth", name, flag);
}

void Character::setImageItemEtc01(bool visible) {
    CharacterView* view = getCurrentView();
    if (view && view->getEtc01()) view->getEtc01()->setVisible(visible);
}

void Character::setImageItemEtc02(bool visible) {
    CharacterView* view = getCurrentView();
    if (view && view->getEtc02()) view->getEtc02()->setVisible(visible);
}

void Character::setImageItemEtc03(bool /*visible*/) {}

void Character::setAnime(int /*type*/) {
    CharacterView* view = getCurrentView();
    if (!view) return;
    // The look is set on each part because the view passes neither its opacity nor the character's
    // on to them. This also clears the grey left by setAnimeWaitShade.
    for (engine::Node* part : view->getChildren()) {
        part->setOpacity(255);
        part->setColor(engine::Color3B::WHITE);
    }
}

void Character::setAnimeWaitShade(int /*type*/) {
    CharacterView* view = getCurrentView();
    if (!view) return;
    for (engine::Node* part : view->getChildren()) {
        part->setOpacity(255);
        part->setColor(kWaitShade);
    }
}

void Character::playAnimeFadeTo(float duration, std::uint8_t opacity) {
    CharacterView* view = getCurrentView();
    if (!view) return;
    for (engine::Node* part : view->getChildren()) {
        // The start value is the opposite end of the fade: a target of 0 starts at 255 and fades
        // out, and a target of 255 starts at 0 and fades in. With a duration of 0.5 the fade ends
        // 0.8 seconds after the call.
        part->setOpacity(opacity == 0 ? 255 : 0);
        // Each part gets its own sequence, since an action instance drives a single target.
        part->runAction(
            engine::Sequence::create(engine::DelayTime::create(kFadeDelay), engine::FadeTo::create(duration, opacity)));
    }
}

void Character::playAnime(const std::string& name) {
    CharacterView* view = getCurrentView();
    // A view without an animation manager has no timelines to run, so the call is ignored.
    if (!view || !view->getAnimationManager()) return;
    view->getAnimationManager()->runTimeline(name);
}

}  // namespace common
