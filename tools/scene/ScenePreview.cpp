/*
 * Renders one scene file to a picture, as it looks a given time into a timeline. The command line
 * is first parsed into options, which run() then uses to load the text, set up the engine's shared
 * objects, build the nodes and step the main loop up to the wanted moment before saving. Time is
 * virtual and sound is off, so the result does not hang on the machine's clock. Failures come back
 * as a text in error, with false from parse() and 1 from run(). The search paths, clock and audio
 * settings stay changed after run().
 */
#include "tools/scene/ScenePreview.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scenefile/SceneReader.h"
#include "engine/ui/ControlButton.h"

namespace tools_scene {

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The font the game gives its buttons' titles at start-up, when the resources have it.
const char* const kTitleFont = "fonts/orvaneFont.fnt";

// Accepts a string only if all of it is one finite number: "1.5s" fails because characters are
// left over, and "inf" and "nan" parse but are refused by the last test. out may have been written
// even when the result is false.
bool number(const std::string& s, double& out) {
    const char* b = s.c_str();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// The resource root a file on disk belongs to: the folder above its "ccbItems" folder.
std::string rootOf(const std::filesystem::path& file) {
    // For /a/Resources/ccbItems/X.ccbi this gives /a/Resources. The innermost "ccbItems" wins. The
    // test against the root path is needed because the parent of the root is the root itself, and
    // the loop would not end. Without such a folder, the file's own folder is the root.
    for (auto p = file.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (p.filename() == "ccbItems") return p.parent_path().string();
    return file.parent_path().string();
}

}  // namespace

const char* ScenePreview::usage() {
    return "usage: orvane-scene FILE [--timeline NAME] [--at SECONDS] [--resources DIR] [--height H] -o OUT.png";
}

// error must be empty on entry, because the final result is read from it. An option given twice
// keeps the last value, while a second scene file is refused.
bool ScenePreview::parse(int argc, char** argv, ScenePreviewOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, so "--timeline -o" asks for a timeline
        // named "-o". It moves i on, so the loop does not see the value again.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--timeline") {
            if (!value(o.timeline)) return false;
        } else if (a == "--at") {
            if (!value(v)) return false;
            // The upper limit of a day also bounds the stepping in run(): 86400 seconds at 60
            // frames each are 5184000 steps.
            if (!number(v, o.at) || o.at < 0 || o.at > 24 * 3600) {
                error = "--at takes seconds from 0, got \"" + v + "\"";
                return false;
            }
        } else if (a == "-o" || a == "--out") {
            if (!value(o.out)) return false;
        } else if (a == "--resources") {
            if (!value(o.resources)) return false;
        } else if (a == "--height") {
            double h = 0;
            if (!value(v)) return false;
            if (!number(v, h) || h < 100 || h > 4000) {
                error = "--height takes design units from 100 to 4000, got \"" + v + "\"";
                return false;
            }
            o.height = static_cast<float>(h);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (o.file.empty()) {
            o.file = a;
        } else {
            error = "one scene file at a time (got \"" + o.file + "\" and \"" + a + "\")";
            return false;
        }
    }
    if (o.file.empty()) error = "no scene file given";
    else if (o.out.empty()) error = "no output picture given (-o OUT.png)";
    return error.empty();
}

int ScenePreview::run(const ScenePreviewOptions& o, std::string& error) {
    namespace fs = std::filesystem;
    using namespace engine;

    // The text: a file on disk, else a resource name.
    std::string text, name = o.file;
    std::vector<std::string> roots;
    std::error_code ec;
    // The overload with an error code is used so that an odd path counts as no file instead of
    // throwing.
    if (fs::is_regular_file(o.file, ec)) {
        std::ifstream in(o.file, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // A file that could not be opened leaves the stream failed without end of file, which is
        // what this catches.
        if (!in && !in.eof()) {
            error = "cannot read " + o.file;
            return 1;
        }
        text = ss.str();
        // Includes come from the same tree as the file; pictures from the resources.
        roots.push_back(rootOf(fs::absolute(o.file)));
    }
    roots.push_back(o.resources.empty() ? builtResourceDir() : o.resources);
    FileUtils::getInstance().setSearchPaths(roots);
    // A single root means that no file on disk was found above, so the argument is taken as a
    // resource name. This has to follow setSearchPaths, which decides where the name is looked
    // for.
    if (roots.size() == 1) {
        if (!FileUtils::getInstance().isFileExist(o.file)) {
            error = "no scene file " + o.file;
            return 1;
        }
        text = FileUtils::getInstance().getStringFromFile(o.file);
    }

    Clock::getInstance().useVirtualTime(1700000000.0);
    Audio::setHeadless(true);
    Audio::set(nullptr);
    Director& director = Director::getInstance();
    director.reset();
    director.setFrameSize(640, o.height);
    // Set before the reader runs, so that buttons it builds can pick the font up.
    if (FileUtils::getInstance().isFileExist(kTitleFont)) ControlButton::setDefaultTitleFont(kTitleFont);

    SceneReader reader;
    reader.setStandIn(true);
    Node* root = reader.readString(text, name);
    if (!root) {
        error = name + " could not be read (see the lines above)";
        return 1;
    }
    Scene* scene = Scene::create();
    scene->addChild(root);
    director.runWithScene(scene);
    director.mainLoop(0);  // enters the scene

    AnimationManager* manager = reader.getAnimationManager();
    // Without --timeline the autoplay name serves only the closing message; nothing in this
    // function starts that timeline.
    std::string timeline = o.timeline.empty() ? manager->getAutoplayTimeline() : o.timeline;
    if (!o.timeline.empty()) {
        if (!manager->hasTimeline(o.timeline)) {
            std::string names;
            for (const auto& t : manager->getTimelineNames()) names += (names.empty() ? "" : ", ") + ("\"" + t + "\"");
            error = name + " has no timeline \"" + o.timeline + "\" (it has " + (names.empty() ? "none" : names) + ")";
            director.reset();
            return 1;
        }
        manager->runTimeline(o.timeline);
    }
    // The small addition keeps a time on a frame boundary from losing a frame to rounding: 0.1 s
    // must give 6 frames even if the division yields slightly less. For 0.11 s the quotient is
    // 6.6, so 6 frames are run and about 0.01 s is left.
    auto whole = static_cast<long>(std::floor(o.at / kFrame + 1e-6));
    for (long i = 0; i < whole; ++i) {
        // The clock moves by the same amount as the loop's delta, and before it, so code reading
        // either sees the same time.
        Clock::getInstance().advance(kFrame);
        director.mainLoop(kFrame);
    }
    double rest = o.at - static_cast<double>(whole) * kFrame;
    // The rest can be a tiny amount above or below zero after rounding; the threshold drops both,
    // so no step with a negative delta is made.
    if (rest > 1e-9) {
        Clock::getInstance().advance(rest);
        director.mainLoop(rest);
    }

    // Has to come before the reset, which ends the running scene the picture is taken from.
    bool ok = Screenshot::saveRunningScene(o.out);
    director.reset();
    if (!ok) {
        error = "cannot write " + o.out;
        return 1;
    }
    Size win = director.getVisibleSize();
    // The strings built inside the call live until printf returns, so their c_str() pointers stay
    // valid. Problems the reader counted are only mentioned here: the picture is still written and
    // the result is still 0.
    std::printf("orvane-scene: wrote %s (%d x %d)%s%s\n", o.out.c_str(), static_cast<int>(std::lround(win.width)),
                static_cast<int>(std::lround(win.height)),
                timeline.empty() ? "" : (", timeline \"" + timeline + "\" at " + formatNumber(o.at) + " s").c_str(),
                reader.getErrorCount()
                    ? (", " + std::to_string(reader.getErrorCount()) + " problems in the file").c_str()
                    : "");
    return 0;
}

}  // namespace tools_scene
