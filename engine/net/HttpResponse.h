// The outcome of one HTTP request, handed to its callback on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HttpResponse {
    // True only when the transfer completed and the status code is 2xx.
    bool succeeded = false;
    // The HTTP status code; 0 when no response arrived (refused, timed out, ...).
    long responseCode = 0;
    // The body as received (binary-safe; may be empty). Kept for error statuses too.
    std::vector<std::uint8_t> body;
    // Why it failed ("" on success): the transfer error, "HTTP 404", or the body cap.
    std::string errorBuffer;
    std::string tag;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

}  // namespace engine
