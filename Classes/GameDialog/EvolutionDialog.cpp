/*
 * Presents the form an evolution has led to and carries the game on once the player closes it.
 * Entering looks up the form's record once and fills the still, the present count and the caption
 * from it; sharing uses the still path kept at that point. Closing goes through the review prompt
 * or straight to finishEvolution, which is static and works from stored data, so it needs no
 * dialog. Its branches post kEvolutionDialogClose first and report kEvolutionAfterTalkEnd either
 * at once or through AfterTalkEnd when the conversation closes.
 */
#include "Classes/GameDialog/EvolutionDialog.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/GameData.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/GameDialog/ReviewDialogCreator.h"
#include "Classes/MainGameContract.h"
#include "Classes/Platform/AppShare.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace {

// The close handler of the after-evolution conversation. The conversation holds it while it
// runs, so it outlives the dialog that started the talk; it posts once however often it is called.
class AfterTalkEnd : public engine::Ref {
public:
    // The object is returned autoreleased, so a holder has to retain it before the pool drains.
    static AfterTalkEnd* create() {
        auto* end = new AfterTalkEnd();
        end->autorelease();
        return end;
    }
    void onTalkClosed(engine::Ref*) {
        if (_posted) return;
        _posted = true;
        engine::NotificationCenter::getInstance().postNotification(Notify::kEvolutionAfterTalkEnd);
    }

private:
    bool _posted = false;
};

}  // namespace

EvolutionDialog::EvolutionDialog() {
    bindMember("strSprite", _strSprite);
    bindMember("presentItemCounts", _presentItemCounts);
    bindMember("formLabel", _formLabel);
    bindMember("twitterBtn", _twitterBtn);
    bindMember("fbBtn", _fbBtn);
    bindSelector("onClose", &EvolutionDialog::onClose);
    bindSelector("onSNS", &EvolutionDialog::onSNS);
    releaseSpriteSheetOnDestroy(kSheet);
}

void EvolutionDialog::onEnter() {
    SceneDialog::onEnter();
    // A post of kSnsShareLevelUp marks this dialog as shared, so a press of the share button after
    // it schedules no further post.
    observe(Notify::kSnsShareLevelUp, &EvolutionDialog::onShareLevelUp);

    // The dialog fades itself in, so it passes its opacity on as well as "dialogBase" does.
    cascadeDialogBase();
    setCascadeOpacityEnabled(true);
    // Starts fully transparent; the FadeTo below brings it to 255 over kFadeIn, one second.
    setOpacity(0);

    _formInfo = common::SimFunc::getMainCharacterPicBookInfo(_formKey.asString());
    _stillPath = engine::Value(engine::valueAt(_formInfo, "stillPath").asString());
    showStill();
    showPresentCount(engine::valueAt(_formInfo, "level_up_present_count").asInt());
    // Without a record the label keeps the text it already has. A record with level 5 and name
    // "Abc" gives "Lv.5  Abc".
    if (_formLabel && !_formInfo.empty())
        _formLabel->setString("Lv." + engine::valueAt(_formInfo, "level").asString() + "  " +
                              engine::valueAt(_formInfo, "name").asString());

    runAction(engine::FadeTo::create(kFadeIn, 255));
    common::Sounds::playSE("Sounds/levelup.mp3");
    Ext::GoogleAnalytics::trackEvent(
        "LevelUp", "Level_" + engine::valueAt(_formInfo, "level").asString(),
        engine::valueAt(_formInfo, "name").asString() + "_" + engine::valueAt(_formInfo, "key").asString(), 0);
}

void EvolutionDialog::showStill() {
    if (!_strSprite) return;
    const std::string path = _stillPath.asString();
    // An empty path never reaches the cache and ends in the same branch as a picture that fails to
    // load.
    engine::Texture2D* texture = path.empty() ? nullptr : engine::TextureCache::getInstance().addImage(path);
    if (!texture) {
        // The frame shows without it rather than with a placeholder.
        engine::log("EvolutionDialog: form \"%s\" has no still \"%s\"; shown without it", _formKey.asString().c_str(),
                    path.c_str());
        return;
    }
    _strSprite->setTexture(texture);
    // The rect is taken from the new picture, so a still of 300 by 400 is shown whole whatever
    // rect the sprite had before.
    _strSprite->setTextureRect(engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
    _strSprite->setVisible(true);
}

// The children are pictures told apart by tag: with n = 3 the child tagged 3 shows and the others
// hide, and a count that matches no tag hides them all. The count is also kept as the container's
// own tag.
void EvolutionDialog::showPresentCount(int n) {
    if (!_presentItemCounts) return;
    for (engine::Node* child : _presentItemCounts->getChildren()) child->setVisible(child->getTag() == n);
    _presentItemCounts->setTag(n);
}

void EvolutionDialog::onSNS(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::log("EvolutionDialog::__onSns tag[%d]", node ? node->getTag() : 0);
    ext::AppShare::showShareDialog(common::CommFunc::getShareText(), kShareApp, _stillPath.asString(), false);
    if (!_shared) {
        runAction(engine::Sequence::create({engine::DelayTime::create(kShareDelay), engine::CallFunc::create([] {
                                                common::CommFunc::postShareLevelUpCallBack();
                                            })}));
    }
    // Set at the press and not when the delayed post goes out, so a second press within the 0.3 s
    // cannot queue another post.
    _shared = true;
}

// All three conditions must hold; with the other two met, level 4 is not due and level 5 is.
bool EvolutionDialog::isReviewDue() {
    common::DataManager* data = common::DataManager::getInstance();
    return !common::DataManager::isAppStatusInReview() && !data->isReviewed() &&
           data->getMainCharacterLevel() >= kReviewLevel;
}

// The test stops at its first half when no review is due, so the prompt is created only when it is
// wanted. The close steps run here or are left to the prompt, not both.
void EvolutionDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    // When due, the review prompt runs the close steps as it closes; one that cannot be made
    // (logged) must not hold the game up.
    if (!isReviewDue() || !ModalLayer::open(ReviewDialogCreator::createLayer())) finishEvolution();
    hide();
}

// Reads the main character as stored now and not this dialog's form key, which is why it can be
// static. A form key "f12" with stored branch 1 gives "evolution_f12_1".
std::string EvolutionDialog::afterTalkKey() {
    const engine::ValueMap info = common::SimFunc::getMainCharacterInfo();
    if (!engine::valueAt(info, "infoExists").asBool() || engine::valueAt(info, "evolutionOfTalkBefore").asBool())
        return "";
    return "evolution_" + engine::valueAt(info, "key").asString() + "_" +
           std::to_string(common::DataManager::getInstance()->getEvolutionChoiced());
}

void EvolutionDialog::finishEvolution() {
    engine::NotificationCenter& center = engine::NotificationCenter::getInstance();
    center.postNotification(Notify::kEvolutionDialogClose);

    const std::string key = afterTalkKey();
    engine::Node* game = ModalLayer::findMainGameLayer();
    // A form with nothing to play and a key the content lacks end the same way: the end is
    // reported without a conversation.
    if (key.empty() || !common::GameData::hasConversation(key)) {
        center.postNotification(Notify::kEvolutionAfterTalkEnd);
        return;
    }
    if (!game) {
        engine::log("EvolutionDialog: no main game layer for the conversation \"%s\"; not played", key.c_str());
        // The end is reported although nothing played; otherwise a listener would wait for a
        // conversation that never starts.
        center.postNotification(Notify::kEvolutionAfterTalkEnd);
        return;
    }
    // Owned by the game layer and reporting to a handler of its own: neither is this dialog, which
    // is gone long before the conversation ends.
    auto* talk = Typewriter::TypewriterLayer::create(game, Typewriter::TypewriterLayer::kScriptFile, key, true);
    if (!talk) {
        engine::log("EvolutionDialog: the conversation \"%s\" could not be made", key.c_str());
        center.postNotification(Notify::kEvolutionAfterTalkEnd);
        return;
    }
    // The handler is attached before the conversation joins the game layer, so it is in place
    // before the talk can run and close.
    talk->setCallBackHandlerClose(AfterTalkEnd::create(), &AfterTalkEnd::onTalkClosed);
    game->addChild(talk, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);
}
