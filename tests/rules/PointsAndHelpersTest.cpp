// The point balance and the shared helpers: the percentage draw, the random fraction, the label
// factory, opacity cascading, the store address and the host-callback notifications.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/Common/PointManager.h"
#include "RulesFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/scene/Node.h"

namespace {

using common::CommFunc;
using common::PointManager;
using engine::Value;

// The balance is kept in UserDefault, so these tests set or inspect the stored value directly and
// check it against what PointManager reports.
class Points : public orvane_test::RulesFixture {};

TEST_F(Points, PayOnlyWhatTheBalanceCovers) {
    // A payment succeeds when the cost is at most the balance: 7 of 7 leaves 0, and 0 of 0 is
    // still paid. A refused payment, such as 8 of 7, leaves the balance as it was.
    const struct {
        int balance, cost;
        bool paid;
        int after;
    } cases[] = {{7, 8, false, 7}, {7, 5, true, 2}, {7, 7, true, 0}, {0, 0, true, 0}, {0, 1, false, 0}};
    for (const auto& c : cases) {
        // Set in storage rather than through setAddPoint, which would add to the balance of the
        // case before. The key is spelled out, so a change to the name under which balances are
        // saved fails here.
        engine::UserDefault::getInstance().setIntegerForKey("sim_point", c.balance);
        EXPECT_EQ(PointManager::setUsePoint(c.cost), c.paid) << c.balance << " - " << c.cost;
        EXPECT_EQ(PointManager::getPoint(), c.after) << c.balance << " - " << c.cost;
    }
}

TEST_F(Points, PresentIsStoredUnderThePointKey) {
    EXPECT_EQ(PointManager::getPoint(), 0);
    PointManager::setAddPoint(15);
    EXPECT_EQ(stored(common::DataManager::kPointKey), Value(15));
    EXPECT_EQ(PointManager::getPoint(), 15);
    PointManager::setAddPoint(INT32_MAX);  // saturates instead of wrapping
    EXPECT_EQ(PointManager::getPoint(), INT32_MAX);
}

class Helpers : public orvane_test::RulesFixture {};

TEST_F(Helpers, ProbabilityEdgesAndTheDrawnNumber) {
    engine::Random& random = engine::Random::getInstance();
    random.seed(11);
    // Chances of 0 and 100 must hold for every draw, so they are tried many times instead of once.
    for (int i = 0; i < 500; ++i) {
        EXPECT_FALSE(CommFunc::execProbability(0));
        EXPECT_TRUE(CommFunc::execProbability(100));
    }
    // The same seed draws the same r: a chance of r wins, a chance of r - 1 does not.
    random.seed(2024);
    // Takes the number that the call below will draw. This works only while execProbability makes
    // its first draw with the same range of 1 to 100.
    int r = random.nextInt(1, 100);
    random.seed(2024);
    engine::LogCapture log;
    EXPECT_TRUE(CommFunc::execProbability(r));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"確率 " + std::to_string(r) + " が " + std::to_string(r) +
                                                    " より小さかったらtrue"});
    random.seed(2024);
    // For r = 1 this asks for a chance of 0, which has to fail as well.
    EXPECT_FALSE(CommFunc::execProbability(r - 1));
}

TEST_F(Helpers, DecimalFractionStaysBelowOne) {
    // The low 23 bits are divided by 2 to the power 23: 0x400000 is half of that and gives 0.5,
    // and 0x7FFFFF gives the largest result, just below 1. Each of these fits a float exactly, so
    // they can be compared without tolerance; dividing more bits could round up to 1.
    EXPECT_EQ(CommFunc::decimalFractionFromBits(0), 0.0f);
    EXPECT_EQ(CommFunc::decimalFractionFromBits(0x7FFFFF), 1.0f - std::ldexp(1.0f, -23));
    EXPECT_EQ(CommFunc::decimalFractionFromBits(0x400000), 0.5f);
    EXPECT_EQ(CommFunc::decimalFractionFromBits(0xFFFFFFFF), 1.0f - std::ldexp(1.0f, -23));  // only 23 bits count
    engine::Random::getInstance().seed(3);
    for (int i = 0; i < 20000; ++i) {
        float f = CommFunc::getRandomDecimalFraction();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST_F(Helpers, LabelIsScaledFromTheBaseSize) {
    // The scale is the wanted size over the base size: 24 / 40 = 0.6.
    engine::Label* label = CommFunc::createWithFont("abc", "fonts/orvaneFont.fnt", 40, 24);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getScale(), 0.6f);
    EXPECT_EQ(label->getString(), "abc");
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(label->getMaxLineWidth(), 0.0f);
    // A base size of 0 gives scale 1 instead of a division by zero.
    EXPECT_FLOAT_EQ(CommFunc::createWithFont("", "fonts/orvaneFont.fnt", 0, 24)->getScale(), 1.0f);
}

TEST_F(Helpers, CascadeReachesEveryDescendant) {
    engine::Node* base = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    base->addChild(child);
    child->addChild(grandchild);
    CommFunc::setCascadeOpacity(base);
    EXPECT_TRUE(base->isCascadeOpacityEnabled());
    EXPECT_TRUE(child->isCascadeOpacityEnabled());
    EXPECT_TRUE(grandchild->isCascadeOpacityEnabled());
    // A null node is accepted and does nothing.
    CommFunc::setCascadeOpacity(nullptr);
}

TEST_F(Helpers, MapKeyExists) {
    // The value is false on purpose: the check is about the key being there, not about what it
    // holds.
    engine::ValueMap m{{"default_open", Value(false)}};
    EXPECT_TRUE(CommFunc::mapKeyExists(m, "default_open"));
    EXPECT_FALSE(CommFunc::mapKeyExists(m, "image_path"));
}

TEST_F(Helpers, ReviewJumpOpensTheStorePage) {
    CommFunc::reviewJump();
    ASSERT_EQ(host->calls().size(), 1u);
    // Neither environment variable has been set by this test yet, so this is the built-in address.
    EXPECT_EQ(describe(host->calls()[0]),
              "showOpenUrl(\"https://play.google.com/store/apps/details?id=com.orvane.simorvane.en\")");

    const struct {
        const char* host;
        const char* package;
        const char* url;
    } cases[] = {
        {"play.google.com", "com.orvane.simorvane.en",
         "https://play.google.com/store/apps/details?id=com.orvane.simorvane.en"},
        {"https://store.example/", "a b&c", "https://store.example/store/apps/details?id=a%20b%26c"},
        {"http://127.0.0.1:18080/store/apps/details?id=", "x.y", "http://127.0.0.1:18080/store/apps/details?id=x.y"},
    };
    for (const auto& c : cases) {
        ::setenv("ORVANE_STORE_HOST", c.host, 1);
        ::setenv("ORVANE_STORE_PACKAGE", c.package, 1);
        // The variables change between rounds, so the address has to be built anew on each call.
        EXPECT_EQ(CommFunc::reviewUrl(), c.url);
    }
    ::unsetenv("ORVANE_STORE_HOST");
    ::unsetenv("ORVANE_STORE_PACKAGE");
}

// The observer used below; it derives from Ref because it is registered as a Ref with a member
// function of its own.
struct Counter : engine::Ref {
    int count = 0;
    void heard(engine::Ref*) { ++count; }
};

TEST_F(Helpers, HostCallbacksLogAndPostOnce) {
    // Ties each callback to the line it logs and the notification it posts, so a mix-up between
    // two of them fails.
    const struct {
        void (*post)();
        const char* line;
        const char* name;
    } cases[] = {{&CommFunc::postShareLevelUpCallBack, "postShareLevelUpCallBack", Notify::kSnsShareLevelUp},
                 {&CommFunc::postSharePicBookCallBack, "postSharePicBookCallBack", Notify::kSnsSharePicBook},
                 {&CommFunc::postNativeCallBack, "postNativeCallBack", Notify::kNativeTap}};
    for (const auto& c : cases) {
        Counter counter;
        engine::NotificationCenter::getInstance().addObserver(&counter, &Counter::heard, c.name);
        engine::LogCapture log;
        c.post();
        EXPECT_EQ(counter.count, 1) << c.name;
        EXPECT_EQ(log.count(c.line), 1u) << c.name;
        // The counter lives on the stack of this round, so it must be unregistered before the
        // round ends, or a later post could reach a dead object.
        engine::NotificationCenter::getInstance().removeAllObservers(&counter);
    }
}

}  // namespace
