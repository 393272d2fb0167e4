/*
 * Carries calls to the host's Java classes and brings their callbacks back. Outgoing calls go
 * through call, which finds the class and method, passes at most one string and clears what the
 * host throws. Incoming ones arrive in the free functions below, which use no bridge object and go
 * straight to the reward classes. onLoad belongs in the library's loading: it makes the bridge,
 * registers those functions on its two classes and installs it.
 */
#include "Classes/Ads/JniAdNetworkBridge.h"

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Platform/JniHostBridge.h"
#include "Classes/Platform/JniSupport.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"

namespace Ads {

namespace {

constexpr const char* kWho = "JniAdNetworkBridge";

using Ext::Jni::utf8Of;

// These are static natives, so the second parameter is the class. Their parameters have to match
// the signatures in registerNatives, because the casts there hide a mismatch from the compiler.
void JNICALL admobPrepareSuccess(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onPrepareSuccess(); }
void JNICALL admobStartPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onStartPlaying(); }
void JNICALL admobFinishedPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onFinishedPlaying(); }
void JNICALL admobFailedPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onFailedPlaying(); }
void JNICALL admobAdClose(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onAdClose(); }

void JNICALL adfPrepareSuccess(JNIEnv* env, jclass, jstring appId) {
    // The text is converted here, on the calling thread: env and appId are valid only during this
    // native call, while the callback may run later on the main thread.
    Adfurikun::ADFMovieReward::onPrepareSuccess(utf8Of(env, appId));
}
void JNICALL adfStartPlaying(JNIEnv* env, jclass, jstring appId, jstring message) {
    Adfurikun::ADFMovieReward::onStartPlaying(utf8Of(env, appId), utf8Of(env, message));
}
void JNICALL adfFinishedPlaying(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onFinishedPlaying(utf8Of(env, appId));
}
void JNICALL adfFailedPlaying(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onFailedPlaying(utf8Of(env, appId));
}
void JNICALL adfAdClose(JNIEnv* env, jclass, jstring appId) {
    Adfurikun::ADFMovieReward::onAdClose(utf8Of(env, appId));
}

}  // namespace

JniAdNetworkBridge::JniAdNetworkBridge(JavaVM* vm, std::string admobClass, std::string adfurikunClass) : _vm(vm) {
    _admob.path =
        admobClass.empty() ? engine::buildSetting(engine::BuildSetting::HostActivityClass) : std::move(admobClass);
    _adfurikun.path = adfurikunClass.empty() ? engine::buildSetting(engine::BuildSetting::AdfurikunBridgeClass)
                                             : std::move(adfurikunClass);
    if (JNIEnv* e = env()) {
        classOf(e, _admob);
        classOf(e, _adfurikun);
    }
}

JniAdNetworkBridge::~JniAdNetworkBridge() {
    JNIEnv* e = env();
    // The VM keeps a global reference until it is deleted, which needs an environment; without one
    // they are left alone.
    for (HostClass* c : {&_admob, &_adfurikun})
        if (c->ref && e) e->DeleteGlobalRef(c->ref);
}

// The reference belongs to the HostClass and is released only by the destructor, so callers must
// not delete it.
jclass JniAdNetworkBridge::classOf(JNIEnv* e, HostClass& cls) {
    if (!cls.ref) cls.ref = Ext::Jni::globalClass(e, cls.path, kWho, "class");
    return cls.ref;
}

bool JniAdNetworkBridge::onLoad(JavaVM* vm) {
    JNIEnv* env = Ext::Jni::loadEnv(vm, kWho);
    if (!env) return false;
    auto bridge = std::make_unique<JniAdNetworkBridge>(vm);
    bool all = registerNatives(env, bridge->classOf(env, bridge->_admob), bridge->classOf(env, bridge->_adfurikun));
    // Installed even when a native failed to register, so outgoing calls can still work; the false
    // result only reports the failure.
    AdNetworkBridge::install(std::move(bridge));
    return all;
}

bool JniAdNetworkBridge::registerNatives(JNIEnv* env, jclass admobClass, jclass adfurikunClass) {
    using Ext::Jni::nativeMethod;
    const JNINativeMethod admob[] = {
        nativeMethod("onPrepareSuccess", "()V", reinterpret_cast<void*>(&admobPrepareSuccess)),
        nativeMethod("onStartPlaying", "()V", reinterpret_cast<void*>(&admobStartPlaying)),
        nativeMethod("onFinishedPlaying", "()V", reinterpret_cast<void*>(&admobFinishedPlaying)),
        nativeMethod("onFailedPlaying", "()V", reinterpret_cast<void*>(&admobFailedPlaying)),
        nativeMethod("onAdClose", "()V", reinterpret_cast<void*>(&admobAdClose)),
    };
    const JNINativeMethod adfurikun[] = {
        nativeMethod("onPrepareSuccess", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfPrepareSuccess)),
        nativeMethod("onStartPlaying", "(Ljava/lang/String;Ljava/lang/String;)V",
                     reinterpret_cast<void*>(&adfStartPlaying)),
        nativeMethod("onFinishedPlaying", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfFinishedPlaying)),
        nativeMethod("onFailedPlaying", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfFailedPlaying)),
        nativeMethod("onAdClose", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfAdClose)),
    };
    bool a = Ext::Jni::registerEach(env, admobClass, admob, std::size(admob), kWho);
    // Kept in its own variable so that a failure on the first class does not skip the second, as a
    // direct && would.
    bool b = Ext::Jni::registerEach(env, adfurikunClass, adfurikun, std::size(adfurikun), kWho);
    return a && b;
}

JNIEnv* JniAdNetworkBridge::env() { return Ext::Jni::threadEnv(_vm, kWho); }

// text must agree with the signature's parameters and answers with its return type, since the
// variadic JNI calls check neither. Adfurikun's isPrepared passes the id, a String to boolean
// signature and true, and gets true only when Java returned true without throwing.
bool JniAdNetworkBridge::call(HostClass& host, const char* name, const char* signature, bool answers,
                              const std::string* text) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = classOf(e, host);
    if (!cls) return false;
    bool answer = false;
    jmethodID method = Ext::Jni::staticMethod(e, cls, host.path, name, signature, kWho, "method");
    if (!method) return false;
    const Ext::Jni::JavaString arg(e, text ? std::optional<std::string_view>(*text) : std::nullopt, name);
    // Stops before the method runs, so the host is not called with an argument that could not be
    // made.
    if (arg.failed()) return false;
    const std::string doing = std::string("calling ") + name;
    if (answers) {
        jboolean got =
            text ? e->CallStaticBooleanMethod(cls, method, arg.get()) : e->CallStaticBooleanMethod(cls, method);
        // clearException stands on the left so that it runs whatever the method returned; after an
        // exception the returned value means nothing and the answer is false.
        answer = !Ext::JniHostBridge::clearException(e, doing.c_str()) && got == JNI_TRUE;
    } else {
        if (text) e->CallStaticVoidMethod(cls, method, arg.get());
        else e->CallStaticVoidMethod(cls, method);
        // Void calls need this as well: most JNI functions may not be called while an exception is
        // pending.
        Ext::JniHostBridge::clearException(e, doing.c_str());
    }
    return answer;
}

void JniAdNetworkBridge::admobInitialize() { call(_admob, "initializeWithAppID", "()V", false); }
bool JniAdNetworkBridge::admobIsPrepared() { return call(_admob, "isPrepared", "()Z", true); }
void JniAdNetworkBridge::admobPlay() { call(_admob, "play", "()V", false); }

void JniAdNetworkBridge::adfurikunInitialize(const std::string& appId) {
    call(_adfurikun, "initializeWithAppID", "(Ljava/lang/String;)V", false, &appId);
}
// False can mean no video or a call that failed; the caller cannot tell them apart.
bool JniAdNetworkBridge::adfurikunIsPrepared(const std::string& appId) {
    return call(_adfurikun, "isPrepared", "(Ljava/lang/String;)Z", true, &appId);
}
void JniAdNetworkBridge::adfurikunPlay(const std::string& appId) {
    call(_adfurikun, "play", "(Ljava/lang/String;)V", false, &appId);
}

}  // namespace Ads
