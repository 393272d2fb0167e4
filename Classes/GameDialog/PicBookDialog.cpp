/*
 * Shows a grid of prey or a column of story stills in one shared node, _scrollPosition, and hides
 * that node while a detail page or an extra picture is up. onTab() refills the node. A tap on a
 * prey runs setCharaDetails(), which stores the prey's number, picture path and defeat count;
 * onOmake() and onSNS() later work from these. _view records an open extra, so that onBack() goes
 * back one step at a time. onTab(), onOmake(), onBack() and onSNS() do nothing until isReady(),
 * which a timer started after the entry transition turns on.
 */
#include "Classes/GameDialog/PicBookDialog.h"

#include <cstdio>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/SimFunc.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/GeneralDialogCreator.h"
#include "Classes/Platform/AppShare.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "Classes/Still/StillLayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

using engine::Value;
using engine::ValueMap;

namespace {

// A null sender, or one that is not a node, gives -1, which matches none of the tags 1 and 2
// tested by the handlers.
int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

bool hasKey(const ValueMap& map, const char* key) { return map.count(key) != 0; }

// fmt must take a string and then an int, in that order. Text beyond 255 characters is cut off.
std::string format(const char* fmt, const std::string& s, int n) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, s.c_str(), n);
    return buf;
}

// The two extra pictures of one prey, each with the label sent to analytics when it is viewed.
struct Extra {
    int prey;
    const char* picture1;
    const char* label1;
    const char* picture2;
    const char* label2;
};

constexpr Extra kExtras[] = {
    {4, "omake_01_taka.png", "prof_takaharu", "omake_02_taka.png", "still_takaharu"},
    {5, "omake_01_haruka.png", "prof_haruka", "omake_02_haruka.png", "still_haruka"},
    {6, "omake_01_haruto.png", "prof_haruto", "omake_02_haruto.png", "still_haruto"},
};

const engine::Color3B kGreyTint{100, 100, 100};

}  // namespace

// Either output may be null when the caller does not need it, and both stay untouched when false
// is returned. Prey 5 with extra 1 gives "omake_01_haruka.png" and "prof_haruka"; any extra other
// than 1 is taken as the second.
bool PicBookDialog::extraOf(int preyNumber, int extra, std::string* picture, std::string* label) {
    for (const Extra& e : kExtras) {
        if (e.prey != preyNumber) continue;
        if (picture) *picture = extra == 1 ? e.picture1 : e.picture2;
        if (label) *label = extra == 1 ? e.label1 : e.label2;
        return true;
    }
    return false;
}

PicBookDialog::PicBookDialog() {
    bindMember("scrollPosition", _scrollPosition);
    bindMember("charaFrame", _charaFrame);
    bindMember("stillFrame", _stillFrame);
    bindMember("charaNameBase", _charaNameBase);
    bindMember("charaImage", _charaImage);
    bindMember("stars", _stars);
    bindMember("charaText", _charaText);
    bindMember("tapCountText", _tapCountText);
    // These two names belong to nodes, not to handlers: presses arrive through the selector
    // "onOmake", which tells the extras apart by the sender's tag.
    bindMember("onOmake01", _omake01);
    bindMember("onOmake02", _omake02);
    bindMember("omakeLock01", _omakeLock01);
    bindMember("omakeLock02", _omakeLock02);
    bindMember("profPos", _profPos);
    bindMember("stillPos", _stillPos);
    bindSelector("onTab", &PicBookDialog::onTab);
    bindSelector("onClose", &PicBookDialog::onClose);
    bindSelector("onBack", &PicBookDialog::onBack);
    bindSelector("onOmake", &PicBookDialog::onOmake);
    bindSelector("onSNS", &PicBookDialog::onSNS);
    releaseSpriteSheetOnDestroy(kCommonSheet);
}

// Only the order of the two frames relative to each other marks the active tab: the higher one is
// drawn over the other. onTab() uses -1 and -2 for the same purpose.
void PicBookDialog::setTabOrder(int chara, int still) {
    if (_charaFrame) _charaFrame->setLocalZOrder(chara);
    if (_stillFrame) _stillFrame->setLocalZOrder(still);
}

void PicBookDialog::onEnter() {
    SceneDialog::onEnter();
    if (_tab == 1) setTabOrder(1, 0);
    else setTabOrder(0, 1);
    cascadeDialogBase();
    if (_charaText) {
        _charaText->setBMFontFilePath("fonts/orvaneFont.fnt");
        _charaText->setDimensions(440, 0);
        _charaText->setScale(0.45f);
        _charaText->setLineHeight(37);
    }
    if (_tapCountText) _tapCountText->setBMFontFilePath("fonts/orvaneFont.fnt");
    // The dialog always starts with the prey grid. It comes after the base class's onEnter()
    // because it fills a node bound from the scene file.
    setCharaScrollContents();
}

void PicBookDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    if (_animate) {
        if (engine::Sprite* base = getDialogBase()) {
            // The opening action only names its end values, scale 1.0 and opacity 255, so the
            // start has to be set here or nothing would seem to move.
            base->setScale(0.9f);
            base->setOpacity(0);
            base->runAction(createFadeInShowAdAction("inters_zukan"));
        }
    }
    // The timer runs whether or not the opening is animated; without it the handlers that test
    // isReady() would stay dead.
    runAction(engine::Sequence::create(engine::DelayTime::create(kReadyDelay),
                                       engine::CallFunc::create([this] { setReady(true); })));
}

void PicBookDialog::setCharaScrollContents() {
    // The icon sheet must be loaded first, since the buttons below are created from its frame
    // names.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kIconSheet, kIconTexture);
    if (!_scrollPosition) {
        engine::log("PicBookDialog: no \"scrollPosition\"; the prey grid is not shown");
        return;
    }
    _scrollPosition->removeAllChildren();
    const engine::ValueVector prey = engine::FileUtils::getInstance().getValueVectorFromFile(kPreyFile);
    // Rows are numbered from the bottom, so the first prey gets the highest row. With 7 prey top
    // is 7 / 3 + 1 = 3, and the rows run 3, 2, 1.
    const int top = static_cast<int>(prey.size()) / 3 + 1;
    for (std::size_t i = 0; i < prey.size(); ++i) {
        // The position comes from the index in the list, so a skipped entry leaves its cell empty
        // and the others keep their places.
        if (prey[i].getType() != Value::Type::MAP) continue;
        const ValueMap entry = prey[i].asValueMap();
        const std::string rarity = engine::valueAt(entry, "rarity").asString();
        const int no = engine::valueAt(entry, "no").asInt();
        const bool special = rarity == "rare" || rarity == "sp_rare";
        // Ordinary prey are open from the start; only "rare" and "sp_rare" ones depend on
        // haveEnemy().
        const bool open =
            !special || common::DataManager::getInstance()->haveEnemy(engine::valueAt(entry, "key").asString());
        const std::string frame = open
                                      ? format("%s_icon_no%02d.png", rarity, no)
                                      : (rarity == "rare" ? "enemy_rare_icon_lock.png" : "enemy_sp_rare_icon_lock.png");
        engine::Button* button = engine::Button::create(frame);
        if (!button) continue;
        button->setTag(no);
        button->setEnabled(open);
        const int column = static_cast<int>(i % 3);
        const int row = top - static_cast<int>(i / 3);
        const engine::Size size = button->getContentSize();
        // Half the button's size is added or taken away so that the cell fixes the left and top
        // edges, whatever the picture's size. With 7 prey, index 4 is in column 1, row 2: left
        // edge 20 + 150 = 170, top edge 338 - 80 = 258.
        button->setPosition(20 + 150 * column + size.width / 2, 169 * row - 80 - size.height / 2);
        // entry is captured by value because it is local to this pass of the loop and the tap
        // comes much later.
        button->addTouchEventListener([this, entry](engine::Ref*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::ENDED) setCharaDetails(entry);
        });
        _scrollPosition->addChild(button);
    }
}

// Fills the detail page from one entry of the prey list. It leaves _view alone: coming from the
// grid, onBack() falls into its list branch, which is the right step back.
void PicBookDialog::setCharaDetails(const ValueMap& prey) {
    _preyNumber = engine::valueAt(prey, "no").asInt();
    engine::log("PicBookDialog::setCharaDetails classId:%d", _preyNumber);
    runTimeline("DataileTimeline");
    if (_scrollPosition) _scrollPosition->setVisible(false);

    char name[64];
    std::snprintf(name, sizeof name, "name_no%d.png", _preyNumber);
    if (_charaNameBase) _charaNameBase->setSpriteFrame(name);

    const std::string rarity = engine::valueAt(prey, "rarity").asString();
    char path[160];
    std::snprintf(path, sizeof path, "ccbResources/PicBookDialog/EnemyDetail/Character/%s_no%02d.png", rarity.c_str(),
                  _preyNumber);
    // Kept beyond this call, because onSNS() shares the picture of the prey shown last.
    _detailPicture = path;
    if (_charaImage) {
        // The cache is asked before the file is loaded. If both fail, the sprite keeps what it had
        // and the path is logged.
        engine::Texture2D* texture = engine::TextureCache::getInstance().getTextureForKey(_detailPicture);
        if (!texture) texture = engine::TextureCache::getInstance().addImage(_detailPicture);
        if (texture) {
            _charaImage->setTexture(texture);
            const engine::Size size = texture->getContentSize();
            // The rect follows the new texture, as the pictures of different prey may differ in
            // size.
            _charaImage->setTextureRect(engine::Rect(0, 0, size.width, size.height));
            _charaImage->setVisible(true);
        } else {
            engine::log("PicBookDialog: no picture \"%s\"", _detailPicture.c_str());
        }
    }

    char countKey[96];
    std::snprintf(countKey, sizeof countKey, common::DataManager::kTapCountKeyFormat,
                  engine::valueAt(prey, "key").asString().c_str());
    // Read afresh each time a prey is opened, with 0 for one never counted. onOmake() compares
    // this stored number, so the page and the handler agree on what is unlocked.
    _defeatCount = engine::UserDefault::getInstance().getIntegerForKey(countKey, 0);
    char count[32];
    std::snprintf(count, sizeof count, "%d 回", _defeatCount);
    if (_tapCountText) _tapCountText->setString(count);

    if (hasKey(prey, "star") && _stars) {
        const int star = engine::valueAt(prey, "star").asInt();
        // Each slot's tag is its rank and its child tagged 1 is the filled star. With star 3 the
        // slots tagged 1 to 3 are filled and higher ones are not; the fill is switched off as well
        // as on, since the page is reused for other prey.
        for (engine::Node* slot : _stars->getChildren())
            if (engine::Node* filled = slot->getChildByTag(1)) filled->setVisible(star >= slot->getTag());
    }
    if (hasKey(prey, "description") && _charaText)
        _charaText->setString(engine::valueAt(prey, "description").asString());

    // All four extra nodes are switched for each prey, so those of an "sp_rare" prey do not linger
    // on the page of another.
    const bool special = rarity == "sp_rare";
    for (engine::Node* n :
         {static_cast<engine::Node*>(_omake01.get()), static_cast<engine::Node*>(_omake02.get()),
          static_cast<engine::Node*>(_omakeLock01.get()), static_cast<engine::Node*>(_omakeLock02.get())})
        if (n) n->setVisible(special);
    if (!special) return;
    const bool open1 = _defeatCount >= kExtra1Count;
    const bool open2 = _defeatCount >= kExtra2Count;
    // A locked extra is only tinted, not disabled: its press must still reach onOmake(), which
    // then opens the dialog for the locked extra.
    if (_omake01) _omake01->setColor(open1 ? engine::Color3B::WHITE : kGreyTint);
    if (_omakeLock01) _omakeLock01->setVisible(!open1);
    if (_omake02) _omake02->setColor(open2 ? engine::Color3B::WHITE : kGreyTint);
    if (_omakeLock02) _omakeLock02->setVisible(!open2);
}

void PicBookDialog::onOmake(engine::Ref* sender) {
    if (!isReady()) return;
    engine::log("PicBookDialog::onOmake");
    common::Sounds::playSE("Sounds/button00.mp3");
    const int tag = tagOf(sender);
    // Any tag but 1 is measured against the second count here, but only tags 1 and 2 go on to use
    // the result.
    const bool open = tag == 1 ? _defeatCount >= kExtra1Count : _defeatCount >= kExtra2Count;
    if (tag == 1 || tag == 2) {
        if (!open) {
            ModalLayer::open(GeneralDialogCreator::createLayer(tag == 1 ? "open_omake01" : "open_omake02"));
        } else {
            std::string picture, label;
            if (!extraOf(_preyNumber, tag, &picture, &label)) {
                // Only three prey have extras; another number has nothing to show.
                engine::log("PicBookDialog::onOmake: prey %d has no extra %d; nothing is shown", _preyNumber, tag);
            } else {
                // _view is set only when an extra is really shown. In the locked case and for a
                // prey without extras it stays as it was, so the next back press does not expect
                // an extra page.
                _view = tag == 1 ? kExtra1 : kExtra2;
                runTimeline(tag == 1 ? "profTimeline" : "stillTimeline");
                if (engine::Sprite* pos = tag == 1 ? _profPos.get() : _stillPos.get()) pos->setSpriteFrame(picture);
                Ext::GoogleAnalytics::trackEvent("PicBook", "Omake", label, 0);
            }
        }
    }
    if (_scrollPosition) _scrollPosition->setVisible(false);
}

void PicBookDialog::onBack(engine::Ref*) {
    if (!isReady()) return;
    engine::log("PicBookDialog::onBack");
    common::Sounds::playSE("Sounds/cancell.mp3");
    // From an extra the first press returns to the detail page and sets kDetailBack; the second
    // finds no extra open and returns to the list, where the shared node becomes visible again.
    if (_view == kExtra1 || _view == kExtra2) {
        _view = kDetailBack;
        runTimeline("DataileTimeline");
        if (_scrollPosition) _scrollPosition->setVisible(false);
    } else {
        _view = kList;
        runTimeline("Default Timeline");
        if (_scrollPosition) _scrollPosition->setVisible(true);
    }
}

void PicBookDialog::onTab(engine::Ref* sender) {
    // While the second extra is open the tabs do not respond; it has to be left through onBack().
    if (!isReady() || _view == kExtra2) return;
    engine::log("PicBookDialog::onTab");
    runTimeline("Default Timeline");
    if (_scrollPosition) _scrollPosition->setVisible(true);
    // Every list is view 1, so a later detail's back goes to the list.
    _view = kList;
    const int tab = tagOf(sender);
    // Pressing the current tab on a detail page still brings the list back, as the lines above
    // have run; only the sound and the refill are skipped.
    if (tab == _tab) return;
    _tab = tab;
    common::Sounds::playSE("Sounds/button00.mp3");
    if (tab == 1) {
        setTabOrder(-1, -2);
        setCharaScrollContents();
    } else if (tab == 2) {
        setTabOrder(-2, -1);
        setStillScrollContents();
    } else {
        setTabOrder(0, 0);
    }
}

// Refills the shared node with a scrolling column of stills and, as a by-product, stores whether
// all of them are open.
void PicBookDialog::setStillScrollContents() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kStillSheet, kStillTexture);
    if (!_scrollPosition) {
        engine::log("PicBookDialog: no \"scrollPosition\"; the still column is not shown");
        return;
    }
    _scrollPosition->removeAllChildren();
    _stillScrollView = engine::ScrollView::create(engine::Size(kStillViewWidth, kStillViewHeight));
    _stillScrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    _stillScrollView->setBounceable(true);
    // Anchored at its top left corner and placed at the parent's height, the view hangs down from
    // the parent's top edge.
    _stillScrollView->setAnchorPoint(engine::Vec2(0, 1));
    _stillScrollView->setPosition(0, _scrollPosition->getContentSize().height);
    _scrollPosition->addChild(_stillScrollView.get());

    const ValueMap all = engine::FileUtils::getInstance().getValueMapFromFile(kStillFile);
    auto it = all.find("storyStill");
    // A missing or wrongly typed "storyStill" entry gives an empty list instead of a failed
    // conversion.
    const engine::ValueVector stills = it != all.end() && it->second.getType() == Value::Type::VECTOR
                                           ? it->second.asValueVector()
                                           : engine::ValueVector{};
    const int n = static_cast<int>(stills.size());
    _stillScrollView->setContentSize(engine::Size(kStillViewWidth, kStillRow * n + 157));
    int opened = 0;
    for (int i = 0; i < n; ++i) {
        if (stills[static_cast<std::size_t>(i)].getType() != Value::Type::MAP) continue;
        const ValueMap& entry = stills[static_cast<std::size_t>(i)].asValueMap();
        const std::string key = engine::valueAt(entry, "key").asString();
        // The mere presence of "default_open" opens a still; its value is not read.
        const bool open = hasKey(entry, "default_open") || common::DataManager::getInstance()->openedStory(key);
        engine::log(open ? "ストーリー解放:%s" : "ストーリーみてない:%s", key.c_str());
        // Counted before the button is created, so a missing picture does not affect the
        // completion flag.
        if (open) ++opened;
        engine::Button* button =
            engine::Button::create(open ? engine::valueAt(entry, "stillBtnPath").asString() : "str_bt_lock.png");
        if (!button) continue;
        button->setTag(engine::valueAt(entry, "no").asInt());
        button->setEnabled(open);
        const engine::Size size = button->getContentSize();
        // The content's origin is at the bottom, so the first still gets the largest height. With
        // 3 stills the top edges are at 4, 3 and 2 times kStillRow.
        button->setPosition(5 + size.width / 2, kStillRow * (n + 1 - i) - size.height / 2);
        // key is captured by value, since the loop's string is gone by the time of the tap.
        button->addTouchEventListener([this, key](engine::Ref*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::ENDED) openStill(key);
        });
        _stillScrollView->addChild(button);
    }
    engine::log("openCnt:%d afterBtnCnt:%d", opened, n);
    // n also counts entries skipped for not being maps, so one such entry keeps the flag false.
    common::DataManager::getInstance()->setCompStory(opened == n);
}

// The viewer becomes a child of this dialog and is given the dialog itself. kViewerTag serves both
// as its drawing order and as its tag.
void PicBookDialog::openStill(const std::string& key) {
    engine::log("keyPath:%s", key.c_str());
    Still::StillLayer* viewer = Still::StillLayer::create(this, Still::StillLayer::kScriptFile, key);
    if (viewer) addChild(viewer, kViewerTag, kViewerTag);
}

void PicBookDialog::onSNS(engine::Ref* sender) {
    if (!isReady()) return;
    engine::log("PicBookDialog::__onSns tag[%d]", tagOf(sender));
    ext::AppShare::showShareCharaDialog(common::CommFunc::getShareText(), 0, _detailPicture);
}

// Does not wait for isReady(), so the book can be closed while it is still opening.
void PicBookDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    common::SimFunc::checkDailyBonus();
    hide();
}

// Only logs: a tap beside the buttons does not close the book.
void PicBookDialog::onTouchEnded(engine::Touch*) { engine::log("PicBookDialog::onTouchEnded"); }
