// The scene in which the game is played: the field with the main character, the prey and the
// experience items; summoning, collecting, presents and the quest check; and the progression:
// experience, the sub-stories, the level-up with its talks and evolution, the game clear and the
// restart. It is the hub through which the menu, the dialogs and the conversations talk by
// notification.
//
// A level-up is a chain of steps joined by notifications and conversation callbacks; the event
// flag covers it from the item that fills the bar until the new form is shown, and while it is
// set collected items give no experience. Whatever must agree in the store (a level-up's form,
// level and experience; an item's experience and the count of items) is written as one batch.
//
// The scene graph it builds, which other parts rely on, is MainGameContract.h.
#pragma once

#include <array>
#include <map>
#include <string>

#include "Classes/Common/GameSetting.h"
#include "Classes/MainGameContract.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/AnimationManager.h"
#include "engine/scenefile/SceneFileRoot.h"

namespace engine {
class EventListenerTouchOneByOne;
class LayerColor;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

namespace Typewriter {
class TypewriterLayer;
}

class EnemyCharacter;
class MainCharacter;
class MenuLayer;
class SubMessage;

class MainGame : public engine::Layer, public engine::SceneFileRoot {
public:
    static engine::Scene* createScene();
    static engine::Scene* createScene(bool isAfterEnding);
    static engine::Scene* createScene(bool isAfterEnding, bool showOpeningTalk);
    // The game layer of the running scene (tag 1), or null.
    static MainGame* getRunning();
    // Back in the foreground: the daily bonus check of the entry, for a day that turned while the
    // game was away (the tutorial's first run has none).
    void checkDailyBonusOnForeground();

    static constexpr const char* kSceneFile = "ccbItems/MainGame.ccbi";

    // The layer read from its scene file; when the file fails (logged), a bare layer, logged too.
    static MainGame* create();
    // The layer without its scene file: no background, wall or white layer.
    static MainGame* createBare();
    MainGame();
    bool init() override;
    ~MainGame() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Summons count prey (at least one): the first after 1.0 s, then one every 3.0 s.
    void enemiesSummons(int count);
    // How many prey a batch starting now brings: the room up to the limit left by the prey on the
    // field and those that batches already running will still bring. A batch that finds no room
    // brings one prey all the same, unless another batch is still bringing some: overlapping
    // batches never fill the field past the limit, and every batch runs to its end.
    int getBatchSize() const;
    // Prey that running batches will still bring.
    int getPendingSummons() const;

    // ---- the tutorial (the hint layer drives it) ----
    // One prey of the drawn kind from an edge, with the arrow pointing down at it.
    void enemiesSummonsTutorial();
    // The tutorial batch: getBatchSize() prey with the tutorial timing (enemiesSummons).
    void summonTutorialBatch();
    // Help arrows at the scratch button, the summon countdown and the menu; each goes after 1.0 s.
    void tutorialMenuScratchYa();
    void tutorialSeconds10Ya();
    void tutorialMenuYa();
    // The help overlay, into the dialog container.
    void showGameTopHelpLayer();
    // Hides every dialog in the dialog container with its own hide operation.
    void removeAllDialog();
    void __setAllEnemyVisible(bool visible);
    void __setAllExpItemVisible(bool visible);

    // Field counts as the rules define them.
    int getEnemyCount() const;
    int getExpItemCount() const;
    bool isPresentRaining() const { return _presentTicksPending > 0; }
    bool isTouchReady() const { return _isTouchReady; }
    bool isEventRunning() const { return _isEventRunning; }
    bool isAfterEnding() const { return _isAfterEnding; }

    MainCharacter* getMainCharacter() const { return _mainCharacter; }
    MenuLayer* getMenuLayer() const { return _menuLayer; }
    SubMessage* getSubMessage() const { return _subMessage; }
    engine::Node* getDialogContainer() const { return _dialogContainer; }

    // Notification handlers.
    void enemyTouchedEvent(engine::Ref* sender);
    void completeEnemySummonInterval(engine::Ref* sender);
    void completeEnemySummonItemInterval(engine::Ref* sender);
    void expItemGot(engine::Ref* sender);
    void levelUpEvolutionChoiced(engine::Ref* sender);
    void expItemPresentEvent(engine::Ref* sender);
    void restartLevelReset(engine::Ref* sender);
    void evolutionDialogCloseEvent(engine::Ref* sender);
    void levelUpTalkEnd(engine::Ref* sender);
    void levelUpAfterTalkEnd(engine::Ref* sender);
    void gameClearedCallBack(engine::Ref* sender);
    void textBoxStartEvent(engine::Ref* sender);
    void textBoxEndEvent(engine::Ref* sender);
    void snsShareLevelUpCallback(engine::Ref* sender);
    void snsSharePicBookCallback(engine::Ref* sender);
    void rewardPointReceiveDialogEvent(engine::Ref* sender);
    void tutorialStartEvent(engine::Ref* sender);
    void callAllEnemyKill(engine::Ref* sender);

    // The choice dialog's talk handler: plays the choice talk key, then evolves on its close.
    void __getLvupString(const std::string& key);
    // Ending number of an ending key: "gameclear_7a" 1 ... "gameclear_7d" 4, any other 1.
    static int endingNumber(const std::string& endingKey);

    // Flags set at creation.
    void setCreationFlags(bool isAfterEnding, bool showOpeningTalk);

    // The welcome conversation has closed: the tutorial starts and the field music plays.
    void __textBoxOpening(engine::Ref* sender);

private:
    void registerObservers();
    bool isReturningPlayer() const;
    // A help arrow on the layer at a point, turned by degrees, gone after 1.0 s.
    void addHelpArrow(engine::Vec2 at, float degrees);
    void enemySummons();
    void enemyItemSummons();
    void enemiesSummonsSimultaneous();
    // A wave of count summons on its own timer: the first after delay, then every interval.
    void startWave(const char* kind, int count, float delay, float interval, void (MainGame::*summon)());
    void stopWaves(const char* kind);
    // x = 0 or the window width, one random bit: the edge a prey walks in from.
    static float drawEdgeX();
    void addEnemyAt(EnemyCharacter* enemy, float x);
    void presentTick();
    void checkQuest();
    void tutorialEvent(GameSetting::tutorialEventTag event);

    // Progression steps.
    void startSubStory(const engine::ValueMap& info, int mark);
    void subTalkEnd(engine::Node* talk);
    void offerVideo();
    void startLevelUp();
    void __textBoxLevelUp(engine::Node* talk);
    void openChoiceDialog(int level, int reportMode, const std::string& picture);
    // Stores key, level + 1 and experience 0 together, then shows the new form a frame later.
    void levelUp(const std::string& key);
    void openEvolutionDialog(const std::string& key);
    void gameClear(const engine::ValueMap& info);
    void __textBoxEvolutionBefore(engine::Ref* sender);
    void openEnding(const std::string& endingKey);
    // Puts a conversation on the layer (kTagTalkLayer); with hidesField the field hides when it
    // opens.
    void attachTalk(Typewriter::TypewriterLayer* talk, bool hidesField);
    // A conversation opened: the menu, the prey and the items hide (items pause).
    void __callBackPopupOpen(engine::Ref* sender);
    void showField();

    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);

    MainCharacter* _mainCharacter = nullptr;
    MenuLayer* _menuLayer = nullptr;
    SubMessage* _subMessage = nullptr;
    engine::Node* _dialogContainer = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;
    engine::RefPtr<engine::Sprite> _bgImage;
    engine::RefPtr<engine::Node> _wall;
    engine::RefPtr<engine::LayerColor> _whiteLayer;

    bool _isTouchReady = false;
    bool _isEventRunning = false;
    bool _isVideoOffered = false;
    bool _isAfterEnding = false;
    bool _showOpeningTalk = false;
    int _itemUseSummonCount = 0;
    std::array<int, 20> _randSummonNos{};
    int _presentTicksPending = 0;
    unsigned _waveSerial = 0;
    // Prey still to come per running wave, by its timer key.
    std::map<std::string, int> _waveRemaining;
};
