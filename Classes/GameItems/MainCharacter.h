// The raised character on the main game field: it wanders, says something in a speech bubble
// between walks (from level 2 on), and runs up to the prey the player taps.
//
// Pictures come from "ccbResources/MainGame/MainCharacter/MainCharacter.plist": body frames
// "lv1_00.png" (stand), 01 and 02 (walk) and 03 (attack), whatever the form; speech bubbles
// "<form key><NN>.png", NN 01 to 04, for the forms that have them (a missing one is skipped).
//
// The attack flag is set from the accepted tap until the next walk starts (1.65 s); while it is
// set a second attack is ignored. Effects it adds (balloon, hit spark) remove themselves when
// their animation ends. Main thread only.
#pragma once

#include <string>

#include "Classes/GameItems/CharacterSprite.h"

class EnemyCharacter;

class MainCharacter : public CharacterSprite {
public:
    static MainCharacter* create();

    void onEnter() override;

    bool getAttackFlag() const { return _attackFlag; }
    // Runs to the prey and strikes; nothing while an attack runs.
    void runAttackAnimation(EnemyCharacter* prey);
    // Reads level and form again and rebuilds the speech bubbles (after a level-up or a restart).
    void levelUpChange();
    // One walk to a random point, then a pause of 2.5 s with a random bubble, then the next walk.
    void runWalkAnimation();
    void hideAllTalkText();

    int getLevel() const { return _level; }
    const std::string& getCharacterKey() const { return _characterKey; }
    // The holder of the speech bubbles (tags 1 to 4); never null.
    engine::Node* getTalkTextHolder() const { return _talkText; }

    static constexpr const char* kSheet = "ccbResources/MainGame/MainCharacter/MainCharacter.plist";
    static constexpr const char* kTexture = "ccbResources/MainGame/MainCharacter/MainCharacter.png";
    // "lv%s_%02d.png" with "1": the body frames never change with the form.
    static std::string bodyFrameName(int n);
    // "%s%02d.png" from the form key and the bubble number.
    static std::string bubbleFrameName(const std::string& formKey, int n);

    static constexpr int kWalkActionTag = 7401;
    static constexpr float kFirstWalkDelay = 2.0f;
    static constexpr float kAttackMoveSeconds = 0.15f;
    static constexpr float kAttackHoldSeconds = 1.5f;

protected:
    MainCharacter() = default;
    bool initCharacter();

private:
    void setPicture();
    void showBody(int n);

    bool _attackFlag = false;
    int _level = 1;
    std::string _characterKey = "1";
    engine::Node* _talkText = nullptr;  // a child
};
