// The hint layer of the main scene: a hint box with a text and the "btnTutorial" button, and the
// tutorial's step. Read from "ccbItems/SubMessage.ccbi" (class name "SubMessage"); the members
// "subMessageBox", "label", "btnTutorial" and the selector "onTutorial" are the contract with
// that file. Without the file (logged) it is a bare layer that still keeps the step, so the
// tutorial runs without its box.
//
// The step: 0 before the tutorial, 1 to 7 while it runs, 8 after its last step; the menu reads
// it (above 0 it answers "tutorial_now"). Each event of Notify::kTutorial (the tag of its
// payload; the button is event 3) moves one step on only from the step it belongs to:
//   0: 0 -> 1, the first prey with its arrow     1: 1 -> 2          2: 2 -> 3, the button shows
//   3: 3 -> 4 scratch arrow, 4 -> 5 countdown arrow, 5 -> 6 menu arrow, 6 -> 7 the tutorial
//      batch, 7 -> 8 the layer hides and the help overlay opens
// Steps 1 to 7 show the hints "tutorial_1" to "tutorial_7" of "text/SubMessage.plist".
// What happens on the field is the main game's (the layer's parent).
//
// Observes Notify::kTutorial from entering the stage (it is added hidden and must hear the start)
// until leaving it. Main thread only.
#pragma once

#include <string>

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneFileRoot.h"
#include "engine/ui/ControlButton.h"

class SubMessage : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "SubMessage";
    static constexpr const char* kSceneFile = "ccbItems/SubMessage.ccbi";
    static constexpr const char* kTextFile = "text/SubMessage.plist";
    static constexpr const char* kFont = "fonts/orvaneFont.fnt";
    static constexpr int kLastStep = 8;

    // Read from its file; a bare layer (logged) when the file cannot be read.
    static SubMessage* create();

    void onEnter() override;
    void onExit() override;

    int getTutorialStep() const { return _tutorialStep; }
    // Set back to 0 by the first level-up and by a restart.
    void setTutorialStep(int step) { _tutorialStep = step; }

    // Notify::kTutorial: the payload's tag is the event.
    void showSubMessage(engine::Ref* sender);
    // "btnTutorial": event 3.
    void onTutorial(engine::Ref* sender);
    // Shows the hint of that message key from the group of the current form and choice, and the
    // layer; a key the group lacks keeps the text shown before.
    void setText(const std::string& messageKey);

    engine::Sprite* getSubMessageBox() const { return _subMessageBox.get(); }
    engine::Label* getLabel() const { return _label.get(); }
    engine::ControlButton* getBtnTutorial() const { return _btnTutorial.get(); }

protected:
    friend class engine::SceneFile;  // readAs constructs it
    SubMessage();

private:
    void takeEvent(int event);

    engine::RefPtr<engine::Sprite> _subMessageBox;
    engine::RefPtr<engine::Label> _label;
    engine::RefPtr<engine::ControlButton> _btnTutorial;
    int _tutorialStep = 0;
};
