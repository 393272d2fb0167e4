// The evolution result: the new form's still, the present a share of it earns, a share button and
// a close button. Made by EvolutionDialogCreator with the key of the form the main game has just
// stored.
//
// Share: every press shares the still through the host; the first also posts
// Notify::kSnsShareLevelUp 0.3 s later (the main game hands out the present), and only once.
// Close: through the review prompt when it is due (it then runs the close steps itself),
// otherwise the close steps here: Notify::kEvolutionDialogClose, then the after-evolution
// conversation when the content has one (on the main game layer, where it outlives this dialog)
// and Notify::kEvolutionAfterTalkEnd once it has ended, or at once when there is none.
//
// A form without picture-book records shows the frame without a still or a present count and
// closes as any other. Main thread only.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/render/Label.h"
#include "engine/ui/ControlButton.h"

class EvolutionDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "EvolutionDialog";
    static constexpr const char* kSceneFile = "ccbItems/EvolutionDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/EvolutionDialog/EvolutionDialog.plist";
    static constexpr int kReviewLevel = 5;
    static constexpr float kFadeIn = 1.0f;
    static constexpr float kShareDelay = 0.3f;
    static constexpr int kShareApp = 2;  // LINE

    void setFormKey(const std::string& key) { _formKey = engine::Value(key); }
    const engine::Value& getFormKey() const { return _formKey; }
    bool isShared() const { return _shared; }
    const engine::Value& getStillPath() const { return _stillPath; }
    const engine::ValueMap& getFormInfo() const { return _formInfo; }
    engine::Sprite* getStillSprite() const { return _strSprite.get(); }
    engine::Sprite* getPresentItemCounts() const { return _presentItemCounts.get(); }
    engine::Label* getFormLabel() const { return _formLabel.get(); }

    // The review prompt is due: not in store review, not reviewed, level kReviewLevel or more.
    static bool isReviewDue();
    // The close steps, also run by the review prompt when it closes in this dialog's place: posts
    // Notify::kEvolutionDialogClose, then starts the after-evolution conversation, or posts
    // Notify::kEvolutionAfterTalkEnd at once when there is none.
    static void finishEvolution();
    // The after-evolution conversation key of the current form and the stored branch, or "" when
    // the form has none to play ("evolutionOfTalkBefore", or no record).
    static std::string afterTalkKey();

    void onEnter() override;

    // "onClose" and "onSNS".
    void onClose(engine::Ref* sender);
    void onSNS(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    EvolutionDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch*) override {}

private:
    void onShareLevelUp(engine::Ref*) { _shared = true; }
    void showStill();
    void showPresentCount(int n);

    engine::RefPtr<engine::Sprite> _strSprite, _presentItemCounts;
    engine::RefPtr<engine::Label> _formLabel;
    engine::RefPtr<engine::ControlButton> _twitterBtn, _fbBtn;
    engine::Value _formKey{std::string()};
    engine::Value _stillPath{std::string()};
    engine::ValueMap _formInfo;
    bool _shared = false;
};
