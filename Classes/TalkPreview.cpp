/*
 * Builds a scene that plays one conversation and ends the run when it closes. createScene() checks
 * the key first, then makes the conversation, since the line count comes from it, and puts it over
 * a background picture. Both handlers are set before the conversation joins the scene; onClosed()
 * stops the director.
 */
#include "Classes/TalkPreview.h"

#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/MainGameContract.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using Typewriter::TypewriterLayer;

engine::Scene* TalkPreview::createScene(const std::string& key, int line, std::string& problem) {
    const char* file = TypewriterLayer::kScriptFile;
    if (!TypewriterLayer::hasScript(file, key)) {
        problem = "no conversation \"" + key + "\" in " + file;
        engine::log("TalkPreview: %s", problem.c_str());
        return nullptr;
    }
    // Autoreleased, so the early return for a line past the end has nothing to delete.
    auto* preview = engine::makeAutoreleased<TalkPreview>();
    preview->init();
    TypewriterLayer* talk = TypewriterLayer::create(preview, file, key, 0);
    // With 12 lines, 12 is accepted and 13 is refused.
    if (line > talk->getLineCount()) {
        problem = "the conversation \"" + key + "\" has " + std::to_string(talk->getLineCount()) + " lines, not " +
                  std::to_string(line);
        engine::log("TalkPreview: %s", problem.c_str());
        return nullptr;
    }
    // 0 and 1 both leave the conversation at its own start.
    if (line > 1) talk->setFirstLine(line);
    talk->setTextAllLoadEndHandler(&TalkPreview::onAllEnd);
    talk->setCallBackHandlerClose(preview, &TalkPreview::onClosed);

    const engine::Size win = engine::Director::getInstance().getWinSize();
    auto* field = engine::Sprite::create("ccbResources/MainGame/field_bg.jpg");
    field->setPosition(win.width / 2, win.height / 2);
    preview->addChild(field);
    preview->addChild(talk, MainGameContract::kZTalkLayer, MainGameContract::kTagTalkLayer);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(preview);
    engine::log("TalkPreview: playing \"%s\" from line %d", key.c_str(), line > 1 ? line : 1);
    return scene;
}

void TalkPreview::onAllEnd(engine::Node* layer) {
    engine::log("TalkPreview: the conversation closed with tag %d", layer->getTag());
}

void TalkPreview::onClosed(engine::Ref*) { engine::Director::getInstance().end(); }
