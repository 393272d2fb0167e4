/*
 * Turns script text into events sorted by time, reading line by line and stopping at the first
 * error. Events are appended to out without clearing it, and the final sort covers everything in
 * it; after an error the events read so far stay there, unsorted.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <sstream>

namespace engine {

bool parseInputScript(const std::string& text, const std::string& sourceName, std::vector<InputEvent>& out,
                      std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a CRLF file on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto hash = line.find('#');
        // A comment may follow an event, so the line is cut at the first '#'; if no word is left,
        // it is skipped below but still counted.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string word;
        if (!(ls >> word)) continue;
        auto fail = [&](const std::string& what) {
            error = sourceName + ":" + std::to_string(lineNo) + ": " + what;
            // Returning false lets each caller report and leave in one statement.
            return false;
        };
        InputEvent e;
        std::string kind;
        if (word != "at" || !(ls >> e.at) || !(ls >> kind)) return fail("expected 'at SECONDS EVENT'");
        if (e.at < 0) return fail("negative time");
        if (kind == "tap") {
            e.kind = InputEvent::Kind::Tap;
            if (!(ls >> e.from.x >> e.from.y)) return fail("tap needs X Y");
            e.to = e.from;
        } else if (kind == "swipe") {
            e.kind = InputEvent::Kind::Swipe;
            if (!(ls >> e.from.x >> e.from.y >> e.to.x >> e.to.y)) return fail("swipe needs X1 Y1 X2 Y2");
            double d;
            // The duration is optional: with nothing after the coordinates the event keeps its
            // default.
            if (ls >> d) {
                if (d <= 0) return fail("swipe duration must be positive");
                e.duration = d;
            }
        } else if (kind == "background") {
            e.kind = InputEvent::Kind::Background;
        } else if (kind == "foreground") {
            e.kind = InputEvent::Kind::Foreground;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        std::string extra;
        if (ls >> extra) return fail("unexpected '" + extra + "'");
        out.push_back(e);
    }
    // Stable, so events with the same time keep their order in the script.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return true;
}

}  // namespace engine
