/*
 * Builds a scrolling list of stories once, on the first entry, and then answers taps on it. Each
 * usable entry of the stories file becomes an icon whose name holds the conversation key and whose
 * tag holds the story number. A tap on an icon uses these two values to make a conversation layer
 * on top of the list, and that layer's end handler either moves on to an ending scene or restarts
 * the game music. The prologue button leaves for the opening scene instead.
 */
#include "Classes/GameDialog/StoryDialog.h"

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/Common/Typewriter/TypewriterLayer.h"
#include "Classes/Ending.h"
#include "Classes/Opening.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"

namespace {

// Returns a pointer into the map itself, so it is usable only while the entry lives. Null means
// that the key is absent, which lets callers tell a missing key from one with a false or empty
// value.
const engine::Value* field(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? nullptr : &it->second;
}

}  // namespace

StoryContents::StoryContents() { bindMember("StoryButton", _storyButton); }

StoryDialog::StoryDialog() {
    bindMember("scrollPosition", _scrollPosition);
    bindSelector("onClose", &StoryDialog::onClose);
    bindSelector("onMetaps", &StoryDialog::onMetaps);
    releaseSpriteSheetOnDestroy(kSheet);
    releaseTextureOnDestroy(kLinePicture);
}

StoryDialog::~StoryDialog() = default;

void StoryDialog::onEnter() {
    SceneDialog::onEnter();
    observe(Notify::kTextBoxEnd, &StoryDialog::textBoxEnd);
    // A later entry keeps the first list; building again would hang a second scroll view on the
    // same node and point _icons at the new icons.
    if (!_built) setScrollContents();
    // After the list is built, so its icons and line fade in with the frame.
    cascadeDialogBase();
}

void StoryDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInShowAdAction(kOpeningSlot));
}

// Makes the whole dialog visible again when Notify::kTextBoxEnd arrives; onEnter registers it.
void StoryDialog::textBoxEnd(engine::Ref*) { setVisible(true); }

engine::Button* StoryDialog::getIcon(int no) const {
    auto it = _icons.find(no);
    return it == _icons.end() ? nullptr : it->second;
}

// Works in three steps: the scroll view with the prologue and the line, then one icon for each
// usable entry, then the totals. Missing layout pieces are logged or skipped and do not stop the
// count, so the stored completion state depends on the entries and not on what could be drawn.
void StoryDialog::setScrollContents() {
    _built = true;
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile(kSheet, kTexture);
    engine::Sprite* base = getDialogBase();
    const float width = base ? base->getContentSize().width : 0;

    _scrollView = engine::ScrollView::create(engine::Size{width, kScrollHeight});
    _scrollView->setPosition(kScrollX, 0);
    // Anchored at its top left corner, so the view hangs down from the origin of the scroll
    // position node.
    _scrollView->setAnchorPoint(engine::Vec2(0, 1));
    _scrollView->setBounceable(true);
    _scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);

    const engine::ValueVector stories = engine::FileUtils::getInstance().getValueVectorFromFile(kStoriesFile);
    // Shows the top, where the prologue is.
    _scrollView->setContentSize(engine::Size{width, kContainerHeight});

    _prologue = engine::Button::create("prologue_on.png");
    if (_prologue) {
        _prologue->setAnchorPoint(engine::Vec2(0.5f, 1));
        // With y growing upwards, a top anchor at the container's full height of 2300 puts the
        // button against the upper edge.
        _prologue->setPosition(width / 2, kContainerHeight);
        _prologue->setTag(kPrologueTag);
        _prologue->addTouchEventListener(
            [this](engine::Ref* sender, engine::Button::TouchEventType type) { onOpening(sender, type); });
        _scrollView->addChild(_prologue);
    }

    // The template is never added to the scene, so this reference keeps it alive. The slots
    // pointer below points into it and is used until the loop ends.
    engine::RefPtr<StoryContents> places(
        engine::SceneFile::readAs<StoryContents>(StoryContents::kSceneFile, StoryContents::kClassName));
    if (StoryLine* line = engine::SceneFile::readAs<StoryLine>(StoryLine::kSceneFile, StoryLine::kClassName)) {
        line->setPosition(width / 2, kContainerHeight);
        line->setAnchorPoint(engine::Vec2(0.5f, 1));
        // The order of -1 draws the line behind the prologue button and the icons, which are added
        // with the default order.
        _scrollView->addChild(line, -1);
    }
    engine::Layer* slots = places ? places->getStoryButton() : nullptr;
    if (!slots) engine::log("StoryDialog: no placeholders (%s); no story is shown", StoryContents::kSceneFile);

    _openedCount = 0;
    _storyCount = 0;
    int index = 0;
    for (const engine::Value& item : stories) {
        // Counted from 1 and raised before any entry is skipped, so the number in a log message is
        // the entry's place in the file.
        ++index;
        if (item.getType() != engine::Value::Type::MAP) {
            engine::log("StoryDialog: %s: entry %d is not a dictionary; it is left out", kStoriesFile, index);
            continue;
        }
        const engine::ValueMap& entry = item.asValueMap();
        const char* missing = nullptr;
        // Keeps the first missing key only: an entry without "key" and "text_key" is reported for
        // "key". Entries that pass have all four, which is why the code below and
        // __createMainCharaButton use field() on them without a null check.
        for (const char* key : {"no", "key", "text_key", "storyMainKey"})
            if (!missing && !field(entry, key)) missing = key;
        if (missing) {
            // Content never does this (the content lint checks it); the rest of the list still shows.
            engine::log("StoryDialog: %s: entry %d has no \"%s\"; it is left out", kStoriesFile, index, missing);
            continue;
        }
        const std::string key = field(entry, "key")->asString();
        // Only the presence of "default_open" counts, so an entry that holds it with the value
        // false is open too. The saved state is asked only when the key is absent.
        const bool open =
            field(entry, "default_open") != nullptr || common::DataManager::getInstance()->openedStory(key);
        engine::Button* icon = __createMainCharaButton(entry, open);
        const int no = field(entry, "no")->asInt();
        engine::Node* slot = slots ? slots->getChildByTag(no) : nullptr;
        // An icon needs a placeholder tagged with its story number; without one it is neither
        // placed nor put in _icons, and getIcon returns null for that number.
        if (icon && slot) {
            icon->addTouchEventListener(
                [this](engine::Ref* sender, engine::Button::TouchEventType type) { onIcon(sender, type); });
            // The placeholder's position in its own layer is used directly as a position in the
            // scroll container, so both must share the same origin. A placeholder at (100, 2000)
            // puts the icon at (107, 2000).
            icon->setPosition(slot->getPosition().x + kIconOffsetX, slot->getPosition().y);
            _scrollView->addChild(icon);
            _icons[no] = icon;
        }
        // Counted whether or not an icon was placed, while entries skipped above count on neither
        // side. With 20 usable entries, 19 open ones store false and 20 store true.
        if (open) ++_openedCount;
        ++_storyCount;
    }
    engine::log("openCnt:%d afterBtnCnt:%d", _openedCount, _storyCount);
    common::DataManager::getInstance()->setCompStory(_openedCount >= _storyCount);
    if (_scrollPosition) _scrollPosition->addChild(_scrollView.get());
    else engine::log("StoryDialog: no \"scrollPosition\"; the story list is not shown");
}

// Makes the frame, then lays a picture or a lock in its middle. The entry must already have passed
// the key check in setScrollContents. Returns null when the frame cannot be made, and the caller
// then still counts the story.
engine::Button* StoryDialog::__createMainCharaButton(const engine::ValueMap& entry, bool open) {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSheet, kTexture);
    const bool mainStory = field(entry, "storyMainKey")->asBool();
    const std::string key = field(entry, "key")->asString();
    engine::Button* icon = engine::Button::create(mainStory ? "story_icon.png" : "story2_icon.png");
    if (!icon) return nullptr;
    // The name and the tag are the only link from the icon back to its entry: onIcon reads the
    // conversation key and the story number from them.
    icon->setName(field(entry, "text_key")->asString());
    icon->setTag(field(entry, "no")->asInt());
    // Stays empty for an open story without an image; that icon remains enabled and can still be
    // tapped.
    std::string picture;
    if (open) {
        engine::log("ストーリー解放:%s", key.c_str());
        if (const engine::Value* image = field(entry, "image_path")) picture = image->asString();
        else
            engine::log("StoryDialog: %s: the open story \"%s\" has no \"image_path\"; its icon shows no picture",
                        kStoriesFile, key.c_str());
        icon->setEnabled(true);
    } else {
        engine::log("ストーリーみてない:%s", key.c_str());
        picture = mainStory ? "story_lock.png" : "story2_lock.png";
        icon->setEnabled(false);
    }
    if (!picture.empty()) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(picture)) {
            const engine::Size size = icon->getContentSize();
            // A child is placed from its parent's lower left corner, so half the icon's size
            // centres the picture.
            sprite->setPosition(size.width / 2, size.height / 2);
            icon->addChild(sprite);
        }
    }
    return icon;
}

void StoryDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    common::SimFunc::checkDailyBonus();
    hide();
}

void StoryDialog::onMetaps(engine::Ref*) { common::Sounds::playSE("Sounds/button00.mp3"); }

void StoryDialog::onOpening(engine::Ref*, engine::Button::TouchEventType type) {
    // The listener receives the other touch phases as well; acting on them would start the scene
    // change before the finger is lifted.
    if (type != engine::Button::TouchEventType::ENDED) return;
    common::Sounds::playSE("Sounds/button00.mp3");
    hide();
    engine::Director::getInstance().replaceScene(Opening::createScene());
}

// Replays the conversation named by the icon. When the layer cannot be made, the list stays as it
// was after the tap sound.
void StoryDialog::onIcon(engine::Ref* sender, engine::Button::TouchEventType type) {
    if (type != engine::Button::TouchEventType::ENDED) return;
    auto* icon = dynamic_cast<engine::Node*>(sender);
    if (!icon) return;
    common::Sounds::playSE("Sounds/button00.mp3");
    auto* talk = Typewriter::TypewriterLayer::create(this, Typewriter::TypewriterLayer::kScriptFile, icon->getName(),
                                                     icon->getTag());
    if (!talk) {
        engine::log("StoryDialog: the conversation \"%s\" could not be made", icon->getName().c_str());
        return;
    }
    // Set before the layer is added, so the handler is in place when the conversation enters the
    // scene.
    talk->setTextAllLoadEndHandler(&StoryDialog::__textBoxIcon);
    addChild(talk, kTalkZ, kTalkTag);
}

void StoryDialog::__textBoxIcon(engine::Node* talk) {
    // A null node gives 0, which lies outside the ending range and so leads to the music branch.
    const int tag = talk ? talk->getTag() : 0;
    if (tag >= kFirstEndingStory && tag <= kLastEndingStory) {
        // Maps the story number to an ending counted from 1: 13 - 12 + 1 gives ending 2.
        const int ending = tag - kFirstEndingStory + 1;
        engine::Director::getInstance().replaceScene(Ending::createScene(ending, false));
        // Leaves before the music call, so the game music is not started while the scene is being
        // replaced.
        return;
    }
    common::Sounds::playBgm("Sounds/game.mp3", true);
}
