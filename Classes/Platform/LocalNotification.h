// Local notifications through the host bridge.
#pragma once

#include <string>

namespace Ext {

class LocalNotification {
public:
    // text shown delay seconds from now, under id.
    static void show(const std::string& text, int delay, int id);
    static void cancel(int id);
};

}  // namespace Ext
