// One asynchronous HTTP GET: address, header lines, a tag for logs, the completion callback and
// the transfer limits (all with defaults).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/BuildSettings.h"
#include "engine/net/CallbackToken.h"
#include "engine/net/HttpResponse.h"

namespace engine {

struct HttpRequest {
    std::string url;
    // Whole header lines ("Name: value"), sent exactly as given.
    std::vector<std::string> headers;
    // Names the request in log lines (the address is never logged: it may carry identifiers).
    std::string tag;
    std::function<void(const HttpResponse&)> callback;

    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // A transfer that moves less than a byte a second for this long is abandoned.
    long stallTimeoutMs = 15000;
    std::size_t maxBodyBytes = 16u << 20;
    // Redirects followed (http and https only); 0 follows none.
    long maxRedirects = 3;
    // A PEM file of certificates trusted besides the system's store ("" for none); by default the
    // build setting ORVANE_CA_FILE. Verification stays on either way.
    std::string caFile = buildSetting(BuildSetting::CaFile);

    // The callback is skipped once token is destroyed or invalidated.
    void guardWith(const CallbackToken& token) {
        guard = token.watch();
        guarded = true;
    }
    std::weak_ptr<const void> guard;
    bool guarded = false;
};

}  // namespace engine
