#include "engine/platform/AppOptions.h"

#include <charconv>
#include <cstdlib>

namespace engine {

namespace {
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}
bool toU64(const std::string& s, std::uint64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string appUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--data-dir DIR] [--resources DIR] [--window-scale F]\n"
           "       [--autoplay] [--run-seconds S] [--screenshot FILE [--screenshot-at S]]...\n"
           "       [--time-scale F] [--log FILE] [--seed N] [--input FILE] [--start-epoch T]\n"
           "\n"
           "  --headless         no window: virtual clock, fixed 1/60 s frames as fast as the CPU allows\n"
           "  --data-dir DIR     where progress is kept (default $XDG_DATA_HOME/orvane)\n"
           "  --resources DIR    an extra resource folder, searched after the built one\n"
           "  --window-scale F   window size as a fraction of 640 x 1136 (default 0.6)\n"
           "  --autoplay         the game plays itself with injected taps and swipes\n"
           "  --run-seconds S    quit after S seconds of game time\n"
           "  --screenshot FILE  write a PNG of the frame at --screenshot-at S (default: the last frame)\n"
           "  --time-scale F     game seconds per real second (or per headless frame step)\n"
           "  --log FILE         also write the log to FILE\n"
           "  --seed N           fix every random draw\n"
           "  --input FILE       scripted input (headless): lines 'at S tap X Y',\n"
           "                     'at S swipe X1 Y1 X2 Y2 [SECONDS]', 'at S background', 'at S foreground'\n"
           "  --start-epoch T    headless clock start, Unix seconds (default: now)\n"
           "  --help             this text\n";
}

bool parseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    auto need = [&](int& i, std::string& value) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i], v;
        if (a == "--headless") out.headless = true;
        else if (a == "--autoplay") out.autoplay = true;
        else if (a == "--help" || a == "-h") out.help = true;
        else if (a == "--data-dir") {
            if (!need(i, out.dataDir)) return false;
        } else if (a == "--resources") {
            if (!need(i, out.resourcesDir)) return false;
        } else if (a == "--log") {
            if (!need(i, out.logFile)) return false;
        } else if (a == "--input") {
            if (!need(i, out.inputScript)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, v)) return false;
            out.screenshots.push_back({v, -1});
        } else if (a == "--window-scale" || a == "--run-seconds" || a == "--screenshot-at" || a == "--time-scale" ||
                   a == "--start-epoch") {
            if (!need(i, v)) return false;
            double d = 0;
            if (!toDouble(v, d)) {
                error = a + ": not a number: " + v;
                return false;
            }
            if (a == "--window-scale") {
                if (d <= 0 || d > 8) {
                    error = "--window-scale must be in (0, 8]";
                    return false;
                }
                out.windowScale = static_cast<float>(d);
            } else if (a == "--run-seconds") {
                if (d < 0) {
                    error = "--run-seconds must not be negative";
                    return false;
                }
                out.runSeconds = d;
            } else if (a == "--screenshot-at") {
                if (out.screenshots.empty() || out.screenshots.back().at >= 0) {
                    error = "--screenshot-at must follow a --screenshot";
                    return false;
                }
                if (d < 0) {
                    error = "--screenshot-at must not be negative";
                    return false;
                }
                out.screenshots.back().at = d;
            } else if (a == "--time-scale") {
                if (d <= 0 || d > 10000) {
                    error = "--time-scale must be in (0, 10000]";
                    return false;
                }
                out.timeScale = d;
            } else {
                out.startEpoch = d;
            }
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            std::uint64_t s = 0;
            if (!toU64(v, s)) {
                error = "--seed: not a whole number: " + v;
                return false;
            }
            out.seed = s;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    return true;
}

}  // namespace engine
