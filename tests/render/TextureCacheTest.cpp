// The texture cache: one decode per file, asynchronous loads that always call back on the main
// thread, and dropping unused pictures.
#include <chrono>
#include <thread>

#include "RenderFixture.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace testing_render;

namespace {

// Gives each test an opaque picture, a translucent one and a file that is no picture at all.
// Synchronous loads return the texture at once. Asynchronous ones pass through the worker and then
// the main-thread queue, so their results can be checked only after settle().
class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        writePNG("a.png", 4, 4, [](int, int) { return rgb(1, 2, 3); });
        writePNG("b.png", 4, 2, [](int, int) { return Color4B(9, 9, 9, 128); });
        writeText("broken.png", "not a picture");
    }
    TextureCache& cache() { return TextureCache::getInstance(); }
    // Lets the worker finish, then runs the main-thread posts, as a frame would.
    void settle() {
        // The order matters: drained first, the queue could still be empty, and a callback posted
        // later by the worker would not run within the test.
        cache().waitForWorker();
        MainThreadQueue::getInstance().drain();
    }
};

TEST_F(TextureCacheTest, SameFileIsDecodedOnce) {
    // The counter belongs to a shared cache and may already have counted other loads, so the tests
    // compare differences.
    auto before = cache().decodeCount();
    Texture2D* t1 = cache().addImage("a.png");
    Texture2D* t2 = cache().addImage("./a.png");
    // Relative, dotted and absolute spellings of one file have to end up at the same cache entry.
    Texture2D* t3 = cache().addImage(dir + "/a.png");
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(t1, t3);
    EXPECT_EQ(cache().decodeCount() - before, 1u);
    EXPECT_EQ(t1->getPixelsWide(), 4);
    EXPECT_TRUE(t1->isOpaque());
    EXPECT_FALSE(cache().addImage("b.png")->isOpaque());
}

TEST_F(TextureCacheTest, AsyncRequestsShareOneDecodeAndCallBackOnTheMainThread) {
    auto before = cache().decodeCount();
    std::vector<Texture2D*> got;
    std::vector<bool> onMain;
    // Captures locals by reference, so settle() has to run the callbacks before the test returns.
    auto cb = [&](Texture2D* t) {
        got.push_back(t);
        onMain.push_back(MainThreadQueue::getInstance().isMainThread());
    };
    cache().addImageAsync("a.png", cb);
    cache().addImageAsync("a.png", cb);
    EXPECT_TRUE(got.empty()) << "callbacks wait for the main-thread queue";
    settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(onMain, (std::vector<bool>{true, true}));
    EXPECT_EQ(cache().decodeCount() - before, 1u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), got[0]);
}

TEST_F(TextureCacheTest, AsyncCallsBackAlsoForCachedAndFailedPictures) {
    Texture2D* cached = cache().addImage("a.png");
    std::vector<std::pair<std::string, Texture2D*>> got;
    LogCapture logs;
    cache().addImageAsync("a.png", [&](Texture2D* t) { got.emplace_back("cached", t); });
    cache().addImageAsync("missing.png", [&](Texture2D* t) { got.emplace_back("missing", t); });
    cache().addImageAsync("broken.png", [&](Texture2D* t) { got.emplace_back("broken", t); });
    EXPECT_TRUE(got.empty()) << "even a cached picture calls back through the queue";
    settle();
    // Guards the lookups below: operator[] on the map gives null for an absent name, which is just
    // what the failed loads expect, so a callback that did not come would go unnoticed.
    ASSERT_EQ(got.size(), 3u);
    // Looked up by name, because the order of the three callbacks is not part of the rule.
    std::map<std::string, Texture2D*> byName(got.begin(), got.end());
    EXPECT_EQ(byName["cached"], cached);
    EXPECT_EQ(byName["missing"], nullptr);
    EXPECT_EQ(byName["broken"], nullptr);
    EXPECT_TRUE(logs.contains("missing.png"));
    EXPECT_TRUE(logs.contains("broken.png"));
}

TEST_F(TextureCacheTest, SyncLoadDuringAnAsyncOneDoesNotDecodeTwice) {
    auto before = cache().decodeCount();
    Texture2D* fromCallback = nullptr;
    cache().addImageAsync("a.png", [&](Texture2D* t) { fromCallback = t; });
    // The worker may be before, in or past its decode at this point. In each case there must be
    // one decode and one shared texture.
    Texture2D* sync = cache().addImage("a.png");
    ASSERT_NE(sync, nullptr);
    settle();
    EXPECT_EQ(fromCallback, sync);
    EXPECT_EQ(cache().decodeCount() - before, 1u);
}

TEST_F(TextureCacheTest, UnusedPicturesCanBeDroppedWithoutBreakingUsers) {
    RefPtr<Texture2D> kept = cache().addImage("a.png");
    cache().addImage("b.png");
    // Lets go of the autoreleased references first; with one pending, b.png would still count as
    // used.
    AutoreleasePool::getInstance().clear();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache().getTextureForKey("a.png"), kept.get());
    cache().removeTextureForKey("a.png");
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(kept->getPixelsWide(), 4);  // still valid for its holder
}

TEST_F(TextureCacheTest, PictureFromMemoryIsCachedUnderItsKey) {
    auto bytes = FileUtils::getInstance().getDataFromFile("a.png");
    // The second argument is just a key, so it need not name a file on disk.
    Texture2D* t = cache().addImage(bytes, "zip:TeamAdsEn/a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache().getTextureForKey("zip:TeamAdsEn/a.png"), t);
    LogCapture logs;
    // Three bytes that form no picture give null, and the log names the key, as there is no path
    // to report.
    EXPECT_EQ(cache().addImage(std::vector<std::uint8_t>{1, 2, 3}, "zip:bad"), nullptr);
    EXPECT_TRUE(logs.contains("zip:bad"));
}

}  // namespace
