// The conversation layer: plays one conversation script of a script file over whatever its owner
// shows, line by line, with the typewriter node, the talking characters, backgrounds, stills,
// music and fades, and tells its owner when the conversation has ended.
//
// Flow: created (cover opaque white, line 1's background set) → attached by the owner → once its
// entering transition has finished the cover fades out (1.5 s) → the typewriter node is made and
// 0.5 s later line 1 starts → per line: set-up (fades, stage, sounds, an optional 0.85 s wait),
// letters, complete, a tap → after the last line, or at any time by the skip button, the close:
// a 1.0 s white fade (or the quiet close of the game-clear scripts), the all-end handler once
// with the layer tagged with the close tag (0 after a skip), then the popup's close handler and
// removal.
//
// Once closing has begun nothing more starts: no line, no fade, no tap and no second skip is
// acted on, and what was pending (the opening, a fade between lines, the wait before a text) is
// stopped. A script that is missing from the file is logged and closes at once the ordinary way,
// so the owner's flow goes on.
//
// Starting a conversation marks its key as an opened story and reports the analytics event, in
// creation, whether it is then read or skipped.
//
// The owner is the target of the three owner handlers; they hold it while the layer is on screen.
// The layer swallows every touch while attached. Keys, while it is the front-most key listener
// (no dialog over it): Space, Enter and Right tap the text box; Ctrl held taps it every
// kFastForwardStep until released, and stops for good at a dialog opening over the conversation
// (a new press starts it again); every other key is consumed, so Escape does nothing here.
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "Classes/Common/Popup/PopupBase.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/input/EventListenerKeyboard.h"

namespace engine {
class LayerColor;
class Layer;
class Sprite;
}  // namespace engine

namespace common {
class Character;
}

namespace Typewriter {

class TypewriterNode;
class TypewriterView;

class TypewriterLayer : public common::PopupBase {
public:
    static constexpr const char* kScriptFile = "text/commText.plist";
    static constexpr int kTouchPriority = -256;
    static constexpr int kCoverTag = 12345;
    static constexpr int kCoverZ = 101;
    static constexpr int kViewZ = 100;
    static constexpr int kTypewriterTag = 500;
    static constexpr int kTypewriterZ = 100;
    static constexpr std::uint8_t kDarkAlpha = 75;
    static constexpr int kSpeakerZ = 10;
    static constexpr int kListenerZ = 5;

    static constexpr float kOpeningFade = 1.5f;
    static constexpr float kFirstLineDelay = 0.5f;
    static constexpr float kStageWait = 0.85f;
    static constexpr float kEffectDelay = 0.25f;
    static constexpr float kEndActionHold = 0.5f;
    static constexpr float kBlackFade = 2.0f;
    static constexpr float kWhiteFade = 1.0f;
    static constexpr float kFadeHold = 0.5f;
    static constexpr float kCloseFade = 1.0f;
    static constexpr float kQuietCloseWait = 1.0f;
    static constexpr float kTextBoxY = 120;
    static constexpr float kTextBoxYWide = 60;
    static constexpr float kWideAspect = 0.74f;
    static constexpr float kDesignHeight = 1136;
    static constexpr float kFastForwardStep = 0.1f;

    // Action tags: what the close stops.
    static constexpr int kCoverActionTag = 12346;    // the opening and the fades between lines
    static constexpr int kStepActionTag = 12347;     // the delayed start of a line or of its text
    static constexpr int kLoadEndActionTag = 12348;  // the delayed ready-for-a-tap after end actions
    static constexpr int kEffectActionTag = 12349;   // the delayed start and end effects
    static constexpr const char* kNextCueName = "nextCue";

    // The script key of file with the backdrop dark or clear; close tag 0.
    static TypewriterLayer* create(engine::Ref* owner, const std::string& file, const std::string& key, bool dark);
    // The same, dark, with the close tag tag.
    static TypewriterLayer* create(engine::Ref* owner, const std::string& file, const std::string& key, int tag);

    // Whether file holds a script key (a dictionary with "serifDic").
    static bool hasScript(const std::string& file, const std::string& key);

    // Owner handlers: fn is a member function of the owner's class taking the node (the typewriter
    // node for the first two, the layer for the last). An owner of another class leaves it unset.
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

    // Starts at line n (1 to the number of lines) instead of 1; call before attaching. Earlier
    // lines are not applied.
    void setFirstLine(int n);

    const std::string& getKey() const { return _key; }
    int getLineCounter() const { return _lineCounter; }
    int getLineCount() const;
    int getCloseTag() const { return _closeTag; }
    bool isQuietClose() const { return _quietClose; }
    bool isClosing() const { return _closing; }
    bool isFastForwarding() const { return _fastForward; }
    bool isDark() const { return _dark; }
    TypewriterView* getView() const { return _view.get(); }
    engine::LayerColor* getBackdrop() const { return _backdrop; }
    engine::LayerColor* getCover() const { return _cover; }
    TypewriterNode* getTypewriterNode() const;
    // The character standing in a slot (0 left, 1 right, 2 centre), or null.
    common::Character* getSlotCharacter(int position) const;

    // The steps, public for the view's handlers and the benchmarks.
    void __textLoad(engine::Ref* sender);
    void __textAllSkip(engine::Ref* sender);
    void __textStartAction();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

protected:
    TypewriterLayer() = default;
    ~TypewriterLayer() override;
    bool initAsTypewriterLayer(engine::Ref* owner, const std::string& file, const std::string& key, bool dark);
    // The base's sized inits stay reachable beside the plain one.
    using common::PopupBase::init;
    bool init() override;

private:
    using OwnerHandler = common::CallBackHandler<engine::Node*>;
    enum Slot { kLeft = 0, kCenter = 1, kRight = 2, kSlots = 3 };

    template <class T>
    void bindOwner(OwnerHandler& handler, void (T::*fn)(engine::Node*), const char* setter) {
        T* target = dynamic_cast<T*>(_owner);
        if (!fn || !target) {
            engine::log("TypewriterLayer::%s: the owner does not take this handler; left unset", setter);
            handler.clear();
            return;
        }
        handler.set(target, fn, this);
    }

    void __show();
    void __addTypewriter();
    void __textStartActionEnd();
    void __textEndAction(engine::Node* node);
    void __textLoadStart(engine::Node* node);
    void __textLoadEnd(engine::Node* node);
    void __textClose();
    void __textCloseCallbacks();

    bool __setBackground(const engine::ValueMap& line);
    bool __setStill(const engine::ValueMap& line);
    bool __setRecollection(const engine::ValueMap& line);
    void __setSound(const engine::ValueMap& line);
    void __setName(const engine::ValueMap& line);
    void __setCharacter(bool speaker, const engine::ValueMap& entry);
    void __setImageItem(engine::Sprite* sprite, const std::string& path);
    void __soundBgmType(bool flag, int type);
    void __soundSeType(int se);
    void __playSeLater(int se);
    void __runCharacterActionType(common::Character* character, int action);
    void __clearStage();
    void __logSlotTag(int slot) const;
    bool __keyPressed(engine::KeyCode key, bool repeat);
    void __fastForwardTick(float dt);

    engine::ValueMap lineAt(int number) const;
    engine::Layer* slotLayer(int slot) const;
    common::Character* slotCharacter(int slot) const;
    void setTextBoxVisible(bool on);
    // The text box's "tap for more" cue, bobbing while a complete line waits for a tap.
    void showNextCue(bool on);

    engine::LayerColor* _backdrop = nullptr;
    engine::LayerColor* _cover = nullptr;
    engine::RefPtr<TypewriterView> _view;
    engine::Ref* _owner = nullptr;
    OwnerHandler _lineStartHandler, _lineEndHandler, _allEndHandler;

    std::string _file, _key;
    engine::ValueMap _script;
    engine::ValueMap _lines;
    engine::ValueMap _expressions;
    bool _dark = true;
    bool _missing = false;
    bool _touchEnabled = true;
    bool _nameOn = false;
    bool _blackFadePending = false;
    bool _whiteFadePending = false;
    std::array<int, kSlots> _slotType{}, _slotStart{}, _slotEnd{};
    bool _startBgmFlag = false, _endBgmFlag = false;
    int _startBgmType = 0, _startSe = 0, _endBgmType = 0, _endSe = 0;
    int _lineCounter = 0;
    int _firstLine = 1;
    int _closeTag = 0;
    bool _quietClose = false;
    bool _shown = false;
    bool _closing = false;
    bool _closed = false;
    float _cueRestY = 0;
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;
    bool _fastForward = false;
    float _fastForwardWait = 0;
};

}  // namespace Typewriter
