// Asynchronous HTTP GET over libcurl. Transfers run on one worker thread; each completion is
// posted to the main-thread queue (engine/base/MainThreadQueue.h) and its callback runs there,
// exactly once, unless the request was cancelled or its guard token is gone by then.
//
// TLS peer and host verification stay on. Only http and https are spoken, redirects included.
// A custom Authorization header is not sent on to another host after a redirect.
// Failures (refused, timed out, too many redirects, body over the cap, non-2xx) give
// succeeded=false with the reason in errorBuffer, and one log line naming the request's tag.
//
// send() and cancel() may be called from any thread; callbacks run on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient {
public:
    static HttpClient& getInstance();

    // Starts the transfer; returns its id (never 0). An empty URL completes as a failure.
    std::uint64_t send(HttpRequest request);
    // Aborts the transfer if it is still running and drops its callback.
    void cancel(std::uint64_t id);
    // Requests whose completion has not been posted yet.
    std::size_t pendingCount() const { return _pending.load(); }

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    void run();

    struct Shared;
    struct Transfer;
    std::shared_ptr<Shared> _shared;
    std::atomic<std::size_t> _pending{0};
    std::atomic<std::uint64_t> _nextId{1};
    std::thread _worker;
};

}  // namespace engine
