// The JNI plumbing the Android bridges share (the host bridge and the ad networks' bridge): the
// calling thread's environment, classes kept as global references, static methods and native
// methods looked up by name and signature, and Java strings to and from UTF-8 (through UTF-16).
// Every failure is logged under the caller's name (`who`, e.g. "JniHostBridge"), Java exceptions
// are logged and cleared with JniHostBridge::clearException, and none is left pending. Any
// thread; a thread attached here is detached when it ends.
#pragma once

#include <jni.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Ext::Jni {

constexpr jint kVersion = JNI_VERSION_1_6;

// The calling thread's environment, attaching the thread when it is not yet; null (logged) when
// there is no VM or it gives no environment.
JNIEnv* threadEnv(JavaVM* vm, const char* who);
// The environment of the thread loading the library, which the VM has attached already; null
// (logged) when it gives none.
JNIEnv* loadEnv(JavaVM* vm, const char* who);

// A new global reference to the class with this JNI name; null (logged as "<kind> <path> not
// found") when there is none. kind says what the class is for ("host class").
jclass globalClass(JNIEnv* env, const std::string& path, const char* who, const char* kind);
// A static method of cls; null (logged as "<kind> <name><signature> not found on <path>") when
// there is none.
jmethodID staticMethod(JNIEnv* env, jclass cls, const std::string& path, const char* name, const char* signature,
                       const char* who, const char* kind);

JNINativeMethod nativeMethod(const char* name, const char* signature, void* fn);
// Registers each method on its own, so that a missing one does not block the others. Answers
// whether all were registered (false for a null cls); each failure is logged.
bool registerEach(JNIEnv* env, jclass cls, const JNINativeMethod* methods, std::size_t count, const char* who);

// A Java string as UTF-8, "" for null; read as UTF-16, since the VM's modified UTF-8 splits
// characters outside the basic plane and writes NUL as two bytes. Does not release text.
std::string utf8Of(JNIEnv* env, jstring text);

// A Java string made from UTF-8 text, or a null reference for no text; released on scope exit.
class JavaString {
public:
    // doing names the call in the log when the string cannot be made.
    JavaString(JNIEnv* env, std::optional<std::string_view> text, const char* doing);
    ~JavaString();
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

}  // namespace Ext::Jni
