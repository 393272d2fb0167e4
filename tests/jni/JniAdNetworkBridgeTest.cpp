// The ad networks' JNI bridge in the embedded VM (checked JNI): each call reaches its Java method
// by name and signature with its arguments, the ready questions answer what Java answers, missing
// classes and methods do nothing, and the networks' native callbacks reach the delegates on the
// main thread with their texts intact.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Ads/AdNetworkBridge.h"
#include "Classes/Ads/JniAdNetworkBridge.h"
#include "JavaVmFixture.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

using orvane_test::JavaVmFixture;

namespace {

// JNI looks classes up by names with slashes; the recorded calls give the same names with dots.
constexpr const char* kActivity = "com/orvane/simorvane/AppActivity";
constexpr const char* kAdfurikun = "com/orvane/simorvane/AdfurikunMovieReward";
const std::string kAdfId = "0123456789abcdef01234567";
// AdfurikunMovieReward.MESSAGE: a format directive and U+1F60A.
const std::string kMessage = "100%s \xF0\x9F\x98\x8A play";

// Hears both networks and writes down what it heard, and on which thread.
struct RecordingDelegate : Adfurikun::ADFMovieRewardDelegate, AdMobAds::AdMobMovieRewardDelegate {
    std::vector<std::string> heard;
    // Stays true once set, so a single call on the wrong thread is still seen at the end of a
    // test.
    bool offMainThread = false;
    void note(std::string what) {
        // Checked for each callback as it arrives, before the text is stored.
        if (!engine::MainThreadQueue::getInstance().isMainThread()) offMainThread = true;
        heard.push_back(std::move(what));
    }
    // The text is copied into a string at once, so the record does not depend on how long the
    // caller's pointer stays valid.
    void prepareSuccess(const char* id) override { note(std::string("prepareSuccess ") + id); }
    void startPlaying(const char* id, const char* message) override {
        note(std::string("startPlaying ") + id + " " + message);
    }
    void finishedPlaying(const char* id) override { note(std::string("finishedPlaying ") + id); }
    void failedPlaying(const char* id) override { note(std::string("failedPlaying ") + id); }
    void adClose(const char* id) override { note(std::string("adClose ") + id); }
};

class JniAds : public ::testing::Test {
protected:
    void SetUp() override {
        env = JavaVmFixture::env();
        // Runs callbacks an earlier test may have left in the queue, so that they cannot reach
        // this test's delegates.
        engine::MainThreadQueue::getInstance().drain();
        // The ready flags live in the Java classes and the VM is shared by all tests, so a test
        // that set them would otherwise change the next one.
        JavaVmFixture::callStatic(kActivity, "videoNotReady");
        JavaVmFixture::callStatic(kAdfurikun, "videoNotReady");
        // Comes after the calls above, so that the test starts with an empty record and an empty
        // output.
        JavaVmFixture::clearCalls();
        JavaVmFixture::clearOutput();
    }
    void TearDown() override {
        // The delegates are plain pointers to locals of the test body, so both networks must
        // forget them before another test runs.
        Ads::AdNetworkBridge::install(nullptr);
        Adfurikun::ADFMovieReward::clearDelegates();
        AdMobAds::AdMobMovieReward::setDelegate(nullptr);
        // A pending Java exception would spoil the next JNI call made on this thread, so none may
        // be left behind.
        EXPECT_FALSE(env->ExceptionCheck());
        // Checked JNI complains here about pending exceptions, leaked references, bad arguments.
        EXPECT_EQ(JavaVmFixture::output(), "");
    }
    // Replaces the current bridge. The class names are parameters so that a test can point it at
    // classes that lack the methods or do not exist.
    static void install(const char* admob = kActivity, const char* adfurikun = kAdfurikun) {
        Ads::AdNetworkBridge::install(std::make_unique<Ads::JniAdNetworkBridge>(JavaVmFixture::vm(), admob, adfurikun));
    }
    JNIEnv* env = nullptr;
};

TEST_F(JniAds, EachCallReachesItsJavaMethodByNameAndSignature) {
    install();
    using Adfurikun::ADFMovieReward;
    using AdMobAds::AdMobMovieReward;
    // Each row holds a call made through the public ad classes and the one record it must leave in
    // Java. The descriptor tells apart methods of the same name: initializeWithAppID takes no
    // argument for one network and a string for the other.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* host;
        const char* method;
        const char* descriptor;
        engine::ValueVector args;
    } cases[] = {
        {"admob init",
         [] { AdMobMovieReward::initializeWithAppID(); },
         "com.orvane.simorvane.AppActivity",
         "initializeWithAppID",
         "()V",
         {}},
        {"admob play", [] { AdMobMovieReward::play(); }, "com.orvane.simorvane.AppActivity", "play", "()V", {}},
        {"adfurikun init",
         [] { ADFMovieReward::initializeWithAppID(kAdfId); },
         "com.orvane.simorvane.AdfurikunMovieReward",
         "initializeWithAppID",
         "(Ljava/lang/String;)V",
         {kAdfId}},
        {"adfurikun ready",
         [] { ADFMovieReward::isPrepared(kAdfId); },
         "com.orvane.simorvane.AdfurikunMovieReward",
         "isPrepared",
         "(Ljava/lang/String;)Z",
         {kAdfId}},
        {"adfurikun play",
         [] { ADFMovieReward::play(kAdfId); },
         "com.orvane.simorvane.AdfurikunMovieReward",
         "play",
         "(Ljava/lang/String;)V",
         {kAdfId}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        // Reading also clears the record, so each row sees only its own call.
        auto calls = JavaVmFixture::calls();
        // Exactly one record: a call that reached Java twice, or an extra ready question, would
        // fail here. The ASSERT also guards the indexing.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].host, c.host);
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].descriptor, c.descriptor);
        EXPECT_EQ(calls[0].args, c.args);
    }
}

TEST_F(JniAds, TheReadyQuestionsAnswerWhatJavaAnswers) {
    install();
    // AdMob not ready: asked to load again.
    EXPECT_FALSE(AdMobAds::AdMobMovieReward::isPrepared());
    auto calls = JavaVmFixture::calls();
    // The "no" leads to a second call that starts loading, so one question leaves two records, in
    // this order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method + calls[0].descriptor, "isPrepared()Z");
    EXPECT_EQ(calls[1].method + calls[1].descriptor, "initializeWithAppID()V");
    EXPECT_FALSE(Adfurikun::ADFMovieReward::isPrepared(kAdfId));
    // Switches the Java side to ready. The record is cleared afterwards, so that only the
    // questions below are counted.
    ASSERT_TRUE(JavaVmFixture::callStatic(kActivity, "videoReady"));
    ASSERT_TRUE(JavaVmFixture::callStatic(kAdfurikun, "videoReady"));
    JavaVmFixture::clearCalls();
    EXPECT_TRUE(AdMobAds::AdMobMovieReward::isPrepared());
    EXPECT_TRUE(Adfurikun::ADFMovieReward::isPrepared(kAdfId));
    // One record for each network: an AdMob video that is ready is not asked to load again.
    EXPECT_EQ(JavaVmFixture::calls().size(), 2u);
    // Ready when the delegate is set: it hears so at once.
    RecordingDelegate d;
    Adfurikun::ADFMovieReward::setDelegate(kAdfId, &d);
    // No drain is needed: setDelegate asks Java whether a video is ready and tells the delegate
    // before it returns.
    EXPECT_EQ(d.heard, std::vector<std::string>{"prepareSuccess " + kAdfId});
    JavaVmFixture::clearCalls();
}

TEST_F(JniAds, MissingClassesAndMethodsDoNothing) {
    // Started before the bridge is installed, so it catches the messages whether they come from
    // installing or from the first call.
    engine::LogCapture log;
    // The test activity lacks all three AdMob methods; no class has the Adfurikun path.
    install("com/orvane/simorvane/test/PartialActivity", "com/orvane/simorvane/NoSuchReward");
    AdMobAds::AdMobMovieReward::initializeWithAppID();
    EXPECT_FALSE(AdMobAds::AdMobMovieReward::isPrepared());
    AdMobAds::AdMobMovieReward::play();
    Adfurikun::ADFMovieReward::initializeWithAppID(kAdfId);
    EXPECT_FALSE(Adfurikun::ADFMovieReward::isPrepared(kAdfId));
    Adfurikun::ADFMovieReward::play(kAdfId);
    // A failed lookup leaves a Java exception pending. The bridge has to clear it itself, or the
    // calls after it would run with that exception still set.
    EXPECT_FALSE(env->ExceptionCheck());
    // Nothing was recorded, so none of the six calls reached a host method under another name.
    EXPECT_TRUE(JavaVmFixture::calls().empty());
    // The line names the method with its signature and the class path, which is what is needed to
    // find a mismatch.
    EXPECT_TRUE(log.contains("method isPrepared()Z not found on com/orvane/simorvane/test/PartialActivity"));
    EXPECT_TRUE(log.contains("class com/orvane/simorvane/NoSuchReward not found"));
    // The right classes still work afterwards.
    install();
    AdMobAds::AdMobMovieReward::play();
    EXPECT_EQ(JavaVmFixture::calls().size(), 1u);
}

TEST_F(JniAds, NativeCallbacksReachTheDelegatesWithTheirTexts) {
    // Prepares the native callbacks and installs a bridge with its own class names, so install()
    // is not called in this test.
    ASSERT_TRUE(Ads::JniAdNetworkBridge::onLoad(JavaVmFixture::vm()));
    RecordingDelegate admob, adfurikun;
    AdMobAds::AdMobMovieReward::setDelegate(&admob);
    Adfurikun::ADFMovieReward::setDelegate(kAdfId, &adfurikun);
    JavaVmFixture::clearCalls();  // the ready question of setDelegate
    // Setting a delegate may already have reported a ready video; only the callbacks made below
    // should count.
    admob.heard.clear();
    adfurikun.heard.clear();
    // Java calls back on this thread, which is the main thread, so the delegates hear it at once
    // and the queue is not drained.
    ASSERT_TRUE(JavaVmFixture::callStatic(kActivity, "watchVideoHere"));
    ASSERT_TRUE(JavaVmFixture::callStatic(kAdfurikun, "watchVideoHere"));
    EXPECT_EQ(admob.heard, (std::vector<std::string>{"prepareSuccess admob", "startPlaying admob admob StartPlaying",
                                                     "finishedPlaying admob", "failedPlaying admob", "adClose admob"}));
    // The message must come through unchanged: its "%s" would be lost if it were used as a format,
    // and its emoji if it were read as modified UTF-8.
    EXPECT_EQ(adfurikun.heard,
              (std::vector<std::string>{"prepareSuccess " + kAdfId, "startPlaying " + kAdfId + " " + kMessage,
                                        "finishedPlaying " + kAdfId, "failedPlaying " + kAdfId, "adClose " + kAdfId}));
    // Null texts read as "": no delegate is registered under "".
    ASSERT_TRUE(JavaVmFixture::callStatic(kAdfurikun, "callBackWithNulls"));
    // Still the five from before: the callbacks with nulls neither crashed nor reached this
    // delegate.
    EXPECT_EQ(adfurikun.heard.size(), 5u);
    // onLoad installed the JNI bridge.
    AdMobAds::AdMobMovieReward::play();
    EXPECT_EQ(JavaVmFixture::calls().size(), 1u);
}

TEST_F(JniAds, CallbacksFromTheNetworksThreadsArriveOnTheMainThreadInOrder) {
    ASSERT_TRUE(Ads::JniAdNetworkBridge::onLoad(JavaVmFixture::vm()));
    // One delegate listens to both networks, so a single list shows the order across them.
    RecordingDelegate d;
    AdMobAds::AdMobMovieReward::setDelegate(&d);
    Adfurikun::ADFMovieReward::setDelegate(kAdfId, &d);
    JavaVmFixture::clearCalls();
    d.heard.clear();
    ASSERT_TRUE(JavaVmFixture::callStatic(kActivity, "watchVideoFromAnotherThread"));
    ASSERT_TRUE(JavaVmFixture::callStatic(kAdfurikun, "watchVideoFromAnotherThread"));
    // The callbacks have been made on another thread but only queued; nothing is delivered until
    // the main thread drains.
    EXPECT_TRUE(d.heard.empty());
    // Five callbacks for each of two networks, each its own entry in the queue: 5 + 5 = 10.
    EXPECT_EQ(engine::MainThreadQueue::getInstance().drain(), 10u);
    ASSERT_EQ(d.heard.size(), 10u);
    EXPECT_EQ(d.heard[1], "startPlaying admob admob StartPlaying");
    // Indexes 0 to 4 belong to AdMob and 5 to 9 to Adfurikun, so 6 is the second callback of the
    // second network.
    EXPECT_EQ(d.heard[6], "startPlaying " + kAdfId + " " + kMessage);
    EXPECT_EQ(d.heard[9], "adClose " + kAdfId);
    EXPECT_FALSE(d.offMainThread);
}

TEST_F(JniAds, LocalReferencesAreReleased) {
    install();
    // Checked JNI warns once a native frame holds more than 16 local references.
    for (int i = 0; i < 40; ++i) {
        // The video is not ready, so this makes two Java calls, the question and a request to
        // load. With 40 rounds, even one reference leaked per round passes the limit of 16, and
        // the warning fails the output check in TearDown.
        AdMobAds::AdMobMovieReward::isPrepared();
        Adfurikun::ADFMovieReward::initializeWithAppID(kAdfId);
        Adfurikun::ADFMovieReward::isPrepared(kAdfId);
        Adfurikun::ADFMovieReward::play(kAdfId);
    }
    // Five calls per round, two from the AdMob question and three from Adfurikun, give 200. The
    // count proves that the calls really reached Java while no references piled up.
    EXPECT_EQ(JavaVmFixture::calls().size(), 40u * 5u);
}

}  // namespace
