/*
 * Asks for one video and pays for it when the dialog leaves the stage. The button and the timeline
 * callback both end in requestVideo, the close notification sets the watched flag, and onExit
 * turns that flag into the present notification.
 */
#include "Classes/GameDialog/VideoDialog.h"

#include "Classes/Ads/AdManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/Sounds.h"
#include "engine/base/Log.h"
#include "engine/ui/ControlButton.h"

VideoDialog::VideoDialog() {
    bindSelector("onShowVideo", &VideoDialog::onShowVideo);
    bindSelector("onClose", &VideoDialog::onClose);
    bindCallback("playMovie", &VideoDialog::playMovie);
    releaseSpriteSheetOnDestroy(kSheet);
}

void VideoDialog::onEnter() {
    SceneDialog::onEnter();
    observe(Notify::kMovieAdClose, &VideoDialog::onMovieAdClose);
    cascadeDialogBase();
}

void VideoDialog::onEnterTransitionDidFinish() {
    SceneDialog::onEnterTransitionDidFinish();
    runOpening(createFadeInAction());
}

void VideoDialog::onShowVideo(engine::Ref* sender) {
    // A sender that is not a control button only skips the greying; the request still goes out.
    if (auto* button = dynamic_cast<engine::ControlButton*>(sender)) {
        button->setEnabled(false);
        button->setColor(engine::Color3B{140, 140, 140});
    }
    common::Sounds::playSE("Sounds/button00.mp3");
    common::Sounds::stopBgm();
    requestVideo();
}

void VideoDialog::playMovie(engine::Node*) { requestVideo(); }

void VideoDialog::requestVideo() {
    // The flag is never cleared, so one dialog asks for at most one video, whichever of the two
    // ways comes first.
    if (_started) return;
    _started = true;
    Ads::AdManager::getInstance().playMovie();
    runTimeline(kWaitTimeline);
}

void VideoDialog::onMovieAdClose(engine::Ref*) {
    engine::log("動画広告再生完了");
    _watched = true;
    runTimeline(kPresentTimeline);
}

void VideoDialog::onClose(engine::Ref*) {
    common::Sounds::playSE("Sounds/cancell.mp3");
    hide();
}

void VideoDialog::onExit() {
    // The reward waits until here, so it is posted however the dialog leaves the stage, not only
    // through onClose.
    if (_watched) {
        engine::log("見たから付与");
        engine::RefPtr<engine::Node> present(engine::Node::create());
        present->setTag(kPresentItems);
        engine::NotificationCenter::getInstance().postNotification(Notify::kExpItemPresent, present.get());
    }
    SceneDialog::onExit();
}
