// Every notification the game posts or observes, by the name the notification centre carries.
// Code and tests use these constants, never the text. Each entry says who posts it, who observes
// it and what the posted object is; "none" means the object is null and observers must not rely on
// one. Payload nodes are plain nodes made for the post and released after it. Main thread only,
// like the centre itself.
#pragma once

namespace Notify {

// Posted by a tapped prey (EnemyCharacter); observed by the main scene. Object: the prey.
inline constexpr const char* kEnemyTouch = "sim_enemy_touch";
// Posted by the menu layer when the summon countdown reaches zero; observed by the main scene.
// Object: none.
inline constexpr const char* kEnemySummonStart = "sim_enemy_summon_start";
// Posted by the main scene after it cleared the field for the prey-advent item; observed by the
// menu layer, which ends its countdown at once. Object: none.
inline constexpr const char* kItemUseEnemyAppearCall = "sim_item_use_enemy_appear_call";
// Posted by the menu layer, a countdown ended by the call above; observed by the main scene, which
// summons an item wave. Object: none.
inline constexpr const char* kEnemySummonItemStart = "sim_enemy_summon_item_start";
// Posted by the item-use dialog when the prey-advent item is used; observed by the main scene.
// Object: none.
inline constexpr const char* kCallAllEnemyKill = "ENEMY_APPEAR_callAllEnemyKill";
// Posted by a collected experience item (ExpItem); observed by the main scene. Object: a plain
// node placed where the item was, or none.
inline constexpr const char* kExpItemGet = "sim_exp_item_get";
// Posted by the item-use, quest, scratch and video dialogs; observed by the main scene. Object: a
// plain node whose tag is the number of items to rain, or none for one item.
inline constexpr const char* kExpItemPresent = "sim_exp_item_present";
// Posted by the evolution question; observed by the main scene. Object: a node tagged with the
// branch chosen.
inline constexpr const char* kEvolutionChoiced = "sim_evolution_choiced";
// Posted by the main scene at the end of the before-evolution conversation; observed by the main
// scene. Object: none.
inline constexpr const char* kEvolutionBeforeTalkEnd = "sim_evolution_before_talk_end";
// Posted by the evolution dialog or the review dialog; observed by the main scene, which shows the
// field again. Object: none.
inline constexpr const char* kEvolutionDialogClose = "sim_evolution_dialog_close";
// Posted by the evolution dialog or the review dialog; observed by the main scene. Object: none.
inline constexpr const char* kEvolutionAfterTalkEnd = "sim_evolution_after_talk_end";
// Posted by the main scene at the end of a text-box game clear; observed by the main scene.
// Object: none.
inline constexpr const char* kGameCleared = "sim_game_cleared";
// Posted by the restart dialog; observed by the main scene. Object: none.
inline constexpr const char* kRestart = "sim_restart";
// Posted by the main scene to start the tutorial; observed by the main scene. Object: none.
inline constexpr const char* kTutorialStart = "sim_tutorial_start";
// Posted by the main scene at each tutorial event; observed by the main scene and the hint layer.
// Object: a node named kTutorialEventName whose tag is the event (GameSetting::tutorialEventTag).
inline constexpr const char* kTutorial = "sim_tutorial";
inline constexpr const char* kTutorialEventName = "tutorial_1";
// Posted by the shared helpers after a level-up share; observed by the main scene and the
// evolution dialog. Object: none.
inline constexpr const char* kSnsShareLevelUp = "sns_share_level_up";
// Posted by the shared helpers when the host reports a picture-book share; observed by the main
// scene. Object: none.
inline constexpr const char* kSnsSharePicBook = "sns_share_pic_book";
// Posted by the shared helpers when the host reports a tap on a native notification; nothing that
// is shown observes it. Object: none.
inline constexpr const char* kNativeTap = "sim_native_tap";
// Posted by the item-use and quest dialogs; observed by the menu layer. Object: a node tagged with
// the item used.
inline constexpr const char* kItemUse = "sim_item_use";
// Posted by the item-use and quest dialogs; observed by the menu layer. Object: none.
inline constexpr const char* kMenuClose = "sim_menu_close";
// Posted by the item-use dialog; observed by the item dialog. Object: none.
inline constexpr const char* kItemUseClose = "sim_item_use_close";
// Posted by the item-use dialog after the point balance changed; observed by the item dialog.
// Object: none.
inline constexpr const char* kPointUpdate = "point_update";
// Posted by the item-use dialog when the prey-advent item is used; observed by the recommendation
// dialog. Object: none.
inline constexpr const char* kItemUseEnemyAppear = "sim_item_use_enemy_appear";
// Badges of the menu layer (the picture book is badge 0, the quests badge 3). On: posted when a
// prey is met for the first time or a story opens (badge 0) and by the quest check (badge 3). Off:
// posted by the menu layer when the picture book or the quests open. Observed by the menu layer.
// Object: none.
inline constexpr const char* kMenuBatch0On = "sim_menu_batch0_on";
inline constexpr const char* kMenuBatch3On = "sim_menu_batch3_on";
inline constexpr const char* kMenuBatch0Off = "sim_menu_batch0_off";
inline constexpr const char* kMenuBatch3Off = "sim_menu_batch3_off";
// Posted by the ad manager when a video finished; observed by the video dialog. Object: none.
inline constexpr const char* kMovieAdClose = "simMovieAdClose";
// Posted by the scratch card on leaving; observed by the main scene's full-screen ad request,
// which shows nothing. Object: a node tagged 30.
inline constexpr const char* kMainGameAllScreenShow = "main_game_all_screen_show";
// Posted by nothing in the game; observed by the main scene and the story list all the same.
// Object: none.
inline constexpr const char* kTextBoxStart = "text_box_start";
inline constexpr const char* kTextBoxEnd = "text_box_end";
inline constexpr const char* kRewardPointReceiveDialog = "reward_point_receive_dialog";

// Every name above, for checks that walk them all (observer counts, leaks).
inline constexpr const char* kAll[] = {
    kEnemyTouch,
    kEnemySummonStart,
    kItemUseEnemyAppearCall,
    kEnemySummonItemStart,
    kCallAllEnemyKill,
    kExpItemGet,
    kExpItemPresent,
    kEvolutionChoiced,
    kEvolutionBeforeTalkEnd,
    kEvolutionDialogClose,
    kEvolutionAfterTalkEnd,
    kGameCleared,
    kRestart,
    kTutorialStart,
    kTutorial,
    kSnsShareLevelUp,
    kSnsSharePicBook,
    kNativeTap,
    kItemUse,
    kMenuClose,
    kItemUseClose,
    kPointUpdate,
    kItemUseEnemyAppear,
    kMenuBatch0On,
    kMenuBatch3On,
    kMenuBatch0Off,
    kMenuBatch3Off,
    kMovieAdClose,
    kMainGameAllScreenShow,
    kTextBoxStart,
    kTextBoxEnd,
    kRewardPointReceiveDialog,
};

}  // namespace Notify
