/*
 * Shows one entry of the cross-promotion list and opens its address when tapped. Entering the
 * dialog draws the entry into _entry, which then feeds both the picture and onRecommend, so what
 * is opened belongs to what is shown. The item button opens another dialog on top, and a
 * notification from that item's use hides this one.
 */
#include "Classes/GameDialog/RecommendDialog.h"

#include <algorithm>
#include <cctype>

#include "Classes/Ads/TeamAds.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "Classes/GameDialog/ItemUseDialogCreator.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "Classes/Platform/OpenUrl.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {}  // namespace

RecommendDialog::RecommendDialog() {
    bindMember("useControl", _useControl);
    bindMember("recommendControl", _recommendControl);
    bindMember("osusumeImage", _osusumeImage);
    bindSelector("onClose", &RecommendDialog::onClose);
    bindSelector("onUseItem", &RecommendDialog::onUseItem);
    bindSelector("onMetaps", &RecommendDialog::onMetaps);
    bindSelector("onRecommend", &RecommendDialog::onRecommend);
    releaseSpriteSheetOnDestroy(kSheet);
}

void RecommendDialog::onEnter() {
    SceneDialog::onEnter();
    observe(Notify::kItemUseEnemyAppear, &RecommendDialog::__enemyAppear);
    // Drawn before __showPicture, which reads the picture's name and source from _entry.
    _entry = Ads::TeamAds::getInstance().TeamAdsListText();
    __showPicture();
    cascadeDialogBase();
}

void RecommendDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInShowAdAction(kAdPlacement));
}

void RecommendDialog::__showPicture() {
    const std::string name = engine::valueAt(_entry, "BigImageName").asString();
    engine::Sprite* picture = nullptr;
    auto flag = _entry.find("zipFileFlag");
    // The flag alone picks the source: a flagged entry whose archive yields no picture is not
    // looked up among the resources. An empty name skips both and ends in the fallback below.
    if (flag != _entry.end() && flag->second.asBool()) {
        engine::log("画像差し替え画像差し替え画像差し替え画像差し替え");
        if (!name.empty()) picture = Ads::TeamAds::getInstance().getZipSprite(name);
    } else if (!name.empty()) {
        const std::string file = Ads::TeamAds::kMemberFolder + name;
        if (engine::FileUtils::getInstance().isFileExist(file)) picture = engine::Sprite::create(file);
    }
    if (!picture) {
        engine::log("RecommendDialog: no picture for \"%s\"; the card is shown instead", name.c_str());
        return;
    }
    if (!_osusumeImage) return;
    // The picture fills the holder's card, centred, scaled down (never up) to fit it.
    const engine::Size slot = _osusumeImage->getContentSize();
    const engine::Size size = picture->getContentSize();
    // The smaller ratio wins, so the whole picture fits undistorted: 800 x 400 in a 400 x 300 slot
    // gives min(1, 0.5, 0.75) = 0.5, hence 400 x 200. A 200 x 100 picture stays at 1. A zero side
    // skips the division and also leaves 1.
    float scale = 1.0f;
    if (size.width > 0 && size.height > 0 && slot.width > 0 && slot.height > 0)
        scale = std::min({1.0f, slot.width / size.width, slot.height / size.height});
    picture->setScale(scale);
    picture->setPosition(engine::Vec2(slot.width / 2, slot.height / 2));
    _osusumeImage->addChild(picture);
}

void RecommendDialog::__enemyAppear(engine::Ref*) { hide(); }

void RecommendDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}

void RecommendDialog::onUseItem(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    // The Wish Lantern's dialog, before its use.
    ModalLayer::open(ItemUseDialogCreator::createLayer(ItemUseDialog::kExpAppear, ItemUseDialog::kUseBefore));
}

void RecommendDialog::onMetaps(engine::Ref*) { common::Sounds::playSE("Sounds/button00.mp3"); }

bool RecommendDialog::isOpenableAddress(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        const std::size_t n = std::char_traits<char>::length(scheme);
        if (url.size() < n) return false;
        // The cast matters because tolower is undefined for negative char values, which bytes
        // outside ASCII can be.
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("https:") || startsWith("http:");
}

void RecommendDialog::onRecommend(engine::Ref*) {
    common::Sounds::playSE("Sounds/button00.mp3");
    // The presence of the key decides, not its content: an entry with a refused "ShortURLAndroid"
    // does not fall back to "AndroidURL".
    if (_entry.count("ShortURLAndroid")) {
        const std::string url = engine::valueAt(_entry, "ShortURLAndroid").asString();
        if (isOpenableAddress(url)) Ext::OpenUrl::show(url);
        else engine::log("RecommendDialog: \"ShortURLAndroid\" is not an http or https address; nothing opened");
        return;
    }
    // Only this branch records an analytics event, labelled with the same package name that builds
    // the store address. An entry with neither key just plays the sound.
    if (_entry.count("AndroidURL")) {
        const std::string package = engine::valueAt(_entry, "AndroidURL").asString();
        Ext::OpenUrl::show(common::CommFunc::storeDetailsUrl(package));
        Ext::GoogleAnalytics::trackEvent("TeamAdsOpen", "Android", package, 0);
    }
}
