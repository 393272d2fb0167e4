// The spoken text of a conversation, one line at a time, with a typewriter effect: the letters
// of a line appear one every 0.05 s from 0.2 s after loadText(), a tap (textSkip) shows the rest
// at once, and the owner hears when a line has started and when it has been shown completely.
//
// Lines: a table keyed by the line numbers in decimal ("1" ... "N"), each a map whose "serif" is
// the text (UTF-8, explicit line breaks; the label never wraps by itself). Lengths and letter
// indices count characters, not bytes, so "…" or Japanese text keep the pace. A line number
// missing from the table, or a line without "serif", is logged and shows an empty line, which
// never ends by itself: the owner's textSkip() on the next tap ends it.
//
// The owner given to create() is the target of both handlers; it is not retained (it holds the
// node in its own tree). Removing the node, or starting or skipping a line, discards the letters
// still to come, so no handler runs for a line that is gone.
//
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
}

namespace Typewriter {

class TypewriterNode : public engine::Node {
public:
    static constexpr int kContainerTag = 200;
    static constexpr int kRevealActionTag = 201;
    static constexpr float kStartDelay = 0.2f;
    static constexpr float kLetterInterval = 0.05f;
    static constexpr const char* kFontFile = "fonts/orvaneFont.fnt";
    static constexpr float kFontBaseSize = 40;
    static constexpr float kFontSize = 24;
    static constexpr float kLineHeight = 50;

    // Autoreleased; the table is copied.
    static TypewriterNode* create(engine::Ref* owner, const engine::ValueMap& lines);

    // Starts the line at the current index. Does nothing once every line has been used.
    void loadText();
    // Shows the current line completely at once and ends it.
    void textSkip();

    bool getLoadTextLineEndFlag() const { return _lineEndFlag; }
    // True once every line has been used (line count < line index), evaluated when asked and
    // remembered.
    bool __getTextFlag();
    bool getloadTextEndFlag() { return __getTextFlag(); }

    // When false a line is shown at once instead of letter by letter.
    bool getSoundFlag() const { return _soundFlag; }
    void setSoundFlag(bool on) { _soundFlag = on; }

    // fn is a member function of the owner's class taking the node. An owner of another class
    // (or a null fn) leaves the handler unset, with a log line.
    template <class T>
    void setTextLoadStartHandler(void (T::*fn)(engine::Node*)) {
        _loadStartHandler = bindOwner(fn, "setTextLoadStartHandler");
    }
    template <class T>
    void setTextLoadEndHandler(void (T::*fn)(engine::Node*)) {
        _loadEndHandler = bindOwner(fn, "setTextLoadEndHandler");
    }

    int getLineIndex() const { return _lineIndex; }
    // The line the next loadText() shows (a conversation may start further in).
    void setLineIndex(int index) { _lineIndex = index; }
    int getLineCount() const { return _lineCount; }
    // The label of the current line (in the container tagged 200), or null.
    engine::Label* getCurrentLabel() const;

protected:
    TypewriterNode() = default;
    bool initWithLines(engine::Ref* owner, const engine::ValueMap& lines);

private:
    using Handler = std::function<void(engine::Node*)>;

    template <class T>
    Handler bindOwner(void (T::*fn)(engine::Node*), const char* setter) {
        T* target = dynamic_cast<T*>(_owner);
        if (!fn || !target) {
            engine::log("TypewriterNode::%s: the owner does not take this handler; left unset", setter);
            return {};
        }
        return [target, fn](engine::Node* node) { (target->*fn)(node); };
    }

    std::string lineText(int index) const;
    engine::Label* buildLabel();
    void reveal(engine::Label* label);
    void showLetter(engine::Label* label, int index);
    void lineEnded();
    void callHandler(const Handler& handler);

    int _lineIndex = 1;
    int _lineCount = 0;
    bool _textEndFlag = false;
    bool _lineEndFlag = false;
    bool _soundFlag = true;
    engine::ValueMap _lines;
    engine::Ref* _owner = nullptr;
    Handler _loadStartHandler;
    Handler _loadEndHandler;
    engine::Node* _container = nullptr;
};

}  // namespace Typewriter
