// The local service against the engine's HTTP client: what the configuration route accepts,
// every misbehaviour on both routes, https with its own certificate, and the executable with its
// control routes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/DevServer.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so the child gets the
// test's own environment.
extern char** environ;

using devserver::DevServer;
using devserver::Mode;
using devserver::Route;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// The fixture gives the server this credential, and kAuthLine sends the same one.
constexpr const char* kCredential = "dGXxaVi4TPE1UXSts2C=";
// Two headers run together in a single line. The configuration route expects exactly this form:
// the same values sent as two proper headers are answered with 401.
const std::string kAuthLine =
    std::string("Authorization: Basic ") + kCredential + " Content-Type: application/json; charset=utf-8";
// The configuration route wants platform 2 and a version_no that is present, though it may be
// empty.
const std::string kQuery = "?unique_id=u-1&platform_id=2&version_no=1.0.3";
// The explicit lengths keep every byte. The zero byte near the end would cut the body short
// wherever it was treated as a C string; the whole is 4 + 3000 + 1 + 3 = 3008 bytes.
const std::string kArchive = std::string("PK\x03\x04", 4) + std::string(3000, 'z') + std::string(1, '\0') + "end";

// The process id keeps the directories of test runs going on at the same time apart. Callers
// remove the directory themselves.
std::filesystem::path scratchDir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("orvane-devserver-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// Turns the asynchronous client into a blocking call. The completion arrives through the
// main-thread queue, so this loop has to drain it; simply waiting would never see the answer.
// After 20 s without one the test fails and an empty response is returned.
HttpResponse fetch(HttpRequest req) {
    std::optional<HttpResponse> out;
    req.callback = [&](const HttpResponse& r) { out = r; };
    HttpClient::getInstance().send(std::move(req));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!out && std::chrono::steady_clock::now() < deadline) {
        engine::MainThreadQueue::getInstance().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // An ASSERT would not compile here, since it returns without a value.
    EXPECT_TRUE(out.has_value()) << "no completion";
    return out.value_or(HttpResponse{});
}

HttpRequest get(const std::string& url, std::vector<std::string> headers = {}) {
    HttpRequest r;
    r.url = url;
    r.tag = "devserver-test";
    r.headers = std::move(headers);
    return r;
}

// A text that does not parse fails the calling test, but a Mode is still returned so the caller
// can go on.
Mode mode(const std::string& text) {
    Mode m;
    std::string error;
    EXPECT_TRUE(Mode::parse(text, m, error)) << error;
    return m;
}

// Each test gets its own running server, so modes and recorded requests do not carry over from one
// test to the next.
class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        devserver::Options o;
        o.credential = kCredential;
        o.archiveBody = kArchive;
        server = std::make_unique<DevServer>(o);
        std::string error;
        // A result of zero means the server did not start, and the reason is in the error text.
        ASSERT_NE(server->start(error), 0) << error;
    }
    std::string configUrl(const std::string& query = kQuery) const {
        return server->baseUrl() + DevServer::kConfigPath + query;
    }
    std::string archiveUrl() const { return server->baseUrl() + DevServer::kArchivePath; }
    std::unique_ptr<DevServer> server;
};

// The route refuses in two ways: a wrong authorisation line gives HTTP 401, while wrong parameters
// give HTTP 200 with status 402 in the body. An empty version_no passes but a missing one does
// not.
TEST_F(DevServerTest, TheConfigurationRouteChecksTheGluedAuthorisationLineAndTheParameters) {
    struct Case {
        const char* name;
        std::string query;
        std::vector<std::string> headers;
        long code;
        std::string body;
    };
    const std::string defaults = DevServer::defaultConfigBody();
    const Case cases[] = {
        {"as the game sends it", kQuery, {kAuthLine}, 200, defaults},
        {"empty host values", "?unique_id=&platform_id=2&version_no=", {kAuthLine}, 200, defaults},
        {"other credential",
         kQuery,
         {"Authorization: Basic b3RoZXI6b3RoZXI= Content-Type: application/json; "
          "charset=utf-8"},
         401,
         ""},
        {"split into two lines",
         kQuery,
         {std::string("Authorization: Basic ") + kCredential, "Content-Type: application/json; charset=utf-8"},
         401,
         ""},
        {"no authorisation", kQuery, {}, 401, ""},
        {"no version", "?unique_id=u-1&platform_id=2", {kAuthLine}, 200, "{\"status\": 402}"},
        {"another platform", "?unique_id=u-1&platform_id=1&version_no=1", {kAuthLine}, 200, "{\"status\": 402}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case so that exactly one recorded request is expected below.
        server->clearRequests();
        HttpResponse r = fetch(get(configUrl(c.query), c.headers));
        EXPECT_EQ(r.responseCode, c.code);
        // An empty body in the table means the body is not checked.
        if (!c.body.empty()) { EXPECT_EQ(r.bodyText(), c.body); }
        auto seen = server->requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].route, "config");
        EXPECT_EQ(seen[0].target, std::string(DevServer::kConfigPath) + c.query);
        // The code alone cannot tell acceptance, because a refused parameter also answers 200;
        // only the first two cases count as accepted.
        EXPECT_EQ(seen[0].accepted, c.code == 200 && c.body == defaults);
    }
    EXPECT_FALSE(nlohmann::json::parse(defaults)["5"].empty());
}

TEST_F(DevServerTest, EveryMisbehaviourFailsOrShapesTheAnswerOnBothRoutes) {
    // Serves only as the redirect target. It has to stay without requests, which shows that the
    // client did not follow the redirect.
    DevServer elsewhere(devserver::Options{});
    std::string error;
    ASSERT_NE(elsewhere.start(error), 0) << error;
    const std::string away = elsewhere.baseUrl() + DevServer::kConfigPath;
    struct Case {
        std::string mode;
        bool succeeded;
        long code;
        // An empty text matches any error, because find returns 0 for it.
        std::string errorPart;
        std::size_t bodySize;  // for the archive route; npos: not checked
    };
    const std::size_t any = std::string::npos;
    // Some failures still carry code 200: a truncated or oversized body arrives after good
    // headers, so the client reports failure and hands over no bytes. The HTTP errors fail too but
    // keep their body. "imed out" leaves off the first letter so that either case matches.
    const Case cases[] = {
        {"ok", true, 200, "", kArchive.size()},
        {"delay=300", true, 200, "", kArchive.size()},
        {"timeout", false, 0, "imed out", 0},
        {"drop", false, 0, "", 0},
        {"status=404", false, 404, "HTTP 404", kArchive.size()},
        {"status=503", false, 503, "HTTP 503", kArchive.size()},
        {"empty", true, 200, "", 0},
        {"truncate", false, 200, "", 0},
        {"oversized", false, 200, "over the cap", 0},
        {"oversized=5000", true, 200, "", 5000},
        {"wrong-types", true, 200, "", any},
        {"redirect=" + away, false, 302, "HTTP 302", any},
    };
    for (Route route : {Route::Config, Route::Archive}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(devserver::routeName(route) + " " + c.mode);
            server->setMode(route, mode(c.mode));
            HttpRequest req = route == Route::Config ? get(configUrl(), {kAuthLine}) : get(archiveUrl());
            // Long enough for the 300 ms delay to succeed, and short enough that the timeout mode
            // gives up quickly.
            req.totalTimeoutMs = 800;
            // With no redirects allowed, the 302 itself becomes the result.
            req.maxRedirects = 0;
            HttpResponse r = fetch(req);
            EXPECT_EQ(r.succeeded, c.succeeded) << r.errorBuffer;
            EXPECT_EQ(r.responseCode, c.code);
            EXPECT_NE(r.errorBuffer.find(c.errorPart), std::string::npos) << r.errorBuffer;
            // The sizes in the table are those of the archive, so they are not compared for the
            // configuration route.
            if (route == Route::Archive && c.bodySize != any) {
                EXPECT_EQ(r.body.size(), c.bodySize);
                if (c.mode == "ok") { EXPECT_EQ(r.bodyText(), kArchive); }
            }
            // The transfer itself succeeds in this mode; only the JSON types of the fields are
            // changed.
            if (route == Route::Config && c.mode == "wrong-types") {
                auto j = nlohmann::json::parse(r.bodyText());
                EXPECT_TRUE(j["status"].is_string());
                EXPECT_TRUE(j["release_status"].is_number());
            }
            server->setMode(route, Mode{});
        }
    }
    EXPECT_TRUE(elsewhere.requests().empty());
}

// The texts cover an empty and an unknown name, a missing or non-numeric delay, status codes just
// outside 100 to 599, a redirect without a target, and a value given to a mode that takes none.
// Each refusal has to list the valid modes.
TEST(DevServerModes, BadModeTextsAreRefusedWithTheList) {
    for (const char* text : {"", "slow", "delay", "delay=x", "status=99", "status=600", "redirect=", "drop=1"}) {
        SCOPED_TRACE(text);
        Mode m;
        std::string error;
        EXPECT_FALSE(Mode::parse(text, m, error));
        EXPECT_NE(error.find("ok, delay=MS, timeout"), std::string::npos) << error;
    }
}

TEST(DevServerTls, ItsOwnCertificateIsTrustedOnlyWhenTheClientIsToldTo) {
    auto dir = scratchDir("tls");
    devserver::Options o;
    o.tls = true;
    // Only the parent directory exists at this point; the server creates this one and puts its key
    // and certificate in it.
    o.certDir = (dir / "tls").string();
    o.archiveBody = kArchive;
    DevServer server(o);
    std::string error;
    ASSERT_NE(server.start(error), 0) << error;
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);
    // The private key must not be readable by other users; the remaining permission bits are not
    // checked.
    EXPECT_EQ(std::filesystem::status(dir / "tls/key.pem").permissions() & std::filesystem::perms::others_read,
              std::filesystem::perms::none);

    // No CA file is given, so the handshake has to fail on the certificate before any body
    // arrives.
    HttpResponse untrusted = fetch(get(server.baseUrl() + DevServer::kArchivePath));
    EXPECT_FALSE(untrusted.succeeded);
    EXPECT_NE(untrusted.errorBuffer.find("certificate"), std::string::npos) << untrusted.errorBuffer;
    EXPECT_TRUE(untrusted.body.empty());

    HttpRequest trusted = get(server.baseUrl() + DevServer::kArchivePath);
    // The server's own certificate serves as the CA file, which is enough for this one request to
    // succeed.
    trusted.caFile = (dir / "tls/cert.pem").string();
    HttpResponse r = fetch(trusted);
    EXPECT_TRUE(r.succeeded) << r.errorBuffer;
    EXPECT_EQ(r.bodyText(), kArchive);
    server.stop();
    std::filesystem::remove_all(dir);
}

// The executable as a demo or another suite runs it: a free port written to a file, the archive
// from a file, modes changed through the control routes while it runs, and a clean stop.
TEST(DevServerProcess, ServesTheArchiveAndTakesModesWhileRunning) {
    // The test needs this variable to find the executable and fails without it.
    const char* buildDir = std::getenv("ORVANE_BUILD_DIR");
    ASSERT_NE(buildDir, nullptr);
    auto dir = scratchDir("process");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // process starts.
    std::ofstream(dir / "TeamAdsEn.zip", std::ios::binary) << kArchive;
    std::string exe = std::string(buildDir) + "/bin/orvane-devserver";
    // Port 0 lets the process pick a free port, which it reports through the port file.
    std::vector<std::string> args = {
        exe, "--port", "0", "--port-file", (dir / "port").string(), "--archive", (dir / "TeamAdsEn.zip").string()};
    // The pointers refer into args, so args must not change or go away before the spawn. The list
    // has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int port = 0;
    // Waits up to 1000 * 5 ms = 5 s. The file is reopened on each pass because it may not exist or
    // may still be empty; a failed read leaves port at 0, which keeps the loop going.
    for (int i = 0; i < 1000 && !port; ++i) {
        std::ifstream in(dir / "port");
        if (!(in >> port)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GT(port, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    HttpResponse r = fetch(get(base + DevServer::kArchivePath, {"Content-Type: application/json; charset=utf-8"}));
    EXPECT_TRUE(r.succeeded) << r.errorBuffer;
    EXPECT_EQ(r.bodyText(), kArchive);

    httplib::Client control("127.0.0.1", port);
    // The refused mode comes second on purpose: the fetch below is still dropped, so a 400 leaves
    // the earlier mode in force.
    for (auto [m, code] : {std::pair<const char*, int>{"drop", 200}, {"no-such-mode", 400}}) {
        SCOPED_TRACE(m);
        auto put = control.Put("/devserver/archive/mode", m, "text/plain");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, code);
    }
    HttpResponse dropped = fetch(get(base + DevServer::kArchivePath));
    EXPECT_FALSE(dropped.succeeded);
    // Code 0 means the connection closed before any HTTP answer came.
    EXPECT_EQ(dropped.responseCode, 0);

    HttpResponse seen = fetch(get(base + "/devserver/requests"));
    auto list = nlohmann::json::parse(seen.bodyText());
    // Two entries are the plain fetch and the dropped one. The control calls, this one included,
    // are not recorded.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["route"], "archive");
    EXPECT_EQ(list[0]["content_type"], "application/json; charset=utf-8");
    EXPECT_EQ(list[0]["target"], DevServer::kArchivePath);

    ::kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The process has to catch SIGTERM and return 0; if the signal itself ended it, WIFEXITED
    // would be false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
