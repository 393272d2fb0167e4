/*
 * Plays a scripted conversation one line at a time, holding the stage, sound, fade and tap state
 * that a line needs. __textStartAction sets up the line at _lineCounter, __textStartActionEnd
 * starts its letters, and the typewriter node reports back to __textLoadStart and __textEndAction,
 * which opens the line to a tap and moves the counter on. Taps, keys and the fast-forward tick all
 * meet in __textLoad, which completes the letters, starts the next line or closes. Delayed steps
 * run as tagged actions so that __textClose can stop them, and _closing makes any step that still
 * arrives do nothing.
 */
#include "Classes/Common/Typewriter/TypewriterLayer.h"

#include "Classes/Common/Characters/Character.h"
#include "Classes/Common/Characters/CharacterName.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterCodes.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/LayerColor.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace Typewriter {

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeTo;
using engine::Sequence;
using engine::Value;
using engine::ValueMap;

namespace {

bool has(const ValueMap& map, const char* key) { return map.count(key) != 0; }
// An absent key and a null value are treated alike: both give the fallback, so a script line may
// leave a flag out.
bool boolOf(const ValueMap& map, const char* key, bool fallback = false) {
    const Value& v = engine::valueAt(map, key);
    return v.isNull() ? fallback : v.asBool();
}
int intOf(const ValueMap& map, const char* key) { return engine::valueAt(map, key).asInt(); }
std::string stringOf(const ValueMap& map, const char* key, const std::string& fallback = "") {
    const Value& v = engine::valueAt(map, key);
    return v.isNull() ? fallback : v.asString();
}
// Returns a reference into the map, not a copy, so the map passed in must outlive the result.
const ValueMap& mapOf(const ValueMap& map, const char* key) { return engine::valueAt(map, key).asValueMap(); }

bool isQuietKey(const std::string& key) {
    for (const char* k : kQuietCloseKeys)
        if (key == k) return true;
    return false;
}

// Runs a one-step sequence tagged tag on node.
void runTagged(engine::Node* node, engine::FiniteTimeAction* step, int tag) {
    // The tag is set on the outer sequence because that is the action the node runs, and so the
    // one stopAllActionsByTag finds. A tag on the inner step would not be seen.
    engine::Action* action = Sequence::create(step);
    action->setTag(tag);
    node->runAction(action);
}

}  // namespace

// Until initialisation succeeds the layer is owned by plain new, so a failure deletes it directly.
// Afterwards it is autoreleased, and the caller must attach or retain it to keep it.
TypewriterLayer* TypewriterLayer::create(engine::Ref* owner, const std::string& file, const std::string& key,
                                         bool dark) {
    auto* layer = new TypewriterLayer();
    if (!layer->initAsTypewriterLayer(owner, file, key, dark)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TypewriterLayer* TypewriterLayer::create(engine::Ref* owner, const std::string& file, const std::string& key, int tag) {
    // The literal true picks the bool overload; an int in its place would call this same function
    // again without end. Callers choose between the two overloads in the same way, by passing a
    // bool or an int.
    TypewriterLayer* layer = create(owner, file, key, true);
    if (layer) layer->_closeTag = tag;
    return layer;
}

// Tests the type of "serifDic" only, so an empty dictionary counts as a script here, although a
// layer created from it sets _missing and closes at once.
bool TypewriterLayer::hasScript(const std::string& file, const std::string& key) {
    const ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile(file);
    const ValueMap& script = mapOf(root, key.c_str());
    return has(script, "serifDic") && engine::valueAt(script, "serifDic").getType() == Value::Type::MAP;
}

// Covers a layer that is destroyed without ever having been on screen, since init() already
// registers the listener and its callbacks capture this. After onExit the removal is simply asked
// for a second time.
TypewriterLayer::~TypewriterLayer() {
    if (_keyListener) engine::EventDispatcher::getInstance().removeKeyboardListener(_keyListener);
}

// Fills the fields first and calls init() last, because init() reads _dark for the backdrop and
// _lines for the first background.
bool TypewriterLayer::initAsTypewriterLayer(engine::Ref* owner, const std::string& file, const std::string& key,
                                            bool dark) {
    _owner = owner;
    _file = file;
    _key = key;
    _dark = dark;
    const ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile(file);
    // These assignments copy out of root, which is gone when this method returns; keeping
    // references instead would leave them dangling.
    _script = mapOf(root, key.c_str());
    _lines = mapOf(_script, "serifDic");
    // Taken from the root of the file and not from the script, so the expressions are shared by
    // all the conversations in it.
    _expressions = mapOf(root, "charaIllustType");
    // True both for a key that is not in the file and for a script with no lines.
    _missing = _lines.empty();
    if (_missing)
        engine::log("TypewriterLayer: the conversation \"%s\" is missing from \"%s\"; closing at once", key.c_str(),
                    file.c_str());
    _quietClose = isQuietKey(key);
    common::DataManager::getInstance()->setOpenStory(key, true);
    Ext::GoogleAnalytics::trackEvent("Talk", key, "", 0);
    return init();
}

bool TypewriterLayer::init() {
    engine::log("TypewriterLayer::init");
    if (!common::PopupBase::init(kTouchPriority)) return false;
    // Registered here and not in onEnter, so the layer is known to the dispatcher before it is
    // attached. Both callbacks capture this, which is why onExit and the destructor remove the
    // listener.
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](engine::KeyCode key, bool repeat) { return __keyPressed(key, repeat); };
    _keyListener->onKeyReleased = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Ctrl) _fastForward = false;
    };
    engine::EventDispatcher::getInstance().addKeyboardListener(_keyListener, this);
    schedule([this](float dt) { __fastForwardTick(dt); }, "fastForward");
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::log("TypewriterLayer::width[%f] height[%f]", win.width, win.height);

    _backdrop = createScreenLayer(engine::Color4B(0, 0, 0, _dark ? kDarkAlpha : 0));
    addChild(_backdrop);

    // The cover is a child of the layer at 101 while the view hangs under the backdrop, so the
    // cover hides backdrop, characters and text together. It starts opaque, which keeps the set-up
    // below out of sight.
    _cover = createScreenLayer(engine::Color4B(255, 255, 255, 255));
    addChild(_cover, kCoverZ, kCoverTag);

    _view = TypewriterView::createFromFile();
    if (!_view) {
        // Nothing to play on: close as a missing script does.
        _missing = true;
        // Success is reported even without a view, so the owner still gets a layer whose end
        // handler will run. Methods reachable in this state must test _view for null.
        return true;
    }
    _view->setCallBackHandlerMenu(this, &TypewriterLayer::__textAllSkip);
    _view->setCallBackHandlerTextBox(this, &TypewriterLayer::__textLoad);
    _backdrop->addChild(_view.get(), kViewZ);
    _view->setPosition(0, win.height);

    if (engine::Node* box = _view->getTextboxLayer()) {
        float above = kTextBoxY;
        // Width over height: 768 x 1024 gives 0.75 and takes the wide offset, 640 x 1136 gives
        // about 0.56 and keeps the normal one.
        if (win.width / win.height > kWideAspect) {
            engine::log("アイパッドですね");
            above = kTextBoxYWide;
        }
        // For a window 1136 high this is 0 + 120 = 120; for a wide one 1024 high it is 112 + 60 =
        // 172.
        box->setPositionY(kDesignHeight - win.height + above);
        box->setName("TextboxLayer");
        // Remembered before the cue has ever moved, so that showNextCue can put it back after its
        // bobbing was stopped halfway.
        if (engine::Node* cue = box->getChildByName(kNextCueName)) _cueRestY = cue->getPositionY();
    }
    __setBackground(lineAt(_firstLine));
    return true;
}

// Out-of-range numbers fall back to 1, and with an empty script every n does. Only _firstLine
// changes here; __addTypewriter copies it into _lineCounter, so a call after that has no effect on
// the line being played.
void TypewriterLayer::setFirstLine(int n) {
    if (n < 1 || n > getLineCount()) {
        engine::log("TypewriterLayer::setFirstLine: no line %d in \"%s\" (1 to %d); starting at 1", n, _key.c_str(),
                    getLineCount());
        n = 1;
    }
    _firstLine = n;
    if (_view && n != 1) {
        if (engine::Sprite* bg = _view->getBackground()) bg->setVisible(false);
        __setBackground(lineAt(n));
    }
}

int TypewriterLayer::getLineCount() const { return static_cast<int>(_lines.size()); }

ValueMap TypewriterLayer::lineAt(int number) const { return mapOf(_lines, std::to_string(number).c_str()); }

TypewriterNode* TypewriterLayer::getTypewriterNode() const {
    if (!_view || !_view->getLabelLayer()) return nullptr;
    return dynamic_cast<TypewriterNode*>(_view->getLabelLayer()->getChildByTag(kTypewriterTag));
}

// Gives null for an index outside the three slots, which is how the -1 made from an unknown script
// position is turned away.
engine::Layer* TypewriterLayer::slotLayer(int slot) const {
    if (!_view) return nullptr;
    switch (slot) {
    case kLeft: return _view->getLeftSlot();
    case kCenter: return _view->getCenterSlot();
    case kRight: return _view->getRightSlot();
    default: return nullptr;
    }
}

common::Character* TypewriterLayer::slotCharacter(int slot) const {
    engine::Layer* layer = slotLayer(slot);
    if (!layer) return nullptr;
    // __setCharacter tags each character with its type and stores the same number in _slotType, so
    // the two must stay in step. The null test above also keeps a bad slot from being used as an
    // array index.
    return dynamic_cast<common::Character*>(layer->getChildByTag(_slotType[static_cast<std::size_t>(slot)]));
}

common::Character* TypewriterLayer::getSlotCharacter(int position) const {
    // Script positions and slot indexes are numbered differently: right is position 1 but slot 2,
    // centre is position 2 but slot 1. The conversion must match the one in __setCharacter.
    int slot = position == kPositionLeft     ? kLeft
               : position == kPositionRight  ? kRight
               : position == kPositionCenter ? kCenter
                                             : -1;
    engine::Layer* layer = slotLayer(slot);
    if (!layer) return nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* c = dynamic_cast<common::Character*>(child)) return c;
    return nullptr;
}

void TypewriterLayer::setTextBoxVisible(bool on) {
    if (_view && _view->getTextboxLayer()) _view->getTextboxLayer()->setVisible(on);
}

void TypewriterLayer::showNextCue(bool on) {
    engine::Node* box = _view ? _view->getTextboxLayer() : nullptr;
    engine::Node* cue = box ? box->getChildByName(kNextCueName) : nullptr;
    if (!cue) return;
    // Stopping first keeps a second call from stacking another endless bob on the first. As the
    // stop can catch the cue anywhere in its 6-unit swing, it is then put back at _cueRestY, or it
    // would drift from line to line.
    cue->stopAllActions();
    cue->setVisible(on);
    if (!on) return;
    cue->setPositionY(_cueRestY);
    cue->runAction(engine::RepeatForever::create(Sequence::create(
        engine::EaseAction::create(engine::MoveBy::create(0.4f, engine::Vec2(0, -6)), engine::EaseType::SineInOut),
        engine::EaseAction::create(engine::MoveBy::create(0.4f, engine::Vec2(0, 6)), engine::EaseType::SineInOut))));
}

void TypewriterLayer::onEnter() { common::PopupBase::onEnter(); }

void TypewriterLayer::onEnterTransitionDidFinish() {
    common::PopupBase::onEnterTransitionDidFinish();
    // The layer can finish an entering transition more than once, for instance after another scene
    // was shown over it; the conversation must open only the first time.
    if (_shown) return;
    _shown = true;
    __show();
}

void TypewriterLayer::onExit() {
    if (_keyListener) engine::EventDispatcher::getInstance().removeKeyboardListener(_keyListener);
    _fastForward = false;
    // Once the layer is off screen no owner may be called any more, so the handlers are dropped
    // here. Anything that has to reach the owner must therefore happen before the layer is
    // removed.
    _lineStartHandler.clear();
    _lineEndHandler.clear();
    _allEndHandler.clear();
    common::PopupBase::onExit();
}

void TypewriterLayer::hide() {
    engine::log("TypewriterLayer::hide");
    common::PopupBase::hide();
}

void TypewriterLayer::__show() {
    // A skip before the opening has already begun the close.
    if (_closing) return;
    engine::log("TypewriterLayer::__show");
    // Taps stay blocked through the opening; __textLoadStart turns them on when the first letters
    // begin.
    _touchEnabled = false;
    show();
    // Also true when init() found no view, so below this branch _view can be used without a test.
    // The close runs under the cover, which is still opaque.
    if (_missing) {
        _closeTag = 0;
        _quietClose = false;
        __textClose();
        return;
    }
    _view->runTimeline("mainTimeline");
    engine::log("TypewriterLayer::テキスト作成");
    _cover->setColor(engine::Color3B::WHITE);
    // The text is made only when the fade has ended, so nothing can be typed behind the cover.
    engine::Action* opening =
        Sequence::create(FadeTo::create(kOpeningFade, 0), CallFunc::create([this] { __addTypewriter(); }));
    opening->setTag(kCoverActionTag);
    _cover->runAction(opening);
}

void TypewriterLayer::__addTypewriter() {
    if (_closing) return;
    _lineCounter = _firstLine;
    TypewriterNode* node = TypewriterNode::create(this, _lines);
    // The node gets the same starting line as _lineCounter. The node decides which text appears
    // and the counter decides the stage, so they must begin equal.
    node->setLineIndex(_firstLine);
    if (engine::Layer* labels = _view->getLabelLayer()) {
        labels->addChild(node, kTypewriterZ, kTypewriterTag);
        // Anchored by its top left corner, 10 from the left and 25 below the top: in a label layer
        // 200 high the text hangs from y = 175.
        node->setAnchorPoint(engine::Vec2(0, 1));
        node->setPosition(10, labels->getContentSize().height - 25);
    } else {
        engine::log("TypewriterLayer: the text box has no \"LabelLayer\"; the text is not shown");
        _view->addChild(node, kTypewriterZ, kTypewriterTag);
    }
    node->setTextLoadStartHandler(&TypewriterLayer::__textLoadStart);
    node->setTextLoadEndHandler(&TypewriterLayer::__textEndAction);
    // The box and the name frame stay hidden until the line has been set up; __textStartActionEnd
    // and __setName bring them back.
    setTextBoxVisible(false);
    if (engine::Sprite* plate = _view->getTextboxName()) plate->setVisible(false);
    runTagged(this,
              Sequence::create(DelayTime::create(kFirstLineDelay), CallFunc::create([this] { __textStartAction(); })),
              kStepActionTag);
}

// Each line describes its whole stage: a character that the next line does not name again
// disappears. Clearing the start and end actions keeps those of the previous line from running
// once more.
void TypewriterLayer::__clearStage() {
    _slotType.fill(0);
    _slotStart.fill(0);
    _slotEnd.fill(0);
    for (int slot = 0; slot < kSlots; ++slot)
        if (engine::Layer* layer = slotLayer(slot)) layer->removeAllChildren();
}

void TypewriterLayer::__textStartAction() {
    if (_closing) return;
    engine::log("TypewriterLayer::__textStartAction");
    _touchEnabled = false;
    showNextCue(false);
    // A ready-for-a-tap still pending from the previous line's end actions must not turn touch
    // on in the middle of this start (a second tap would start this line twice).
    stopAllActionsByTag(kLoadEndActionTag);

    // Fades asked for by the previous line run before this one is set up. The flag is cleared
    // first, because the sequence calls this method again at full cover and would otherwise fade
    // forever. For black that means 2.0 s to cover, 0.5 s hold, the set-up of the line unseen,
    // then 2.0 s to reveal it.
    if (_blackFadePending || _whiteFadePending) {
        const bool black = _blackFadePending;
        const float fade = black ? kBlackFade : kWhiteFade;
        if (black) _blackFadePending = false;
        else _whiteFadePending = false;
        _cover->setColor(black ? engine::Color3B::BLACK : engine::Color3B::WHITE);
        engine::Action* seq =
            Sequence::create(FadeTo::create(fade, 255), DelayTime::create(kFadeHold),
                             CallFunc::create([this] { __textStartAction(); }), FadeTo::create(fade, 0));
        seq->setTag(kCoverActionTag);
        _cover->runAction(seq);
        return;
    }

    __clearStage();
    const ValueMap line = lineAt(_lineCounter);
    engine::log("__texNowtLineCnt [%d]", _lineCounter);
    _blackFadePending = boolOf(line, "fadeFlag");
    _whiteFadePending = boolOf(line, "fadeShortFlag");

    // Set by whatever needs time to be seen: a new background, a still, a recollection change or a
    // character's start action. The first three also hide the text box meanwhile; a start action
    // alone leaves it as it is.
    bool wait = false;
    if (__setBackground(line)) {
        setTextBoxVisible(false);
        wait = true;
    }
    if (__setStill(line)) {
        setTextBoxVisible(false);
        wait = true;
    }
    if (__setRecollection(line)) {
        setTextBoxVisible(false);
        wait = true;
    }
    __setSound(line);
    __soundBgmType(_startBgmFlag, _startBgmType);
    __playSeLater(_startSe);

    __setName(line);

    engine::log("///キャラクタの表示／非表示///");
    // The order matters when two entries name the same position: each placement empties its slot,
    // so partner02 replaces partner01, and either replaces the speaker.
    if (has(line, "character")) __setCharacter(true, mapOf(line, "character"));
    if (has(line, "partner01")) __setCharacter(false, mapOf(line, "partner01"));
    if (has(line, "partner02")) __setCharacter(false, mapOf(line, "partner02"));

    for (int slot = 0; slot < kSlots; ++slot) {
        if (_slotStart[static_cast<std::size_t>(slot)] > 0) {
            __logSlotTag(slot);
            wait = true;
        }
    }
    engine::log("///通過３///");

    if (wait) {
        runTagged(this,
                  Sequence::create(DelayTime::create(kStageWait), CallFunc::create([this] { __textStartActionEnd(); })),
                  kStepActionTag);
    } else {
        __textStartActionEnd();
    }
}

void TypewriterLayer::__textStartActionEnd() {
    if (_closing) return;
    engine::log("TypewriterLayer::__textStartActionEnd");
    setTextBoxVisible(true);
    // From here the node drives the line and reports back through the two handlers given to it in
    // __addTypewriter.
    if (TypewriterNode* node = getTypewriterNode()) node->loadText();
}

// The result says whether the line carries a "bgImage" entry, not whether a picture changed. It
// stays true without a sprite, so the line keeps its pause.
bool TypewriterLayer::__setBackground(const ValueMap& line) {
    if (!has(line, "bgImage") || !_view) return false;
    const ValueMap& bg = mapOf(line, "bgImage");
    engine::Sprite* sprite = _view->getBackground();
    if (!sprite) return true;
    if (has(bg, "visible")) sprite->setVisible(boolOf(bg, "visible"));
    // Applied after "visible", and a picture that loads makes its sprite visible, so a path
    // outweighs a false flag in the same entry.
    if (has(bg, "path")) __setImageItem(sprite, stringOf(bg, "path"));
    return true;
}

bool TypewriterLayer::__setStill(const ValueMap& line) {
    if (!has(line, "stillImage")) return false;
    const ValueMap& still = mapOf(line, "stillImage");
    engine::Sprite* sprite = _view->getStillSprite();
    if (sprite && has(still, "visible")) sprite->setVisible(boolOf(still, "visible"));
    if (sprite && has(still, "path")) __setImageItem(sprite, stringOf(still, "path"));
    // Only an explicit false counts as hiding. An entry with just a path, or with no "visible" at
    // all, plays the showing timeline.
    const bool hiding = has(still, "visible") && !boolOf(still, "visible");
    _view->runTimeline(hiding ? "stillAfterTimeline" : "stillBeforeTimeline");
    return true;
}

bool TypewriterLayer::__setRecollection(const ValueMap& line) {
    if (!has(line, "onRecollection")) return false;
    engine::log("TypewriterLayer::__setRecollection");
    _view->runTimeline(boolOf(line, "onRecollection") ? "recollectionBeforeTimeline" : "recollectionAfterTimeline");
    return true;
}

void TypewriterLayer::__setImageItem(engine::Sprite* sprite, const std::string& path) {
    // The cache is asked first, so a texture already loaded needs no file check. If the picture
    // cannot be had, the sprite keeps its earlier texture and visibility.
    engine::Texture2D* texture = engine::TextureCache::getInstance().getTextureForKey(path);
    if (!texture) {
        if (!engine::FileUtils::getInstance().isFileExist(path)) {
            // A picture the script names but the tree lacks (the linter reports it): the line plays on.
            engine::log("TypewriterLayer: no picture \"%s\"; the line is shown without it", path.c_str());
            return;
        }
        texture = engine::TextureCache::getInstance().addImage(path);
        if (!texture) return;
    }
    sprite->setTexture(texture);
    const engine::Size size = texture->getContentSize();
    // The new picture may differ in size from the last one, so the visible rectangle is set to
    // cover it exactly.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    sprite->setVisible(true);
}

void TypewriterLayer::__setSound(const ValueMap& line) {
    // Everything is reset first, so a line without sound entries does not repeat the sounds of the
    // line before. The end values then wait here until __textEndAction plays them.
    _startBgmFlag = _endBgmFlag = false;
    _startBgmType = _startSe = _endBgmType = _endSe = 0;
    auto read = [&](const char* key, bool& flag, int& type, int& se) {
        if (!has(line, key)) return;
        const ValueMap& sound = mapOf(line, key);
        if (has(sound, "bgm")) {
            const ValueMap& bgm = mapOf(sound, "bgm");
            flag = boolOf(bgm, "flag");
            type = intOf(bgm, "type");
        }
        se = intOf(sound, "se");
    };
    read("soundStart", _startBgmFlag, _startBgmType, _startSe);
    read("soundEnd", _endBgmFlag, _endBgmType, _endSe);
}

// There are three outcomes: a false flag or an unknown type leaves the music as it is, a code with
// a path starts that track, and a code without one stops the music.
void TypewriterLayer::__soundBgmType(bool flag, int type) {
    if (!flag) return;
    const SoundCode* code = findBgm(type);
    if (!code) return;
    if (code->path) common::Sounds::playBgm(code->path, true);
    else common::Sounds::stopBgm();
}

// Zero and below mean no effect. As with music, a known code without a path is an order to stop,
// here for all effects.
void TypewriterLayer::__soundSeType(int se) {
    if (se <= 0) return;
    const SoundCode* code = findSe(se);
    if (!code) return;
    if (code->path) common::Sounds::playSE(code->path);
    else common::Sounds::stopAllSe();
}

void TypewriterLayer::__playSeLater(int se) {
    if (se <= 0) return;
    // The value goes with the call: the next line resets the stored one before this plays.
    runTagged(this,
              Sequence::create(DelayTime::create(kEffectDelay), CallFunc::create([this, se] { __soundSeType(se); })),
              kEffectActionTag);
}

void TypewriterLayer::__setName(const ValueMap& line) {
    engine::log("///キャラクタ名前の表示／非表示///");
    // _nameOn carries over: once a line turns names on they stay on for later lines until another
    // "nameFlag" turns them off.
    if (has(line, "nameFlag")) _nameOn = boolOf(line, "nameFlag");
    engine::Sprite* holder = _view->getName();
    engine::Sprite* frame = _view->getTextboxName();
    if (holder) holder->removeAllChildren();
    if (frame) frame->setVisible(false);
    // A line without a "character" entry shows no name even while names are on, as the plate is
    // chosen by the speaker's type.
    if (!_nameOn || !has(line, "character")) return;
    const int type = boolOf(line, "nameNoneFlag") ? 0 : intOf(mapOf(line, "character"), "characterType");
    common::CharacterName* plate = common::CharacterName::create(type);
    if (holder) {
        holder->addChild(plate);
        plate->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        plate->setVisible(true);
        const engine::Size size = holder->getContentSize();
        plate->setPosition(size.width / 2, size.height / 2);
    }
    if (frame) frame->setVisible(true);
}

// Places one character for the current line. It relies on __clearStage having run, since an
// invisible entry returns early and leaves its slot as it found it. The start action begins here
// at once, while the end action is only stored for __textEndAction.
void TypewriterLayer::__setCharacter(bool speaker, const ValueMap& entry) {
    const int position = intOf(entry, "position");
    const int type = intOf(entry, "characterType");
    const bool visible = boolOf(entry, "visibleFlag");
    const int start = intOf(entry, "actionStartType");
    const int end = intOf(entry, "actionEndType");
    const std::string illust = stringOf(entry, "illustType", "Def");
    engine::log("charaTag [%d] illustType[%s]", type, illust.c_str());

    const ValueMap& faces = mapOf(_expressions, std::to_string(type).c_str());
    if (!has(faces, illust.c_str()))
        engine::log("TypewriterLayer: no expression \"%s\" for character type %d; the portrait shows as drawn",
                    illust.c_str(), type);
    const ValueMap& face = mapOf(faces, illust.c_str());
    if (!visible) return;

    common::Character* character = common::Character::create(type);
    character->setAnchorPoint(engine::Vec2(0.5f, 0));
    character->setPosition(0, 0);
    // The type doubles as the node's tag, by which this method and slotCharacter find the
    // character again.
    character->setTag(type);
    character->setVisible(true);

    const int slot = position == kPositionLeft     ? kLeft
                     : position == kPositionRight  ? kRight
                     : position == kPositionCenter ? kCenter
                                                   : -1;
    engine::Layer* layer = slotLayer(slot);
    auto applyFace = [&] {
        character->setImageItemBody(stringOf(face, "illustTypeBody"), boolOf(face, "illustTypeBodyFlag"));
        character->setImageItemMe(stringOf(face, "illustTypeMe"), boolOf(face, "illustTypeMeFlag"));
        character->setImageItemMayu(stringOf(face, "illustTypeMayu"), boolOf(face, "illustTypeMayuFlag"));
        character->setImageItemKuchi(stringOf(face, "illustTypeKuchi"), boolOf(face, "illustTypeKuchiFlag"));
        character->setImageItemEtc01(boolOf(face, "illustTypeEtc01"));
        character->setImageItemEtc02(boolOf(face, "illustTypeEtc02"));
        character->setImageItemEtc03(boolOf(face, "illustTypeEtc03"));
    };
    // A position that matches no slot puts nothing on the stage and records nothing, so no later
    // action refers to this character.
    if (!layer) {
        applyFace();
        engine::log("__creatCharacter posTag couldn't be found");
        return;
    }
    // A slot holds one character at most, so a later entry for the same position takes the place
    // of an earlier one.
    layer->removeAllChildren();
    layer->addChild(character);
    character->setCharacter(type);
    character->setVisible(true);
    // The expression comes after setCharacter, so that its parts are applied last.
    applyFace();

    const std::size_t s = static_cast<std::size_t>(slot);
    _slotType[s] = type;
    if (speaker) {
        character->setLocalZOrder(kSpeakerZ);
        character->setAnime(0);
    } else {
        character->setLocalZOrder(kListenerZ);
        character->setAnimeWaitShade(0);
    }
    if (start > 0) {
        // A recorded start action is what makes __textStartAction wait before the letters, giving
        // the movement time to play.
        _slotStart[s] = start;
        __logSlotTag(slot);
        if (auto* onStage = dynamic_cast<common::Character*>(layer->getChildByTag(type)))
            __runCharacterActionType(onStage, start);
    }
    if (end > 0) _slotEnd[s] = end;
}

void TypewriterLayer::__logSlotTag(int slot) const {
    // Indexed by slot, so the order must follow the Slot enum: left, centre, right.
    static const char* const kFormats[kSlots] = {"_clTag [%d]", "_ccTag [%d]", "_crTag [%d]"};
    engine::log(kFormats[slot], _slotType[static_cast<std::size_t>(slot)]);
}

void TypewriterLayer::__runCharacterActionType(common::Character* character, int action) {
    const ActionCode* code = findAction(action);
    if (!code || !character) return;
    if (*code->logText) engine::log("%s", code->logText);
    // The current position is the resting place. Entrances jump to the edge and travel back to it;
    // exits travel from it to the edge and stay there, which is harmless because the next line
    // clears the stage.
    const engine::Vec2 p = character->getPosition();
    // The right edge is twice the layer's width: 1280 for a layer 640 wide. The height is kept, so
    // movement is purely sideways apart from the jumps.
    const float edgeX = code->edge < 0 ? kLeftEdge : getContentSize().width * 2;
    const engine::Vec2 edge(edgeX, p.y);
    using Kind = ActionCode::Kind;
    switch (code->kind) {
    case Kind::JumpIn:
        character->setPosition(edge);
        character->runAction(Sequence::create(engine::JumpTo::create(code->duration, p, kJumpHeight, code->jumps)));
        break;
    case Kind::JumpOut:
        character->runAction(Sequence::create(engine::JumpTo::create(code->duration, edge, kJumpHeight, code->jumps)));
        break;
    case Kind::MoveIn:
        character->setPosition(edge);
        character->runAction(Sequence::create(engine::MoveTo::create(code->duration, p)));
        break;
    case Kind::MoveOut: character->runAction(Sequence::create(engine::MoveTo::create(code->duration, edge))); break;
    case Kind::JumpInPlace:
        // A jump by (0, 0) ends where it began, so the character hops on the spot.
        character->runAction(
            Sequence::create(engine::JumpBy::create(code->duration, engine::Vec2(0, 0), kJumpHeight, code->jumps)));
        break;
    case Kind::FadeIn: character->playAnimeFadeTo(code->duration, 255); break;
    case Kind::FadeOut: character->playAnimeFadeTo(code->duration, 0); break;
    case Kind::Timeline: character->playAnime(kHarutoAnimeTimeline); break;
    case Kind::None: break;
    }
}

void TypewriterLayer::__textEndAction(engine::Node*) {
    // A line that finishes appearing during the close applies nothing.
    if (_closing) return;
    // Plays what __setSound stored when the line began; no other line can have started in between
    // to overwrite it.
    __soundBgmType(_endBgmFlag, _endBgmType);
    __playSeLater(_endSe);
    bool ran = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        const int action = _slotEnd[static_cast<std::size_t>(slot)];
        if (action <= 0) continue;
        __logSlotTag(slot);
        __runCharacterActionType(slotCharacter(slot), action);
        ran = true;
    }
    if (ran) {
        // Taps are held back for 0.5 s so that the end actions are seen. Without any, the line is
        // ready for a tap at once.
        _touchEnabled = false;
        runTagged(
            this,
            Sequence::create(DelayTime::create(kEndActionHold), CallFunc::create([this] { __textLoadEnd(nullptr); })),
            kLoadEndActionTag);
    } else {
        __textLoadEnd(nullptr);
    }
    // Moves on as soon as the letters are complete, ready for the next __textStartAction. During a
    // hold for end actions the counter therefore already names the next line.
    ++_lineCounter;
}

void TypewriterLayer::__textLoadStart(engine::Node* node) {
    if (_closing) return;
    _touchEnabled = true;
    engine::log("_textLoadStart::テキストの読み込み開始。返します");
    _lineStartHandler.call(node ? node : this);
}

void TypewriterLayer::__textLoadEnd(engine::Node*) {
    if (_closing) return;
    _touchEnabled = true;
    showNextCue(true);
    engine::log("_textLoadEnd::テキストの読み込みが終了。返します");
    // The owner is called last, so a setTouchEnabled(false) made in its handler is not undone by
    // the lines above.
    _lineEndHandler.call(getTypewriterNode());
}

bool TypewriterLayer::__keyPressed(engine::KeyCode key, bool repeat) {
    using engine::KeyCode;
    // Key repeats are consumed without effect, so holding Space or Enter taps once and cannot race
    // through the lines.
    if (repeat) return true;
    if (key == KeyCode::Space || key == KeyCode::Enter || key == KeyCode::Right) __textLoad(this);
    if (key == KeyCode::Ctrl) {
        _fastForward = true;
        // With no wait left, the first tap comes on the next tick and not a full step later.
        _fastForwardWait = 0;
    }
    return true;
}

void TypewriterLayer::__fastForwardTick(float dt) {
    if (!_fastForward) return;
    // A dialog over the conversation (a question at its end) ends the hold: it never skips past one.
    if (engine::EventDispatcher::getInstance().frontKeyboardListener() != _keyListener.get()) {
        _fastForward = false;
        return;
    }
    _fastForwardWait -= dt;
    if (_fastForwardWait > 0) return;
    // The full step is set again and any overshoot is dropped. With ticks of 0.05 s the wait goes
    // 0.1, 0.05, 0, so every second tick taps.
    _fastForwardWait = kFastForwardStep;
    __textLoad(this);
}

void TypewriterLayer::__textLoad(engine::Ref*) {
    if (_closing || !_touchEnabled) return;
    TypewriterNode* node = getTypewriterNode();
    // Before the opening has made the text there is nothing to complete or advance.
    if (!node) return;
    // Blocked before anything else happens, so one tap cannot act twice. A new line gives taps
    // back in __textLoadStart, and a close never does.
    _touchEnabled = false;
    engine::log("TypewriterLayer::__textLoad");
    if (node->getLoadTextLineEndFlag()) {
        if (node->getloadTextEndFlag()) __textClose();
        else __textStartAction();
    } else {
        // The first tap on a line that is still being typed only completes it; it takes another to
        // go on.
        node->textSkip();
        _touchEnabled = true;
    }
}

// Does not look at _touchEnabled, so the skip works even while taps are blocked by a fade, a wait
// or the opening. Clearing _quietClose means a skip ends with the white fade for every script.
void TypewriterLayer::__textAllSkip(engine::Ref*) {
    // Once closing, a skip would turn a read-to-the-end close tag into 0.
    if (_closing) return;
    engine::log("textAllSkip::すきっぷ");
    _closeTag = 0;
    _quietClose = false;
    __textClose();
}

void TypewriterLayer::__textClose() {
    if (_closing) return;
    // Set before any of the work below, so that steps called from here on see it and return.
    _closing = true;
    _touchEnabled = false;
    showNextCue(false);
    // What was pending would start a line (and its music) under the close.
    stopAllActionsByTag(kStepActionTag);
    stopAllActionsByTag(kLoadEndActionTag);
    _cover->stopAllActionsByTag(kCoverActionTag);

    // The quiet close fades the characters, box and name away one by one and leaves the cover
    // uncoloured. It does not stop sound effects or a pending one, unlike the ordinary close. Its
    // longest fade takes 0.5 s, well within the 1.0 s before the callbacks.
    if (_quietClose) {
        for (int slot : {kLeft, kCenter, kRight})
            if (_slotType[static_cast<std::size_t>(slot)] != 0)
                __runCharacterActionType(slotCharacter(slot), aFadeOutTag);
        if (engine::Node* box = _view ? _view->getTextboxLayer() : nullptr) {
            // The letters sit deep under the text holder: let the fades reach them.
            common::CommFunc::setCascadeOpacity(box);
            for (engine::Node* child : box->getChildren()) child->runAction(FadeTo::create(0.5f, 0));
        }
        if (engine::Sprite* holder = _view ? _view->getName() : nullptr) holder->runAction(FadeTo::create(0.2f, 0));
        if (engine::Sprite* frame = _view ? _view->getTextboxName() : nullptr) {
            frame->runAction(Sequence::create(FadeTo::create(0.3f, 0), CallFunc::create([this] {
                                                  setTextBoxVisible(false);
                                                  if (engine::Layer* labels = _view->getLabelLayer())
                                                      labels->setVisible(false);
                                              })));
        }
        runAction(
            Sequence::create(DelayTime::create(kQuietCloseWait), CallFunc::create([this] { __textCloseCallbacks(); })));
        return;
    }
    common::Sounds::stopAllSe();
    stopAllActionsByTag(kEffectActionTag);
    _cover->setColor(engine::Color3B::WHITE);
    // Starts from whatever opacity the stopped fade left, so a close in the middle of a fade does
    // not flicker.
    _cover->runAction(
        Sequence::create(FadeTo::create(kCloseFade, 255), CallFunc::create([this] { __textCloseCallbacks(); })));
}

void TypewriterLayer::__textCloseCallbacks() {
    if (_closed) return;
    _closed = true;
    // The handler may drop the last reference to this layer, yet hide() still has to run on it;
    // this reference keeps it alive until the method ends.
    engine::RefPtr<TypewriterLayer> keep(this);
    if (_allEndHandler.isSet()) {
        // The tag is how the owner learns which close this was, so it is set before the call.
        // hide() follows the call, because leaving the screen clears the handler.
        setTag(_closeTag);
        _allEndHandler.call(this);
    }
    hide();
}

}  // namespace Typewriter
