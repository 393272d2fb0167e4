// The review prompt the evolution result shows in its own place when it closes (when the review
// is due: see EvolutionDialog::isReviewDue). It asks whether the player enjoys the game; "onFun"
// runs "enjoyTimeline" (the page that asks for a review); "onReview" stores "reviewed", opens the
// store page and greys its button out; "onItsOk" and "onNot" close it with the evolution's close
// steps (EvolutionDialog::finishEvolution). Made by ReviewDialogCreator.
//
// It claims no touch of its own (ModalLayer's answer): a touch outside its buttons reaches what
// lies beneath. Main thread only.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"

class ReviewDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "ReviewDialog";
    static constexpr const char* kSceneFile = "ccbItems/ReviewDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/ReviewDialog.plist";
    static constexpr const char* kEnjoyTimeline = "enjoyTimeline";

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void onFun(engine::Ref* sender);
    void onReview(engine::Ref* sender);
    void onItsOk(engine::Ref* sender);
    void onNot(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    ReviewDialog();

private:
    void close();
};
