// The offer of a rewarded video, opened by the main scene on an empty field when the ad manager
// has a video ready. "onShowVideo" (or the scene's "playMovie" timeline call) starts the video
// once: the button greys out, the music stops, Ads::AdManager::playMovie pauses the game under
// the video and "waitTimeline" runs; a second request is ignored. When the ad manager reports the
// video watched to its end (Notify::kMovieAdClose) it is marked watched and "presentTimeline"
// runs. Leaving the dialog after a watched video posts Notify::kExpItemPresent with a node tagged
// kPresentItems, once; a video that failed or was closed early pays nothing, and the dialog can
// still be closed ("onClose"). Made by VideoDialogCreator; takes every touch while open. Main
// thread only.
#pragma once

#include "Classes/GameDialog/SceneDialog.h"

class VideoDialog : public SceneDialog {
public:
    static constexpr const char* kClassName = "VideoDialog";
    static constexpr const char* kSceneFile = "ccbItems/VideoDialog.ccbi";
    static constexpr const char* kSheet = "ccbResources/Dialog/VideoDialog.plist";
    static constexpr const char* kWaitTimeline = "waitTimeline";
    static constexpr const char* kPresentTimeline = "presentTimeline";
    static constexpr int kPresentItems = 10;

    bool isStarted() const { return _started; }
    bool isWatched() const { return _watched; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void onShowVideo(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void playMovie(engine::Node* sender);

protected:
    friend class engine::SceneFile;  // readAs constructs it
    VideoDialog();
    bool onTouchBegan(engine::Touch*) override { return true; }

private:
    void requestVideo();
    void onMovieAdClose(engine::Ref*);

    bool _started = false;
    bool _watched = false;
};
