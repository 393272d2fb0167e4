/*
 * Passes analytics events to whichever bridge HostBridge::get() answers at that moment, so a newly
 * installed bridge takes effect at the next call.
 */
#include "Classes/Platform/GoogleAnalytics.h"

#include "Classes/Platform/HostBridge.h"

namespace Ext {

void GoogleAnalytics::trackEvent(const std::string& category, const std::string& action, const std::string& label,
                                 int /*value*/) {
    HostBridge::get().trackEvent(category, action, label);
}

}  // namespace Ext
