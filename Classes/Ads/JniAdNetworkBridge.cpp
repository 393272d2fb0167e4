#include "Classes/Ads/JniAdNetworkBridge.h"

#include "Classes/Ads/ADFMovieReward.h"
#include "Classes/Ads/AdMobMovieReward.h"
#include "Classes/Platform/JniHostBridge.h"
#include "Classes/Platform/Utf16.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"

namespace Ads {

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

// A Java string as UTF-8 ("" for null): read as UTF-16, since the VM's modified UTF-8 splits
// characters outside the basic plane.
std::string utf8Of(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize n = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
    if (Ext::JniHostBridge::clearException(env, "reading a Java string")) return {};
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void JNICALL admobPrepareSuccess(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onPrepareSuccess(); }
void JNICALL admobStartPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onStartPlaying(); }
void JNICALL admobFinishedPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onFinishedPlaying(); }
void JNICALL admobFailedPlaying(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onFailedPlaying(); }
void JNICALL admobAdClose(JNIEnv*, jclass) { AdMobAds::AdMobMovieReward::onAdClose(); }

void JNICALL adfPrepareSuccess(JNIEnv* env, jclass, jstring appId) {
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

JNINativeMethod native(const char* name, const char* signature, void* fn) {
    return {const_cast<char*>(name), const_cast<char*>(signature), fn};
}

bool registerEach(JNIEnv* env, jclass cls, const JNINativeMethod* methods, std::size_t n) {
    bool all = true;
    for (std::size_t i = 0; i < n; ++i) {
        const JNINativeMethod& m = methods[i];
        const std::string doing = std::string("registering native method ") + m.name + m.signature;
        if (!cls || env->RegisterNatives(cls, &m, 1) != JNI_OK ||
            Ext::JniHostBridge::clearException(env, doing.c_str())) {
            Ext::JniHostBridge::clearException(env, doing.c_str());
            engine::log("JniAdNetworkBridge: native method %s%s not registered", m.name, m.signature);
            all = false;
        }
    }
    return all;
}

// A class by its JNI name, as a local reference; null (logged, cleared) when not found.
jclass findClass(JNIEnv* env, const std::string& path) {
    jclass cls = env->FindClass(path.c_str());
    const std::string doing = "looking up class " + path;
    if (Ext::JniHostBridge::clearException(env, doing.c_str()) || !cls) {
        engine::log("JniAdNetworkBridge: class %s not found", path.c_str());
        return nullptr;
    }
    return cls;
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
    for (HostClass* c : {&_admob, &_adfurikun})
        if (c->ref && e) e->DeleteGlobalRef(c->ref);
}

jclass JniAdNetworkBridge::classOf(JNIEnv* e, HostClass& cls) {
    if (cls.ref) return cls.ref;
    jclass local = findClass(e, cls.path);
    if (!local) return nullptr;
    cls.ref = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return cls.ref;
}

bool JniAdNetworkBridge::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) != JNI_OK || !env) {
        engine::log("JniAdNetworkBridge: the VM gives no JNI environment at load");
        return false;
    }
    auto bridge = std::make_unique<JniAdNetworkBridge>(vm);
    bool all = registerNatives(env, bridge->classOf(env, bridge->_admob), bridge->classOf(env, bridge->_adfurikun));
    AdNetworkBridge::install(std::move(bridge));
    return all;
}

bool JniAdNetworkBridge::registerNatives(JNIEnv* env, jclass admobClass, jclass adfurikunClass) {
    const JNINativeMethod admob[] = {
        native("onPrepareSuccess", "()V", reinterpret_cast<void*>(&admobPrepareSuccess)),
        native("onStartPlaying", "()V", reinterpret_cast<void*>(&admobStartPlaying)),
        native("onFinishedPlaying", "()V", reinterpret_cast<void*>(&admobFinishedPlaying)),
        native("onFailedPlaying", "()V", reinterpret_cast<void*>(&admobFailedPlaying)),
        native("onAdClose", "()V", reinterpret_cast<void*>(&admobAdClose)),
    };
    const JNINativeMethod adfurikun[] = {
        native("onPrepareSuccess", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfPrepareSuccess)),
        native("onStartPlaying", "(Ljava/lang/String;Ljava/lang/String;)V", reinterpret_cast<void*>(&adfStartPlaying)),
        native("onFinishedPlaying", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfFinishedPlaying)),
        native("onFailedPlaying", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfFailedPlaying)),
        native("onAdClose", "(Ljava/lang/String;)V", reinterpret_cast<void*>(&adfAdClose)),
    };
    bool a = registerEach(env, admobClass, admob, std::size(admob));
    bool b = registerEach(env, adfurikunClass, adfurikun, std::size(adfurikun));
    return a && b;
}

JNIEnv* JniAdNetworkBridge::env() {
    if (!_vm) return nullptr;
    JNIEnv* e = nullptr;
    jint got = _vm->GetEnv(reinterpret_cast<void**>(&e), kJniVersion);
    if (got == JNI_EDETACHED) {
        if (_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) {
            engine::log("JniAdNetworkBridge: cannot attach the thread to the VM");
            return nullptr;
        }
        attachedThread.vm = _vm;
    } else if (got != JNI_OK) {
        engine::log("JniAdNetworkBridge: the VM gives no JNI environment (%d)", static_cast<int>(got));
        return nullptr;
    }
    return e;
}

bool JniAdNetworkBridge::call(HostClass& host, const char* name, const char* signature, bool answers,
                              const std::string* text) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = classOf(e, host);
    if (!cls) return false;
    bool answer = false;
    jmethodID method = e->GetStaticMethodID(cls, name, signature);
    std::string doing = std::string("looking up ") + name + signature;
    if (Ext::JniHostBridge::clearException(e, doing.c_str()) || !method) {
        engine::log("JniAdNetworkBridge: method %s%s not found on %s", name, signature, host.path.c_str());
        return false;
    }
    jstring arg = nullptr;
    if (text) {
        const std::u16string utf16 = Ext::utf8ToUtf16(*text);
        arg = e->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
        if (Ext::JniHostBridge::clearException(e, name) || !arg) return false;
    }
    doing = std::string("calling ") + name;
    if (answers) {
        jboolean got = text ? e->CallStaticBooleanMethod(cls, method, arg) : e->CallStaticBooleanMethod(cls, method);
        answer = !Ext::JniHostBridge::clearException(e, doing.c_str()) && got == JNI_TRUE;
    } else {
        if (text) e->CallStaticVoidMethod(cls, method, arg);
        else e->CallStaticVoidMethod(cls, method);
        Ext::JniHostBridge::clearException(e, doing.c_str());
    }
    if (arg) e->DeleteLocalRef(arg);
    return answer;
}

void JniAdNetworkBridge::admobInitialize() { call(_admob, "initializeWithAppID", "()V", false); }
bool JniAdNetworkBridge::admobIsPrepared() { return call(_admob, "isPrepared", "()Z", true); }
void JniAdNetworkBridge::admobPlay() { call(_admob, "play", "()V", false); }

void JniAdNetworkBridge::adfurikunInitialize(const std::string& appId) {
    call(_adfurikun, "initializeWithAppID", "(Ljava/lang/String;)V", false, &appId);
}
bool JniAdNetworkBridge::adfurikunIsPrepared(const std::string& appId) {
    return call(_adfurikun, "isPrepared", "(Ljava/lang/String;)Z", true, &appId);
}
void JniAdNetworkBridge::adfurikunPlay(const std::string& appId) {
    call(_adfurikun, "play", "(Ljava/lang/String;)V", false, &appId);
}

}  // namespace Ads
