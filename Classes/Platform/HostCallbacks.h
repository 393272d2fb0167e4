// The host's calls into the game (the host activity's native methods). Each logs its line and
// posts its notification on the main thread: at once when called there, otherwise queued onto
// the main-thread queue and delivered at the start of the next frame. Any thread may call.
#pragma once

namespace Ext {

class HostCallbacks {
public:
    // Logs "postNativeNotification", posts "sim_native_tap".
    static void postNativeNotification();
    // The player came back from a share screen: logs "シェアポップ アプリ画面に戻ってきた",
    // posts "sns_share_pic_book".
    static void postShareNotification();
};

}  // namespace Ext
