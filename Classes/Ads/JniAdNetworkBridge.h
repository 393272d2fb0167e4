// The ad networks of the Android build, through JNI: AdMob's static methods on the host activity
// class (build setting ORVANE_HOST_ACTIVITY_CLASS) and Adfurikun's on its reward bridge class
// (ORVANE_ADFURIKUN_BRIDGE_CLASS). The classes are looked up when the bridge is made and kept as
// global references (on Android only the loading thread sees app classes), again at a call if
// that failed; methods are looked up by name and signature at each call. A class or
// method that cannot be found does nothing and answers false; a host method that throws is
// logged and cleared (JniHostBridge::clearException). No exception is left pending and every
// local reference is released. The calling thread is attached to the VM when it is not yet.
//
// The networks call back through native methods of the same two classes: AdMob's
// "onPrepareSuccess", "onStartPlaying", "onFinishedPlaying", "onFailedPlaying" and "onAdClose"
// are ()V; Adfurikun's carry the application id, (Ljava/lang/String;)V, and its
// "onStartPlaying" also the network's message, (Ljava/lang/String;Ljava/lang/String;)V. They
// may come on any thread and reach the delegates on the main thread. Main thread only otherwise.
#pragma once

#include <jni.h>

#include <string>

#include "Classes/Ads/AdNetworkBridge.h"

namespace Ads {

class JniAdNetworkBridge : public AdNetworkBridge {
public:
    // Empty class paths take the build settings (read when the bridge is made).
    explicit JniAdNetworkBridge(JavaVM* vm, std::string admobClass = {}, std::string adfurikunClass = {});
    ~JniAdNetworkBridge() override;
    JniAdNetworkBridge(const JniAdNetworkBridge&) = delete;
    JniAdNetworkBridge& operator=(const JniAdNetworkBridge&) = delete;

    // The library's load hook: registers the native methods on the two configured classes and
    // installs a JniAdNetworkBridge. False when the VM gives no environment or a class lacks one
    // of its natives (each is registered on its own, so the others still work; logged).
    static bool onLoad(JavaVM* vm);
    static bool registerNatives(JNIEnv* env, jclass admobClass, jclass adfurikunClass);

    void admobInitialize() override;
    bool admobIsPrepared() override;
    void admobPlay() override;
    void adfurikunInitialize(const std::string& appId) override;
    bool adfurikunIsPrepared(const std::string& appId) override;
    void adfurikunPlay(const std::string& appId) override;

private:
    JNIEnv* env();
    // Calls a static method, void or boolean (answering false when it cannot).
    struct HostClass {
        std::string path;
        jclass ref = nullptr;  // global reference
    };
    jclass classOf(JNIEnv* env, HostClass& cls);
    bool call(HostClass& cls, const char* name, const char* signature, bool answers, const std::string* text = nullptr);

    JavaVM* _vm;
    HostClass _admob;
    HostClass _adfurikun;
};

}  // namespace Ads
