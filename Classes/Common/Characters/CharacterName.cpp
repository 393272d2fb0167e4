/*
 * Builds a sprite that shows one plate frame from the text box sheet. create allocates the object
 * and passes the type to initWithType, which loads the sheet into the shared frame cache, turns
 * the type into a frame name through plateFrame and sets that frame if the cache has it. The type
 * is not kept, so showing another speaker type means creating another plate.
 */
#include "Classes/Common/Characters/CharacterName.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace common {

std::string CharacterName::plateFrame(int type) {
    // The plates were drawn in another order than the types: 2 is "chara_name03.png".
    switch (type) {
    case 1: return "chara_name00.png";
    case 2: return "chara_name03.png";
    case 3: return "chara_name01.png";
    case 4: return "chara_name02.png";
    case 5: return "chara_name04.png";
    case 6: return "chara_name06.png";
    case 7: return "chara_name07.png";
    case 8: return "chara_name08.png";
    default: return "chara_name05.png";
    }
}

CharacterName* CharacterName::create(int type) {
    auto* plate = new CharacterName();
    plate->initWithType(type);
    plate->autorelease();
    return plate;
}

bool CharacterName::initWithType(int type) {
    Sprite::init();
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    engine::log("CharacterName::~init");
    // Must come before findSpriteFrame below, which looks in the cache by frame name alone and is
    // not told which sheet to load.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet);
    engine::log("CharacterName::~__getCharacterName [%d]", type);
    const std::string frameName = plateFrame(type);
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().findSpriteFrame(frameName)) {
        setSpriteFrame(frame);
    } else {
        engine::log("CharacterName: no plate \"%s\" in \"%s\" for type %d; nothing is shown", frameName.c_str(), kSheet,
                    type);
    }
    // True even when the frame was not found, so create can ignore the result and return the
    // object either way.
    return true;
}

}  // namespace common
