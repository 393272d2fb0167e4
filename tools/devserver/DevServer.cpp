/*
 * Runs an HTTP or HTTPS server on a background thread that plays a config service and an archive
 * download, and misbehaves on demand. Its owner calls start() and stop() and sets a mode and a
 * body per route, either directly or through PUT requests under /devserver/. A request is first
 * recorded, then the route's current mode and body are copied out of the mutex-guarded State, and
 * the answer is shaped from those copies. Since the lock is not held while answering, a mode can
 * be changed while an earlier request is still sleeping.
 */
#include "tools/devserver/DevServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

extern char** environ;

namespace devserver {

namespace {

// 17 << 20 is 17825792 bytes, used when "oversized" comes without a number.
constexpr long long kDefaultOversize = 17LL << 20;  // past the HTTP client's 16 MiB cap
constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kZipType = "application/zip";
// This text is part of the expected Authorization value itself, not a separate header. With the
// credential "abc" the header must read "Basic abc Content-Type: application/json; charset=utf-8"
// to pass.
constexpr const char* kAuthTail = " Content-Type: application/json; charset=utf-8";

// Parses plain decimal digits only, so signs, spaces and an empty text fail, while leading zeros
// pass. Both bounds are inclusive, and out is written only on success, which lets a caller preload
// a default.
bool wholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    // Twelve digits stay far below the long long limit, so the loop cannot overflow before the
    // range check.
    if (text.empty() || text.size() > 12) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // "250" builds up as 2, 25, 250.
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// The socket of this request, found by its two ends, shut down so the client gets no answer at
// all (cpp-httplib gives a handler no way to close its connection).
void dropConnection(const httplib::Request& req) {
    namespace fs = std::filesystem;
    // With an error code the iterator does not throw when /proc/self/fd cannot be opened; the loop
    // then runs zero times and the connection stays open.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", ec)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, peer{};
        socklen_t ll = sizeof local, pl = sizeof peer;
        // Fails for descriptors that are not sockets, such as open files, which skips them.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
        // Fails for the listening socket, which has no peer.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
        auto portOf = [](const sockaddr_storage& a) {
            if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
            if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
            return static_cast<std::uint16_t>(0);
        };
        // The order of the ports matters when the client lives in the same process. With the
        // server on 8080 and the client on 50000, the server's end is local 8080, peer 50000; the
        // client's own end has them reversed and is passed over. The socket is shut down rather
        // than closed because the HTTP library still owns the descriptor and closes it later.
        if (portOf(local) == req.local_port && portOf(peer) == req.remote_port) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// Well-formed JSON whose fields have other types than in defaultConfigBody(): the status is a
// string, "1" an object instead of an array, the ids are numbers instead of strings. It therefore
// gets past a JSON parser and tests the reading of the fields.
std::string wrongTypesBody() {
    return R"({"status": "200", "1": {"0": {"ad_network_id": 11, "frequency": 100}}, )"
           R"("3": "none", "5": [{"ad_network_id": 1, "frequency": 30}, [11, 100]], )"
           R"("release_status": 1, "is_ios_release": "true", "json": 5})";
}

}  // namespace

std::string routeName(Route route) { return route == Route::Config ? "config" : "archive"; }

// Splits text into a name and an optional argument, then fills a local Mode, so out stays as it
// was when parsing fails. "delay=250" gives Delay with value 250, while "delay" and "ok=1" are
// both refused.
bool Mode::parse(const std::string& text, Mode& out, std::string& error) {
    std::string name = text, arg;
    bool hasArg = false;
    // Only the first '=' splits, so a redirect target may contain more of them: "redirect=/x?a=b"
    // keeps "/x?a=b" as its text.
    if (auto eq = text.find('='); eq != std::string::npos) {
        name = text.substr(0, eq);
        arg = text.substr(eq + 1);
        hasArg = true;
    }
    Mode m;
    // For modes that take no argument; even an empty one, as in "drop=", makes it fail.
    auto bare = [&](Kind k) {
        if (hasArg) return false;
        m.kind = k;
        return true;
    };
    bool ok = false;
    if (name == "ok") ok = bare(Ok);
    else if (name == "timeout") ok = bare(Timeout);
    else if (name == "drop") ok = bare(Drop);
    else if (name == "empty") ok = bare(Empty);
    else if (name == "truncate") ok = bare(Truncate);
    else if (name == "wrong-types") ok = bare(WrongTypes);
    else if (name == "delay") {
        m.kind = Delay;
        ok = hasArg && wholeNumber(arg, 0, 600000, m.value);
    } else if (name == "status") {
        m.kind = Status;
        ok = hasArg && wholeNumber(arg, 100, 599, m.value);
    } else if (name == "oversized") {
        m.kind = Oversized;
        // Set before parsing, so it remains when no argument is given. "oversized=" does have an
        // argument, an empty one, and is refused.
        m.value = kDefaultOversize;
        ok = !hasArg || wholeNumber(arg, 1, 1LL << 32, m.value);
    } else if (name == "redirect") {
        m.kind = Redirect;
        m.text = arg;
        ok = hasArg && !arg.empty();
    }
    if (!ok) {
        error = "unknown mode \"" + text +
                "\" (ok, delay=MS, timeout, drop, status=CODE, empty, truncate, oversized[=BYTES], wrong-types, "
                "redirect=URL)";
        return false;
    }
    out = m;
    return true;
}

// Shared between the server's handler threads and the owner's calls. The mutex guards the modes,
// bodies, received list and observer; stopping is atomic so that sleepFor() can poll it without
// the lock.
struct DevServer::State {
    mutable std::mutex mutex;
    // Modes and bodies are indexed by the numeric value of Route, with config at 0 and archive at
    // 1, as the constructor fills them.
    Mode modes[2];
    std::string bodies[2];
    std::vector<Received> received;
    std::atomic<bool> stopping{false};

    // Sleeps up to ms, in short steps, so stop() never waits for a sleeping handler.
    void sleepFor(long long ms) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Called by record() while the mutex is held and before the request joins the list. The
    // observer must not call requests(), setMode() or another method that takes this mutex, or it
    // deadlocks.
    std::function<void(const Received&)> onRequest;
    void record(Received r) {
        std::lock_guard lock(mutex);
        if (onRequest) onRequest(r);
        received.push_back(std::move(r));
    }
};

// An empty config body is replaced by the default one, whereas an empty archive body is kept and
// makes the archive route answer 404 in Ok mode.
DevServer::DevServer(Options options) : _state(std::make_shared<State>()), _options(std::move(options)) {
    _state->bodies[0] = _options.configBody.empty() ? defaultConfigBody() : _options.configBody;
    _state->bodies[1] = _options.archiveBody;
}

// The thread must be joined before its std::thread is destroyed, since destroying a joinable one
// ends the process.
DevServer::~DevServer() { stop(); }

// Useful only after start() has succeeded, because with port 0 the real port is known only then.
std::string DevServer::baseUrl() const {
    return std::string(_options.tls ? "https" : "http") + "://" + _options.bind + ":" + std::to_string(_port);
}

// Returns the port in use, or 0 with error filled in. The order is fixed: the server object must
// exist before routes() registers handlers on it, and the port is bound before the thread starts,
// so a bind failure is reported here rather than lost in the thread.
int DevServer::start(std::string& error) {
    // A client that hangs up mid-answer must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (_options.tls) {
        if (!ensureCertificate(_options.certDir, error)) return 0;
        std::string cert = _options.certDir + "/cert.pem", key = _options.certDir + "/key.pem";
        auto ssl = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!ssl->is_valid()) {
            error = "cannot load the certificate from " + _options.certDir;
            return 0;
        }
        _server = std::move(ssl);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    routes();
    _server->set_keep_alive_max_count(1);  // stop() then never waits for an idle connection
    // Port 0 lets the system choose a free port, so several servers can run side by side.
    if (_options.port == 0) {
        _port = _server->bind_to_any_port(_options.bind);
    } else if (_server->bind_to_port(_options.bind, _options.port)) {
        _port = _options.port;
    }
    if (_port <= 0) {
        _port = 0;
        error = "cannot listen on " + _options.bind + ":" + std::to_string(_options.port);
        return 0;
    }
    // listen_after_bind() blocks until the server is stopped, hence the thread. The wait that
    // follows ensures the server is already running when the caller gets the port, so an immediate
    // stop() takes effect.
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return _port;
}

void DevServer::stop() {
    // Makes a second call, or one without a successful start(), do nothing.
    if (!_thread.joinable()) return;
    // Must come before the join: a handler in Timeout mode may otherwise sleep for up to ten
    // minutes, and the join waits for running handlers.
    _state->stopping = true;
    _server->stop();
    _thread.join();
}

// Stays in force for all later requests to the route until it is set again.
void DevServer::setMode(Route route, Mode mode) {
    std::lock_guard lock(_state->mutex);
    _state->modes[static_cast<int>(route)] = std::move(mode);
}

// Unlike in the constructor, an empty config body is not replaced by the default here.
void DevServer::setBody(Route route, std::string body) {
    std::lock_guard lock(_state->mutex);
    _state->bodies[static_cast<int>(route)] = std::move(body);
}

// Returns a copy, so the caller can walk it while handlers go on recording.
std::vector<Received> DevServer::requests() const {
    std::lock_guard lock(_state->mutex);
    return _state->received;
}

void DevServer::setRequestObserver(std::function<void(const Received&)> observer) {
    std::lock_guard lock(_state->mutex);
    _state->onRequest = std::move(observer);
}

void DevServer::clearRequests() {
    std::lock_guard lock(_state->mutex);
    _state->received.clear();
}

// Registers all handlers. The lambdas for the two served routes hold the shared State, while the
// /devserver/ ones call methods through this.
void DevServer::routes() {
    auto state = _state;
    const std::string expectedAuth = "Basic " + _options.credential + kAuthTail;

    // The mode and body of route, copied under the lock.
    auto current = [state](Route route) {
        std::lock_guard lock(state->mutex);
        return std::make_pair(state->modes[static_cast<int>(route)], state->bodies[static_cast<int>(route)]);
    };

    // Answers one request as mode says.
    auto answer = [state](const Mode& mode, std::string body, Route route, const httplib::Request& req,
                          httplib::Response& res, const char* type) {
        // Cases that break fall through to the normal body at the end, so Delay and Status still
        // send it; cases that return have dealt with the whole answer themselves.
        switch (mode.kind) {
        case Mode::Delay: state->sleepFor(mode.value); break;
        case Mode::Timeout:
            // 600000 ms is ten minutes, enough to outlast a usual client timeout. stop() cuts the
            // sleep short, and the connection is then dropped without an answer.
            state->sleepFor(600000);
            dropConnection(req);
            return;
        case Mode::Drop: dropConnection(req); return;
        case Mode::Status: res.status = static_cast<int>(mode.value); break;
        case Mode::Empty: res.status = 200; return;
        case Mode::Redirect: res.set_redirect(mode.text); return;
        case Mode::WrongTypes:
            // The archive route gets JSON labelled as JSON where a zip is expected.
            if (route == Route::Config) body = wrongTypesBody();
            else body = "{\"status\": \"200\"}", type = kJsonType;
            break;
        case Mode::Truncate: {
            // The content provider runs after this function has returned, so the body has to live
            // in a shared pointer held by the lambda.
            auto whole = std::make_shared<std::string>(std::move(body));
            std::size_t half = whole->size() / 2;
            // The full size is announced but only half is sent: for a body of 101 bytes the client
            // is promised 101 and receives 50.
            res.set_content_provider(whole->size(), type,
                                     [whole, half](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         if (offset >= half) return false;  // closes mid-body
                                         std::size_t n = std::min(length, half - offset);
                                         return sink.write(whole->data() + offset, n);
                                     });
            return;
        }
        case Mode::Oversized: {
            auto head = std::make_shared<std::string>(std::move(body));
            // Never smaller than the real body, so the body is always sent whole and only padded.
            auto total = static_cast<std::size_t>(std::max<long long>(mode.value, head->size()));
            res.set_content_provider(total, type,
                                     [head](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         static const std::string spaces(64 * 1024, ' ');
                                         if (offset < head->size()) {
                                             std::size_t n = std::min(length, head->size() - offset);
                                             return sink.write(head->data() + offset, n);
                                         }
                                         // Spaces after a JSON document are legal, so the padded
                                         // config body still parses and only its size is unusual.
                                         // The library keeps calling with a growing offset, so
                                         // writing at most 64 KiB at a time is enough and the full
                                         // padding is never held in memory.
                                         return sink.write(spaces.data(), std::min(length, spaces.size()));
                                     });
            return;
        }
        case Mode::Ok: break;
        }
        res.set_content(body, type);
    };

    _server->Get(kConfigPath,
                 [state, current, answer, expectedAuth](const httplib::Request& req, httplib::Response& res) {
                     Received r{"config", req.target, req.get_header_value("Authorization"),
                                req.get_header_value("Content-Type"), false};
                     // The comparison is exact, so a different spacing or charset spelling also
                     // gives 401. Modes are not applied to refused requests.
                     if (r.authorization != expectedAuth) {
                         state->record(r);
                         res.status = 401;
                         res.set_content("the Authorization line is not the one the service expects\n", "text/plain");
                         return;
                     }
                     long long platform = 0;
                     // The platform must be the number 2, as both bounds are 2. The refusal
                     // travels as a status inside the JSON body, not as an HTTP error code.
                     if (!req.has_param("unique_id") || !req.has_param("version_no") ||
                         !wholeNumber(req.get_param_value("platform_id"), 2, 2, platform)) {
                         state->record(r);
                         res.set_content("{\"status\": 402}", kJsonType);
                         return;
                     }
                     r.accepted = true;
                     // Recorded before the mode is applied, so a request that is delayed or
                     // dropped already shows up in requests().
                     state->record(r);
                     auto [mode, body] = current(Route::Config);
                     answer(mode, std::move(body), Route::Config, req, res, kJsonType);
                 });

    // Headers are recorded but not checked here, so each request counts as accepted.
    _server->Get(kArchivePath, [state, current, answer](const httplib::Request& req, httplib::Response& res) {
        Received r{"archive", req.target, req.get_header_value("Authorization"), req.get_header_value("Content-Type"),
                   true};
        state->record(r);
        auto [mode, body] = current(Route::Archive);
        // Only Ok turns an empty body into 404; other modes, such as status or redirect, work
        // without an archive.
        if (body.empty() && mode.kind == Mode::Ok) {
            res.status = 404;
            res.set_content("<html><body>no archive is served (--archive FILE)</body></html>", "text/html");
            return;
        }
        answer(mode, std::move(body), Route::Archive, req, res, kZipType);
    });

    // Reads the first capture group of the two PUT patterns, which can only be "config" or
    // "archive".
    auto routeOf = [](const httplib::Request& req) {
        return req.matches[1] == "config" ? Route::Config : Route::Archive;
    };
    _server->Put(R"(/devserver/(config|archive)/mode)",
                 [this, routeOf](const httplib::Request& req, httplib::Response& res) {
                     Mode m;
                     std::string error;
                     if (!Mode::parse(req.body, m, error)) {
                         res.status = 400;
                         res.set_content(error + "\n", "text/plain");
                         return;
                     }
                     // Reached only with a valid mode, so a bad request leaves the current one in
                     // force.
                     setMode(routeOf(req), m);
                     res.set_content("ok\n", "text/plain");
                 });
    _server->Put(R"(/devserver/(config|archive)/body)",
                 [this, routeOf](const httplib::Request& req, httplib::Response& res) {
                     setBody(routeOf(req), req.body);
                     res.set_content("ok\n", "text/plain");
                 });
    _server->Get("/devserver/requests", [this](const httplib::Request&, httplib::Response& res) {
        nlohmann::json list = nlohmann::json::array();
        for (const Received& r : requests())
            list.push_back({{"route", r.route},
                            {"target", r.target},
                            {"authorization", r.authorization},
                            {"content_type", r.contentType},
                            {"accepted", r.accepted}});
        // Targets and headers come from the client and may hold invalid UTF-8, on which a default
        // dump() throws; replace substitutes the bad bytes instead.
        res.set_content(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
    });
    _server->Delete("/devserver/requests", [this](const httplib::Request&, httplib::Response& res) {
        clearRequests();
        res.set_content("ok\n", "text/plain");
    });
    // Records requests to unknown paths as "other". The two served paths are excluded because
    // their handlers record for themselves, so a 404 from status=404 or a missing archive is not
    // listed twice.
    _server->set_error_handler([state](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 404 && req.path.rfind("/devserver/", 0) != 0 && req.path != kConfigPath &&
            req.path != kArchivePath)
            state->record({"other", req.target, req.get_header_value("Authorization"),
                           req.get_header_value("Content-Type"), false});
    });
}

std::string DevServer::defaultConfigBody() {
    nlohmann::json slots3 = nlohmann::json::array();
    // Nine entries with the frequencies "0", "10" and so on up to "80", written as strings like
    // the other numbers in the lists.
    for (int i = 0; i < 9; ++i) slots3.push_back({{"ad_network_id", "11"}, {"frequency", std::to_string(10 * i)}});
    // The brace depth decides the JSON shape: a list of string-keyed pairs becomes an object, and
    // one more pair of braces around it makes an array. "1" is thus an array holding one object.
    nlohmann::json body = {
        {"status", 200},
        {"1", {{{"ad_network_id", "11"}, {"frequency", "100"}}}},
        {"3", slots3},
        {"5", {{{"ad_network_id", "1"}, {"frequency", "30"}}, {{"ad_network_id", "11"}, {"frequency", "100"}}}},
        {"release_status", "1"},
        {"is_ios_release", true},
        {"json", "orvane-devserver"},
    };
    return body.dump();
}

// Reuses an existing pair, or has the openssl tool make a self-signed one. Returns false with
// error set on failure.
bool DevServer::ensureCertificate(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty()) {
        error = "no certificate folder";
        return false;
    }
    fs::path d(dir);
    // Both files are needed; if only one is there, a new pair is made and replaces it.
    if (fs::exists(d / "cert.pem", ec) && fs::exists(d / "key.pem", ec)) return true;
    fs::create_directories(d, ec);
    // Made under temporary names and renamed, so two servers starting at once never read a
    // half-written pair.
    const std::string tag = ".tmp-" + std::to_string(::getpid());
    const std::string key = (d / ("key.pem" + tag)).string(), cert = (d / ("cert.pem" + tag)).string();
    std::vector<std::string> args = {"openssl",
                                     "req",
                                     "-x509",
                                     "-newkey",
                                     "ec",
                                     "-pkeyopt",
                                     "ec_paramgen_curve:prime256v1",
                                     "-nodes",
                                     "-days",
                                     "3650",
                                     "-subj",
                                     "/CN=orvane-devserver",
                                     "-addext",
                                     "subjectAltName=IP:127.0.0.1,DNS:localhost",
                                     "-keyout",
                                     key,
                                     "-out",
                                     cert};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the tool's output and error streams to /dev/null, so only the error text below reaches
    // the caller.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: posix_spawnp() returns an error number, and only when it is 0 is there a
    // child to wait for. A child killed by a signal counts as failure too.
    if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fs::remove(key, ec);
        fs::remove(cert, ec);
        error = "could not make a certificate in " + dir + " (is openssl installed?)";
        return false;
    }
    ::chmod(key.c_str(), 0600);
    // The temporary files lie in the same folder as the final ones, so each rename replaces its
    // target in one step. The certificate is moved only if the key was.
    fs::rename(key, d / "key.pem", ec);
    if (!ec) fs::rename(cert, d / "cert.pem", ec);
    if (ec) {
        error = "could not store the certificate in " + dir + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace devserver
