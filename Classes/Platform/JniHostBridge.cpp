#include "Classes/Platform/JniHostBridge.h"

#include "Classes/Platform/HostCallbacks.h"
#include "Classes/Platform/Utf16.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"

namespace Ext {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Detaches, at thread exit, a thread that this bridge attached.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// A Java string made from UTF-8 text, or a null reference for no text; released on scope exit.
class JavaString {
public:
    JavaString(JNIEnv* env, const std::optional<std::string>& text, const char* method) : _env(env) {
        if (!text) return;
        const std::u16string utf16 = utf8ToUtf16(*text);
        _ref = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
        if (JniHostBridge::clearException(env, method)) _ref = nullptr;
        _failed = _ref == nullptr;
    }
    ~JavaString() {
        if (_ref) _env->DeleteLocalRef(_ref);
    }
    JavaString(const JavaString&) = delete;
    JavaString& operator=(const JavaString&) = delete;

    jstring get() const { return _ref; }
    // Text was given but no Java string could be made.
    bool failed() const { return _failed; }

private:
    JNIEnv* _env;
    jstring _ref = nullptr;
    bool _failed = false;
};

void JNICALL nativePostNativeNotification(JNIEnv*, jclass) { HostCallbacks::postNativeNotification(); }
void JNICALL nativePostShareNotification(JNIEnv*, jclass) { HostCallbacks::postShareNotification(); }

}  // namespace

bool JniHostBridge::clearException(JNIEnv* env, const char* doing) {
    if (!env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "unknown exception";
    if (error) {
        jclass throwable = env->FindClass("java/lang/Throwable");
        jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        auto text = toString ? static_cast<jstring>(env->CallObjectMethod(error, toString)) : nullptr;
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (text) {
            if (const char* chars = env->GetStringUTFChars(text, nullptr)) {
                what = chars;
                env->ReleaseStringUTFChars(text, chars);
            }
            env->DeleteLocalRef(text);
        }
        if (throwable) env->DeleteLocalRef(throwable);
        env->DeleteLocalRef(error);
    }
    engine::log("JniHostBridge: %s: %s (cleared)", doing, what.c_str());
    return true;
}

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

JniHostBridge::~JniHostBridge() {
    if (_class || _configClass) {
        if (JNIEnv* e = env()) {
            if (_class) e->DeleteGlobalRef(_class);
            if (_configClass) e->DeleteGlobalRef(_configClass);
        }
    }
}

jint JniHostBridge::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK || !env) {
        engine::log("JniHostBridge: the VM gives no JNI environment at load");
        return JNI_ERR;
    }
    auto bridge = std::make_unique<JniHostBridge>(vm);
    if (jclass cls = bridge->hostClass(env)) registerNatives(env, cls);
    HostBridge::install(std::move(bridge));
    return kJniVersion;
}

bool JniHostBridge::registerNatives(JNIEnv* env, jclass cls) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("postNativeNotification"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativePostNativeNotification)},
        {const_cast<char*>("postShareNotification"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativePostShareNotification)},
    };
    bool all = true;
    for (const JNINativeMethod& m : methods) {
        const std::string doing = std::string("registering native method ") + m.name + m.signature;
        if (env->RegisterNatives(cls, &m, 1) != JNI_OK || clearException(env, doing.c_str())) {
            clearException(env, doing.c_str());
            engine::log("JniHostBridge: native method %s%s not registered", m.name, m.signature);
            all = false;
        }
    }
    return all;
}

JNIEnv* JniHostBridge::env() {
    if (!_vm) return nullptr;
    JNIEnv* e = nullptr;
    jint got = _vm->GetEnv(reinterpret_cast<void**>(&e), kJniVersion);
    if (got == JNI_EDETACHED) {
        if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
            engine::log("JniHostBridge: cannot attach the thread to the VM");
            return nullptr;
        }
        attachedThread.vm = _vm;
    } else if (got != JNI_OK) {
        engine::log("JniHostBridge: the VM gives no JNI environment (%d)", static_cast<int>(got));
        return nullptr;
    }
    return e;
}

jclass JniHostBridge::hostClass(JNIEnv* e) {
    if (_class) return _class;
    jclass local = e->FindClass(_classPath.c_str());
    const std::string doing = "looking up host class " + _classPath;
    if (clearException(e, doing.c_str()) || !local) {
        engine::log("JniHostBridge: host class %s not found", _classPath.c_str());
        return nullptr;
    }
    _class = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return _class;
}

template <class... A>
void JniHostBridge::callStatic(const char* name, const char* signature, A... args) {
    JNIEnv* e = env();
    if (!e) return;
    jclass cls = hostClass(e);
    if (!cls) return;
    jmethodID method = e->GetStaticMethodID(cls, name, signature);
    std::string doing = std::string("looking up ") + name + signature;
    if (clearException(e, doing.c_str()) || !method) {
        engine::log("JniHostBridge: host method %s%s not found on %s", name, signature, _classPath.c_str());
        return;
    }
    e->CallStaticVoidMethod(cls, method, args...);
    doing = std::string("calling ") + name;
    clearException(e, doing.c_str());
}

void JniHostBridge::showLocalNotification(const std::string& text, int delay, int id) {
    JNIEnv* e = env();
    if (!e) return;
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
    JavaString c(e, category, "trackEvent"), a(e, action, "trackEvent"), l(e, label, "trackEvent");
    if (c.failed() || a.failed() || l.failed()) return;
    callStatic("trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", c.get(), a.get(), l.get());
}

void JniHostBridge::showShareDialogJava(const std::string& text, const std::optional<std::string>& app,
                                        const std::string& image) {
    JNIEnv* e = env();
    if (!e) return;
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
    if (_configClass) return _configClass;
    jclass local = e->FindClass(_configClassPath.c_str());
    const std::string doing = "looking up configuration class " + _configClassPath;
    if (clearException(e, doing.c_str()) || !local) {
        engine::log("JniHostBridge: configuration class %s not found", _configClassPath.c_str());
        return nullptr;
    }
    _configClass = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return _configClass;
}

std::string JniHostBridge::configText(const char* name) {
    constexpr const char* kSignature = "()Ljava/lang/String;";
    JNIEnv* e = env();
    if (!e) return {};
    jclass cls = configClass(e);
    if (!cls) return {};
    jmethodID method = e->GetStaticMethodID(cls, name, kSignature);
    std::string doing = std::string("looking up ") + name + kSignature;
    if (clearException(e, doing.c_str()) || !method) {
        engine::log("JniHostBridge: host method %s%s not found on %s", name, kSignature, _configClassPath.c_str());
        return {};
    }
    auto text = static_cast<jstring>(e->CallStaticObjectMethod(cls, method));
    doing = std::string("calling ") + name;
    if (clearException(e, doing.c_str()) || !text) return {};
    // Read as UTF-16: the VM's UTF-8 form is modified UTF-8 (emoji as two surrogates, NUL as two bytes).
    std::u16string utf16(static_cast<std::size_t>(e->GetStringLength(text)), u'\0');
    e->GetStringRegion(text, 0, static_cast<jsize>(utf16.size()), reinterpret_cast<jchar*>(utf16.data()));
    e->DeleteLocalRef(text);
    return utf16ToUtf8(utf16);
}

std::string JniHostBridge::getVersionNo() { return configText("getVersionNo"); }
std::string JniHostBridge::getUniqueId() { return configText("getUniqueId"); }

}  // namespace Ext
