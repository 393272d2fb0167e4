// The still viewer: one unlocked still of "text/StillStories.plist" full screen, over the picture
// book that opened it, with a share button and a commentary (a short conversation about the
// picture, line by line with the typewriter node, the speakers lit and the listeners greyed).
//
// Flow: created (cover opaque white, the still set) → attached by the picture book (z-order and
// tag 10000) → once its entering transition has finished the cover fades out (0.5 s) → the
// commentary button starts the commentary when every story is open (the completed-stories flag),
// else shows the "after_story_clear" message → per line: characters, letters, a tap completes or
// advances → after the last line a tap puts the picture back as it opened; the commentary can be
// started again → the close button fades to white (0.5 s), stops the effects and removes the
// viewer.
//
// A press of the commentary button while a commentary runs is ignored, so two texts never
// overlap and no line is skipped. Once closing has begun, taps and the commentary are ignored.
//
// The owner (the picture book) is not retained; the owner handlers hold it while the viewer is on
// screen (no caller in the game sets them). The viewer swallows every touch while attached; a tap
// that no button takes advances the commentary. Main thread only.
#pragma once

#include <string>

#include "Classes/Common/Popup/PopupBase.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

namespace Typewriter {
class TypewriterNode;
}

namespace Still {

class StillView;

class StillLayer : public common::PopupBase {
public:
    static constexpr const char* kScriptFile = "text/StillStories.plist";
    static constexpr int kTouchPriority = -256;
    static constexpr int kCoverTag = 12345;
    static constexpr int kCoverZ = 101;
    static constexpr int kViewZ = 100;
    static constexpr int kTypewriterTag = 500;
    static constexpr int kTypewriterZ = 100;
    static constexpr int kOwnerTag = 10000;  // the tag and z-order the picture book gives it
    static constexpr std::uint8_t kDarkAlpha = 75;
    static constexpr std::uint8_t kGrey = 100;
    static constexpr float kCoverFade = 0.5f;
    static constexpr float kFirstLineDelay = 0.5f;
    static constexpr float kDesignHeight = 1136;
    static constexpr float kTextBoxAbove = 130;
    static constexpr float kSubKaiwaAbove = 140;
    static constexpr float kShortWindow = 960;
    static constexpr float kShortSnsY = 350;

    // Logs, reads root[key] of file as the script and reports the analytics event ("still", key).
    // Null when the viewer cannot be built (logged). A key missing from the file gives an empty
    // picture and no commentary lines (logged).
    static StillLayer* create(engine::Ref* owner, const std::string& file, const std::string& key);

    template <class T>
    void setTextLoadStartHandler(void (T::*fn)(engine::Node*)) {
        bindOwner(_lineStartHandler, fn, "setTextLoadStartHandler");
    }
    template <class T>
    void setTextLoadEndHandler(void (T::*fn)(engine::Node*)) {
        bindOwner(_lineEndHandler, fn, "setTextLoadEndHandler");
    }
    template <class T>
    void setTextAllLoadEndHandler(void (T::*fn)(engine::Node*)) {
        bindOwner(_allEndHandler, fn, "setTextAllLoadEndHandler");
    }
    void setTouchEnabled(bool on) { _touchEnabled = on; }
    bool isTouchEnabled() const { return _touchEnabled; }

    void hide() override;
    void touchBegan(bool began) override;

    const std::string& getKey() const { return _key; }
    int getLineCounter() const { return _lineCounter; }
    int getCloseTag() const { return _closeTag; }
    bool isClosing() const { return _closing; }
    StillView* getView() const { return _view.get(); }
    engine::LayerColor* getBackdrop() const { return _backdrop; }
    engine::LayerColor* getCover() const { return _cover; }
    Typewriter::TypewriterNode* getTypewriterNode() const;

    // The steps, public for the view's handlers and the tests.
    void __onCommentary(engine::Ref* sender);
    void __onSns(engine::Ref* sender);
    void __textAllSkip(engine::Ref* sender);
    void __textLoad();
    void __textStartAction();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    StillLayer() = default;
    ~StillLayer() override;

    bool initAsStillLayer(engine::Ref* owner, const std::string& file, const std::string& key);
    // The base's sized inits stay reachable beside the plain one.
    using common::PopupBase::init;
    bool init() override;

private:
    template <class T>
    void bindOwner(common::CallBackHandler<engine::Node*>& slot, void (T::*fn)(engine::Node*), const char* setter) {
        T* target = dynamic_cast<T*>(_owner);
        if (!fn || !target) {
            engine::log("StillLayer::%s: the owner does not take this handler; left unset", setter);
            return;
        }
        slot.set(target, fn, this);
    }

    void __show();
    void __addTypewriter();
    void __textLoadStart(engine::Node* node);
    void __textEndAction(engine::Node* node);
    void __textCloseCallbacks();
    void hideCharacters();
    void setStillImage(engine::Sprite* sprite, const std::string& path);

    engine::LayerColor* _backdrop = nullptr;
    engine::LayerColor* _cover = nullptr;
    engine::RefPtr<StillView> _view;
    engine::Ref* _owner = nullptr;
    common::CallBackHandler<engine::Node*> _lineStartHandler;
    common::CallBackHandler<engine::Node*> _lineEndHandler;
    common::CallBackHandler<engine::Node*> _allEndHandler;
    engine::ValueMap _script;
    std::string _key;
    int _lineCounter = 0;
    int _closeTag = 0;
    bool _touchEnabled = true;
    bool _closing = false;
};

}  // namespace Still
