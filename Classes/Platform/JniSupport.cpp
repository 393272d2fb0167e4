/*
 * Wraps the JNI steps that the bridges repeat, so that each failure becomes a log line and a null,
 * false or empty result instead of a pending exception. A caller first gets an environment from
 * threadEnv or loadEnv, then passes it to the lookups and string conversions.
 */
#include "Classes/Platform/JniSupport.h"

#include "Classes/Platform/JniHostBridge.h"
#include "Classes/Platform/Utf16.h"
#include "engine/base/Log.h"

namespace Ext::Jni {

namespace {

// Detaches, at thread exit, a thread that was attached here.
struct AttachedThread {
    // Set only by threadEnv after it attached the thread itself, so threads the VM already knew
    // are left attached.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

}  // namespace

// A thread already attached gets its environment straight from GetEnv. JNI_EDETACHED leads to an
// attach, and any other code, such as an unsupported version, is a failure.
JNIEnv* threadEnv(JavaVM* vm, const char* who) {
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&e), kVersion);
    if (got == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
            engine::log("%s: cannot attach the thread to the VM", who);
            return nullptr;
        }
        attachedThread.vm = vm;
    } else if (got != JNI_OK) {
        engine::log("%s: the VM gives no JNI environment (%d)", who, static_cast<int>(got));
        return nullptr;
    }
    return e;
}

// Unlike threadEnv this does not attach: a detached thread counts as a failure here.
JNIEnv* loadEnv(JavaVM* vm, const char* who) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), kVersion) != JNI_OK || !env) {
        engine::log("%s: the VM gives no JNI environment at load", who);
        return nullptr;
    }
    return env;
}

jclass globalClass(JNIEnv* env, const std::string& path, const char* who, const char* kind) {
    jclass local = env->FindClass(path.c_str());
    const std::string doing = std::string("looking up ") + kind + " " + path;
    if (JniHostBridge::clearException(env, doing.c_str()) || !local) {
        engine::log("%s: %s %s not found", who, kind, path.c_str());
        return nullptr;
    }
    // FindClass gives a local reference, valid only on this thread and for a limited time; the
    // global one can be kept in a member and used from other threads.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

jmethodID staticMethod(JNIEnv* env, jclass cls, const std::string& path, const char* name, const char* signature,
                       const char* who, const char* kind) {
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    // Name and signature are joined for the log, for example "looking up
    // cancelLocalNotification(I)V".
    const std::string doing = std::string("looking up ") + name + signature;
    if (JniHostBridge::clearException(env, doing.c_str()) || !method) {
        engine::log("%s: %s %s%s not found on %s", who, kind, name, signature, path.c_str());
        return nullptr;
    }
    return method;
}

JNINativeMethod nativeMethod(const char* name, const char* signature, void* fn) {
    // The casts are there because some jni.h headers declare these fields as plain char*.
    return {const_cast<char*>(name), const_cast<char*>(signature), fn};
}

bool registerEach(JNIEnv* env, jclass cls, const JNINativeMethod* methods, std::size_t count, const char* who) {
    bool all = true;
    for (std::size_t i = 0; i < count; ++i) {
        const JNINativeMethod& m = methods[i];
        const std::string doing = std::string("registering native method ") + m.name + m.signature;
        // A null cls or a failed RegisterNatives ends the test before clearException is reached,
        // so the body calls it again to leave nothing pending for the next method.
        if (!cls || env->RegisterNatives(cls, &m, 1) != JNI_OK || JniHostBridge::clearException(env, doing.c_str())) {
            JniHostBridge::clearException(env, doing.c_str());
            engine::log("%s: native method %s%s not registered", who, m.name, m.signature);
            all = false;
        }
    }
    return all;
}

std::string utf8Of(JNIEnv* env, jstring text) {
    if (!text) return {};
    // The length counts UTF-16 units, not characters: one emoji outside the basic plane counts as
    // 2.
    const jsize n = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
    if (JniHostBridge::clearException(env, "reading a Java string")) return {};
    return utf16ToUtf8(units);
}

// No text leaves a null reference with failed() false, while empty text makes a real Java string
// of length 0. Callers can therefore pass null on purpose and still notice a failure.
JavaString::JavaString(JNIEnv* env, std::optional<std::string_view> text, const char* doing) : _env(env) {
    if (!text) return;
    const std::u16string utf16 = utf8ToUtf16(*text);
    _ref = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (JniHostBridge::clearException(env, doing)) _ref = nullptr;
    _failed = _ref == nullptr;
}

// A local reference belongs to the thread that made it, so the object must be destroyed on that
// same thread.
JavaString::~JavaString() {
    if (_ref) _env->DeleteLocalRef(_ref);
}

}  // namespace Ext::Jni
