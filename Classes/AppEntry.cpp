// The native entry points of the Android library: the load hook that the host activity's
// System.loadLibrary triggers, and the function that creates the application object.
#include <jni.h>

#include "Classes/Ads/JniAdNetworkBridge.h"
#include "Classes/AppDelegate.h"
#include "Classes/Platform/JniHostBridge.h"
#include "engine/base/Log.h"

// Creates the application object; the engine's Android activity calls it once at start-up.
extern "C" JNIEXPORT void* orvane_android_app_init() {
    // The Android build sends this to the system log (tag "main", debug priority).
    engine::log("native_android_app_init");
    return new AppDelegate();
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    jint version = Ext::JniHostBridge::onLoad(vm);
    if (version != JNI_ERR) Ads::JniAdNetworkBridge::onLoad(vm);
    return version;
}
