/*
 * Runs the one Java VM of the test process and lets tests look at what happened inside it. The VM
 * starts on the first use of vm() or of a method that needs it. What it prints arrives through a
 * hook and gathers in one string behind a mutex. The host methods' calls are recorded on the Java
 * side in HostCalls; calls() copies them out through static getters, index by index, and then
 * clears the record.
 */
#include "JavaVmFixture.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace orvane_test {

namespace {

// Guards the text below, since the VM may print from threads of its own while a test reads.
std::mutex outputMutex;
std::string vmOutput;

// vsnprintf returns the full length even when it had to cut: for 5000 characters only 4095 fit, so
// the smaller number is appended. A negative result, an error, appends nothing.
jint JNICALL captureOutput(FILE*, const char* format, va_list args) {
    char buf[4096];
    int n = std::vsnprintf(buf, sizeof buf, format, args);
    std::lock_guard lock(outputMutex);
    if (n > 0) vmOutput.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
    return n;
}

JavaVM* createVm() {
    // Must stay alive until the VM is created, because the option only points into it.
    std::string classPath = std::string("-Djava.class.path=") + ORVANE_HOST_JAR;
    // The last option hands the VM a function to print through. -Xrs makes it use fewer signals,
    // leaving such as SIGINT to the test process.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureOutput)},
    };
    JavaVMInitArgs init{};
    init.version = JNI_VERSION_1_8;
    init.nOptions = sizeof options / sizeof options[0];
    init.options = options;
    // An option the VM does not know makes creation fail instead of being dropped unseen.
    init.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK)
        throw std::runtime_error("cannot create the Java VM");
    return vm;
}

// A pending exception in the test's own calls: describe it into the output and clear it.
bool threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// Returns a local reference that the caller must release, by a local frame or by DeleteLocalRef.
jclass hostCalls(JNIEnv* env) {
    jclass c = env->FindClass("com/orvane/simorvane/HostCalls");
    if (threw(env) || !c) throw std::runtime_error("HostCalls is not on the class path");
    return c;
}

// Takes over the reference and deletes it, so s must not be used afterwards. Null gives "".
std::string stringOf(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    return out;
}

}  // namespace

JavaVM* JavaVmFixture::vm() {
    static JavaVM* v = createVm();
    return v;
}

// An env belongs to one thread, so it is looked up on each call. A thread the VM does not know yet
// is attached first.
JNIEnv* JavaVmFixture::env() {
    JNIEnv* e = nullptr;
    if (vm()->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK)
        vm()->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
    return e;
}

std::string JavaVmFixture::output() {
    std::lock_guard lock(outputMutex);
    return vmOutput;
}

void JavaVmFixture::clearOutput() {
    std::lock_guard lock(outputMutex);
    vmOutput.clear();
}

std::vector<JavaCall> JavaVmFixture::calls() {
    JNIEnv* e = env();
    // Gathers the local references made below, so that one PopLocalFrame releases what is left of
    // them.
    if (e->PushLocalFrame(64) != JNI_OK) throw std::runtime_error("no local frame");
    jclass hc = hostCalls(e);
    // The arguments pass through C varargs unchecked, so their types must match the signature
    // string.
    auto intOf = [&](const char* name, const char* sig, auto... a) {
        jint v = e->CallStaticIntMethod(hc, e->GetStaticMethodID(hc, name, sig), a...);
        if (threw(e)) throw std::runtime_error(name);
        return v;
    };
    auto boolOf = [&](const char* name, jint i, jint j) {
        jboolean v = e->CallStaticBooleanMethod(hc, e->GetStaticMethodID(hc, name, "(II)Z"), i, j);
        if (threw(e)) throw std::runtime_error(name);
        return v == JNI_TRUE;
    };
    auto textOf = [&](const char* name, jint i) {
        auto s = static_cast<jstring>(
            e->CallStaticObjectMethod(hc, e->GetStaticMethodID(hc, name, "(I)Ljava/lang/String;"), i));
        if (threw(e)) throw std::runtime_error(name);
        return stringOf(e, s);
    };
    std::vector<JavaCall> out;
    const jint n = intOf("count", "()I");
    for (jint i = 0; i < n; ++i) {
        JavaCall call{textOf("host", i), textOf("method", i), textOf("descriptor", i), {}};
        const jint argc = intOf("argCount", "(I)I", i);
        for (jint j = 0; j < argc; ++j) {
            if (boolOf("argIsInt", i, j)) {
                call.args.emplace_back(static_cast<int>(intOf("argInt", "(II)I", i, j)));
                continue;
            }
            // Texts come as plain UTF-8 bytes. GetStringUTFChars would give modified UTF-8, in
            // which U+1F60A takes six bytes instead of four.
            auto bytes = static_cast<jbyteArray>(
                e->CallStaticObjectMethod(hc, e->GetStaticMethodID(hc, "argUtf8", "(II)[B"), i, j));
            if (threw(e)) throw std::runtime_error("argUtf8");
            if (!bytes) {
                // Adds a null value, which keeps a null argument distinct from an empty text and
                // the later ones in their places.
                call.args.emplace_back();
                continue;
            }
            std::string text(static_cast<std::size_t>(e->GetArrayLength(bytes)), '\0');
            e->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
            // Released inside the loop, so a long record does not fill the frame.
            e->DeleteLocalRef(bytes);
            call.args.emplace_back(text);
        }
        out.push_back(std::move(call));
    }
    e->PopLocalFrame(nullptr);
    // Comes after the pop and looks the class up again, since hc went with the frame.
    clearCalls();
    return out;
}

void JavaVmFixture::clearCalls() {
    JNIEnv* e = env();
    jclass hc = hostCalls(e);
    e->CallStaticVoidMethod(hc, e->GetStaticMethodID(hc, "clear", "()V"));
    threw(e);
    e->DeleteLocalRef(hc);
}

bool JavaVmFixture::callStatic(const char* cls, const char* method) {
    JNIEnv* e = env();
    jclass c = e->FindClass(cls);
    // Asking for the exception first makes sure it is cleared, as later JNI calls must not run
    // with one pending.
    if (threw(e) || !c) return false;
    jmethodID m = e->GetStaticMethodID(c, method, "()V");
    // A missing method also leaves a Java exception pending, so it is cleared here and answered
    // with false.
    bool ok = !threw(e) && m;
    if (ok) {
        e->CallStaticVoidMethod(c, m);
        ok = !threw(e);
    }
    e->DeleteLocalRef(c);
    return ok;
}

}  // namespace orvane_test
