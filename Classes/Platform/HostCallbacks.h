// The host's calls into the game (the host activity's native methods). Each logs its line and
// hands over to the shared helper that logs its own and posts the notification, once, on the
// main thread: at once when called there, otherwise queued onto the main-thread queue and
// delivered at the start of the next frame. Any thread may call.
#pragma once

namespace Ext {

class HostCallbacks {
public:
    // Logs "postNativeNotification", then CommFunc::postNativeCallBack posts Notify::kNativeTap.
    static void postNativeNotification();
    // The player came back from a picture-book share: logs "シェアポップ アプリ画面に戻ってきた",
    // then CommFunc::postSharePicBookCallBack posts Notify::kSnsSharePicBook.
    static void postShareNotification();
};

}  // namespace Ext
