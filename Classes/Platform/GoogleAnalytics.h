// Analytics events through the host bridge.
#pragma once

#include <string>

namespace Ext {

class GoogleAnalytics {
public:
    // The host takes the three texts only; value is not passed on.
    static void trackEvent(const std::string& category, const std::string& action, const std::string& label, int value);
};

}  // namespace Ext
