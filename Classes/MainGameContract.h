// The main game scene's scene-graph contract: the tags by which the field's parts, the dialogs,
// the conversations and the tools find each other, and the z-orders that stack them. MainGame
// builds the graph this way; ModalLayer, the menu, the linter and the tests rely on it. Change a
// value here and every side follows; never write one of these numbers anywhere else.
#pragma once

namespace MainGameContract {

// The game layer inside its scene; ModalLayer finds the main game by it.
inline constexpr int kGameLayerTag = 1;
// A dialog shown with priority goes onto the scene itself at this z-order, above the game layer.
inline constexpr int kPriorityDialogZOrder = 10000;

// Children of the game layer. Prey are counted by their tag; items on the field by theirs.
enum Tag : int {
    kTagMainCharacter = 0,
    kTagEnemy = 1,
    kTagMenuLayer = 2,
    kTagSubMessage = 4,        // the hint layer
    kTagExpItem = 5,           // an item still to collect
    kTagExpItemTaken = 6,      // collected or expired, on its way out
    kTagDialogContainer = 88,  // while it holds a dialog, swiping collects nothing
    kTagTalkLayer = 10000,     // a conversation the scene started; swiping collects nothing under it
};

// Z-orders inside the game layer.
enum ZOrder : int {
    kZField = 0,  // the main character and the prey
    kZDroppedItem = 100,
    kZPresentItem = 8888,
    kZMenuLayer = 9999,
    kZSubMessage = 9999,
    kZFlyingItem = 9999,  // the picture of a collected item on its way to the status display
    kZTalkLayer = 10000,
    kZHelpArrow = 10000,  // the tutorial's pointers; untagged
    kZDialogContainer = 10001,
};

// The tags a scene file's node must not take inside the game layer, and what the layer finds by
// each (the linter's table).
struct ReservedTag {
    int tag;
    const char* what;
};
inline constexpr ReservedTag kReservedTags[] = {
    {kTagMainCharacter, "the main character"},
    {kTagEnemy, "prey"},
    {kTagMenuLayer, "the menu layer"},
    {kTagSubMessage, "the hint layer"},
    {kTagExpItem, "items on the field"},
    {kTagExpItemTaken, "collected items"},
    {kTagDialogContainer, "the dialog container"},
    {kTagTalkLayer, "conversations"},
};

}  // namespace MainGameContract
