// The window's size, position and fullscreen flag, kept in "window.txt" in the data folder so the
// next start opens the window as it was left. A file of a few "name value..." lines; a missing or
// damaged file, or a line out of range, gives the defaults for what it fails to say.
// Main thread only.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct WindowState {
    static constexpr const char* kFileName = "window.txt";
    static constexpr int kMinSide = 100;
    static constexpr int kMaxSide = 16384;

    int width = 0, height = 0;  // windowed size in screen points; 0 = not known
    std::optional<int> x, y;    // top-left corner; unset = centred
    bool fullscreen = false;

    bool hasSize() const { return width > 0 && height > 0; }

    static WindowState parse(const std::string& text);
    std::string format() const;
    // The file in folder (ending in '/'); defaults when it cannot be read.
    static WindowState load(const std::string& folder);
    // False and a log line when the file cannot be written.
    bool save(const std::string& folder) const;

    bool operator==(const WindowState&) const = default;
};

}  // namespace engine
