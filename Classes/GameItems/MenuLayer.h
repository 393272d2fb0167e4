// The heads-up layer of the main game scene: the main character's status (level picture,
// experience bar and text, the status item marks), the scratch-card lives with the countdown to
// the next life, the two-digit countdown to the next summon of prey, and the menu buttons.
//
// Built from "ccbItems/MenuLayer.ccbi" (class name "MenuLayer"); the member and selector names
// below are the contract with that file. A member the file lacks, or gives with the wrong kind,
// is logged once when the file is read and the steps that use it are skipped.
//
// The summon countdown is the clock of the field: when it reaches zero it posts
// Notify::kEnemySummonStart (or Notify::kEnemySummonItemStart after the appear-at-once item).
// While none runs (before the first start, a full field after time away, after zero until the
// next accepted prey touch) both digits show kAdventIdleFrame, a dimmed dash.
// Both countdowns tick every 1.0 s and advance by the wall-clock seconds since their last tick
// (engine::Clock), so time spent in the background is caught up on the first tick back.
//
// Observers live from entering the stage until leaving it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scenefile/SceneFileRoot.h"
#include "engine/ui/ControlButton.h"

class MenuLayer : public engine::Layer, public engine::SceneFileRoot {
public:
    static constexpr const char* kClassName = "MenuLayer";
    static constexpr const char* kSceneFile = "ccbItems/MenuLayer.ccbi";
    static constexpr const char* kStatusSheet = "ccbResources/MainGame/Status.plist";
    static constexpr const char* kStatusTexture = "ccbResources/MainGame/Status.png";
    static constexpr const char* kMenusSheet = "ccbResources/MainGame/Menus.plist";
    static constexpr const char* kMenusTexture = "ccbResources/MainGame/Menus.png";
    static constexpr const char* kAdventIdleFrame = "emerge_idle.png";
    static constexpr const char* kFont = "fonts/orvaneFont.fnt";
    static constexpr int kScratchLivesMax = 5;
    static constexpr int kScratchSeconds = 600;
    // The menu buttons' tags.
    enum MenuTag { kPictureBook = 0, kStoryList = 1, kItems = 2, kQuests = 3, kSettings = 4 };

    // The layer read from its scene file (autoreleased), or null with a log line naming the file
    // when it cannot be read or its root is not a MenuLayer.
    static MenuLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- summon countdown ----
    // Starts the countdown (ignored while one runs). The start stored for the next entry's
    // catch-up is now minus the seconds already counted (interval - seconds), so re-entering a
    // scene does not lengthen a running countdown.
    void adventStartCountDown(int seconds);
    void adventUpdateCountDown(float dt = 0);
    // Notify::kItemUseEnemyAppearCall: ends the countdown at once with an item wave.
    void adventItemUseEnemyAppear(engine::Ref* sender);
    int getAdventRemainSeconds() const { return _adventRemainSeconds; }
    bool isAdventCounting() const { return _isAdventCounting; }

    // ---- status ----
    void setStatusLevel();
    // From the current experience and the form's threshold (SimFunc::getEvolutionNecessaryPoint).
    void setStatusExp();
    // "EXP shown / threshold P" with shown = min(exp, threshold); the bar shows shown / threshold,
    // 99.9 % when full. A threshold of 0 or less shows the 99.9 % bar.
    void setStatusExp(int exp, int threshold);
    void setStatusItems();
    // Where collected items fly to; null when the file has no "statusBase".
    engine::Node* getStatusBase() const { return _statusBase.get(); }
    engine::ProgressTimer* getStatusExpProgress() const { return _statusExpProgress.get(); }

    // ---- scratch lives ----
    // Starts the countdown to the next life (600 s stores now as the window's start); nothing
    // while one runs or with all five lives.
    void scratchStartCountDown(int seconds);
    void scratchUpdateCountDown(float dt = 0);
    // Each life picture (a child of "scratchPoints" tagged 1 to 5) shows when lives >= its tag.
    void setScratchLifeVisible(int lives);
    // Lives for the whole 600 s windows since the window's start, at most 5 in all; the window
    // moves on by the lives granted. Returns the lives granted.
    int scratchRecoveryAmount();
    int getScratchRemainSeconds() const { return _scratchRemainSeconds; }
    bool isScratchCounting() const { return _isScratchCounting; }

    // ---- buttons (bound by the scene file) ----
    void onScratch(engine::Ref* sender);
    void onAdventTimeMinus(engine::Ref* sender);
    void onAndroidSpecial(engine::Ref* sender);
    void onReservationItem(engine::Ref* sender);
    void onMenu(engine::Ref* sender);
    void onHelp(engine::Ref* sender);

    // ---- notifications ----
    void itemUsed(engine::Ref* sender);
    void batch0On(engine::Ref* sender);
    void batch0Off(engine::Ref* sender);
    void batch3On(engine::Ref* sender);
    void batch3Off(engine::Ref* sender);

    // Where the tutorial step is read (the hint layer installs it); until then it is 0, so the
    // tutorial never counts as running. Above 0 the menu answers "tutorial_now".
    static void setTutorialStepSource(std::function<int()> source);
    static int tutorialStep();

    // Members for callers and tests (null when the file lacks them).
    engine::Sprite* getAdventTensDigit() const { return _adventTensDigit.get(); }
    engine::Sprite* getAdventOnesDigit() const { return _adventOnesDigit.get(); }
    engine::ControlButton* getAdventTimeMinusBtn() const { return _adventTimeMinusBtn.get(); }
    engine::ControlButton* getScratchBaseBtn() const { return _scratchBaseBtn.get(); }
    engine::ControlButton* getReservationItemBtn() const { return _reservationItemBtn.get(); }
    engine::Label* getStatusExpLabel() const { return _statusExpLabel.get(); }
    engine::Label* getScratchTimeLabel() const { return _scratchTimeLabel.get(); }
    engine::Sprite* getStatusLevelNo() const { return _statusLevelNo.get(); }
    engine::Node* getStatusItems() const { return _statusItems.get(); }
    engine::Node* getScratchPoints() const { return _scratchPoints.get(); }
    engine::Node* getAdventBase() const { return _adventBase.get(); }
    engine::Sprite* getBadge(int button) const;

protected:
    friend class engine::SceneFile;  // readAs constructs it
    MenuLayer();
    ~MenuLayer() override;

private:
    void registerObservers();
    void buildExpBar();
    void showAdventDigits(int seconds);
    void showAdventIdle();
    void showScratchTime(int seconds);
    // The countdown to the next life with the window's start given (the caller stores it).
    void startScratchTicks(int seconds);
    // Dialog state of the main game scene.
    static bool isDialogOpen();
    static void removeAllDialog();
    static void showGeneralDialog(const char* key, bool closeButtonMode);
    // The dialogs the buttons open; false when none opened (a scene file that cannot be read is
    // logged; the recommendation is not offered while the app is in review).
    static bool openMenuTarget(int tag);
    static bool openScratchDialog();
    static bool openRecommendDialog();
    static bool openHelpLayer();

    engine::RefPtr<engine::Node> _statusBase;
    engine::RefPtr<engine::Sprite> _statusCharacterImage;
    engine::RefPtr<engine::Node> _statusExpBase;
    engine::RefPtr<engine::Node> _statusExpBar;
    engine::RefPtr<engine::Label> _statusExpLabel;
    engine::RefPtr<engine::Sprite> _statusLevelNo;
    engine::RefPtr<engine::Node> _statusItems;
    engine::RefPtr<engine::Node> _scratchPoints;
    engine::RefPtr<engine::Label> _scratchTimeLabel;
    engine::RefPtr<engine::Node> _adventBase;
    engine::RefPtr<engine::Sprite> _adventTensDigit;
    engine::RefPtr<engine::Sprite> _adventOnesDigit;
    engine::RefPtr<engine::ControlButton> _adventTimeMinusBtn;
    engine::RefPtr<engine::ControlButton> _scratchBaseBtn;
    engine::RefPtr<engine::ControlButton> _reservationItemBtn;
    engine::RefPtr<engine::Sprite> _stItemText00;
    engine::RefPtr<engine::Sprite> _stItemText02;
    engine::RefPtr<engine::Sprite> _button0Batch;
    engine::RefPtr<engine::Sprite> _button1Batch;
    engine::RefPtr<engine::Sprite> _button3Batch;

    engine::RefPtr<engine::ProgressTimer> _statusExpProgress;
    int _adventRemainSeconds = 0;
    bool _isAdventCounting = false;
    bool _isItemAppearPending = false;
    bool _isScratchCounting = false;
    int _scratchRemainSeconds = kScratchSeconds;
    int _reservationTapCount = 0;
};
