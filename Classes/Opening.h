// The opening: the prologue before the first game. Its pictures and motion are the timelines of
// "ccbItems/Opening.ccbi"; nine texts of "text/Opening.plist" appear over them one after another
// while "Sounds/bgm_op.mp3" plays. A tap completes a text or runs the next timeline; after the
// ninth text a tap runs "whiteOut", whose callback fades through white into the main game. A
// first start hands the main game its welcome conversation; a replay from the story list does
// not. Saves nothing. Main thread only.
#pragma once

#include "Classes/Story/PagedTextLayer.h"

class Opening : public PagedTextLayer {
public:
    static constexpr const char* kSceneFile = "ccbItems/Opening.ccbi";
    static constexpr const char* kSheet = "ccbResources/Opening/Opening.plist";
    static constexpr const char* kMusic = "Sounds/bgm_op.mp3";

    // A scene holding the opening; the story list's replay, first start false.
    static engine::Scene* createScene();
    // The same with the first-start flag (the loading scene passes true).
    static engine::Scene* createScene(bool isFirstStart);
    // The opening of the running scene, or null.
    static Opening* getRunning();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool isFirstStart() const { return _isFirstStart; }

protected:
    friend class engine::SceneFile;  // readAs constructs it
    Opening() { _logTexts = true; }
    ~Opening() override;

    engine::ValueVector texts() const override;
    engine::Color3B textColor() const override { return engine::Color3B::BLACK; }
    float lineHeight() const override { return 48; }
    void onTapWhileIdle() override;
    void callbackWhiteOut(engine::Node* sender) override;

private:
    bool _isFirstStart = false;
};
