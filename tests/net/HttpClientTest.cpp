#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;

namespace {

// A loopback server with the routes the cases need.
class LoopbackServer {
public:
    LoopbackServer() {
        _server.Get("/ok", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(_mutex);
                _authorization = req.get_header_value("Authorization");
            }
            res.set_content(std::string("body\0with nul", 13), "application/octet-stream");
        });
        _server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("<html>not here</html>", "text/html");
        });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("{\"status\": 200}", "application/json");
        });
        _server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2u << 20, 'x'), "application/octet-stream");
        });
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= (2u << 20)) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        _server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        _server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        _server.Get("/to-file",
                    [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        _server.set_keep_alive_max_count(1);  // lets stop() return without waiting for idle connections
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        _server.stop();
        _thread.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    std::string lastAuthorization() {
        std::lock_guard lock(_mutex);
        return _authorization;
    }

private:
    std::mutex _mutex;
    std::string _authorization;
    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
};

// Drains the main-thread queue until every request has completed (bounded wait).
bool drainAll(std::chrono::seconds limit = std::chrono::seconds(15)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (HttpClient::getInstance().pendingCount() > 0 || MainThreadQueue::getInstance().pending() > 0) {
        MainThreadQueue::getInstance().drain();
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Sends one request and waits for its completion; counts the callbacks.
    HttpResponse get(HttpRequest req) {
        std::optional<HttpResponse> out;
        int calls = 0;
        std::thread::id where;
        req.callback = [&](const HttpResponse& r) {
            out = r;
            ++calls;
            where = std::this_thread::get_id();
        };
        HttpClient::getInstance().send(std::move(req));
        EXPECT_TRUE(drainAll());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(where, std::this_thread::get_id());  // the callback ran inside drain()
        return out.value_or(HttpResponse{});
    }
    HttpRequest request(const std::string& path, const std::string& tag = "test") {
        HttpRequest r;
        r.url = server.url(path);
        r.tag = tag;
        return r;
    }
    LoopbackServer server;
};

TEST_F(HttpClientTest, SuccessCarriesCodeBodyAndVerbatimHeaderLines) {
    HttpRequest req = request("/ok");
    // The configuration service's one glued line goes out exactly as written.
    req.headers = {"Authorization: Basic b3J2YW5lOmxvY2FsLWRldg== Content-Type: application/json; charset=utf-8"};
    HttpResponse r = get(req);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.responseCode, 200);
    EXPECT_EQ(r.bodyText(), std::string("body\0with nul", 13));
    EXPECT_EQ(r.errorBuffer, "");
    EXPECT_EQ(r.tag, "test");
    EXPECT_EQ(server.lastAuthorization(),
              "Basic b3J2YW5lOmxvY2FsLWRldg== Content-Type: application/json; charset=utf-8");

    HttpResponse empty = get(request("/empty"));
    EXPECT_TRUE(empty.succeeded);
    EXPECT_TRUE(empty.body.empty());

    HttpResponse hop = get(request("/hop"));
    EXPECT_TRUE(hop.succeeded);
    EXPECT_EQ(hop.bodyText(), std::string("body\0with nul", 13));
}

TEST_F(HttpClientTest, FailuresAreReportedWithTheirReason) {
    // A port that was free a moment ago: nothing listens there.
    int closedPort = 0;
    {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        ::close(fd);
    }
    struct Case {
        HttpRequest req;
        long code;
        std::string error;
        std::string body;
    };
    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/ok?unique_id=installation-secret";
    refused.tag = "refused";
    HttpRequest slow = request("/slow", "slow");
    slow.totalTimeoutMs = 300;
    HttpRequest big = request("/big", "big");
    big.maxBodyBytes = 1u << 20;
    HttpRequest chunked = request("/big-chunked", "chunked");
    chunked.maxBodyBytes = 1u << 20;
    HttpRequest noFollow = request("/hop", "no-follow");
    noFollow.maxRedirects = 0;
    HttpRequest badUrl;
    badUrl.url = "";
    badUrl.tag = "empty-url";
    const Case cases[] = {
        {request("/missing", "missing"), 404, "HTTP 404", "<html>not here</html>"},
        {request("/broken", "broken"), 500, "HTTP 500", "{\"status\": 200}"},
        {refused, 0, "", ""},
        {slow, 0, "imed out", ""},
        {big, 200, "body over the cap of 1048576 bytes", ""},
        {chunked, 200, "body over the cap of 1048576 bytes", ""},
        {request("/loop", "loop"), 302, "redirect", ""},
        {request("/to-file", "to-file"), 302, "", ""},
        {noFollow, 302, "HTTP 302", ""},
        {badUrl, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.req.tag);
        engine::LogCapture logs;
        HttpResponse r = get(c.req);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.responseCode, c.code);
        EXPECT_NE(r.errorBuffer, "");
        EXPECT_NE(r.errorBuffer.find(c.error), std::string::npos) << r.errorBuffer;
        EXPECT_EQ(r.bodyText(), c.body);
        EXPECT_TRUE(logs.contains("HttpClient: request \"" + c.req.tag + "\" failed: " + r.errorBuffer));
        for (const auto& line : logs.lines()) EXPECT_EQ(line.find("installation-secret"), std::string::npos) << line;
    }
}

// A redirect to another host does not carry the Authorization line with it.
TEST(HttpClientRedirect, AuthorizationStaysWithItsHost) {
    httplib::Server other;
    std::mutex m;
    std::string seen = "<no request>";
    other.Get("/landing", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m);
        seen = req.get_header_value("Authorization");
        res.set_content("landed", "text/plain");
    });
    other.set_keep_alive_max_count(1);
    int otherPort = other.bind_to_any_port("127.0.0.2");
    if (otherPort <= 0) GTEST_SKIP() << "127.0.0.2 is not reachable here";
    std::thread t([&] { other.listen_after_bind(); });
    while (!other.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    httplib::Server first;
    first.Get("/away", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("http://127.0.0.2:" + std::to_string(otherPort) + "/landing");
    });
    first.set_keep_alive_max_count(1);
    int firstPort = first.bind_to_any_port("127.0.0.1");
    std::thread t2([&] { first.listen_after_bind(); });
    while (!first.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::optional<HttpResponse> out;
    HttpRequest req;
    req.url = "http://127.0.0.1:" + std::to_string(firstPort) + "/away";
    req.headers = {"Authorization: Basic c2VjcmV0OnNlY3JldA=="};
    req.callback = [&](const HttpResponse& r) { out = r; };
    HttpClient::getInstance().send(std::move(req));
    EXPECT_TRUE(drainAll());
    first.stop();
    other.stop();
    t.join();
    t2.join();
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(out->succeeded);
    EXPECT_EQ(out->bodyText(), "landed");
    std::lock_guard lock(m);
    EXPECT_EQ(seen, "");
}

// TLS verification stays on: a server with a self-signed certificate is refused.
TEST(HttpClientTls, UnverifiablePeerIsRefused) {
    std::string dir = (std::filesystem::temp_directory_path() / ("orvane-tls-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
                      "/key.pem -out " + dir + "/cert.pem 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    httplib::SSLServer server((dir + "/cert.pem").c_str(), (dir + "/key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    server.set_keep_alive_max_count(1);
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::optional<HttpResponse> out;
    HttpRequest req;
    req.url = "https://127.0.0.1:" + std::to_string(port) + "/ok";
    req.tag = "tls";
    req.callback = [&](const HttpResponse& r) { out = r; };
    HttpClient::getInstance().send(std::move(req));
    EXPECT_TRUE(drainAll());
    server.stop();
    t.join();
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(out.has_value());
    EXPECT_FALSE(out->succeeded);
    EXPECT_TRUE(out->body.empty());
    EXPECT_NE(out->errorBuffer.find("certificate"), std::string::npos) << out->errorBuffer;
}

// An object that asks for a page and may be gone before the answer comes.
struct Requester {
    explicit Requester(const std::string& url, int& calls) : calls(calls) {
        HttpRequest r;
        r.url = url;
        r.tag = "requester";
        r.guardWith(token);
        r.callback = [this](const HttpResponse&) { ++this->calls; };  // would be a use-after-free
        HttpClient::getInstance().send(std::move(r));
    }
    int& calls;
    engine::CallbackToken token;
};

TEST_F(HttpClientTest, GoneOrCancelledRequestersAreNeverCalled) {
    int goneCalls = 0, keptCalls = 0, invalidatedCalls = 0;
    auto gone = std::make_unique<Requester>(server.url("/slow"), goneCalls);
    Requester kept(server.url("/ok"), keptCalls);
    Requester invalidated(server.url("/ok"), invalidatedCalls);
    invalidated.token.invalidate();
    gone.reset();

    int cancelledCalls = 0;
    HttpRequest c = request("/slow", "cancelled");
    c.callback = [&](const HttpResponse&) { ++cancelledCalls; };
    std::uint64_t id = HttpClient::getInstance().send(std::move(c));
    EXPECT_NE(id, 0u);
    HttpClient::getInstance().cancel(id);

    ASSERT_TRUE(drainAll());
    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(invalidatedCalls, 0);
    EXPECT_EQ(cancelledCalls, 0);
}

}  // namespace
