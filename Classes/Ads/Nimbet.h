// Client of the remote ad-configuration service. loadNimbet() sends one GET (the version text
// and installation id from the host, percent-encoded; the service's credential on its one glued
// header line) to the ORVANE_CONFIG_URL service, follows no redirect, and parses the JSON answer.
// The configuration is kept in memory until the process ends; nothing is persisted.
//
// Callback status: 601 when the request failed (no connection, a timeout, a body over the
// client's cap, or an HTTP code outside 200-299); 600 when the body is not a JSON object with a
// "status"; otherwise the answer's "status" (clamped to 32 bits; 0 when it is not a number).
// Statuses 200, 201 and 403 store the tables and values the answer carries; others store nothing.
// Neither the address (it carries the installation id) nor the header line is ever logged.
//
// Main thread only: the answer is handled on the main thread, where every lookup runs too.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Value.h"
#include "engine/net/CallbackToken.h"

namespace engine {
class Json;
struct HttpResponse;
}  // namespace engine

namespace Ads {

class Nimbet {
public:
    static Nimbet& getInstance();
    // The process-wide client is getInstance(); tests make their own.
    Nimbet() = default;

    // Calls callback exactly once with the request's status, on the main thread, unless this
    // client is destroyed first.
    void loadNimbet(void (*callback)(int status));
    // "ad_network_id" and "frequency" of a slot of an ad type ("1" ... "6"); -99 when absent.
    int getAdNetwork(const std::string& type, int slot) const;
    int getFrequency(const std::string& type, int slot) const;
    // The stored "release_status"; -99 when absent.
    int getReleaseStatus() const;
    bool isIosRelease() const { return _iosRelease; }
    // The whole dictionary: "1" ... "6", "release_status", "json".
    const engine::ValueMap& getConfig() const { return _config; }

    // Handles one answer as the request's completion does (logs included) and answers the
    // callback status.
    int takeResponse(const engine::HttpResponse& response);

    // The request's limits (10 s to connect, 20 s in all by default), for tests.
    void setTimeouts(long connectMs, long totalMs);
    // Forgets the configuration and drops a pending callback, so a test starts from an empty one.
    void clear();

    // The request address: base (a trailing "/" dropped), the service's path and the query with
    // both host values percent-encoded (RFC 3986 unreserved characters stay as they are).
    static std::string requestUrl(const std::string& base, std::string_view uniqueId, std::string_view versionNo);
    static std::string percentEncode(std::string_view text);
    // The C library's text-to-integer reading (leading white space, a sign, the leading digits; 0
    // for no digits), clamped to the 32-bit range instead of overflowing.
    static int textToInt(std::string_view text);

    static constexpr int kAbsent = -99;
    static constexpr int kParseFailure = 600;
    static constexpr int kLoadFailure = 601;

private:
    void setJsonData(const engine::Json& json);
    int lookup(const std::string& type, int slot, const char* field) const;

    engine::ValueMap _config;
    bool _iosRelease = false;
    long _connectTimeoutMs = 10000;
    long _totalTimeoutMs = 20000;
    engine::CallbackToken _token;
};

}  // namespace Ads
