/*
 * Runs HTTP GETs on one worker thread that drives a curl multi handle. send() queues a Transfer
 * and wakes the worker, which starts it, turns its end into an HttpResponse and posts the callback
 * to the main-thread queue. The mutex in Shared covers the incoming queue, the cancelled ids and
 * the stop flag; a Transfer taken from the queue belongs to the worker alone. Cancelled ids are
 * looked up by the worker and again just before the callback, since a cancel may arrive after the
 * completion was posted.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"

namespace engine {

// Held by shared_ptr because each posted completion keeps a copy and looks into cancelled when it
// runs, which may be after the client is destroyed.
struct HttpClient::Shared {
    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::set<std::uint64_t> cancelled;
    bool stop = false;
    CURLM* multi = nullptr;

    // Forgets the id as it reports it, so an id that has been acted on does not stay in the set.
    bool takeCancelled(std::uint64_t id) {
        std::lock_guard lock(mutex);
        return cancelled.erase(id) > 0;
    }
};

struct HttpClient::Transfer {
    std::uint64_t id = 0;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<std::uint8_t> body;
    bool tooBig = false;
    char error[CURL_ERROR_SIZE] = {};

    // The handle goes first because it refers to the header list, which curl does not copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    static size_t onData(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        // Checked before storing, so body stays within the cap even when the server announces no
        // length. tooBig lets finish() tell this abort from other write errors.
        if (t->body.size() + n > t->request.maxBodyBytes) {
            t->tooBig = true;
            return 0;  // aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }

    bool start() {
        easy = curl_easy_init();
        if (!easy) return false;
        const HttpRequest& r = request;
        for (const auto& line : r.headers) headers = curl_slist_append(headers, line.c_str());
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Raised to at least 1 because curl takes 0 as its own default here, and as no limit at
        // all for the total time below.
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, r.connectTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, r.totalTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl counts whole seconds, so the time is rounded up: 1500 ms gives 2. A 0 would switch
        // the stall check off, hence the minimum of 1.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (r.stallTimeoutMs + 999) / 1000));
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
        // curl reads -1 as unlimited redirects, so negative values become 0.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, r.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!r.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, r.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    // Called once per transfer, since it moves the body out. easy is null when start() could not
    // create it, and the response code then stays 0.
    HttpResponse finish(CURLcode rc) {
        HttpResponse out;
        out.tag = request.tag;
        long code = 0;
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        out.responseCode = code;
        // Comes before the general rc test because an abort from onData also arrives as a failed
        // rc, with a less telling message.
        if (tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
            out.errorBuffer = "body over the cap of " + std::to_string(request.maxBodyBytes) + " bytes";
        } else if (rc != CURLE_OK) {
            out.errorBuffer = error[0] ? error : curl_easy_strerror(rc);
        } else if (code < 200 || code > 299) {
            out.errorBuffer = "HTTP " + std::to_string(code);
            out.body = std::move(body);
        } else {
            out.body = std::move(body);
        }
        out.succeeded = out.errorBuffer.empty();
        return out;
    }
};

HttpClient& HttpClient::getInstance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : _shared(std::make_shared<Shared>()) {
    MainThreadQueue::getInstance();  // constructed first, so it outlives this client
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _shared->multi = curl_multi_init();
    _worker = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(_shared->mutex);
        _shared->stop = true;
    }
    // The wakeup cuts the worker's poll short. The join must come before the cleanup, because
    // run() uses the multi handle up to its last line.
    if (_shared->multi) curl_multi_wakeup(_shared->multi);
    if (_worker.joinable()) _worker.join();
    if (_shared->multi) curl_multi_cleanup(_shared->multi);
    _shared->multi = nullptr;
}

std::uint64_t HttpClient::send(HttpRequest request) {
    auto t = std::make_unique<Transfer>();
    t->id = _nextId.fetch_add(1);
    t->request = std::move(request);
    std::uint64_t id = t->id;
    // Counted before the worker can see the transfer; otherwise a quick completion could decrement
    // first and wrap the unsigned count.
    ++_pending;
    {
        std::lock_guard lock(_shared->mutex);
        _shared->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(_shared->multi);
    return id;
}

void HttpClient::cancel(std::uint64_t id) {
    {
        std::lock_guard lock(_shared->mutex);
        _shared->cancelled.insert(id);
    }
    curl_multi_wakeup(_shared->multi);
}

void HttpClient::run() {
    CURLM* multi = _shared->multi;
    std::vector<std::unique_ptr<Transfer>> active;
    auto post = [this](Transfer& t, HttpResponse response) {
        if (!response.succeeded)
            log("HttpClient: request \"%s\" failed: %s", t.request.tag.c_str(), response.errorBuffer.c_str());
        auto shared = _shared;
        // Shared, so that copying the posted function does not copy the body.
        auto result = std::make_shared<HttpResponse>(std::move(response));
        std::uint64_t id = t.id;
        auto callback = std::move(t.request.callback);
        auto guard = t.request.guard;
        bool guarded = t.request.guarded;
        MainThreadQueue::getInstance().post([shared, id, callback, guard, guarded, result] {
            if (shared->takeCancelled(id)) return;
            // An empty weak_ptr also reports expired, so guarded separates a request without a
            // guard from one whose token is gone.
            if (guarded && guard.expired()) return;
            if (callback) callback(*result);
        });
        --_pending;
    };
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        std::set<std::uint64_t> cancels;
        {
            std::lock_guard lock(_shared->mutex);
            if (_shared->stop) break;
            fresh.swap(_shared->incoming);
            // Copied rather than swapped out: an id may belong to a completion already posted,
            // whose function still has to find it.
            cancels = _shared->cancelled;
        }
        for (auto& t : fresh) {
            if (cancels.count(t->id)) {
                _shared->takeCancelled(t->id);
                --_pending;
                continue;
            }
            if (!t->start() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                post(*t, t->finish(CURLE_FAILED_INIT));
                continue;
            }
            active.push_back(std::move(t));
        }
        for (auto it = active.begin(); it != active.end();) {
            if (cancels.count((*it)->id)) {
                curl_multi_remove_handle(multi, (*it)->easy);
                _shared->takeCancelled((*it)->id);
                --_pending;
                it = active.erase(it);
            } else {
                ++it;
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            // Handle and result are read out now because m is no longer valid once the handle is
            // removed from multi.
            CURL* easy = m->easy_handle;
            CURLcode rc = m->data.result;
            auto it = std::find_if(active.begin(), active.end(), [&](auto& t) { return t->easy == easy; });
            if (it == active.end()) continue;
            curl_multi_remove_handle(multi, easy);
            post(**it, (*it)->finish(rc));
            active.erase(it);
        }
        // Sleeps until there is socket activity or a second has passed. A curl_multi_wakeup made
        // before the poll begins still ends it, so a request queued just after the swap above is
        // not left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The handles must leave multi before active is destroyed and the Transfer destructors clean
    // them up.
    for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace engine
