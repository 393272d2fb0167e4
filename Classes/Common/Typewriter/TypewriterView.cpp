#include "Classes/Common/Typewriter/TypewriterView.h"

#include "engine/base/Log.h"
#include "engine/scenefile/SceneReader.h"

namespace Typewriter {

TypewriterView* TypewriterView::create() {
    auto* view = new TypewriterView();
    view->init();
    view->autorelease();
    return view;
}

TypewriterView* TypewriterView::createFromFile(const std::string& file) {
    engine::SceneReader reader;
    reader.getLoaderLibrary().registerClass(kClassName, [] { return static_cast<engine::Node*>(TypewriterView::create()); });
    engine::RefPtr<engine::Node> root(reader.readFile(file));
    auto* view = dynamic_cast<TypewriterView*>(root.get());
    if (!view) {
        engine::log("TypewriterView: \"%s\" gave no %s view", file.c_str(), kClassName);
        return nullptr;
    }
    view->setAnimationManager(reader.getAnimationManager());
    return view;
}

bool TypewriterView::assignMember(engine::Ref*, const std::string& name, engine::Node* node) {
    if (name == "background") return engine::bindMember(_background, node, name);
    if (name == "mainKaiwaLayer") return engine::bindMember(_mainKaiwaLayer, node, name);
    if (name == "lCharaPos") return engine::bindMember(_lCharaPos, node, name);
    if (name == "cCharaPos") return engine::bindMember(_cCharaPos, node, name);
    if (name == "rCharaPos") return engine::bindMember(_rCharaPos, node, name);
    if (name == "stillSprite") return engine::bindMember(_stillSprite, node, name);
    if (name == "recollectionLayer") return engine::bindMember(_recollectionLayer, node, name);
    if (name == "TextboxLayer") return engine::bindMember(_textboxLayer, node, name);
    if (name == "textboxName") return engine::bindMember(_textboxName, node, name);
    if (name == "name") return engine::bindMember(_name, node, name);
    if (name == "LabelLayer") return engine::bindMember(_labelLayer, node, name);
    return false;
}

engine::SelectorHandler TypewriterView::resolveMenuSelector(engine::Ref*, const std::string& name) {
    if (name == "menuSelector") return engine::bindSelector(this, &TypewriterView::__menuSelector);
    return {};
}

engine::SelectorHandler TypewriterView::resolveControlSelector(engine::Ref*, const std::string& name) {
    if (name == "tapTextBox") return engine::bindSelector(this, &TypewriterView::tapTextBox);
    return {};
}

void TypewriterView::runTimeline(const std::string& name) {
    if (_animationManager) _animationManager->runTimeline(name);
}

void TypewriterView::__menuSelector(engine::Ref* sender) {
    if (!_menuHandler.call(sender)) engine::log("__menuSelector:: non _handler");
}

void TypewriterView::tapTextBox(engine::Ref* sender) {
    if (!_textBoxHandler.call(sender)) engine::log("tapTextBox:: non _handler");
}

void TypewriterView::onExit() {
    _menuHandler.clear();
    _textBoxHandler.clear();
    engine::Layer::onExit();
}

}  // namespace Typewriter
