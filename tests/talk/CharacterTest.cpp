// Talking characters with the shipped scene files, sheets and pictures: what each type is made
// of, exchanging parts, the two looks, the fades, timelines, name plates and drawing.
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Characters/CharacterName.h"
#include "TalkFixture.h"
#include "engine/base/Log.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using common::Character;
using common::CharacterName;
using namespace talk_test;

namespace {

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance().findSpriteFrame(name);
}

class CharacterTest : public TalkTest {
protected:
    // A character of type on stage, as the conversation layer makes one.
    Character* make(int type) {
        Character* c = Character::create(type);
        c->setAnchorPoint(engine::Vec2(0.5f, 0));
        scene->addChild(c);
        c->setCharacter(type);
        c->setVisibleCharacter(true);
        return c;
    }
    static std::vector<engine::Node*> parts(Character* c) {
        std::vector<engine::Node*> out;
        if (CharacterView* v = c->getCurrentView())
            for (engine::Node* n : v->getChildren()) out.push_back(n);
        return out;
    }
};

struct TypeCase {
    int type;
    const char* className;
    int viewTag;
    const char* plate;
    const char* eyes;  // a frame of the sheets the type's file brings
};

// Every type reads its scene file without an error, binds every part and the manager, shows the
// view of its tag, and has its plate.
TEST_F(CharacterTest, EachTypeHasItsViewAndPlate) {
    const std::vector<TypeCase> cases = {
        {0, "charaNode00", 100, "chara_name05.png", "teacher_me_01.png"},
        {1, "charaNode01", 101, "chara_name00.png", "conatu_me_01.png"},
        {2, "charaNode02", 102, "chara_name03.png", "haruto_me_01.png"},
        {3, "charaNode03", 103, "chara_name01.png", "haruka_me_01.png"},
        {4, "charaNode04", 104, "chara_name02.png", "taka_me_01.png"},
        {5, "charaNode05", 105, "chara_name04.png", "yua_me_01.png"},
        {6, "charaNode06", 100, "chara_name06.png", "classmate_me_01.png"},
        {7, "charaNode07", 100, "chara_name07.png", "spirit_me_01.png"},
        {8, "charaNode08", 100, "chara_name08.png", "teacher_me_05.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::LogCapture log;
        Character* character = make(c.type);
        EXPECT_EQ(log.lines().front(), "Character::~init");
        EXPECT_TRUE(log.contains("Character::setCharacter[" + std::to_string(c.type) + "]"));
        EXPECT_EQ(log.count("Chara0"), 0u) << "the scene file logged: " << log.lines().back();

        ASSERT_EQ(character->getChildrenCount(), 1u);
        CharacterView* view = character->getCurrentView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getTag(), c.viewTag);
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(character->getContentSize(), engine::Size(440, 760));
        EXPECT_EQ(character->getOpacity(), 0);
        EXPECT_TRUE(character->isCascadeOpacityEnabled());
        EXPECT_FALSE(view->isCascadeOpacityEnabled());
        for (engine::Node* part :
             {static_cast<engine::Node*>(view->getBody()), static_cast<engine::Node*>(view->getMe()),
              static_cast<engine::Node*>(view->getMayu()), static_cast<engine::Node*>(view->getKuchi()),
              view->getEtc01(), view->getEtc02(), static_cast<engine::Node*>(view->getEtc03())}) {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->getParent(), view);
        }
        ASSERT_NE(view->getAnimationManager(), nullptr);
        EXPECT_EQ(view->getAnimationManager()->getDelegate(), view);
        EXPECT_NE(frameNamed(c.eyes), nullptr);
        EXPECT_FALSE(view->getBody()->isPlaceholder());

        log.clear();
        CharacterName* plate = CharacterName::create(c.type);
        EXPECT_EQ(log.lines(),
                  (std::vector<std::string>{"CharacterName::~init",
                                            "CharacterName::~__getCharacterName [" + std::to_string(c.type) + "]"}));
        ASSERT_NE(frameNamed(c.plate), nullptr);
        EXPECT_EQ(plate->getSpriteFrame(), frameNamed(c.plate));
        plate->setVisibleCharacterName(false);
        EXPECT_FALSE(plate->isVisible());
        character->removeFromParent();
    }
}

// A type outside 0 to 8 puts nothing on stage and takes every call; its plate is the nameless one.
TEST_F(CharacterTest, UnknownTypeShowsNothing) {
    for (int type : {9, -1}) {
        SCOPED_TRACE(type);
        engine::LogCapture log;
        Character* character = make(type);
        engine::RefPtr<CharacterName> plate(CharacterName::create(type));  // lives past the frames below
        EXPECT_TRUE(log.contains("no character type " + std::to_string(type)));
        EXPECT_EQ(character->getChildrenCount(), 0u);
        EXPECT_EQ(character->getCurrentView(), nullptr);
        character->setImageItemBody("ccbResources/TextBox/Characters/konatsu/conatu_body_02.png", true);
        character->setImageItemMe("conatu_me_02.png", true);
        character->setAnime(0);
        character->playAnimeFadeTo(0.5f, 255);
        character->playAnime("sub_evolution_7d_33_anime");
        frames(framesIn(1.0));
        EXPECT_EQ(plate->getSpriteFrame(), frameNamed("chara_name05.png"));
    }
}

// Exchanging parts: a name shows it, an empty name changes nothing, a false flag hides without
// changing the picture, and a name that does not exist is logged and changes nothing.
TEST_F(CharacterTest, PartsTakeTheirPicturesByName) {
    Character* c = make(1);
    CharacterView* v = c->getCurrentView();
    engine::SpriteFrame* calm = v->getMe()->getSpriteFrame();
    ASSERT_EQ(calm, frameNamed("conatu_me_01.png"));

    c->setImageItemMe("conatu_me_02.png", true);
    EXPECT_EQ(v->getMe()->getSpriteFrame(), frameNamed("conatu_me_02.png"));
    c->setImageItemMayu("conatu_mayu_03.png", true);
    EXPECT_EQ(v->getMayu()->getSpriteFrame(), frameNamed("conatu_mayu_03.png"));
    c->setImageItemKuchi("conatu_kuchi_04.png", true);
    EXPECT_EQ(v->getKuchi()->getSpriteFrame(), frameNamed("conatu_kuchi_04.png"));

    c->setImageItemMe("conatu_me_05.png", false);
    EXPECT_FALSE(v->getMe()->isVisible());
    EXPECT_EQ(v->getMe()->getSpriteFrame(), frameNamed("conatu_me_02.png"));
    c->setImageItemMe("", true);
    EXPECT_FALSE(v->getMe()->isVisible());

    {
        engine::LogCapture log;
        c->setImageItemKuchi("conatu_kuchi_99.png", true);
        EXPECT_TRUE(log.contains("no sprite frame \"conatu_kuchi_99.png\" for the mouth of type 1"));
        EXPECT_EQ(v->getKuchi()->getSpriteFrame(), frameNamed("conatu_kuchi_04.png"));
        EXPECT_FALSE(v->getKuchi()->isPlaceholder());
    }

    engine::Texture2D* before = v->getBody()->getTexture();
    c->setImageItemBody("", false);
    EXPECT_TRUE(v->getBody()->isVisible());
    EXPECT_EQ(v->getBody()->getTexture(), before);
    {
        engine::LogCapture log;
        c->setImageItemBody("ccbResources/TextBox/Characters/konatsu/conatu_body_09.png", true);
        EXPECT_TRUE(log.contains("no body picture \"ccbResources/TextBox/Characters/konatsu/conatu_body_09.png\""));
        EXPECT_EQ(v->getBody()->getTexture(), before);
        EXPECT_FALSE(v->getBody()->isPlaceholder());
    }
    const std::string yukata = "ccbResources/TextBox/Characters/konatsu/conatu_body_03.png";
    c->setImageItemBody(yukata, true);
    EXPECT_EQ(v->getBody()->getTexture(), engine::TextureCache::getInstance().getTextureForKey(yukata));
    // the portrait's 760 and the clothes carried on below it
    EXPECT_EQ(v->getBody()->getContentSize(), engine::Size(440, 1480));
    c->setImageItemBody(yukata, false);
    EXPECT_FALSE(v->getBody()->isVisible());

    c->setImageItemEtc01(true);
    c->setImageItemEtc02(true);
    c->setImageItemEtc03(true);
    EXPECT_TRUE(v->getEtc01()->isVisible());
    EXPECT_TRUE(v->getEtc02()->isVisible());
    EXPECT_FALSE(v->getEtc03()->isVisible());
}

// The talking and the waiting looks set every part, whatever the look before.
TEST_F(CharacterTest, LooksSetEveryPart) {
    Character* c = make(3);
    for (engine::Node* p : parts(c)) p->setOpacity(40);
    c->setAnimeWaitShade(0);
    ASSERT_EQ(parts(c).size(), 7u);
    for (engine::Node* p : parts(c)) {
        EXPECT_EQ(p->getOpacity(), 255);
        EXPECT_EQ(p->getColor(), (engine::Color3B{166, 166, 166}));
        EXPECT_EQ(p->getDisplayedOpacity(), 255) << "the character's opacity 0 reached a part";
    }
    c->setAnime(0);
    for (engine::Node* p : parts(c)) {
        EXPECT_EQ(p->getOpacity(), 255);
        EXPECT_EQ(p->getColor(), engine::Color3B::WHITE);
    }
}

struct FadeCase {
    const char* name;
    float duration;
    std::uint8_t target;
    std::uint8_t start;
};

// Every part starts from the far end, holds for 0.3 s and reaches the target 0.3 + duration s
// after the call.
TEST_F(CharacterTest, FadesReachTheTargetAfterTheDelayAndDuration) {
    const std::vector<FadeCase> cases = {{"in", 0.5f, 255, 0}, {"out", 0.5f, 0, 255}, {"half, slow", 1.0f, 128, 0}};
    for (const auto& f : cases) {
        SCOPED_TRACE(f.name);
        Character* c = make(2);
        c->setAnimeWaitShade(0);
        c->playAnimeFadeTo(f.duration, f.target);
        for (engine::Node* p : parts(c)) EXPECT_EQ(p->getOpacity(), f.start);
        frames(framesIn(0.3));
        for (engine::Node* p : parts(c)) EXPECT_EQ(p->getOpacity(), f.start);
        frames(framesIn(f.duration / 2));
        for (engine::Node* p : parts(c)) EXPECT_NEAR(p->getOpacity(), (f.start + f.target) / 2.0, 2.0);
        frames(framesIn(f.duration / 2));
        for (engine::Node* p : parts(c)) {
            EXPECT_EQ(p->getOpacity(), f.target);
            EXPECT_EQ(p->getColor(), Character::kWaitShade);
        }
        EXPECT_EQ(c->getParent(), scene);
        c->removeFromParent();
    }
}

// Haruto's timeline changes his face; a file without it logs and changes nothing.
TEST_F(CharacterTest, NamedTimelinesRunOnTheView) {
    Character* haruto = make(2);
    haruto->playAnime("sub_evolution_7d_33_anime");
    CharacterView* v = haruto->getCurrentView();
    EXPECT_EQ(v->getAnimationManager()->getRunningTimelineName(), "sub_evolution_7d_33_anime");
    EXPECT_EQ(v->getMe()->getSpriteFrame(), frameNamed("haruto_me_04.png"));
    frames(framesIn(1.1));
    EXPECT_EQ(v->getMe()->getSpriteFrame(), frameNamed("haruto_me_02.png"));
    EXPECT_EQ(v->getKuchi()->getSpriteFrame(), frameNamed("haruto_kuchi_02.png"));
    EXPECT_TRUE(v->getEtc03()->isVisible());
    EXPECT_EQ(v->getPosition(), engine::Vec2::ZERO);

    Character* konatsu = make(1);
    engine::LogCapture log;
    konatsu->playAnime("sub_evolution_7d_33_anime");
    EXPECT_EQ(log.count("sub_evolution_7d_33_anime"), 1u);
    EXPECT_EQ(konatsu->getCurrentView()->getAnimationManager()->getRunningTimelineName(), "");
}

struct Look {
    int type;
    const char* body;    // under ccbResources/TextBox/Characters/
    const char* prefix;  // of the face frames
};

// A freshly composed speaker draws its parts although the character's own opacity is 0, and its
// expression shows: the eyes of two expressions differ where the eyes are.
TEST_F(CharacterTest, ComposedPortraitDraws) {
    auto draw = [&](Character* c) {
        auto target = engine::OffscreenRenderer::create(440, 760, 440);
        target->beginFrame();
        c->visit(*target, engine::AffineTransform::IDENTITY);
        target->endFrame();
        return target;
    };
    const std::vector<Look> looks = {
        {1, "konatsu/conatu_body_02.png", "conatu"},
        {2, "haruto/haruto_body_02.png", "haruto"},
        {3, "haruka/haruka_body_02.png", "haruka"},
        {4, "harutaka/taka_body_02.png", "taka"},
        {5, "yua/yua.png", "yua"},
        {6, "teacher/teacher_body_01.png", "teacher"},
        {7, "classmate/classmate_body_01.png", "classmate"},
        {8, "spirit/spirit_body_01.png", "spirit"},
    };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.type);
        Character* c = make(look.type);
        c->setAnchorPoint(engine::Vec2::ZERO);
        const std::string p = look.prefix;
        engine::LogCapture log;
        c->setImageItemBody(std::string("ccbResources/TextBox/Characters/") + look.body, true);
        c->setImageItemMe(p + "_me_01.png", true);
        c->setImageItemMayu(p + "_mayu_01.png", true);
        c->setImageItemKuchi(p + "_kuchi_01.png", true);
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        c->setAnime(0);
        auto calm = draw(c);
        // below the nose is skin in every human portrait; the spirit floats higher, its face a butter patch
        const bool spirit = look.type == 8;
        EXPECT_EQ(calm->getPixel(210, spirit ? 180 : 300).a, 255) << "nothing drawn where the face is";
        c->setImageItemMe(p + "_me_02.png", true);
        auto happy = draw(c);
        // inside the left eye (the spirit's eyes are smaller, closer together and higher)
        const int x = spirit ? 200 : 168, y = spirit ? 152 : 280;
        const engine::Color4B calmEye = calm->getPixel(x, y), happyEye = happy->getPixel(x, y);
        EXPECT_EQ(calmEye.a, 255);
        EXPECT_GT(
            std::abs(calmEye.r - happyEye.r) + std::abs(calmEye.g - happyEye.g) + std::abs(calmEye.b - happyEye.b), 60);
        c->removeFromParent();
    }
}

}  // namespace
