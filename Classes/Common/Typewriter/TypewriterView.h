// The visuals of a conversation, read from "ccbItems/TextBox.ccbi" (root class "mainLayer"):
// the background and still sprites, the recollection overlay, the three character slots, the
// text box with its name plate and text holder, and the skip button.
//
// The view is the file's root class (engine::SceneFileRoot). It binds (and retains) "background",
// "mainKaiwaLayer", "lCharaPos", "cCharaPos", "rCharaPos", "stillSprite", "recollectionLayer",
// "TextboxLayer", "textboxName", "name" and "LabelLayer"; a member the file does not give, or
// gives with the wrong kind, is logged and stays null, and the steps that use it are skipped. "menuSelector" (the skip button)
// calls the menu handler and "tapTextBox" (the text box) the text-box handler; with no handler
// set they log and do nothing.
//
// Handlers hold their targets while the view is on screen and are let go when it leaves (the
// target is the layer that owns the view). Main thread only.
#pragma once

#include <string>

#include "Classes/Common/Popup/CallBackHandler.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace Typewriter {

class TypewriterView : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kSceneFile = "ccbItems/TextBox.ccbi";
    static constexpr const char* kClassName = "mainLayer";

    // engine::SceneFile::readAs with the class name "mainLayer": null (logged) when the file gives
    // no view.
    static TypewriterView* createFromFile(const std::string& file = kSceneFile);

    // Runs a timeline of the file (an unknown one is logged by the manager).
    void runTimeline(const std::string& name);

    template <class T, class B>
    void setCallBackHandlerMenu(T* target, void (B::*fn)(engine::Ref*)) {
        _menuHandler.set(target, fn);
    }
    template <class T, class B>
    void setCallBackHandlerTextBox(T* target, void (B::*fn)(engine::Ref*)) {
        _textBoxHandler.set(target, fn);
    }

    void __menuSelector(engine::Ref* sender);
    void tapTextBox(engine::Ref* sender);

    engine::Sprite* getBackground() const { return _background.get(); }
    engine::Layer* getMainKaiwaLayer() const { return _mainKaiwaLayer.get(); }
    engine::Layer* getLeftSlot() const { return _lCharaPos.get(); }
    engine::Layer* getCenterSlot() const { return _cCharaPos.get(); }
    engine::Layer* getRightSlot() const { return _rCharaPos.get(); }
    engine::Sprite* getStillSprite() const { return _stillSprite.get(); }
    engine::Sprite* getRecollectionLayer() const { return _recollectionLayer.get(); }
    engine::Node* getTextboxLayer() const { return _textboxLayer.get(); }
    engine::Sprite* getTextboxName() const { return _textboxName.get(); }
    engine::Sprite* getName() const { return _name.get(); }
    engine::Layer* getLabelLayer() const { return _labelLayer.get(); }

    void onExit() override;

protected:
    friend class engine::SceneFile;  // readAs constructs it
    TypewriterView();

private:
    engine::RefPtr<engine::Sprite> _background, _stillSprite, _recollectionLayer, _textboxName, _name;
    engine::RefPtr<engine::Layer> _mainKaiwaLayer, _lCharaPos, _cCharaPos, _rCharaPos, _labelLayer;
    engine::RefPtr<engine::Node> _textboxLayer;
    common::CallBackHandler<engine::Ref*> _menuHandler;
    common::CallBackHandler<engine::Ref*> _textBoxHandler;
};

}  // namespace Typewriter
