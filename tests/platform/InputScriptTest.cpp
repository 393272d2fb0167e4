/*
 * Feeds script text to engine::parseInputScript and checks the events, or the error message, that
 * come back. The text is passed in directly; demo.txt is just the name that the messages show.
 */
#include <gtest/gtest.h>

#include "engine/platform/InputScript.h"

using engine::InputEvent;

namespace {

TEST(InputScript, ParsesEventsSortedByTime) {
    std::vector<InputEvent> ev;
    std::string err;
    // Times 3, 1, 2 come back as 1, 2, 3. The CRLF line end, the comments and the empty line must
    // not add events.
    ASSERT_TRUE(engine::parseInputScript(
        "# demo\r\nat 3 swipe 1 2 3 4 0.5\nat 1 tap 10 20 # press\n\nat 2 background\n", "demo.txt", ev, err))
        << err;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEvent::Kind::Tap);
    EXPECT_FLOAT_EQ(ev[0].from.y, 20);
    EXPECT_EQ(ev[1].kind, InputEvent::Kind::Background);
    EXPECT_EQ(ev[2].kind, InputEvent::Kind::Swipe);
    EXPECT_DOUBLE_EQ(ev[2].duration, 0.5);
}

TEST(InputScript, ErrorsNameFileAndLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 1 tap 10\n", "demo.txt:1: tap needs X Y"},
        {"\nat x tap 1 2\n", "demo.txt:2: expected 'at SECONDS EVENT'"},
        {"at 1 dance\n", "demo.txt:1: unknown event 'dance'"},
        {"at 1 tap 1 2 3\n", "demo.txt:1: unexpected '3'"},
        {"at 1 swipe 1 2 3 4 -1\n", "demo.txt:1: swipe duration must be positive"},
    };
    for (auto& [text, expected] : cases) {
        std::vector<InputEvent> ev;
        std::string err;
        EXPECT_FALSE(engine::parseInputScript(text, "demo.txt", ev, err));
        EXPECT_EQ(err, expected);
    }
}

}  // namespace
