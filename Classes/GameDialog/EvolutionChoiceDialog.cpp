/*
 * Asks the question that belongs to the current form and records which of two buttons was pressed.
 * onEnter() fills in the texts from the game data. onChoice() stores the branch, reports it either
 * through the talk handler or as a notification, depending on the report mode, and then hides the
 * dialog.
 */
#include "Classes/GameDialog/EvolutionChoiceDialog.h"

#include <functional>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

EvolutionChoiceDialog::EvolutionChoiceDialog() {
    bindMember("choice0", _choice0);
    bindMember("choice1", _choice1);
    bindMember("questionLabel", _questionLabel);
    bindSelector("onChoice", &EvolutionChoiceDialog::onChoice);
    releaseSpriteSheetOnDestroy(kSheet);
    releaseTextureOnDestroy(kButtonPicture);
    releaseTextureOnDestroy(kDialogPicture);
}

// Hangs the given picture and the frame from the top left corner of the window, both behind the
// dialog at z -1. The frame is added second and so is drawn over the picture. An empty path leaves
// only the frame.
void EvolutionChoiceDialog::setBackground(const std::string& path) {
    engine::log("EvolutionChoiceDialog::setBackground");
    const float top = engine::Director::getInstance().getWinSize().height;
    for (const std::string& file : {path, std::string(kBackgroundFrame)}) {
        // A sprite of a missing picture would draw a placeholder over the whole window.
        engine::Texture2D* texture = file.empty() ? nullptr : engine::TextureCache::getInstance().addImage(file);
        if (!texture) {
            engine::log("EvolutionChoiceDialog::setBackground: no picture \"%s\"; left out", file.c_str());
            continue;
        }
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint({0, 1});
        sprite->setPosition({0, top});
        addChild(sprite, -1);
    }
}

void EvolutionChoiceDialog::onEnter() {
    SceneDialog::onEnter();

    const std::string form = common::DataManager::getInstance()->getMainCharacterKey().asString();
    const engine::ValueMap question = common::GameData::evolutionQuestion(form);
    // A text the entry lacks (the linter reports it) keeps the scene file's rather than going blank.
    auto text = [&](const char* key, const std::function<void(const std::string&)>& set) {
        auto it = question.find(key);
        if (it != question.end()) set(it->second.asString());
    };
    if (_questionLabel) text("question", [this](const std::string& s) { _questionLabel->setString(s); });
    if (_choice0)
        text("choice0",
             [this](const std::string& s) { _choice0->setTitleForState(s, engine::Control::State::NORMAL); });
    if (_choice1)
        text("choice1",
             [this](const std::string& s) { _choice1->setTitleForState(s, engine::Control::State::NORMAL); });

    if (_questionLabel) {
        _questionLabel->setBMFontFilePath("fonts/orvaneFont.fnt", engine::Vec2::ZERO);
        _questionLabel->setDimensions(500, 0);
        _questionLabel->setScale(0.75f);
        _questionLabel->setLineHeight(93);
        _questionLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    }
    for (engine::ControlButton* choice : {_choice0.get(), _choice1.get()})
        if (choice) choice->setTitleTTFSizeForState(25, engine::Control::State::NORMAL);
}

void EvolutionChoiceDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    cascadeDialogBase();
    runOpening();
}

void EvolutionChoiceDialog::onExit() {
    // Lets go of the handler's target once the dialog leaves; a dialog shown again needs its
    // handler set anew.
    _talkHandler.clear();
    SceneDialog::onExit();
}

void EvolutionChoiceDialog::onChoice(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    common::Sounds::playSE("Sounds/button00.mp3");
    // The button's tag is the branch number, so the tags in the scene file decide what is stored
    // and reported.
    const int branch = button->getTag();
    button->setVisible(false);
    // Stored before anyone hears of it: the main game reads the branch, not the payload.
    common::DataManager::getInstance()->setEvolutionChoiced(branch);

    // The talk handler gets form and branch in one string: form "12" with branch 1 gives
    // "evolution_12_1". Without a handler the choice is still stored and the dialog still closes.
    if (_reportMode == kReportByTalkHandler) {
        // "evolution_%s_%d" with the form and the branch, at any length of form key.
        const std::string key = "evolution_" + common::DataManager::getInstance()->getMainCharacterKey().asString() +
                                "_" + std::to_string(branch);
        if (_talkHandler.isSet()) _talkHandler.call(key);
        else
            engine::log("EvolutionChoiceDialog::onChoice: no talk handler; branch %d stored, nothing reported", branch);
    } else {
        // The notification carries an object, so the branch travels as the tag of an otherwise
        // empty node.
        engine::Node* payload = engine::Node::create();
        payload->setTag(branch);
        engine::NotificationCenter::getInstance().postNotification(Notify::kEvolutionChoiced, payload);
    }
    // Comes last, because leaving the scene clears the talk handler that the report above may
    // need.
    hide();
}
