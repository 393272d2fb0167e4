/*
 * Counts destructor calls to show when the autorelease pool lets objects go: at clear(), unless a
 * RefPtr still holds them.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

struct Tracked : engine::Ref {
    explicit Tracked(int* deaths) : deaths_(deaths) {}
    ~Tracked() override { ++*deaths_; }
    int* deaths_;
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* lone = engine::makeAutoreleased<Tracked>(&deaths);
    auto* kept = engine::makeAutoreleased<Tracked>(&deaths);
    engine::RefPtr<Tracked> handle(kept);
    // One reference is the pool's, dropped by clear(), and one the handle's, dropped by reset().
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    (void)lone;
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    handle.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, ObjectAutoreleasedDuringDrainWaitsForNextDrain) {
    int deaths = 0;
    struct Chain : Tracked {
        using Tracked::Tracked;
        // Runs inside clear(), so the new object joins the pool while it is being emptied. deaths_
        // is still valid, as the base is destroyed after this body.
        ~Chain() override { engine::makeAutoreleased<Tracked>(deaths_); }
    };
    engine::makeAutoreleased<Chain>(&deaths);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 1u);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(deaths, 2);
}

}  // namespace
