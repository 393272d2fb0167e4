#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"

using engine::AppOptions;

namespace {

bool parse(std::vector<const char*> args, AppOptions& o, std::string& err) {
    args.insert(args.begin(), "orvane");
    return engine::parseAppOptions(static_cast<int>(args.size()), args.data(), o, err);
}

TEST(AppOptions, FullCommandLine) {
    AppOptions o;
    std::string err;
    ASSERT_TRUE(parse({"--headless", "--autoplay", "--run-seconds", "90", "--screenshot", "a.png", "--screenshot-at",
                       "1.5", "--screenshot", "b.png", "--seed", "42", "--time-scale", "4", "--data-dir", "/tmp/x"},
                      o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_DOUBLE_EQ(*o.runSeconds, 90);
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].at, 1.5);
    EXPECT_LT(o.screenshots[1].at, 0);  // the last frame
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_DOUBLE_EQ(o.timeScale, 4);
    EXPECT_EQ(o.dataDir, "/tmp/x");
}

TEST(AppOptions, BadCommandLines) {
    const std::vector<std::vector<const char*>> bad = {
        {"--run-seconds"},           {"--run-seconds", "abc"}, {"--run-seconds", "-1"},
        {"--screenshot-at", "3"},    {"--seed", "-4"},         {"--seed", "12x"},
        {"--time-scale", "0"},       {"--window-scale", "99"}, {"--frobnicate"},
        {"--screenshot", "a.png", "--screenshot-at", "1", "--screenshot-at", "2"},
    };
    for (auto& args : bad) {
        AppOptions o;
        std::string err;
        EXPECT_FALSE(parse(args, o, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
