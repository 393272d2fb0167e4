/*
 * Turns each host bridge call into a static Java method call and lets Java call back into
 * HostCallbacks. A void call goes from the override, which builds any Java strings, to callStatic,
 * which finds the class and method and makes the call; the two text queries take a similar path
 * through configText. Both classes are cached as global references on the first successful lookup
 * and deleted with the bridge. clearException follows lookups and calls, because most JNI
 * functions must not run while a Java exception is pending.
 */
#include "Classes/Platform/JniHostBridge.h"

#include "Classes/Platform/HostCallbacks.h"
#include "Classes/Platform/JniSupport.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"

namespace Ext {

using Jni::JavaString;

namespace {

constexpr const char* kWho = "JniHostBridge";

// The class argument is what JNI hands to a static native method; the callbacks have no use for
// it.
void JNICALL nativePostNativeNotification(JNIEnv*, jclass) { HostCallbacks::postNativeNotification(); }
void JNICALL nativePostShareNotification(JNIEnv*, jclass) { HostCallbacks::postShareNotification(); }

}  // namespace

// The exception has to be cleared before its text can be read, because FindClass, GetMethodID and
// CallObjectMethod must not run with one pending. The local reference from ExceptionOccurred keeps
// the object usable after the clear.
bool JniHostBridge::clearException(JNIEnv* env, const char* doing) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "unknown exception";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        auto text = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
        // The lookups or toString itself may throw too; that second exception is dropped and the
        // log line says "unknown exception".
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (text) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                what = chars;
                env->ReleaseStringUTFChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
        // A thread attached from native code has no Java frame to return to, so local references
        // not deleted here would pile up until it detaches.
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    engine::log("JniHostBridge: %s: %s (cleared)", doing, what.c_str());
    return true;
}

// An empty path selects the build setting. A lookup that fails here leaves its member null, which
// makes hostClass or configClass try again at the next call.
JniHostBridge::JniHostBridge(JavaVM* vm, std::string classPath, std::string configClassPath)
    : _vm(vm), _classPath(classPath.empty() ? engine::buildSetting(engine::BuildSetting::HostActivityClass)
                                            : std::move(classPath)),
      _configClassPath(configClassPath.empty() ? engine::buildSetting(engine::BuildSetting::ConfigClass)
                                               : std::move(configClassPath)) {
    if (JNIEnv* e = env()) {
        hostClass(e);
        configClass(e);
    }
}

// Deleting a global reference needs an environment, so env() is asked for only when there is
// something to delete.
JniHostBridge::~JniHostBridge() {
    if (_class || _configClass) {
        if (JNIEnv* e = env()) {
            if (_class) e->DeleteGlobalRef(_class);
            if (_configClass) e->DeleteGlobalRef(_configClass);
        }
    }
}

// The bridge is built here so that its constructor looks up the classes on the loading thread. If
// the host class is not found, registration is skipped but the bridge is still installed, and
// callStatic looks for the class again later.
jint JniHostBridge::onLoad(JavaVM* vm) {
    JNIEnv* env = Jni::loadEnv(vm, kWho);
    if (!env) return JNI_ERR;
    auto bridge = std::make_unique<JniHostBridge>(vm);
    if (jclass cls = bridge->hostClass(env)) registerNatives(env, cls);
    HostBridge::install(std::move(bridge));
    return Jni::kVersion;
}

bool JniHostBridge::registerNatives(JNIEnv* env, jclass cls) {
    // Each signature must agree with its function: ()V fits one that takes only the environment
    // and the class and returns nothing.
    const JNINativeMethod methods[] = {
        Jni::nativeMethod("postNativeNotification", "()V", reinterpret_cast<void*>(&nativePostNativeNotification)),
        Jni::nativeMethod("postShareNotification", "()V", reinterpret_cast<void*>(&nativePostShareNotification)),
    };
    return Jni::registerEach(env, cls, methods, std::size(methods), kWho);
}

JNIEnv* JniHostBridge::env() { return Jni::threadEnv(_vm, kWho); }

jclass JniHostBridge::hostClass(JNIEnv* e) {
    // Only a successful lookup is cached; null means not found yet, so the next call repeats the
    // search.
    if (!_class) _class = Jni::globalClass(e, _classPath, kWho, "host class");
    return _class;
}

// The arguments travel through C varargs, where nothing checks them against signature. For
// "(Ljava/lang/String;II)V" the caller must pass exactly a jstring and two jints, in that order,
// which is why the overrides cast their ints to jint.
template <class... A>
void JniHostBridge::callStatic(const char* name, const char* signature, A... args) {
    JNIEnv* e = env();
    if (!e) return;
    jclass cls = hostClass(e);
    if (!cls) return;
    jmethodID method = Jni::staticMethod(e, cls, _classPath, name, signature, kWho, "host method");
    if (!method) return;
    e->CallStaticVoidMethod(cls, method, args...);
    const std::string doing = std::string("calling ") + name;
    clearException(e, doing.c_str());
}

void JniHostBridge::showLocalNotification(const std::string& text, int delay, int id) {
    JNIEnv* e = env();
    if (!e) return;
    // Has to outlive callStatic, since its destructor releases the reference that the host method
    // receives.
    JavaString jtext(e, text, "showLocalNotification");
    if (jtext.failed()) return;
    callStatic("showLocalNotification", "(Ljava/lang/String;II)V", jtext.get(), static_cast<jint>(delay),
               static_cast<jint>(id));
}

void JniHostBridge::cancelLocalNotification(int id) {
    callStatic("cancelLocalNotification", "(I)V", static_cast<jint>(id));
}

void JniHostBridge::showOpenUrl(const std::string& url) {
    JNIEnv* e = env();
    if (!e) return;
    JavaString jurl(e, url, "showOpenUrl");
    if (jurl.failed()) return;
    callStatic("showOpenUrl", "(Ljava/lang/String;)V", jurl.get());
}

void JniHostBridge::trackEvent(const std::string& category, const std::string& action, const std::string& label) {
    JNIEnv* e = env();
    if (!e) return;
    // Each constructor clears its own exception, so the next string can be made even after one has
    // failed. The check below then drops the whole event instead of sending part of it.
    JavaString c(e, category, "trackEvent"), a(e, action, "trackEvent"), l(e, label, "trackEvent");
    if (c.failed() || a.failed() || l.failed()) return;
    callStatic("trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", c.get(), a.get(), l.get());
}

void JniHostBridge::showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                                        const std::string& image) {
    JNIEnv* e = env();
    if (!e) return;
    // Without an app, p holds a null reference and failed() stays false, so the call goes ahead
    // and the host receives null for it.
    JavaString t(e, text, "showShareDialogJava"), p(e, app, "showShareDialogJava"), i(e, image, "showShareDialogJava");
    if (t.failed() || p.failed() || i.failed()) return;
    callStatic("showShareDialogJava", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", t.get(), p.get(),
               i.get());
}

void JniHostBridge::showShareCharaDialogJava(const std::string& text, const std::optional<std::string>& app,
                                             const std::string& image) {
    JNIEnv* e = env();
    if (!e) return;
    JavaString t(e, text, "showShareCharaDialogJava"), p(e, app, "showShareCharaDialogJava"),
        i(e, image, "showShareCharaDialogJava");
    if (t.failed() || p.failed() || i.failed()) return;
    callStatic("showShareCharaDialogJava", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", t.get(),
               p.get(), i.get());
}

jclass JniHostBridge::configClass(JNIEnv* e) {
    if (!_configClass) _configClass = Jni::globalClass(e, _configClassPath, kWho, "configuration class");
    return _configClass;
}

// Works like callStatic but brings back a string; every failure on the way ends in an empty text.
std::string JniHostBridge::configText(const char* name) {
    constexpr const char* kSignature = "()Ljava/lang/String;";
    JNIEnv* e = env();
    if (!e) return {};
    jclass cls = configClass(e);
    if (!cls) return {};
    jmethodID method = Jni::staticMethod(e, cls, _configClassPath, name, kSignature, kWho, "host method");
    if (!method) return {};
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, method));
    const std::string doing = std::string("calling ") + name;
    // The exception test comes first so that it also runs when text is null; after a throw the
    // result of the call must not be used.
    if (clearException(e, doing.c_str()) || !text) return {};
    std::string out = Jni::utf8Of(e, text);
    e->DeleteLocalRef(text);
    return out;
}

std::string JniHostBridge::getVersionNo() { return configText("getVersionNo"); }
std::string JniHostBridge::getUniqueId() { return configText("getUniqueId"); }

}  // namespace Ext
