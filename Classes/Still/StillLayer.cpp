/*
 * Builds the viewer from one script entry and steers it with a few fields: _touchEnabled gates
 * taps, _closing shuts everything down, _lineCounter names the script line, and a tagged
 * typewriter node under the label layer means that a commentary is running. The commentary button
 * adds that node, and a delayed action starts the first line. From then on the node's callbacks
 * and the user's taps take turns: a callback opens the gate, and a tap shuts it while it completes
 * the line, starts the next or ends the commentary.
 */
#include "Classes/Still/StillLayer.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/Platform/AppShare.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "Classes/Still/StillView.h"
#include "engine/actions/Actions.h"
#include "engine/io/FileUtils.h"
#include "engine/render/LayerColor.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace Still {

using engine::CallFunc;
using engine::DelayTime;
using engine::FadeTo;
using engine::Sequence;
using engine::Value;
using engine::ValueMap;

namespace {

// A missing key or a value that is not a list gives no names, so the loops over the result simply
// do nothing.
std::vector<std::string> namesOf(const ValueMap& line, const char* key) {
    std::vector<std::string> names;
    auto it = line.find(key);
    if (it == line.end() || it->second.getType() != Value::Type::VECTOR) return names;
    for (const Value& v : it->second.asValueVector()) names.push_back(v.asString());
    return names;
}

const engine::Color3B kGreyTint{StillLayer::kGrey, StillLayer::kGrey, StillLayer::kGrey};

}  // namespace

StillLayer* StillLayer::create(engine::Ref* owner, const std::string& file, const std::string& key) {
    engine::log("StillLayer::create 1");
    auto* layer = new StillLayer();
    // The object is not in the autorelease pool yet, so a failed init has to delete it here.
    if (!layer->initAsStillLayer(owner, file, key)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Defaulted here because StillView is a complete type in this file, while the header only
// forward-declares it.
StillLayer::~StillLayer() = default;

bool StillLayer::initAsStillLayer(engine::Ref* owner, const std::string& file, const std::string& key) {
    engine::log("StillLayer::initAsStillLayer ---------- ");
    engine::log("plistFileName[%s], objectForKeyName[%s]", file.c_str(), key.c_str());
    _owner = owner;
    _key = key;
    const ValueMap root = engine::FileUtils::getInstance().getValueMapFromFile(file);
    // The script and key must be set before init(), which takes the picture path from _script and
    // names _key in its log.
    _script = engine::valueAt(root, key).asValueMap();
    if (_script.empty()) engine::log("StillLayer: no still \"%s\" in \"%s\"", key.c_str(), file.c_str());
    Ext::GoogleAnalytics::trackEvent("still", key, "", 0);
    return init();
}

bool StillLayer::init() {
    engine::log("StillLayer::init");
    if (!common::PopupBase::init(kTouchPriority)) return false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::log("StillLayer::width[%f] height[%f]", win.width, win.height);

    _backdrop = createScreenLayer(engine::Color4B(0, 0, 0, kDarkAlpha));
    addChild(_backdrop);

    _cover = createScreenLayer(engine::Color4B(255, 255, 255, 255));
    // The cover is a child of this layer while the view goes inside the backdrop, so the cover's
    // z-order is weighed against the backdrop and it hides the whole view when opaque.
    addChild(_cover, kCoverZ, kCoverTag);

    _view = StillView::createFromFile();
    if (!_view) return true;  // logged by the reader; the close button is gone with it, a tap does nothing
    _view->setCallBackHandlerClose(this, &StillLayer::__textAllSkip);
    _view->setCallBackHandlerCommentary(this, &StillLayer::__onCommentary);
    _view->setCallBackHandlerSns(this, &StillLayer::__onSns);
    _backdrop->addChild(_view.get(), kViewZ);
    _view->setPosition(0, win.height);

    // The shorter the window, the higher the box sits within the view, which hangs from the top
    // edge: a height of 1136 gives 130, and 960 gives 1136 - 960 + 130 = 306, with the
    // sub-conversation layer at 446.
    const float boxY = kDesignHeight - win.height + kTextBoxAbove;
    if (engine::Node* box = _view->getTextboxLayer()) box->setPositionY(boxY);
    if (engine::Node* sub = _view->getSubKaiwaLayer()) sub->setPositionY(boxY + kSubKaiwaAbove);
    if (win.height <= kShortWindow)
        if (engine::Node* sns = _view->getSnsButton()) sns->setPositionY(kShortSnsY);
    if (engine::Sprite* still = _view->getStillSprite())
        setStillImage(still, engine::valueAt(_script, "stillPath").asString());
    return true;
}

void StillLayer::setStillImage(engine::Sprite* sprite, const std::string& path) {
    // The cache is asked first, so the file check and the load happen only on a miss. Each early
    // return leaves the sprite as the scene file set it up.
    engine::Texture2D* texture = engine::TextureCache::getInstance().getTextureForKey(path);
    if (!texture) {
        if (path.empty() || !engine::FileUtils::getInstance().isFileExist(path)) {
            engine::log("StillLayer: no picture \"%s\" for \"%s\"", path.c_str(), _key.c_str());
            return;
        }
        texture = engine::TextureCache::getInstance().addImage(path);
        if (!texture) return;
    }
    sprite->setTexture(texture);
    const engine::Size size = texture->getContentSize();
    // The rectangle is reset to the full texture, since the sprite may still carry the one of its
    // former picture.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    sprite->setVisible(true);
}

void StillLayer::onEnter() { common::PopupBase::onEnter(); }

void StillLayer::onEnterTransitionDidFinish() {
    common::PopupBase::onEnterTransitionDidFinish();
    __show();
}

void StillLayer::onExit() {
    // The handlers are dropped on exit, so a viewer attached again would need them set anew.
    _lineStartHandler.clear();
    _lineEndHandler.clear();
    _allEndHandler.clear();
    common::PopupBase::onExit();
}

void StillLayer::__show() {
    engine::log("StillLayer::__show");
    // Taps stay off until a commentary is running: __textLoadStart and __textEndAction turn them
    // on again.
    _touchEnabled = false;
    show();
    if (_view) {
        _view->runTimeline("Default Timeline");
        // Grey is only a hint here. The button still takes presses, and __onCommentary checks the
        // flag itself to choose between the message and the commentary.
        if (engine::Node* button = _view->getCommentaryButton())
            button->setColor(common::DataManager::getInstance()->getCompStory() ? engine::Color3B::WHITE : kGreyTint);
    }
    _cover->runAction(FadeTo::create(kCoverFade, 0));
}

Typewriter::TypewriterNode* StillLayer::getTypewriterNode() const {
    engine::Node* labels = _view ? _view->getLabelLayer() : nullptr;
    // Looked up by tag each time instead of being stored, so once the node is removed there is no
    // stale pointer and the commentary counts as over.
    return labels ? labels->getChildByTag<Typewriter::TypewriterNode*>(kTypewriterTag) : nullptr;
}

void StillLayer::__onCommentary(engine::Ref*) {
    if (_closing) return;
    if (!common::DataManager::getInstance()->getCompStory()) {
        ModalLayer::open(GeneralDialogCreator::createLayer("after_story_clear"));
        return;
    }
    // A second node would overlap the first and skip a line.
    if (getTypewriterNode()) {
        engine::log("StillLayer::__onCommentary: the commentary is running; ignored");
        return;
    }
    if (_view) _view->runTimeline("subTimeline");
    __addTypewriter();
}

void StillLayer::__addTypewriter() {
    engine::log("StillLayer::__addTypewriter");
    engine::Node* labels = _view ? _view->getLabelLayer() : nullptr;
    if (!labels) return;
    // The counter is 0 between commentaries, so the first line has the key "1". __textEndAction
    // raises it when a line ends, and the next start then reads "2".
    ++_lineCounter;
    Typewriter::TypewriterNode* node =
        Typewriter::TypewriterNode::create(this, engine::valueAt(_script, "serifDic").asValueMap());
    node->setAnchorPoint(engine::Vec2(0, 1));
    node->setPosition(10, labels->getContentSize().height - 25);
    labels->addChild(node, kTypewriterZ, kTypewriterTag);
    node->setTextLoadStartHandler(&StillLayer::__textLoadStart);
    node->setTextLoadEndHandler(&StillLayer::__textEndAction);
    engine::log("StillLayer::処理終わり。キックします");
    // The viewer may begin to close during this delay, so __textStartAction checks _closing and
    // the node again when it fires.
    runAction(Sequence::create(DelayTime::create(kFirstLineDelay), CallFunc::create([this] { __textStartAction(); })));
}

void StillLayer::__textLoadStart(engine::Node* node) {
    _touchEnabled = true;
    _lineStartHandler.call(node);
}

void StillLayer::__textEndAction(engine::Node* node) {
    _touchEnabled = true;
    ++_lineCounter;
    _lineEndHandler.call(node);
}

void StillLayer::hideCharacters() {
    if (!_view) return;
    for (std::size_t i = 0; i < StillView::kCharacterCount; ++i)
        if (engine::Node* c = _view->getCharacter(i)) c->setVisible(false);
}

void StillLayer::__textStartAction() {
    // A node found here also proves that _view is set, because the lookup gives null without a
    // view; the loops below rely on that.
    Typewriter::TypewriterNode* node = getTypewriterNode();
    if (_closing || !node) return;
    engine::log("StillLayer::__textStartAction");
    engine::log("__texNowtLineCnt [%d]", _lineCounter);
    const ValueMap& line =
        engine::valueAt(engine::valueAt(_script, "serifDic").asValueMap(), std::to_string(_lineCounter)).asValueMap();
    // All slots are hidden and greyed first, so nothing carries over from the line before. With
    // "lChara01" under "character" and "rChara01" under "subCharacter", the first is shown in
    // white, the second is shown but keeps the grey, and the other five stay hidden.
    for (std::size_t i = 0; i < StillView::kCharacterCount; ++i) {
        if (engine::Node* c = _view->getCharacter(i)) {
            c->setVisible(false);
            c->setColor(kGreyTint);
        }
    }
    engine::log("///----キャラクタのグレーアウト----///");
    for (const std::string& name : namesOf(line, "character")) {
        engine::log("characterInfo:[%s]", name.c_str());
        if (engine::Node* c = _view->getCharacter(name)) {
            c->setVisible(true);
            c->setColor(engine::Color3B::WHITE);
        }
    }
    engine::log("///キャラクタの表示／非表示///");
    for (const std::string& name : namesOf(line, "subCharacter")) {
        engine::log("subCharacterInfo:[%s]", name.c_str());
        if (engine::Node* c = _view->getCharacter(name)) c->setVisible(true);
    }
    engine::log("///通過３///");
    // Comes last, so the characters are already arranged when the letters start.
    node->loadText();
}

void StillLayer::touchBegan(bool) { __textLoad(); }

void StillLayer::__textLoad() {
    if (!_touchEnabled || _closing) return;
    Typewriter::TypewriterNode* node = getTypewriterNode();
    if (!node) return;
    // Shut before the node is asked to do anything, so further taps are dropped while a new line
    // starts. Completing a line opens the gate again at once; starting one leaves that to the
    // typewriter's callbacks.
    _touchEnabled = false;
    if (!node->getLoadTextLineEndFlag()) {
        node->textSkip();
        _touchEnabled = true;
    } else if (!node->getloadTextEndFlag()) {
        __textStartAction();
    } else {
        // Removing the node is what lets __onCommentary start again, and the zeroed counter makes
        // that run begin at line "1".
        node->removeFromParentAndCleanup(true);
        _lineCounter = 0;
        hideCharacters();
        if (_view) _view->runTimeline("Default Timeline");
    }
}

void StillLayer::__onSns(engine::Ref* sender) {
    // The cast gives null for a null sender or one that is not a node; the tag is only logged, so
    // sharing goes ahead either way.
    auto* node = dynamic_cast<engine::Node*>(sender);
    engine::log("StillLayer::__onSns tag[%d]", node ? node->getTag() : 0);
    ext::AppShare::showShareDialog(common::CommFunc::getShareText(), 0,
                                   engine::valueAt(_script, "shareStillPath").asString(), false);
}

void StillLayer::__textAllSkip(engine::Ref*) {
    if (_closing) return;
    engine::log("textAllSkip::すきっぷ。");
    // Set before the fade starts, so a second press cannot queue another fade and run the closing
    // callbacks twice.
    _closing = true;
    _closeTag = 0;
    _touchEnabled = false;
    // The opening fade may still be running; left alone, it would pull the opacity towards 0 while
    // this one raises it to 255.
    _cover->stopAllActions();
    _cover->runAction(
        Sequence::create(FadeTo::create(kCoverFade, 255), CallFunc::create([this] { __textCloseCallbacks(); })));
}

void StillLayer::__textCloseCallbacks() {
    // The handler or hide() may release the last reference to the viewer; this one keeps it alive
    // until the function returns.
    engine::RefPtr<StillLayer> keep(this);
    common::Sounds::stopAllSe();
    if (_allEndHandler.isSet()) {
        // The handler receives the viewer as its node and can read the close tag from it. This
        // replaces the tag the viewer was attached with, but only when a handler is set.
        setTag(_closeTag);
        _allEndHandler.call(this);
    }
    hide();
}

void StillLayer::hide() { common::PopupBase::hide(); }

}  // namespace Still
