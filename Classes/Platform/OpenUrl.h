// Opens a web or store address outside the app, through the host bridge.
#pragma once

#include <string>

namespace Ext {

class OpenUrl {
public:
    static void show(const std::string& url);
};

}  // namespace Ext
