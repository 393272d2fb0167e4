/*
 * Forwards notification requests to the host bridge in use; cancel needs the same id that was
 * given to show.
 */
#include "Classes/Platform/LocalNotification.h"

#include "Classes/Platform/HostBridge.h"

namespace Ext {

void LocalNotification::show(const std::string& text, int delay, int id) {
    HostBridge::get().showLocalNotification(text, delay, id);
}

void LocalNotification::cancel(int id) { HostBridge::get().cancelLocalNotification(id); }

}  // namespace Ext
