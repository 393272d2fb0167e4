/*
 * Brings host calls onto the main thread before they log or notify, since the notification code
 * must not run elsewhere. Both callbacks pass a task to onMainThread, which runs it before
 * returning or posts it to the queue.
 */
#include "Classes/Platform/HostCallbacks.h"

#include "Classes/Common/CommFunc.h"

#include <functional>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace Ext {

namespace {
// The notification centre and every observer are main-thread only.
void onMainThread(std::function<void()> task) {
    auto& queue = engine::MainThreadQueue::getInstance();
    if (queue.isMainThread()) task();
    else queue.post(std::move(task));
}
}  // namespace

// The lambda captures nothing, so a queued task holds no reference to the caller's data.
void HostCallbacks::postNativeNotification() {
    onMainThread([] {
        engine::log("postNativeNotification");
        common::CommFunc::postNativeCallBack();
    });
}

void HostCallbacks::postShareNotification() {
    onMainThread([] {
        engine::log("シェアポップ アプリ画面に戻ってきた");
        common::CommFunc::postSharePicBookCallBack();
    });
}

}  // namespace Ext
