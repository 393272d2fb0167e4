/*
 * Runs the platform wrappers against a real Java VM and compares what the Java side received with
 * what was asked for. A wrapper call goes to the bridge set through HostBridge::install, which
 * finds the host method by name and descriptor; the host classes record it and
 * JavaVmFixture::calls() hands the record back. The other direction starts at onLoad, whose
 * registered native methods post notifications on the main thread. SetUp and TearDown reset the
 * shared state (installed bridge, observers, recorded calls, checker output), so a test must
 * install the bridge it needs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "Classes/Common/Notifications.h"
#include "Classes/Platform/AppShare.h"
#include "Classes/Platform/GoogleAnalytics.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/JniHostBridge.h"
#include "Classes/Platform/LocalNotification.h"
#include "Classes/Platform/OpenUrl.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "Classes/Platform/Utf16.h"
#include "JavaVmFixture.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/notify/NotificationCenter.h"

using orvane_test::JavaVmFixture;

namespace {

// JNI class paths use slashes, as FindClass wants them; the recorded calls name the same classes
// with dots.
constexpr const char* kHost = "com/orvane/simorvane/AppActivity";
// Has cancelLocalNotification but no trackEvent, and its showOpenUrl takes a different parameter
// list.
constexpr const char* kPartial = "com/orvane/simorvane/test/PartialActivity";
// Its methods are entered and recorded before they throw, so a throwing call still counts as a
// call.
constexpr const char* kThrowing = "com/orvane/simorvane/test/ThrowingActivity";
constexpr const char* kConfig = "com/orvane/simorvane/AppConfig";
// Neither question gets a text here: getVersionNo throws and getUniqueId returns an int.
constexpr const char* kOddConfig = "com/orvane/simorvane/test/OddConfig";
constexpr const char* kTextSig = "(Ljava/lang/String;)V";
// Three strings and no result. trackEvent and both share methods have this shape, so the method
// name has to be compared along with the descriptor.
constexpr const char* kShareSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Share text as the still viewer builds it, with a character outside the basic plane.
const std::string kShareText = "Teen romance app \xE2\x80\x9CVelmira Nights\xE2\x80\x9D \n\xE3\x80\x90"
                               "Android\xE3\x80\x91 "
                               "https://orvane.example/a \n #otomegame \xF0\x9F\x98\x8A";

// One wrapper call and what must reach the host for it. The args are those the Java method
// receives, which can differ from those in the lambda; an empty Value stands for a Java null.
struct Case {
    const char* name;
    std::function<void()> call;
    std::string method;
    std::string descriptor;
    engine::ValueVector args;
};

// Shared by the real and the recording bridge, so both are held to the same expectations. Share
// targets 0, 1 and 2 turn into the texts twitter.android, facebook.katana and line.android, while
// 3, 7 and -1 turn into null and the call is still made. The last number of trackEvent and the
// last flag of showShareDialog do not reach the host.
std::vector<Case> wrapperCases() {
    return {
        {"show",
         [] { Ext::LocalNotification::show("Your Lucky Scratch-off is back!", 1200, 1); },
         "showLocalNotification",
         "(Ljava/lang/String;II)V",
         {"Your Lucky Scratch-off is back!", 1200, 1}},
        {"cancel", [] { Ext::LocalNotification::cancel(1); }, "cancelLocalNotification", "(I)V", {1}},
        {"openUrl",
         [] { Ext::OpenUrl::show("https://play.google.com/store/apps/details?id=a.b"); },
         "showOpenUrl",
         kTextSig,
         {"https://play.google.com/store/apps/details?id=a.b"}},
        {"trackEvent",
         [] { Ext::GoogleAnalytics::trackEvent("Quest", "QuestPresentReceived", "APP_LAUNCH_5", 0); },
         "trackEvent",
         kShareSig,
         {"Quest", "QuestPresentReceived", "APP_LAUNCH_5"}},
        {"shareTwitter",
         [] { ext::AppShare::showShareDialog(kShareText, 0, "shareStillPath", false); },
         "showShareDialogJava",
         kShareSig,
         {kShareText, "twitter.android", "shareStillPath"}},
        {"shareFacebook",
         [] { ext::AppShare::showShareDialog("t", 1, "i.png", true); },
         "showShareDialogJava",
         kShareSig,
         {"t", "facebook.katana", "i.png"}},
        {"shareLine",
         [] { ext::AppShare::showShareDialog("t", 2, "i.png", false); },
         "showShareDialogJava",
         kShareSig,
         {"t", "line.android", "i.png"}},
        {"shareOther",
         [] { ext::AppShare::showShareDialog("t", 3, "i.png", false); },
         "showShareDialogJava",
         kShareSig,
         {"t", engine::Value(), "i.png"}},
        {"shareNegative",
         [] { ext::AppShare::showShareDialog("t", -1, "i.png", false); },
         "showShareDialogJava",
         kShareSig,
         {"t", engine::Value(), "i.png"}},
        {"charaShare",
         [] { ext::AppShare::showShareCharaDialog(kShareText, 0, "pic/rare_a.png"); },
         "showShareCharaDialogJava",
         kShareSig,
         {kShareText, "twitter.android", "pic/rare_a.png"}},
        {"charaShareOther",
         [] { ext::AppShare::showShareCharaDialog("", 7, ""); },
         "showShareCharaDialogJava",
         kShareSig,
         {"", engine::Value(), ""}},
    };
}

// Puts the arguments into a call with an empty method name, because describe() formats whole
// calls; it serves the failure messages.
std::string show(const engine::ValueVector& args) { return Ext::describe({"", args}); }

class JniBridge : public ::testing::Test {
protected:
    // Tasks left in the queue by an earlier test run here, before this test has an observer that
    // could count them. The variable is removed because a value from the shell would redirect
    // bridges built without a class name.
    void SetUp() override {
        env = JavaVmFixture::env();
        JavaVmFixture::clearCalls();
        JavaVmFixture::clearOutput();
        engine::MainThreadQueue::getInstance().drain();  // this thread is the main thread
        unsetenv("ORVANE_HOST_ACTIVITY_CLASS");
    }
    // Also runs after a failed ASSERT, so no test has to undo its own bridge or observers. The
    // bridge goes first, then the observers, and the checks come last so that they also cover
    // whatever the removal of the bridge did in JNI.
    void TearDown() override {
        Ext::HostBridge::install(nullptr);
        engine::NotificationCenter::getInstance().clear();
        unsetenv("ORVANE_HOST_ACTIVITY_CLASS");
        EXPECT_FALSE(env->ExceptionCheck());
        // Checked JNI complains about pending exceptions, leaked local references and bad
        // arguments here.
        EXPECT_EQ(JavaVmFixture::output(), "");
    }
    // Replaces the bridge in use, so a test can switch host classes halfway; calls recorded
    // earlier are kept.
    void installFor(const char* cls) {
        Ext::HostBridge::install(std::make_unique<Ext::JniHostBridge>(JavaVmFixture::vm(), cls));
    }
    JNIEnv* env = nullptr;
};

// The size of 1 on every pass relies on calls() emptying the list as it hands it over: nothing
// else clears it inside the loop.
TEST_F(JniBridge, EachWrapperCallsItsHostMethodWithItsArguments) {
    installFor(kHost);
    for (const Case& c : wrapperCases()) {
        SCOPED_TRACE(c.name);
        c.call();
        auto calls = JavaVmFixture::calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].host, "com.orvane.simorvane.AppActivity");
        EXPECT_EQ(calls[0].method, c.method);
        EXPECT_EQ(calls[0].descriptor, c.descriptor);
        EXPECT_EQ(calls[0].args, c.args) << show(calls[0].args);
    }
}

// Keeps the two bridges in step: tests elsewhere that use the recording one see the same method
// names and arguments as the Java host.
TEST_F(JniBridge, TheRecordingBridgeRecordsWhatTheHostReceives) {
    Ext::RecordingHostBridge* record = Ext::RecordingHostBridge::install();
    for (const Case& c : wrapperCases()) {
        SCOPED_TRACE(c.name);
        // Reading calls() leaves this list as it is, unlike the fixture's, so each case starts by
        // emptying it.
        record->clear();
        c.call();
        ASSERT_EQ(record->calls().size(), 1u);
        EXPECT_EQ(record->calls()[0], (Ext::RecordingHostBridge::Call{c.method, c.args}))
            << Ext::describe(record->calls()[0]);
    }
}

TEST_F(JniBridge, TheHostClassPathIsTheBuildSetting) {
    setenv("ORVANE_HOST_ACTIVITY_CLASS", kPartial, 1);
    // No class name is passed, so the bridge takes it from the variable set just above; it has to
    // be set before this line.
    Ext::HostBridge::install(std::make_unique<Ext::JniHostBridge>(JavaVmFixture::vm()));
    Ext::LocalNotification::cancel(4);
    auto calls = JavaVmFixture::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].host, "com.orvane.simorvane.test.PartialActivity");
}

TEST_F(JniBridge, AMissingMethodDoesNothingAndLaterCallsStillWork) {
    installFor(kPartial);
    engine::LogCapture log;
    Ext::GoogleAnalytics::trackEvent("Quest", "QuestPresentReceived", "APP_LAUNCH_5", 0);
    // A failed JNI method lookup leaves NoSuchMethodError pending. If the bridge did not clear it,
    // the lookups that follow would run with an exception pending, which JNI forbids.
    EXPECT_FALSE(env->ExceptionCheck());
    Ext::OpenUrl::show("https://orvane.example/");  // only a (String, int) overload exists
    Ext::LocalNotification::cancel(1);
    auto calls = JavaVmFixture::calls();
    // Of three wrapper calls only the last has a matching method. The overload of showOpenUrl must
    // not be taken, since its descriptor differs.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "cancelLocalNotification");
    EXPECT_EQ(calls[0].args, (engine::ValueVector{1}));
    EXPECT_TRUE(
        log.contains("host method trackEvent(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V not found"));
    EXPECT_TRUE(log.contains("host method showOpenUrl(Ljava/lang/String;)V not found"));
}

TEST_F(JniBridge, AMissingClassDoesNothing) {
    // Capturing starts before the bridge is built, so the message is caught whether the class is
    // looked up at construction or at the first call.
    engine::LogCapture log;
    installFor("com/orvane/simorvane/test/NoSuchActivity");
    Ext::LocalNotification::show("x", 1, 1);
    ext::AppShare::showShareDialog("t", 9, "i", false);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(JavaVmFixture::calls().empty());
    EXPECT_TRUE(log.contains("host class com/orvane/simorvane/test/NoSuchActivity not found"));
    // One failed class lookup must not spoil the next bridge: the good class is found and called
    // as usual.
    installFor(kHost);
    Ext::LocalNotification::cancel(1);
    EXPECT_EQ(JavaVmFixture::calls().size(), 1u);
}

TEST_F(JniBridge, AThrowingHostMethodIsLoggedAndCleared) {
    installFor(kThrowing);
    engine::LogCapture log;
    Ext::LocalNotification::show("Your Lucky Scratch-off is back!", 600, 1);
    // Checked between the calls, because an exception left by show would make the cancel after it
    // an invalid JNI call.
    EXPECT_FALSE(env->ExceptionCheck());
    Ext::LocalNotification::cancel(1);
    Ext::GoogleAnalytics::trackEvent("a", "b", "c", 0);
    auto calls = JavaVmFixture::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].method, "cancelLocalNotification");
    // The two come from show and cancel. trackEvent throws another exception type, which has its
    // own line below.
    EXPECT_EQ(log.count("java.lang.IllegalStateException: notifications are off (cleared)"), 2u);
    EXPECT_TRUE(log.contains("calling trackEvent: java.lang.RuntimeException: no analytics (cleared)"));
}

TEST_F(JniBridge, LocalReferencesAreReleased) {
    installFor(kHost);
    // Checked JNI warns once a native frame holds more than 16 local references.
    for (int i = 0; i < 40; ++i) {
        for (const Case& c : wrapperCases()) c.call();
        // Odd passes take the class without the method and even passes the missing class, so both
        // failing lookups run 20 times. Together with the throwing host these are the early exits
        // where a reference is easily left behind; a warning would surface in TearDown's output
        // check.
        installFor(i % 2 ? kPartial : "com/orvane/simorvane/test/NoSuchActivity");
        Ext::GoogleAnalytics::trackEvent("a", "b", "c", 0);
        installFor(kThrowing);
        Ext::GoogleAnalytics::trackEvent("a", "b", "c", 0);
        installFor(kHost);
    }
    // Each pass records the 11 wrapper calls and the one trackEvent that throws; the lookups that
    // fail record nothing. That makes 40 * (11 + 1) = 480.
    EXPECT_EQ(JavaVmFixture::calls().size(), 40 * (wrapperCases().size() + 1));
}

TEST_F(JniBridge, ACallFromAThreadTheVmHasNotSeenAttachesItUntilTheThreadEnds) {
    installFor(kHost);
    bool attached = false;
    jobject javaThread = nullptr;  // global reference to the worker's Java thread
    std::thread([&] {
        Ext::LocalNotification::cancel(4);
        JNIEnv* e = nullptr;
        // GetEnv succeeds only on an attached thread and does not attach it itself, so success
        // here shows that the wrapper call above did it and left the thread attached.
        attached = JavaVmFixture::vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) == JNI_OK;
        if (!attached) return;
        jclass cls = e->FindClass("java/lang/Thread");
        jobject self =
            e->CallStaticObjectMethod(cls, e->GetStaticMethodID(cls, "currentThread", "()Ljava/lang/Thread;"));
        if (e->ExceptionCheck()) e->ExceptionDescribe();
        // A local reference is valid only in the thread that made it, and this one ends soon. The
        // global reference lets the main thread ask about the Java thread after the join.
        javaThread = e->NewGlobalRef(self);
        e->DeleteLocalRef(self);
        e->DeleteLocalRef(cls);
    }).join();
    ASSERT_TRUE(attached);
    auto calls = JavaVmFixture::calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "cancelLocalNotification");
    EXPECT_EQ(calls[0].args, (engine::ValueVector{4}));
    // Detached when it ended: its Java thread is no longer alive.
    ASSERT_NE(javaThread, nullptr);
    jclass cls = env->FindClass("java/lang/Thread");
    // A Java thread made by attaching stays alive until it is detached, so false here shows that
    // the detach took place.
    EXPECT_EQ(env->CallBooleanMethod(javaThread, env->GetMethodID(cls, "isAlive", "()Z")), JNI_FALSE);
    EXPECT_FALSE(env->ExceptionCheck());
    env->DeleteLocalRef(cls);
    // Global references are not freed by leaving a native frame, so this one is deleted by hand.
    env->DeleteGlobalRef(javaThread);
}

// Counts the notifications of the host callbacks and the thread they arrive on.
struct Observer {
    // Counters are plain ints: the notifications are expected on the main thread, where the test
    // reads them too.
    int nativeTaps = 0;
    int shares = 0;
    bool offMainThread = false;
    // Both callbacks keep a pointer to this object and nothing here removes them; TearDown clears
    // the notification center. Nothing may be posted between the end of the test body and that
    // point.
    explicit Observer() {
        auto& nc = engine::NotificationCenter::getInstance();
        nc.addObserver(this, Notify::kNativeTap, nullptr, [this](engine::Ref*) { count(nativeTaps); });
        nc.addObserver(this, Notify::kSnsSharePicBook, nullptr, [this](engine::Ref*) { count(shares); });
    }
    // The flag is only ever raised, so one notification on a wrong thread shows even if later ones
    // are right.
    void count(int& n) {
        ++n;
        if (!engine::MainThreadQueue::getInstance().isMainThread()) offMainThread = true;
    }
};

TEST_F(JniBridge, NativeMethodsPostTheirNotifications) {
    ASSERT_EQ(Ext::JniHostBridge::onLoad(JavaVmFixture::vm()), JNI_VERSION_1_6);
    Observer seen;
    engine::LogCapture log;
    ASSERT_TRUE(JavaVmFixture::callStatic(kHost, "callBackHere"));
    // The Java method runs on this thread, which is the main one, so the notifications have
    // arrived without any drain of the queue.
    EXPECT_EQ(seen.nativeTaps, 1);
    EXPECT_EQ(seen.shares, 1);
    // Compares all captured lines in order, so an additional message, such as a failed
    // registration, would fail here.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"postNativeNotification", "postNativeCallBack",
                                        "シェアポップ アプリ画面に戻ってきた", "postSharePicBookCallBack"}));
    // onLoad installed the JNI bridge.
    Ext::LocalNotification::cancel(1);
    EXPECT_EQ(JavaVmFixture::calls().size(), 1u);
}

TEST_F(JniBridge, CallbacksFromAnotherThreadArriveOnTheMainThread) {
    ASSERT_EQ(Ext::JniHostBridge::onLoad(JavaVmFixture::vm()), JNI_VERSION_1_6);
    Observer seen;
    ASSERT_TRUE(JavaVmFixture::callStatic(kHost, "callBackFromAnotherThread"));
    // Both must still be waiting: the sum is 0 only if neither was delivered on the Java thread.
    // The drain then runs exactly the two queued tasks on this thread, which relies on callStatic
    // returning after both were posted.
    EXPECT_EQ(seen.nativeTaps + seen.shares, 0);
    EXPECT_EQ(engine::MainThreadQueue::getInstance().drain(), 2u);
    EXPECT_EQ(seen.nativeTaps, 1);
    EXPECT_EQ(seen.shares, 1);
    EXPECT_FALSE(seen.offMainThread);
}

TEST_F(JniBridge, NativeMethodsAreRegisteredOnTheConfiguredClass) {
    // Set before onLoad, which is given no class name and has to take it from the environment.
    setenv("ORVANE_HOST_ACTIVITY_CLASS", kThrowing, 1);
    ASSERT_EQ(Ext::JniHostBridge::onLoad(JavaVmFixture::vm()), JNI_VERSION_1_6);
    Observer seen;
    ASSERT_TRUE(JavaVmFixture::callStatic(kThrowing, "callBackHere"));
    EXPECT_EQ(seen.nativeTaps, 1);
    EXPECT_EQ(seen.shares, 1);

    // A class without one of the natives gets the other one.
    engine::LogCapture log;
    jclass partial = env->FindClass(kPartial);
    ASSERT_NE(partial, nullptr);
    // False means that at least one method could not be registered, not that none was: the tap
    // method works afterwards and raises the count from 1 to 2.
    EXPECT_FALSE(Ext::JniHostBridge::registerNatives(env, partial));
    env->DeleteLocalRef(partial);
    EXPECT_TRUE(log.contains("native method postShareNotification()V not registered"));
    ASSERT_TRUE(JavaVmFixture::callStatic(kPartial, "callBackHere"));
    EXPECT_EQ(seen.nativeTaps, 2);
}

// What AppConfig answers from now on; a null pointer is a Java null.
void configAnswers(JNIEnv* env, const char* version, const char* id) {
    jclass cls = env->FindClass(kConfig);
    // A failed ASSERT leaves only this helper, and the test goes on with the old answers. ASSERT
    // macros also need a function that returns nothing.
    ASSERT_NE(cls, nullptr);
    jmethodID answer = env->GetStaticMethodID(cls, "answer", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(answer, nullptr);
    auto text = [&](const char* t) -> jstring {
        if (!t) return nullptr;
        // The text goes over as UTF-16 because NewStringUTF expects modified UTF-8, which has no
        // four-byte sequences, and one of the ids holds a character that needs one.
        std::u16string u = Ext::utf8ToUtf16(t);
        return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    };
    jstring v = text(version), i = text(id);
    env->CallStaticVoidMethod(cls, answer, v, i);
    ASSERT_FALSE(env->ExceptionCheck());
    if (v) env->DeleteLocalRef(v);
    if (i) env->DeleteLocalRef(i);
    env->DeleteLocalRef(cls);
}

TEST_F(JniBridge, TheConfigurationClassGivesTheVersionAndTheInstallationIdAsTheyAre) {
    // Hides the outer Case inside this test. A null version and an empty id both come back as
    // empty text, so a caller cannot tell them apart.
    struct Case {
        const char* version;
        const char* id;
        std::string wantVersion, wantId;
    };
    const Case cases[] = {
        {"1.0.3", "0123456789abcdef", "1.0.3", "0123456789abcdef"},
        {"1.0 beta", "id&x=1#\xF0\x9F\x98\x8A", "1.0 beta", "id&x=1#\xF0\x9F\x98\x8A"},
        {nullptr, "", "", ""},
    };
    // One bridge serves all rounds while the Java answers change, so a value cached from the first
    // round would fail the second.
    Ext::JniHostBridge bridge(JavaVmFixture::vm(), kHost, kConfig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wantVersion);
        configAnswers(env, c.version, c.id);
        // Only the two questions below are to be counted, whatever was recorded while the answers
        // were set.
        JavaVmFixture::clearCalls();
        EXPECT_EQ(bridge.getVersionNo(), c.wantVersion);
        EXPECT_EQ(bridge.getUniqueId(), c.wantId);
        auto calls = JavaVmFixture::calls();
        ASSERT_EQ(calls.size(), 2u);
        for (const auto& call : calls) {
            EXPECT_EQ(call.host, "com.orvane.simorvane.AppConfig");
            EXPECT_EQ(call.descriptor, "()Ljava/lang/String;");
        }
        EXPECT_EQ(calls[0].method, "getVersionNo");
        EXPECT_EQ(calls[1].method, "getUniqueId");
    }
    configAnswers(env, "1.0.0", "0123456789abcdef");
    // Checked JNI warns once a native frame holds more than 16 local references.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(bridge.getUniqueId(), "0123456789abcdef");
    JavaVmFixture::clearCalls();
}

TEST_F(JniBridge, AConfigurationClassThatCannotAnswerGivesEmptyTexts) {
    setenv("ORVANE_CONFIG_CLASS", kOddConfig, 1);
    engine::LogCapture log;
    Ext::JniHostBridge odd(JavaVmFixture::vm(), kHost);
    // Removed before the first question is asked, so the bridge must have read the name while it
    // was constructed.
    unsetenv("ORVANE_CONFIG_CLASS");
    EXPECT_EQ(odd.getVersionNo(), "");
    EXPECT_EQ(odd.getUniqueId(), "");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.contains("JniHostBridge: calling getVersionNo: java.lang.IllegalStateException: no package info "
                             "(cleared)"));
    EXPECT_TRUE(log.contains("JniHostBridge: host method getUniqueId()Ljava/lang/String; not found on " +
                             std::string(kOddConfig)));
    auto calls = JavaVmFixture::calls();
    ASSERT_EQ(calls.size(), 1u);  // the int getUniqueId is never called
    EXPECT_EQ(calls[0].method, "getVersionNo");

    // The class name is passed here instead of coming from the environment. A missing class gives
    // empty texts as well and records no call, which is why the count at the end is 1.
    Ext::JniHostBridge missing(JavaVmFixture::vm(), kHost, "com/orvane/simorvane/test/NoSuchConfig");
    EXPECT_EQ(missing.getVersionNo(), "");
    EXPECT_EQ(missing.getUniqueId(), "");
    EXPECT_TRUE(log.contains("JniHostBridge: configuration class com/orvane/simorvane/test/NoSuchConfig not found"));
    // The host activity's own calls are not held up by it.
    Ext::HostBridge::install(
        std::make_unique<Ext::JniHostBridge>(JavaVmFixture::vm(), kHost, "com/orvane/simorvane/test/NoSuchConfig"));
    Ext::LocalNotification::cancel(2);
    EXPECT_EQ(JavaVmFixture::calls().size(), 1u);
}

TEST_F(JniBridge, TheRecordingBridgeAnswersTheHostValuesItWasGiven) {
    Ext::RecordingHostBridge record;
    // Before any values are set the answer is empty, yet the question is recorded; that is why
    // getVersionNo appears twice in the list below.
    EXPECT_EQ(record.getVersionNo(), "");
    record.setHostValues("2.1", "abc");
    EXPECT_EQ(record.getVersionNo(), "2.1");
    EXPECT_EQ(record.getUniqueId(), "abc");
    EXPECT_EQ(record.calls(), (std::vector<Ext::RecordingHostBridge::Call>{
                                  {"getVersionNo", {}}, {"getVersionNo", {}}, {"getUniqueId", {}}}));
}

}  // namespace
