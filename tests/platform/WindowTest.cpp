// The window policy that needs no display: the remembered state file, the game frame a window
// shape gives, where F12 writes, and the option that keeps a hidden window running.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/AppOptions.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/WindowState.h"

using engine::WindowState;

namespace {

// Gives a test an empty folder: the process id keeps parallel runs apart, and name keeps the tests
// apart. Leftovers go first, since a process id can come round again. The caller removes the
// folder when done.
std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("orvane-window-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(WindowState, FileLinesGiveWhatTheySayAndDefaultsForTheRest) {
    struct Case {
        const char* text;
        int width, height;
        bool positioned;
        int x, y;
        bool fullscreen;
    };
    // Each line is judged by itself, so a bad one leaves its defaults and the others still count.
    // A size is taken whole or not at all: "size 500" gives 0 x 0 while the position after it is
    // kept. Words after a complete size are ignored.
    const Case cases[] = {
        {"size 500 900\nposition 10 -20\nfullscreen 1\n", 500, 900, true, 10, -20, true},
        {"", 0, 0, false, 0, 0, false},
        {"size 50 900\n", 0, 0, false, 0, 0, false},            // too small to use
        {"size 500 99999\n", 0, 0, false, 0, 0, false},         // too large
        {"size 500\nposition 1 2\n", 0, 0, true, 1, 2, false},  // half a size
        {"size 5x0 900\nfullscreen 2\n", 0, 0, false, 0, 0, false},
        {"position 99999 0\nsize 400 700 trailing\n", 400, 700, false, 0, 0, false},
        {"\x01garbage\nfullscreen 0\n", 0, 0, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WindowState s = WindowState::parse(c.text);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.x.has_value(), c.positioned);
        // A missing position is an empty optional, not 0 0, so the coordinates are dereferenced
        // only in rows that have one.
        if (c.positioned) {
            EXPECT_EQ(*s.x, c.x);
            EXPECT_EQ(*s.y, c.y);
        }
        EXPECT_EQ(s.fullscreen, c.fullscreen);
        // Runs for the rows with rejected lines too, so a state left at its defaults must also
        // survive the round trip.
        EXPECT_EQ(WindowState::parse(s.format()), s) << "what is written reads back the same";
    }
}

TEST(WindowState, SavedInTheDataFolderAndLoadedBack) {
    auto dir = scratch("state");
    std::string folder = dir.string() + "/";
    // Nothing is saved yet: a missing file gives the default state.
    EXPECT_EQ(WindowState::load(folder), WindowState{});
    WindowState s;
    s.width = 420;
    s.height = 760;
    s.x = 33;
    s.y = 44;
    s.fullscreen = true;
    ASSERT_TRUE(s.save(folder));
    EXPECT_EQ(WindowState::load(folder), s);
    EXPECT_FALSE(std::filesystem::exists(dir / "window.txt.tmp"));
    EXPECT_FALSE(s.save(folder + "missing/"));
    std::filesystem::remove_all(dir);
}

// 640 across always; the height between the tablet's 852 and the phone's 1136, the rest letterboxed.
TEST(WindowFrame, HeightStaysBetweenTabletAndPhone) {
    struct Case {
        int w, h;
        float frameH;
    };
    // Heights are judged in units of window width / 640. For 1920 the unit is 3 pixels, so 1080
    // counts as 360, is raised to 852 and gives 2556. For 300 x 2000 the height is capped at 1136
    // units, or 532.5 pixels. An empty window gives the full 640 x 1136.
    for (const Case& c :
         {Case{384, 682, 384 * 1136.f / 640}, Case{640, 1136, 1136}, Case{640, 900, 900},
          Case{1920, 1080, 1920 * 852.f / 640}, Case{300, 2000, 300 * 1136.f / 640}, Case{0, 0, 1136}}) {
        engine::Size f = engine::GLView::frameForWindow(c.w, c.h);
        EXPECT_FLOAT_EQ(f.height, c.frameH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.width, c.w > 0 ? static_cast<float>(c.w) : 640.f);
    }
}

TEST(ScreenshotFolder, PicturesFolderWhenItExistsElseTheDataFolder) {
    auto dir = scratch("pictures");
    std::filesystem::create_directories(dir / "home/Bilder");
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config/user-dirs.dirs") << "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string data = (dir / "data").string() + "/";
    const std::string home = (dir / "home").string();
    const std::string config = (dir / "config").string();
    const std::string env = (dir / "env").string();
    std::filesystem::create_directories(env);
    const char* saved[] = {std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_PICTURES_DIR")};
    std::string keep[3];
    // Copied before the first setenv, which may invalidate the pointers from getenv. From here on,
    // saved only tells an unset variable from an empty one.
    for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";

    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::unsetenv("XDG_PICTURES_DIR");
    // With the variable unset, the folder comes from user-dirs.dirs, with $HOME filled in.
    EXPECT_EQ(engine::screenshotFolder(data), home + "/Bilder/");
    ::setenv("XDG_PICTURES_DIR", env.c_str(), 1);
    // The variable wins over the file, although Bilder still exists.
    EXPECT_EQ(engine::screenshotFolder(data), env + "/");
    ::setenv("XDG_PICTURES_DIR", (dir / "nowhere").c_str(), 1);
    // A variable naming a missing folder leads straight to the data folder, not back to Bilder.
    EXPECT_EQ(engine::screenshotFolder(data), data) << "a pictures folder that does not exist";
    ::unsetenv("XDG_PICTURES_DIR");
    std::filesystem::remove_all(dir / "home/Bilder");
    EXPECT_EQ(engine::screenshotFolder(data), data);

    const char* names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    // Later tests share this process, so a variable that was unset is unset again, not left empty.
    for (int i = 0; i < 3; ++i)
        if (saved[i]) ::setenv(names[i], keep[i].c_str(), 1);
        else ::unsetenv(names[i]);
    std::filesystem::remove_all(dir);
}

TEST(WindowOptions, NoPauseOnBlurKeepsAHiddenWindowRunning) {
    for (bool given : {false, true}) {
        // Both rounds pass one option, which keeps argc at 2; --autoplay leaves pauseOnBlur at its
        // default, true.
        const char* argv[] = {"orvane", given ? "--no-pause-on-blur" : "--autoplay"};
        engine::AppOptions o;
        std::string error;
        ASSERT_TRUE(engine::parseAppOptions(2, argv, o, error)) << error;
        EXPECT_EQ(o.pauseOnBlur, !given);
    }
}

}  // namespace
