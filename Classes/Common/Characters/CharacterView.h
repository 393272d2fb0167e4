// The root of a character scene file ("ccbItems/Chara00.ccbi" ...): the parts of one layered
// portrait, which common::Character exchanges and tints.
//
// The file binds "body", "me", "mayu", "kuchi" and "etc03" (sprites), "etc01" and "etc02" (nodes)
// and its animation manager as "mAnimationManager"; a member missing or of the wrong kind is
// logged (engine::SceneFileRoot) and stays null. The parts are direct children of the view, and the view passes no
// opacity on to them (the file leaves its cascading off), so the character's own opacity of 0
// never hides them.
//
// The view resolves no selectors and does nothing when a timeline ends. It retains its parts and
// its animation manager. The handler set by setCallBackHandler is kept and never called; it is
// let go when the view leaves the scene. Main thread only.
#pragma once

#include <string>

#include "Classes/Common/Popup/CallBackHandler.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/AnimationManagerDelegate.h"
#include "engine/scenefile/SceneFileRoot.h"

class CharacterView : public engine::Node, public engine::SceneFileRoot, public engine::AnimationManagerDelegate {
public:
    void onTimelineCompleted(engine::AnimationManager* /*manager*/, const std::string& /*name*/) override {}

    template <class T, class B>
    void setCallBackHandler(T* target, void (B::*fn)(engine::Node*)) {
        _handler.set(target, fn, this);
    }

    // The bound parts, null when the file does not bind them.
    engine::Sprite* getBody() const { return _body.get(); }
    engine::Sprite* getMe() const { return _me.get(); }
    engine::Sprite* getMayu() const { return _mayu.get(); }
    engine::Sprite* getKuchi() const { return _kuchi.get(); }
    engine::Node* getEtc01() const { return _etc01.get(); }
    engine::Node* getEtc02() const { return _etc02.get(); }
    engine::Sprite* getEtc03() const { return _etc03.get(); }

    void onExit() override;

protected:
    friend class engine::SceneFile;  // readAs constructs it
    CharacterView();

private:
    engine::RefPtr<engine::Sprite> _body, _me, _mayu, _kuchi, _etc03;
    engine::RefPtr<engine::Node> _etc01, _etc02;
    common::CallBackHandler<engine::Node*> _handler;
};
