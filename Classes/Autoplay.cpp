#include "Classes/Autoplay.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "Classes/Common/DataManager.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Common/Typewriter/TypewriterNode.h"
#include "Classes/Common/Typewriter/TypewriterView.h"
#include "Classes/GameDialog/EvolutionChoiceDialog.h"
#include "Classes/GameItems/HelpArrow.h"
#include "Classes/GameItems/SubMessage.h"
#include "Classes/MainGame.h"
#include "Classes/MainGameContract.h"
#include "Classes/Story/PagedTextLayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/Control.h"

namespace {
const char* const kTimer = "autoplay";

// The buttons a player could press in the dialog, in tree order: shown (with every ancestor up
// to the dialog) and enabled.
void pressableButtons(engine::Node* node, std::vector<engine::Control*>& out) {
    if (!node->isVisible()) return;
    if (auto* control = dynamic_cast<engine::Control*>(node); control && control->isEnabled()) {
        out.push_back(control);
        return;
    }
    for (engine::Node* child : node->getChildren()) pressableButtons(child, out);
}

// The conversation the running scene shows: a child tagged as the main scene tags its own, at
// most two levels down (the scene's layer, or the main game layer).
Typewriter::TypewriterLayer* runningTalk() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    for (engine::Node* layer : scene->getChildren()) {
        if (auto* talk = dynamic_cast<Typewriter::TypewriterLayer*>(layer)) return talk;
        if (auto* talk =
                dynamic_cast<Typewriter::TypewriterLayer*>(layer->getChildByTag(MainGameContract::kTagTalkLayer)))
            return talk;
    }
    return nullptr;
}
}  // namespace

Autoplay& Autoplay::getInstance() {
    static Autoplay a;
    return a;
}

void Autoplay::start(float period) {
    if (_running) return;
    _running = true;
    engine::log("Autoplay: on");
    auto& scheduler = engine::Director::getInstance().getScheduler();
    const bool model = _model.reaction || _model.readCps > 0 || _model.session || _model.untilEnding;
    if (!model) {
        scheduler.schedule([this](float) { act(); }, this, period, engine::Scheduler::REPEAT_FOREVER, period, false,
                           kTimer);
        return;
    }
    _clock = 0;
    _wait = _model.reaction ? drawReaction() : period;
    scheduler.schedule([this](float dt) { tick(dt); }, this, 0, engine::Scheduler::REPEAT_FOREVER, 0, false, kTimer);
}

double Autoplay::drawReaction() {
    if (!_model.reaction) return 0.4;
    // Box-Muller on the game's generator: a normal draw for the log-normal's exponent.
    auto& rnd = engine::Random::getInstance();
    const double u1 = 1.0 - rnd.nextReal(), u2 = rnd.nextReal();
    const double normal = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    return *_model.reaction * std::exp(_model.spread * normal);
}

bool Autoplay::calm() const {
    if (runningTalk()) return false;
    MainGame* game = MainGame::getRunning();
    if (!game || !game->isTouchReady() || game->isEventRunning()) return false;
    if (game->getDialogContainer() && game->getDialogContainer()->getChildrenCount() > 0) return false;
    // A dialog shown with priority sits on the scene beside the game layer.
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    return scene && scene->getChildrenCount() == 1;
}

bool Autoplay::hasRead(const void* text, const std::string& key, int number, int length) {
    if (_model.readCps <= 0) return true;
    // A label of a later line may take the freed place of an earlier one: the text's key and line
    // number tell them apart, and forget() drops the text once none is on screen.
    if (text != _readText || number != _readNumber || key != _readKey) {
        _readText = text;
        _readNumber = number;
        _readKey = key;
        _readSince = _clock;
    }
    return _clock - _readSince >= length / _model.readCps;
}

void Autoplay::tick(float dt) {
    _clock += dt;
    if (_quitting) return;
    if (_model.untilEnding) {
        MainGame* game = MainGame::getRunning();
        if (game && game->isAfterEnding() && game->isTouchReady()) {
            engine::log("Autoplay: back in the main scene after the ending at %.1f s; quitting", _clock);
            _quitting = true;
            engine::Director::getInstance().end();
            return;
        }
    }
    if (_model.session && _clock >= *_model.session && calm()) {
        engine::log("Autoplay: session over at %.1f s; quitting", _clock);
        _quitting = true;
        engine::Director::getInstance().end();
        return;
    }
    _wait -= dt;
    if (_wait > 0) return;
    const int before = _taps + _swipes;
    act();
    // Looking costs nothing; an action is followed by the next reaction time.
    _wait = _taps + _swipes != before ? drawReaction() : 0.1;
}

void Autoplay::stop() {
    if (!_running) return;
    _running = false;
    engine::Director::getInstance().getScheduler().unschedule(kTimer, this);
}

void Autoplay::tap(engine::Vec2 at) {
    auto& ed = engine::EventDispatcher::getInstance();
    int id = ++_nextTouchId;
    ed.touchBegan(id, at);
    ed.touchEnded(id, at);
    ++_taps;
}

void Autoplay::swipe(engine::Vec2 from, engine::Vec2 to) {
    auto& ed = engine::EventDispatcher::getInstance();
    int id = ++_nextTouchId;
    ed.touchBegan(id, from);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) ed.touchMoved(id, from + (to - from) * (static_cast<float>(i) / kSteps));
    ed.touchEnded(id, to);
    ++_swipes;
}

bool Autoplay::talk() {
    Typewriter::TypewriterLayer* layer = runningTalk();
    if (!layer) return false;
    if (!layer->isTouchEnabled() || layer->isClosing() || !layer->getView()) return true;
    engine::Node* box = layer->getView()->getTextboxLayer();
    if (!box || !box->isVisible()) return true;
    if (_model.readCps > 0) {
        // A reader lets the line type out and reads it to the end before tapping on.
        Typewriter::TypewriterNode* text = layer->getTypewriterNode();
        engine::Label* label = text ? text->getCurrentLabel() : nullptr;
        if (label && !text->getLoadTextLineEndFlag()) {
            hasRead(label, layer->getKey(), text->getLineIndex(), label->getStringLength());
            return true;
        }
        if (label && !hasRead(label, layer->getKey(), text->getLineIndex(), label->getStringLength())) return true;
    }
    for (engine::Node* child : box->getChildren()) {
        if (auto* control = dynamic_cast<engine::Control*>(child)) {
            engine::Size size = control->getContentSize();
            tap(control->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            break;
        }
    }
    return true;
}

bool Autoplay::story() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return false;
    for (engine::Node* child : scene->getChildren()) {
        auto* pages = dynamic_cast<PagedTextLayer*>(child);
        if (!pages) continue;
        // Each tap completes a text or goes on, as a reader taps through; a reader with a
        // reading speed lets it type out and reads it first.
        if (_model.readCps > 0) {
            engine::Label* label = pages->getTextLabel();
            const int number = static_cast<int>(pages->getTextCounter());
            const std::string key = "pages";
            if (label && (pages->isTextShowing() || !hasRead(label, key, number, label->getStringLength()))) {
                hasRead(label, key, number, label->getStringLength());
                return true;
            }
        }
        if (pages->canTouch()) {
            engine::Size win = engine::Director::getInstance().getWinSize();
            tap({win.width / 2, win.height / 2});
        }
        return true;
    }
    return false;
}

bool Autoplay::tutorialButton(MainGame* game) {
    SubMessage* hints = game->getSubMessage();
    if (!hints || !hints->isVisible() || !hints->getBtnTutorial() || !hints->getBtnTutorial()->isVisible())
        return false;
    // A player looks where the arrow points before going on.
    for (engine::Node* n : game->getChildren())
        if (dynamic_cast<common::HelpArrow*>(n)) return true;
    engine::ControlButton* button = hints->getBtnTutorial();
    engine::Size size = button->getContentSize();
    tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return true;
}

void Autoplay::act() {
    if (story()) return;
    MainGame* game = MainGame::getRunning();
    engine::Node* dialogs = game ? game->getDialogContainer() : nullptr;
    const bool dialogOpen = dialogs && dialogs->getChildrenCount() > 0;
    // A dialog lies above a conversation of the field (the container's z-order is the higher)
    // and takes its taps, so it goes first: the recommendation, say, opened just before a
    // sub-story began.
    if (!dialogOpen && talk()) return;
    // No text is being read: a later one is new even at a freed label's address.
    if (!runningTalk()) _readText = nullptr;
    if (!game || !game->isTouchReady()) return;
    if (dialogOpen) {
        // A dialog that shows a button (a close button, say) closes only by it; a message dialog
        // closes on a tap anywhere once it has opened.
        engine::Node* dialog = dialogs->getChildren().back();
        // A question is answered by a seeded draw, so long runs take every branch.
        if (auto* choice = dynamic_cast<EvolutionChoiceDialog*>(dialog)) {
            engine::Control* answer = nullptr;
            const std::string form = common::DataManager::getInstance()->getMainCharacterKey().asString();
            if (auto told = _model.answers.find(form); told != _model.answers.end()) {
                for (int i = 0; i < 2; ++i)
                    if (choice->getChoice(i) && choice->getChoice(i)->getTag() == told->second)
                        answer = choice->getChoice(i);
                if (!answer) {
                    engine::log("Autoplay: the question of form %s has no choice of branch %d; none taken",
                                form.c_str(), told->second);
                    return;
                }
            } else {
                answer = choice->getChoice(engine::Random::getInstance().nextInt(0, 1));
            }
            if (answer && answer->isVisible() && answer->isEnabled()) {
                engine::Size size = answer->getContentSize();
                tap(answer->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            }
            return;
        }
        std::vector<engine::Control*> buttons;
        pressableButtons(dialog, buttons);
        if (!buttons.empty()) {
            // While a dialog stays open its buttons are pressed twice each in turn: a question
            // in two steps (the restart after a clear) is confirmed, and a button that does not
            // close the dialog (a share) gives way to the others.
            if (dialog != _dialog) {
                _dialog = dialog;
                _dialogPresses = 0;
            }
            engine::Control* button = buttons[static_cast<std::size_t>(_dialogPresses++ / 2) % buttons.size()];
            engine::Size size = button->getContentSize();
            tap(button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
            return;
        }
        engine::Size win = engine::Director::getInstance().getWinSize();
        tap({win.width / 2, win.height / 2});
        return;
    }
    if (tutorialButton(game)) return;
    std::vector<engine::Node*> prey, items;
    for (engine::Node* n : game->getChildren()) {
        if (!n->isVisible()) continue;
        if (n->getTag() == MainGameContract::kTagEnemy) prey.push_back(n);
        else if (n->getTag() == MainGameContract::kTagExpItem && n->getNumberOfRunningActions() <= 1)
            items.push_back(n);
    }
    auto& rnd = engine::Random::getInstance();
    if (!items.empty()) {
        engine::Node* item = items[static_cast<std::size_t>(rnd.nextInt(0, static_cast<int>(items.size()) - 1))];
        engine::Vec2 p = game->convertToWorldSpace(item->getPosition());
        swipe(p - engine::Vec2(40, 0), p + engine::Vec2(40, 0));
        return;
    }
    if (!prey.empty()) {
        engine::Node* enemy = prey[static_cast<std::size_t>(rnd.nextInt(0, static_cast<int>(prey.size()) - 1))];
        tap(game->convertToWorldSpace(enemy->getPosition()));
    }
}
