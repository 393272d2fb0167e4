// Remote ad configuration answers: no body may crash the client or throw, the status follows from
// the body alone, nothing is stored unless the status says so, and every lookup of what was
// stored answers a number.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/Ads/Nimbet.h"
#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/net/HttpResponse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::HttpResponse response;
    response.succeeded = true;
    response.responseCode = 200;
    response.body.assign(data, data + size);

    std::string error;
    engine::Json json = engine::Json::parse(response.bodyText(), error);
    const bool hasStatus = json.is_object() && !json["status"].is_null();
    const int expected = hasStatus ? json["status"].int_value() : Ads::Nimbet::kParseFailure;

    Ads::Nimbet n;
    const int status = n.takeResponse(response);
    if (status != expected) std::abort();
    const bool stores = hasStatus && (status == 200 || status == 201 || status == 403);
    if (!stores && (!n.getConfig().empty() || n.isIosRelease() || n.getReleaseStatus() != Ads::Nimbet::kAbsent))
        std::abort();
    for (const char* type : {"1", "2", "3", "4", "5", "6", "7", ""})
        for (int slot : {-1, 0, 1, 2, 8, 9, 100}) {
            (void)n.getAdNetwork(type, slot);
            (void)n.getFrequency(type, slot);
        }
    (void)n.getReleaseStatus();
    // A second answer on top of the first keeps or replaces, never breaks.
    if (n.takeResponse(response) != expected) std::abort();
    return 0;
}
