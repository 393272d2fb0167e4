// The help overlay over the main game: what each part of the screen is for. Opened at the end of
// the tutorial and by the menu's help button, into the dialog container (ModalLayer::show).
//
// Read from "ccbItems/MeinMenu.ccbi", whose root names the class "MenuLayer": the name is mapped
// to this class in this file's own reader only, so the menu layer's file still builds a MenuLayer.
// It binds no members or selectors; the file's own timeline animates it and its end is ignored.
//
// It takes every touch; a touch that ends once its entry transition has finished closes it.
// Made by GameTopHelpLayerCreator. Main thread only.
#pragma once

#include "Classes/GameDialog/ModalLayer.h"
#include "engine/scenefile/SceneFileRoot.h"

class GameTopHelpLayer : public ModalLayer, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "MenuLayer";
    static constexpr const char* kSceneFile = "ccbItems/MeinMenu.ccbi";

    void onEnterTransitionDidFinish() override;
    bool isReady() const { return _ready; }

protected:
    friend class engine::SceneFile;  // readAs constructs it
    GameTopHelpLayer() = default;

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch* touch) override;

private:
    bool _ready = false;
};

class GameTopHelpLayerCreator {
public:
    // Autoreleased, or null (logged) when the file cannot be read; open it with ModalLayer::open().
    static GameTopHelpLayer* createLayer();
};
