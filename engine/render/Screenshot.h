// Screenshots: the running scene drawn offscreen and written as PNG. Writing a PNG takes a few
// hundred milliseconds, so headless runs draw only the frames a screenshot asks for.
#pragma once

#include <string>

namespace engine {

class Node;

class Screenshot {
public:
    // The Director's running scene in a picture of the visible design size at one pixel per
    // design unit (a headless frame is 640 x 1136). False with a log line on failure.
    static bool saveRunningScene(const std::string& path);
    // root drawn into a widthPx x heightPx picture designWidth design units wide.
    static bool saveNode(Node* root, const std::string& path, int widthPx, int heightPx, float designWidth);
};

}  // namespace engine
