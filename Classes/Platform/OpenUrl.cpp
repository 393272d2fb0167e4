/*
 * Hands the address unchanged to whichever host bridge is current.
 */
#include "Classes/Platform/OpenUrl.h"

#include "Classes/Platform/HostBridge.h"

namespace Ext {

void OpenUrl::show(const std::string& url) { HostBridge::get().showOpenUrl(url); }

}  // namespace Ext
