// The scratch card: one play of six covered squares, bought with a scratch life by the menu's
// scratch button. Made by ScratchDialogCreator; takes every touch while open.
//
// On entering, the prize pictures under "itemSprites" are dealt over the squares ("covers"
// children tagged 1 to 6), at most one a square; a picture beyond the sixth is hidden and
// logged, never waited on. A Mope Bell picture (tag 0) becomes a single wish stone (tag 1) on one
// random bit. Each square's foil is cut into cells: a scratch event ("onCover": the square's
// control, touch down or drag) clears the cells under the finger. Cells are plain sprites of the
// foil's frame, batched like any sprite and visible in the scene graph; a render target erased
// by a blend mode would need a renderer feature the headless and window backends do not share. The first event on a square
// decides the card: its prize is the picture dealt under that square (the control's tag where
// none lies), the card stops taking new squares, the rest of the foil fades in 1 s and 0.3 s later
// the prize shows with a trumpet. "onClose" pays the prize (tag 1 or 10: that many wish stones
// rain on the field; 0, also when nothing was scratched: one Mope Bell) and closes. Leaving puts
// the field music back.
#pragma once

#include <map>

#include "Classes/GameDialog/SceneDialog.h"

namespace engine {
class Control;
}

class ScratchDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "ScratchDialog";
    static constexpr const char* kSceneFile = "ccbItems/ScratchDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Scratch/Scratch.plist";
    static constexpr const char* kSheetPicture = "ccbResources/Scratch/Scratch.png";
    static constexpr int kSquares = 6;
    // The foil of a square is cut into kCells x kCells cells.
    static constexpr int kCells = 6;
    // Cells whose centre lies this near the finger are cleared (design units).
    static constexpr float kBrushRadius = 30.0f;

    bool isScratchable() const { return _scratchable; }
    int getPrize() const { return _prize; }
    // The prize tag of the picture dealt under square n (1..6), or -1.
    int getPrizeUnder(int square) const;
    engine::Node* getSquare(int n) const;
    engine::Node* getItemSprites() const { return _itemSprites.get(); }
    engine::Node* getResults() const { return _results.get(); }
    engine::Node* getScratchs() const { return _scratchs.get(); }
    engine::Node* getPresent(int tag) const;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onCover(engine::Ref* sender);
    void onClose(engine::Ref* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    ScratchDialog();

    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void dealPictures();
    void cutFoil(engine::Node* square);
    void eraseUnder(engine::Node* square, const engine::Vec2& world);
    void reveal();

    engine::RefPtr<engine::Node> _scratchs;
    engine::RefPtr<engine::Node> _itemSprites;
    engine::RefPtr<engine::Node> _covers;
    engine::RefPtr<engine::Node> _results;
    engine::RefPtr<engine::Node> _present0;
    engine::RefPtr<engine::Node> _present1;
    engine::RefPtr<engine::Node> _present10;
    std::map<int, int> _prizeUnder;  // square tag -> prize tag of the picture dealt there
    bool _scratchable = true;
    int _scratchingTag = 0;
    int _prize = 0;
    bool _dealt = false;
};
