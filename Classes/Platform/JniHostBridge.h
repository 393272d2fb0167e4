// The host bridge of the Android build: static methods of the host activity class, called
// through JNI. Each call looks the method up by name and signature, converts texts to Java
// strings (through UTF-16), calls and releases every local reference. A class or method that
// cannot be found, or a host method that throws, is logged with the Java exception and
// cleared: the call does nothing and leaves no exception pending.
//
// The calling thread is attached to the VM when it is not yet (and detached when it ends).
// Main thread only, like every host bridge.
#pragma once

#include <jni.h>

#include <string>

#include "Classes/Platform/HostBridge.h"

namespace Ext {

class JniHostBridge : public HostBridge {
public:
    // classPath is a JNI class name ("com/orvane/simorvane/AppActivity"); by default the
    // build setting ORVANE_HOST_ACTIVITY_CLASS. The class is looked up at once with the
    // caller's class loader and kept as a global reference (on Android only the loading thread
    // sees app classes); if that fails it is looked up again at each call.
    // configClassPath names the configuration class the same way (ORVANE_CONFIG_CLASS by default).
    explicit JniHostBridge(JavaVM* vm, std::string classPath = {}, std::string configClassPath = {});
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    // The library's load hook (JNI_OnLoad calls it): keeps the VM, registers the two native
    // methods (postNativeNotification, postShareNotification) on the configured host class and
    // installs a JniHostBridge as the host bridge. Returns the JNI version the game needs, or
    // JNI_ERR when the VM gives no environment.
    static jint onLoad(JavaVM* vm);
    // Registers the native methods on cls, each on its own so that a missing one does not
    // block the other. Answers whether both were registered; failures are logged and cleared.
    static bool registerNatives(JNIEnv* env, jclass cls);

    void showLocalNotification(const std::string& text, int delay, int id) override;
    void cancelLocalNotification(int id) override;
    void showOpenUrl(const std::string& url) override;
    void trackEvent(const std::string& category, const std::string& action, const std::string& label) override;
    void showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                             const std::string& image) override;
    void showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                  const std::string& image) override;

    // Static ()Ljava/lang/String; methods of the configuration class; a missing class or method,
    // a null answer or a throw gives "".
    std::string getVersionNo() override;
    std::string getUniqueId() override;

    // Logs and clears a pending Java exception, naming what was being done. Answers whether
    // there was one.
    static bool clearException(JNIEnv* env, const char* doing);

private:
    JNIEnv* env();
    jclass hostClass(JNIEnv* env);
    // Looks up and calls a static void method; args are already Java values.
    template <class... A>
    void callStatic(const char* name, const char* signature, A... args);

    JavaVM* _vm;
    std::string _classPath;
    jclass _class = nullptr;  // global reference

    jclass configClass(JNIEnv* env);
    std::string configText(const char* name);
    std::string _configClassPath;
    jclass _configClass = nullptr;  // global reference
};

}  // namespace Ext
