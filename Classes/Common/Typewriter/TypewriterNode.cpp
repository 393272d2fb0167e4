/*
 * Shows one line of text at a time and moves a line index on as each line ends. loadText() builds
 * a hidden label and schedules reveal(), which blanks the letters and gives those after the first
 * a delayed showLetter(). The last letter, or textSkip(), advances the index and calls the end
 * handler. Only the current label sits in the container, so emptying the container is how a line
 * is discarded.
 */
#include "Classes/Common/Typewriter/TypewriterNode.h"

#include "Classes/Common/CommFunc.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace Typewriter {

using engine::CallFunc;
using engine::DelayTime;
using engine::Label;
using engine::RefPtr;
using engine::Sequence;

TypewriterNode* TypewriterNode::create(engine::Ref* owner, const engine::ValueMap& lines) {
    auto* node = new TypewriterNode();
    if (!node->initWithLines(owner, lines)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool TypewriterNode::initWithLines(engine::Ref* owner, const engine::ValueMap& lines) {
    if (!Node::init()) return false;
    _owner = owner;
    _lines = lines;
    _lineCount = static_cast<int>(lines.size());
    _lineIndex = 1;
    _soundFlag = true;
    setAnchorPoint(engine::Vec2(0, 1));
    _container = engine::Node::create();
    addChild(_container, 0, kContainerTag);
    _container->setContentSize(getContentSize());
    _container->setAnchorPoint(engine::Vec2(0, 1));
    _container->setPosition(0, 0);
    return true;
}

// The last line is still open while index and count are equal: with 3 lines, index 3 gives false
// and 4 gives true. An empty table gives true at once (0 < 1), so loadText() does nothing.
bool TypewriterNode::__getTextFlag() {
    _textEndFlag = _lineCount < _lineIndex;
    return _textEndFlag;
}

Label* TypewriterNode::getCurrentLabel() const {
    for (engine::Node* child : _container->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) return label;
    return nullptr;
}

std::string TypewriterNode::lineText(int index) const {
    auto it = _lines.find(std::to_string(index));
    if (it == _lines.end() || it->second.getType() != engine::Value::Type::MAP) {
        engine::log("TypewriterNode: line \"%d\" is not in the table (%d lines); shown empty", index, _lineCount);
        return "";
    }
    const engine::ValueMap& line = it->second.asValueMap();
    auto serif = line.find("serif");
    if (serif == line.end()) {
        engine::log("TypewriterNode: line \"%d\" has no \"serif\"; shown empty", index);
        return "";
    }
    return serif->second.asString();
}

// Builds the label for the line at _lineIndex, so callers advance the index only afterwards. An
// empty label stands in when the font call gives none, which lets callers use the result
// unchecked.
Label* TypewriterNode::buildLabel() {
    Label* label = common::CommFunc::createWithFont(lineText(_lineIndex), kFontFile, kFontBaseSize, kFontSize);
    if (!label) label = Label::create();
    _container->addChild(label);
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setLineHeight(kLineHeight);
    // The label keeps the size of its text (not the container's), so this anchor hangs the first
    // line just below the node's origin and further lines grow downwards.
    label->setAnchorPoint(engine::Vec2(0, 0.9f));
    label->setPosition(0, 0);
    return label;
}

void TypewriterNode::loadText() {
    if (__getTextFlag()) return;
    // Also drops a line that was started again before it ended.
    stopActionByTag(kRevealActionTag);
    _container->removeAllChildren();
    _lineEndFlag = false;
    Label* label = buildLabel();
    // Hidden through the start delay, or the whole text would show before reveal() blanks its
    // letters.
    label->setVisible(false);
    RefPtr<Label> keep(label);
    auto* start = Sequence::create(DelayTime::create(kStartDelay), CallFunc::create([this, keep] { reveal(keep); }));
    start->setTag(kRevealActionTag);
    runAction(start);
}

void TypewriterNode::reveal(Label* label) {
    if (label->getParent() != _container) return;  // discarded meanwhile
    label->setVisible(true);
    const int length = label->getStringLength();
    bool endsNow = false;
    for (int i = 0; i < length; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        if (!letter) continue;
        letter->setOpacity(0);
        if (i == 0) {
            // The first letter shows in the same frame as the reveal; a one-letter line then ends
            // here, after the start handler below.
            letter->setOpacity(255);
            letter->setColor(engine::Color3B::BLACK);
            endsNow = length == 1;
            continue;
        }
        // Letter i waits i * 0.05 s from here: in a ten-letter line the last one (index 9) appears
        // after 0.45 s, which is 0.65 s after loadText().
        letter->runAction(Sequence::create(DelayTime::create(static_cast<float>(i) * kLetterInterval),
                                           CallFunc::create([this, label, i] { showLetter(label, i); })));
    }
    // textSkip() and the start handler can both take the label out of the container; this
    // reference keeps it readable for the check at the end. With the sound flag off, the end
    // handler runs inside textSkip(), before the start handler.
    RefPtr<Label> keep(label);
    if (!_soundFlag) textSkip();
    callHandler(_loadStartHandler);
    if (endsNow && keep->getParent() == _container && !_lineEndFlag) lineEnded();
}

void TypewriterNode::showLetter(Label* label, int index) {
    engine::Sprite* letter = label->getLetter(index);
    if (!letter) return;
    letter->setOpacity(255);
    letter->setColor(engine::Color3B::BLACK);
    if (index + 1 == label->getStringLength()) lineEnded();
}

// Index and flag are set before the handler runs, so an end handler that calls loadText() gets the
// next line, and the flag that call resets stays reset.
void TypewriterNode::lineEnded() {
    ++_lineIndex;
    _lineEndFlag = true;
    callHandler(_loadEndHandler);
}

void TypewriterNode::textSkip() {
    // The pending reveal and the letters of the discarded label go with it.
    stopActionByTag(kRevealActionTag);
    _container->removeAllChildren();
    Label* label = buildLabel();
    ++_lineIndex;
    label->setColor(engine::Color3B::BLACK);
    callHandler(_loadEndHandler);
    _lineEndFlag = true;
}

void TypewriterNode::callHandler(const Handler& handler) {
    if (!handler) return;
    // The handler may remove this node or set another handler. The reference keeps the node alive,
    // and the copy keeps the running function alive, until the call returns.
    RefPtr<TypewriterNode> keep(this);
    Handler copy = handler;
    copy(this);
}

}  // namespace Typewriter
