// The evolution question: the question "gameInfo/EvolutionQuestion.plist" holds for the current
// form, with two answers whose tags (set in the scene file) are the branches they stand for.
// Made by EvolutionChoiceDialogCreator and opened by the main game's level-up.
//
// An answer stores its branch first (DataManager::setEvolutionChoiced), so whoever hears of it
// reads the branch already stored; then it reports, in report mode 0 by Notify::kEvolutionChoiced
// (a node tagged with the branch), in mode 1 by the opener's talk handler with the conversation
// key "evolution_<form>_<branch>", and the dialog closes. Nothing else closes it.
//
// A form the table lacks keeps the scene file's question and answers. Main thread only.
#pragma once

#include <string>

#include "Classes/Common/Popup/CallBackHandler.h"
#include "Classes/GameDialog/SceneDialog.h"
#include "engine/render/Label.h"
#include "engine/ui/ControlButton.h"

class EvolutionChoiceDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "EvolutionChoiceDialog";
    static constexpr const char* kSceneFile = "ccbItems/EvolutionChoiceDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/EvolutionChoiceDialog.plist";
    static constexpr const char* kButtonPicture = "ccbResources/Dialog/choicebutton.png";
    static constexpr const char* kDialogPicture = "ccbResources/Dialog/dialog_back_img.png";
    static constexpr const char* kBackgroundFrame = "ccbResources/TextBox/kaiwa_back_waku.png";

    enum ReportMode { kReportByNotification = 0, kReportByTalkHandler = 1 };

    void setLevel(int level) { _level = level; }
    int getLevel() const { return _level; }
    void setReportMode(int mode) { _reportMode = mode; }
    int getReportMode() const { return _reportMode; }

    // The opener's talk handler, used in report mode 1; held until the dialog leaves the scene.
    template <class T, class B>
    void setLvupStringHandler(T* target, void (B::*fn)(const std::string&)) {
        _talkHandler.set(target, fn, this);
    }
    const common::CallBackHandler<const std::string&>& getLvupStringHandler() const { return _talkHandler; }

    // Behind the content (z -1), each anchored at its top-left corner at the window's top left:
    // the picture, then the frame kaiwa_back_waku.png. A picture that cannot be loaded is left
    // out (logged) and the frame still goes on.
    void setBackground(const std::string& path);

    engine::Label* getQuestionLabel() const { return _questionLabel.get(); }
    engine::ControlButton* getChoice(int i) const { return i == 0 ? _choice0.get() : _choice1.get(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // "onChoice", bound to both answers: the sender is the button pressed.
    void onChoice(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    EvolutionChoiceDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch*) override {}

private:
    engine::RefPtr<engine::ControlButton> _choice0, _choice1;
    engine::RefPtr<engine::Label> _questionLabel;
    common::CallBackHandler<const std::string&> _talkHandler;
    int _level = 0;
    int _reportMode = kReportByNotification;
};
