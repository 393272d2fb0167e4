// One embedded Java VM for the whole test process (a process can create only one), started
// with checked JNI and the host classes on its class path. Everything the VM prints goes into
// output(), so a test can assert that checked JNI found nothing to complain about.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace orvane_test {

struct JavaCall {
    std::string host;  // Java class name, dots
    std::string method;
    std::string descriptor;
    engine::ValueVector args;  // strings, ints, null
};

class JavaVmFixture {
public:
    static JavaVM* vm();
    static JNIEnv* env();
    static std::string output();
    static void clearOutput();

    // HostCalls, read back and cleared.
    static std::vector<JavaCall> calls();
    static void clearCalls();
    // Calls a static ()V method of a host class (JNI name); answers false when it threw
    // (the exception is described into output() and cleared).
    static bool callStatic(const char* cls, const char* method);
};

}  // namespace orvane_test
