// A prey on the main game field: it walks in from an edge, wanders, and vanishes when the
// player taps it and the scene accepts the tap.
//
// Its kind ("nomal_a", "rare_a", "sp_rare_b" ...) picks its sprite sheet
// "ccbResources/MainGame/EnemyCharacter/<kind>.plist": frames <kind>00 and 01 walk, 02 is hit,
// 03 stands. The sheet's frames are dropped from the cache when the prey is destroyed; each walk
// loads the sheet again, since another prey of the kind may have dropped it meanwhile.
//
// Talks to the scene by notification: a tap posts Notify::kEnemyTouch with the prey; the first
// meeting of a kind raises its badge and posts Notify::kMenuBatch0On. A vanishing prey counts its
// defeat in the settings store ("tapCountKey_<kind>", committed at once) and removes itself from
// its parent 2.36 s after the accepted tap. Main thread only.
#pragma once

#include <string>

#include "Classes/GameItems/CharacterSprite.h"

namespace engine {
class ControlButton;
}

class EnemyCharacter : public CharacterSprite {
public:
    // Draws its kind from the current level's table (a level without a table, or a roll beyond
    // its probabilities, gives "nomal_a"), is named after it and marks it met.
    static EnemyCharacter* create();
    // A prey of the given kind ("not_character" is "nomal_a"); named only when it is tapped, and
    // not marked met until it is defeated. Logs "EnemyCharacter::create 1".
    static EnemyCharacter* create(const std::string& kind);
    ~EnemyCharacter() override;

    void onEnter() override;

    // Starts vanishing: the scene calls it when it accepts the tap.
    void setDisappearance();

    // The kind drawn or given.
    const std::string& getKindKey() const { return _kindKeyString; }
    int getLevelAtDraw() const { return _level; }
    engine::ControlButton* getTouchButton() const { return _touchButton; }

    static std::string sheetFile(const std::string& kind);
    static std::string textureFile(const std::string& kind);
    // The name of frame n of a kind: "%s%02d.png".
    static std::string frameName(const std::string& kind, int n);

    static constexpr int kWalkActionTag = 7301;
    static constexpr float kDisappearDelay = 0.15f;

protected:
    EnemyCharacter() = default;
    bool initWithKind(const std::string& kind, bool drawn);

private:
    void loadSheet() const;
    void showFrame(int n);
    // Raises the kind's badge the first time the kind is seen.
    void applyBadgeRule();
    void runWalk();
    void onTouchButton();
    void runDisappearance();

    int _level = 1;
    std::string _kindKeyString = "not_character";
    engine::ControlButton* _touchButton = nullptr;  // a child
};
