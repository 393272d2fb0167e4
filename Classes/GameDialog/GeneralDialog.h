// A short message over the main game: looked up by key in "gameInfo/GeneralDialogText.plist",
// or given by the opener, closed by a tap once it has opened or, in close-button mode, only by
// its close button. Made by GeneralDialogCreator; the opener learns nothing of the close.
//
// Text: the table's entry for the key when the table has it; otherwise the given text when the
// opener gave one; otherwise the scene file's own text.
#pragma once

#include <string>

#include "Classes/GameDialog/SceneDialog.h"
#include "engine/base/Value.h"
#include "engine/render/Label.h"

class GeneralDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "GeneralDialog";
    static constexpr const char* kSceneFile = "ccbItems/GeneralDialog.ccbi";
    static constexpr const char* kTextTable = "gameInfo/GeneralDialogText.plist";
    // The key the given-text factory stores: not a key of the table, so the given text shows.
    static constexpr const char* kGivenTextKey = "textDesignation_yanen";
    static constexpr const char* kSheet = "ccbResources/Dialog/GeneralDialog.plist";
    static constexpr const char* kFramePicture = "ccbResources/Dialog/dialog_back_img.png";

    void setTextKey(const std::string& key) { _textKey = engine::Value(key); }
    void setGivenText(bool use, const std::string& text) {
        _useGivenText = use;
        _givenText = engine::Value(text);
    }
    void setCloseButtonMode(bool on) { _closeButtonMode = on; }
    const engine::Value& getTextKey() const { return _textKey; }
    bool isCloseButtonMode() const { return _closeButtonMode; }
    engine::Label* getLabel() const { return _label.get(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    // "onClose": plays "Sounds/cancell.mp3" and hides.
    void onClose(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    GeneralDialog();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

private:
    engine::RefPtr<engine::Label> _label;
    engine::Value _textKey{std::string()};
    bool _useGivenText = false;
    bool _closeButtonMode = false;
    engine::Value _givenText{std::string()};
};
