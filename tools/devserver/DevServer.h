// A local stand-in for the game's two services, for demos and tests: the ad configuration
// ("/nimBet/Applications/getInfo") and the cross-promotion archive
// ("/c_team/apps/SimOrvaneEn/TeamAdsEn.zip"), over http or https (a self-signed certificate).
//
// The configuration route checks what it receives: the Authorization line must read exactly
// "Basic <credential> Content-Type: application/json; charset=utf-8" (else HTTP 401), and the
// query must carry unique_id, platform_id=2 and version_no (else the JSON answer {"status": 402}).
// Each route can be told to misbehave (Mode); every request is recorded (Received).
//
// Control routes, for a running process: PUT /devserver/<route>/mode (body: a mode text),
// PUT /devserver/<route>/body (the body to serve), GET /devserver/requests (JSON array of the
// requests received), DELETE /devserver/requests. <route> is "config" or "archive".
//
// Handlers run on the server's own threads; every public method may be called from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace devserver {

enum class Route { Config, Archive };

struct Mode {
    enum Kind {
        Ok,          // the body as set, HTTP 200
        Delay,       // the same after value milliseconds
        Timeout,     // never answers (until the server stops)
        Drop,        // closes the connection without a byte of answer
        Status,      // HTTP value with the usual body
        Empty,       // HTTP 200, no body
        Truncate,    // announces the whole length, sends half of it and closes
        Oversized,   // HTTP 200, the usual body padded with spaces to value bytes
        WrongTypes,  // configuration: "status" as a string, every other field of the wrong JSON type
        Redirect,    // HTTP 302 to text
    };
    Kind kind = Ok;
    long long value = 0;
    std::string text;

    // "ok", "delay=MS", "timeout", "drop", "status=CODE", "empty", "truncate",
    // "oversized[=BYTES]" (17 MiB when no size is given), "wrong-types", "redirect=URL".
    // Answers false with a reason for anything else.
    static bool parse(const std::string& text, Mode& out, std::string& error);
};

struct Received {
    std::string route;   // "config", "archive" or "other"
    std::string target;  // path and query exactly as sent
    std::string authorization;
    std::string contentType;
    bool accepted = false;  // passed the route's checks
};

struct Options {
    std::string bind = "127.0.0.1";
    int port = 0;  // 0 picks a free one
    bool tls = false;
    std::string certDir;  // tls: cert.pem and key.pem, made there when missing
    std::string credential;
    std::string configBody;  // "" serves defaultConfigBody()
    std::string archiveBody;
};

class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and serves on a thread of its own; answers the port, or 0 with a reason.
    int start(std::string& error);
    void stop();
    int port() const { return _port; }
    std::string baseUrl() const;

    void setMode(Route route, Mode mode);
    void setBody(Route route, std::string body);
    std::vector<Received> requests() const;
    void clearRequests();
    // Called on a server thread for each request as it is recorded (set before start()).
    void setRequestObserver(std::function<void(const Received&)> observer);

    // Status 200 with ad types "1", "3" and "5", release status "1", is_ios_release and json.
    static std::string defaultConfigBody();
    // Makes dir/cert.pem and dir/key.pem (self-signed, for 127.0.0.1 and localhost) with the
    // openssl program unless both are there. Answers false with a reason.
    static bool ensureCertificate(const std::string& dir, std::string& error);

    static constexpr const char* kConfigPath = "/nimBet/Applications/getInfo";
    static constexpr const char* kArchivePath = "/c_team/apps/SimOrvaneEn/TeamAdsEn.zip";

private:
    struct State;
    void routes();
    std::shared_ptr<State> _state;
    std::unique_ptr<httplib::Server> _server;
    Options _options;
    int _port = 0;
    std::thread _thread;
};

std::string routeName(Route route);

}  // namespace devserver
