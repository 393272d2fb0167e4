/*
 * Runs the tutorial as a small state machine. A posted event or a tap on the button enters
 * takeEvent, which moves the step on by one when the event fits, asks the parent game scene for
 * that step's effect and then shows the new step's hint. The observer lives from onEnter to
 * onExit. Label, button and parent are checked before use, so the step advances even when one of
 * them is null.
 */
#include "Classes/GameItems/SubMessage.h"

#include <cstdio>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/GameSetting.h"
#include "Classes/Common/Notifications.h"
#include "Classes/MainGame.h"
#include "engine/base/Log.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scenefile/SceneFile.h"

SubMessage::SubMessage() {
    bindMember("subMessageBox", _subMessageBox);
    bindMember("label", _label);
    bindMember("btnTutorial", _btnTutorial);
    bindSelector("onTutorial", &SubMessage::onTutorial);
}

SubMessage* SubMessage::create() {
    if (SubMessage* layer = engine::SceneFile::readAs<SubMessage>(kSceneFile, kClassName)) return layer;
    engine::log("SubMessage: without its scene file the hints are not shown; the tutorial still runs");
    auto* bare = new SubMessage();
    bare->init();
    bare->autorelease();
    return bare;
}

void SubMessage::onEnter() {
    engine::Layer::onEnter();
    engine::NotificationCenter::getInstance().addObserver(this, &SubMessage::showSubMessage, Notify::kTutorial);
    if (_label) {
        _label->setBMFontFilePath(kFont);
        _label->setScale(0.45f);
        _label->setLineHeight(37);
        _label->setColor(engine::Color3B::WHITE);
        _label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    if (_btnTutorial) _btnTutorial->setVisible(false);
}

void SubMessage::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::Layer::onExit();
}

void SubMessage::showSubMessage(engine::Ref* sender) {
    auto* payload = dynamic_cast<engine::Node*>(sender);
    // A notification without a payload node carries no event number and is dropped.
    if (!payload) return;
    takeEvent(payload->getTag());
}

void SubMessage::onTutorial(engine::Ref*) { takeEvent(GameSetting::kTutorialEventButton); }

void SubMessage::takeEvent(int event) {
    // An event that does not belong to the current step is ignored, so more prey touched or
    // items collected change nothing.
    const bool button = event == GameSetting::kTutorialEventButton;
    // At step 1 a second start event matches no line and is dropped; at step 8 a button tap does
    // the same.
    const bool ownEvent = (event == GameSetting::kTutorialEventStart && _tutorialStep == 0) ||
                          (event == GameSetting::kTutorialEventEnemyTouched && _tutorialStep == 1) ||
                          (event == GameSetting::kTutorialEventExpItemGot && _tutorialStep == 2) ||
                          (button && _tutorialStep >= 3 && _tutorialStep < kLastStep);
    if (!ownEvent) return;
    MainGame* game = dynamic_cast<MainGame*>(getParent());
    // The step is raised before its effect runs, so the game already reads the new step during the
    // call. Step 2 has no case here: only its hint changes.
    switch (++_tutorialStep) {
    case 1:
        if (game) game->enemiesSummonsTutorial();
        break;
    case 3:
        if (_btnTutorial) _btnTutorial->setVisible(true);
        break;
    case 4:
        if (game) game->tutorialMenuScratchYa();
        break;
    case 5:
        if (game) game->tutorialSeconds10Ya();
        break;
    case 6:
        if (game) game->tutorialMenuYa();
        break;
    case 7:
        if (game) game->summonTutorialBatch();
        break;
    case kLastStep:
        setVisible(false);
        if (game) game->showGameTopHelpLayer();
        // Leaves before setText, which would make the layer visible again.
        return;
    default: break;
    }
    char key[32];
    std::snprintf(key, sizeof key, "tutorial_%d", _tutorialStep);
    setText(key);
}

void SubMessage::setText(const std::string& messageKey) {
    auto* data = common::DataManager::getInstance();
    char group[64];
    // A character key "abc" with choice 2 gives the group "abc_2".
    std::snprintf(group, sizeof group, "%s_%d", data->getMainCharacterKey().asString().c_str(),
                  data->getEvolutionChoiced());
    engine::ValueMap texts = common::GameData::loadMap(kTextFile);
    auto found = texts.find(group);
    if (found != texts.end() && _label) {
        for (const engine::Value& entry : found->second.asValueVector()) {
            const engine::ValueMap& m = entry.asValueMap();
            auto k = m.find("messageKey");
            if (k == m.end() || k->second.asString() != messageKey) continue;
            auto c = m.find("contents");
            if (c != m.end()) _label->setString(c->second.asString());
            // The first entry with the key ends the search, even if it has no contents.
            break;
        }
    }
    // Shown even when no text was found, since the layer starts hidden and holds the button that
    // later steps need.
    setVisible(true);
}
