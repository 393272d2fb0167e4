/*
 * Holds the one bridge in use and moves network callbacks onto the main thread.
 */
#include "Classes/Ads/AdNetworkBridge.h"

#include "Classes/Ads/DesktopAdNetworkBridge.h"
#include "engine/base/MainThreadQueue.h"

namespace Ads {

namespace {
std::unique_ptr<AdNetworkBridge>& current() {
    static std::unique_ptr<AdNetworkBridge> bridge;
    return bridge;
}
}  // namespace

// Destroys the bridge it replaces, so a reference kept from get() is no longer valid afterwards.
void AdNetworkBridge::install(std::unique_ptr<AdNetworkBridge> bridge) { current() = std::move(bridge); }

AdNetworkBridge& AdNetworkBridge::get() {
    auto& bridge = current();
    if (!bridge) bridge = std::make_unique<DesktopAdNetworkBridge>();
    return *bridge;
}

void AdNetworkBridge::deliver(std::function<void()> callback) {
    auto& queue = engine::MainThreadQueue::getInstance();
    // Run in place, such a callback can overtake ones still waiting in the queue.
    if (queue.isMainThread()) callback();
    else queue.post(std::move(callback));
}

}  // namespace Ads
