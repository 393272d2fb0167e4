// The four endings, A to D: each a full scene of its own scene file ("ccbItems/EndingA.ccbi" to
// "ccbItems/EndingD.ccbi", root class "Ending"). A, B and C show two or three closing texts of
// "gameInfo/EndingList.plist" between their pictures, then "fin"; D plays a credit roll to
// "Sounds/endroll.mp3", once. The last tap runs "whiteOut", whose callback returns to the main
// game: at once after a game clear (the main game then asks about a restart), through a 2.0 s
// fade after a replay from the story list. The ending saves nothing (the main game has recorded
// it as seen before it starts the scene). Main thread only.
#pragma once

#include "Classes/Story/PagedTextLayer.h"

class Ending : public PagedTextLayer {
public:
    static constexpr const char* kClassName = "Ending";
    static constexpr const char* kRollMusic = "Sounds/endroll.mp3";
    static constexpr const char* kSheet = "ccbResources/Ending/Ending.plist";

    // A scene holding ending 1 (A) to 4 (D); afterClear when the game was just cleared, false for
    // a replay. Any other number gives an empty scene. The caller replaces the running scene.
    static engine::Scene* createScene(int endingNumber, bool afterClear);
    // The ending of the running scene, or null.
    static Ending* getRunning();
    // "ccbItems/EndingA.ccbi" ... for 1 to 4; null for any other number.
    static const char* sceneFile(int endingNumber);

    void onEnterTransitionDidFinish() override;
    void onTimelineCompleted(engine::AnimationManager* manager, const std::string& name) override;

    int getEndingNumber() const { return _endingNumber; }
    bool isAfterClear() const { return _afterClear; }
    // The colour of the fade back to the game after a replay.
    engine::Color3B fadeColor() const;

protected:
    friend class engine::SceneFile;  // readAs constructs it
    Ending() = default;
    ~Ending() override;

    engine::ValueVector texts() const override;
    engine::Color3B textColor() const override;
    float lineHeight() const override { return 52; }
    void onTapWhileIdle() override;
    void onTapWhileShowing() override;
    void callBackShowText(engine::Node* sender) override;
    void callbackWhiteOut(engine::Node* sender) override;

private:
    void finish();

    int _endingNumber = 0;
    bool _afterClear = false;
};
