// orvane-devserver: the local ad-configuration and cross-promotion service (see docs/devserver.md).
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "engine/base/BuildSettings.h"
#include "tools/devserver/DevServer.h"

namespace {

// Goes to standard output with exit code 0 for --help, and to standard error behind the reason
// when fail() rejects the command line.
const char* kUsage =
    "usage: orvane-devserver [--bind ADDR] [--port N] [--tls [--cert-dir DIR]] [--credential BASE64]\n"
    "                        [--config FILE] [--archive FILE] [--config-mode MODE] [--archive-mode MODE]\n"
    "                        [--port-file FILE]\n"
    "MODE: ok, delay=MS, timeout, drop, status=CODE, empty, truncate, oversized[=BYTES], wrong-types, redirect=URL";

// Binary mode keeps the archive's bytes unchanged. An empty file counts as read and leaves out
// empty, which for --config means the default body is served.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// build/devserver-tls beside the build's bin/ folder.
std::string defaultCertDir() {
    // The error_code overload reports a failed lookup instead of throwing; the fallback is then a
    // folder relative to the working directory. For /x/build/bin/orvane-devserver the two parent
    // steps give /x/build.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "devserver-tls";
    return (exe.parent_path().parent_path() / "devserver-tls").string();
}

// Returns the exit code, so main can end with "return fail(...)": 2 for a bad command line,
// against 1 for a server that does not start.
int fail(const std::string& what) {
    std::fprintf(stderr, "orvane-devserver: %s\n%s\n", what.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    devserver::Options options;
    options.credential = engine::buildSetting(engine::BuildSetting::ConfigCredential);
    // Marks "no --port given", because 0 is a valid choice that asks for a free port.
    options.port = -1;
    std::string portFile;
    devserver::Mode configMode, archiveMode;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::printf("%s\n", kUsage);
            return 0;
        }
        if (a == "--tls") {
            options.tls = true;
            continue;
        }
        // Options without a value are dealt with above; from here on the next argument is
        // consumed. A misspelt option in last place is therefore reported as missing its value,
        // not as unknown.
        if (i + 1 >= argc) return fail("missing value after " + a);
        std::string v = argv[++i];
        std::string error;
        if (a == "--bind") {
            options.bind = v;
        } else if (a == "--port") {
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            // *end rejects trailing text such as "80x". The empty string needs its own test, since
            // strtol would read it as 0 with nothing left over.
            if (v.empty() || *end || p < 0 || p > 65535) return fail("bad port " + v);
            options.port = static_cast<int>(p);
        } else if (a == "--cert-dir") {
            options.certDir = v;
        } else if (a == "--credential") {
            options.credential = v;
        } else if (a == "--config") {
            if (!readFile(v, options.configBody)) return fail("cannot read " + v);
        } else if (a == "--archive") {
            if (!readFile(v, options.archiveBody)) return fail("cannot read " + v);
        } else if (a == "--config-mode") {
            if (!devserver::Mode::parse(v, configMode, error)) return fail(error);
        } else if (a == "--archive-mode") {
            if (!devserver::Mode::parse(v, archiveMode, error)) return fail(error);
        } else if (a == "--port-file") {
            portFile = v;
        } else {
            return fail("unknown option " + a);
        }
    }
    // Settled after the loop, so --tls and --port may come in either order.
    if (options.port < 0) options.port = options.tls ? 18443 : 18080;
    if (options.tls && options.certDir.empty()) options.certDir = defaultCertDir();

    // Blocked before the server's threads start, so only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that arrives while the server is still starting stays pending, and sigwait then
    // takes it at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    devserver::DevServer server(options);
    server.setMode(devserver::Route::Config, configMode);
    server.setMode(devserver::Route::Archive, archiveMode);
    server.setRequestObserver([](const devserver::Received& r) {
        std::fprintf(stderr, "orvane-devserver: %s request %s\n", r.route.c_str(),
                     r.accepted ? "accepted" : "rejected");
    });
    std::string error;
    // start() answers the port, so 0 means failure and error holds the reason.
    if (!server.start(error)) {
        std::fprintf(stderr, "orvane-devserver: %s\n", error.c_str());
        return 1;
    }
    if (!portFile.empty()) {
        // Written whole under another name first: a reader never sees a partial number.
        std::string tmp = portFile + ".tmp";
        // The temporary stream is closed at the end of this statement, so the number is written
        // out before the rename.
        std::ofstream(tmp) << server.port() << "\n";
        std::error_code ec;
        std::filesystem::rename(tmp, portFile, ec);
        // Only reported: the server is already running and goes on without the port file.
        if (ec) std::fprintf(stderr, "orvane-devserver: cannot write %s\n", portFile.c_str());
    }
    std::printf("orvane-devserver: serving %s", server.baseUrl().c_str());
    if (options.tls) std::printf(" (certificate %s/cert.pem)", options.certDir.c_str());
    std::printf("\n");
    // Standard output into a pipe is buffered; without the flush, a process waiting for this line
    // would not see it while main sleeps in sigwait.
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.stop();
    return 0;
}
