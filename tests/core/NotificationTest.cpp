/*
 * Posts notifications through the shared center and checks who hears them, in what order and with
 * which object. Observers live on the stack, so each test clears the center before it starts, to
 * drop earlier registrations, and again before its observers die.
 */
#include <gtest/gtest.h>

#include "engine/notify/NotificationCenter.h"

using engine::NotificationCenter;
using engine::Ref;

namespace {

struct Observer : Ref {
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> extra;
    void onEvent(Ref*) {
        log->push_back(name);
        if (extra) extra();
    }
};

TEST(NotificationCenter, DeliversInOrderAndSurvivesRemovalDuringPost) {
    auto& nc = NotificationCenter::getInstance();
    nc.clear();
    std::vector<std::string> log;
    Observer a, b, c;
    a.log = b.log = c.log = &log;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    // During the first post a removes itself and b, then adds b again. That post reaches a and c;
    // the next reaches c and then b, now last in line.
    a.extra = [&] {
        nc.removeObserver(&a, "ev");                   // itself
        nc.removeObserver(&b, "ev");                   // one not yet called
        nc.addObserver(&b, &Observer::onEvent, "ev");  // re-added: waits for the next post
    };
    nc.addObserver(&a, &Observer::onEvent, "ev");
    nc.addObserver(&b, &Observer::onEvent, "ev");
    nc.addObserver(&c, &Observer::onEvent, "ev");
    nc.addObserver(&c, &Observer::onEvent, "ev");  // duplicate ignored
    nc.postNotification("ev");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    log.clear();
    nc.postNotification("ev");
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(nc.removeAllObservers(&c), 1);
    nc.clear();
}

TEST(NotificationCenter, SenderFilterAndPayload) {
    auto& nc = NotificationCenter::getInstance();
    nc.clear();
    Ref* seen = nullptr;
    struct Sender : Ref {
    } s1, s2;
    int calls = 0;
    // A lambda has no observer object, so the address of calls serves as the key. Only posts from
    // s1 match.
    nc.addObserver(&calls, "x", &s1, [&](Ref* o) {
        ++calls;
        seen = o;
    });
    nc.postNotification("x", &s2);
    EXPECT_EQ(calls, 0);
    nc.postNotification("x", &s1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &s1);
    nc.clear();
}

}  // namespace
