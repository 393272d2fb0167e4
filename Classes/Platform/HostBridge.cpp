/*
 * Holds the one bridge that all callers share and creates the desktop one on demand. Installing
 * destroys the bridge held before, so a reference from get() must not be kept across install().
 */
#include "Classes/Platform/HostBridge.h"

#include "Classes/Platform/DesktopHostBridge.h"

namespace Ext {

namespace {
std::unique_ptr<HostBridge>& current() {
    static std::unique_ptr<HostBridge> bridge;
    return bridge;
}
}  // namespace

void HostBridge::install(std::unique_ptr<HostBridge> bridge) { current() = std::move(bridge); }

HostBridge& HostBridge::get() {
    auto& bridge = current();
    if (!bridge) bridge = std::make_unique<DesktopHostBridge>();
    return *bridge;
}

}  // namespace Ext
