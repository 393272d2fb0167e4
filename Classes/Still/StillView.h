// The visuals of the still viewer, read from "ccbItems/stillDialog.ccbi" (root class
// "mainLayer"): the still, the text box and its text holder, the seven drawn characters of the
// commentary, and the close, commentary and share buttons.
//
// The view is the file's root class (engine::SceneFileRoot). It binds (and retains) its members;
// one the file lacks, or gives with the wrong kind, is logged and stays null, and the steps that
// use it are skipped. "onClose" plays the cancel sound and calls the close handler,
// "onCommentary" plays the button sound and calls the commentary handler, "onSns" calls the share
// handler; with no handler they log and do nothing.
//
// Handlers hold their targets while the view is on screen and are let go when it leaves (the
// target is the viewer that owns the view). Main thread only.
#pragma once

#include <array>
#include <string>

#include "Classes/Common/Popup/CallBackHandler.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace Still {

class StillView : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kSceneFile = "ccbItems/stillDialog.ccbi";
    static constexpr const char* kClassName = "mainLayer";
    static constexpr std::size_t kCharacterCount = 7;
    static const std::array<const char*, kCharacterCount> kCharacterNames;

    // engine::SceneFile::readAs with the class name "mainLayer": null (logged) when the file gives
    // no view.
    static StillView* createFromFile(const std::string& file = kSceneFile);

    void runTimeline(const std::string& name);

    template <class T, class B>
    void setCallBackHandlerClose(T* target, void (B::*fn)(engine::Ref*)) {
        _closeHandler.set(target, fn);
    }
    template <class T, class B>
    void setCallBackHandlerCommentary(T* target, void (B::*fn)(engine::Ref*)) {
        _commentaryHandler.set(target, fn);
    }
    template <class T, class B>
    void setCallBackHandlerSns(T* target, void (B::*fn)(engine::Ref*)) {
        _snsHandler.set(target, fn);
    }

    void onClose(engine::Ref* sender);
    void onCommentary(engine::Ref* sender);
    void onSns(engine::Ref* sender);

    engine::Sprite* getStillSprite() const { return _stillSprite.get(); }
    engine::Node* getTextboxLayer() const { return _textboxLayer.get(); }
    engine::Node* getLabelLayer() const { return _labelLayer.get(); }
    engine::Node* getSubKaiwaLayer() const { return _subKaiwaLayer.get(); }
    engine::Node* getCommentaryButton() const { return _commentaryBtn.get(); }
    engine::Node* getCloseButton() const { return _closeBtn.get(); }
    engine::Node* getSnsButton() const { return _snsBtn.get(); }
    // The drawn character of a slot name ("lChara01" ... "rChara04"), or null for any other name.
    engine::Node* getCharacter(const std::string& name) const;
    engine::Node* getCharacter(std::size_t index) const { return _characters[index].get(); }

    void onExit() override;

protected:
    friend class engine::SceneFile;  // readAs constructs it
    StillView();

private:
    engine::RefPtr<engine::Sprite> _stillSprite;
    engine::RefPtr<engine::Node> _textboxLayer, _labelLayer, _subKaiwaLayer;
    engine::RefPtr<engine::Node> _commentaryBtn, _closeBtn, _snsBtn;
    std::array<engine::RefPtr<engine::Node>, kCharacterCount> _characters;
    common::CallBackHandler<engine::Ref*> _closeHandler;
    common::CallBackHandler<engine::Ref*> _commentaryHandler;
    common::CallBackHandler<engine::Ref*> _snsHandler;
};

}  // namespace Still
