/*
 * Fetches the remote ad configuration and answers lookups from it. loadNimbet sends one request;
 * its callback runs takeResponse, which sorts the answer by status and lets setJsonData store it
 * in _config, where the getters read. Until an answer has been stored, or for an entry it did not
 * hold, the number getters return kAbsent, so callers can put in their own defaults. Slots are
 * kept under their decimal text.
 */
#include "Classes/Ads/Nimbet.h"

#include <climits>

#include "Classes/Platform/HostBridge.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/Json.h"
#include "engine/net/HttpClient.h"

namespace Ads {

namespace {

constexpr const char* kPath = "/nimBet/Applications/getInfo";
constexpr int kPlatformAndroid = 2;
// Only these keys are taken as types from an answer; any other type is ignored and looks absent.
// The ad manager's video type "5" is one of them.
const char* const kTypeKeys[] = {"1", "2", "3", "4", "5", "6"};

}  // namespace

Nimbet& Nimbet::getInstance() {
    static Nimbet* n = new Nimbet();  // never destroyed, like the game's other singletons
    return *n;
}

void Nimbet::setTimeouts(long connectMs, long totalMs) {
    _connectTimeoutMs = connectMs;
    _totalTimeoutMs = totalMs;
}

// Also invalidates the token that requests are guarded with; the timeouts stay as set.
void Nimbet::clear() {
    _config.clear();
    _iosRelease = false;
    _token.invalidate();
}

std::string Nimbet::percentEncode(std::string_view text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // unsigned char keeps bytes above 127 positive, so the shift gives a valid index into kHex:
    // 0xE3 splits into 14 and 3 and is written %E3.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

std::string Nimbet::requestUrl(const std::string& base, std::string_view uniqueId, std::string_view versionNo) {
    std::string url = base;
    // kPath starts with a slash, so one at the end of the base is dropped to avoid a double one.
    if (!url.empty() && url.back() == '/') url.pop_back();
    url += kPath;
    url += "?unique_id=" + percentEncode(uniqueId);
    url += "&platform_id=" + std::to_string(kPlatformAndroid);
    url += "&version_no=" + percentEncode(versionNo);
    return url;
}

// Skips leading blanks, takes one optional sign and reads digits up to the first other character,
// so " -12ab" gives -12 and "abc" gives 0. Values out of range are clamped.
int Nimbet::textToInt(std::string_view text) {
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Held at 2147483648, one above INT_MAX, so that negation can still reach INT_MIN, and ten
        // times that plus a digit fits a long long. 99999999999 ends as 2147483647 and
        // -99999999999 as -2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;  // stays clamped
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void Nimbet::loadNimbet(void (*callback)(int status)) {
    Ext::HostBridge& host = Ext::HostBridge::get();
    const std::string versionNo = host.getVersionNo();
    const std::string uniqueId = host.getUniqueId();
    engine::HttpRequest req;
    req.url = requestUrl(engine::buildSetting(engine::BuildSetting::ConfigUrl), uniqueId, versionNo);
    // One glued line, exactly as the service has always been sent it.
    req.headers = {"Authorization: Basic " + engine::buildSetting(engine::BuildSetting::ConfigCredential) +
                   " Content-Type: application/json; charset=utf-8"};
    req.tag = "Nimbet";
    // A redirect is answered as a failure: nothing carries the credential anywhere else.
    req.maxRedirects = 0;
    req.connectTimeoutMs = _connectTimeoutMs;
    req.totalTimeoutMs = _totalTimeoutMs;
    req.guardWith(_token);
    // callback may be null. It runs after takeResponse, so it can already read a newly stored
    // configuration through the getters.
    req.callback = [this, callback](const engine::HttpResponse& response) {
        int status = takeResponse(response);
        if (callback) callback(status);
        if (status != kLoadFailure) engine::log("Nimbet load success");
    };
    engine::HttpClient::getInstance().send(std::move(req));
}

int Nimbet::takeResponse(const engine::HttpResponse& response) {
    if (!response.succeeded) {
        engine::log("Nimbet load failure");
        return kLoadFailure;
    }
    engine::log("Nimbet ResponseCode%ld", response.responseCode);
    std::string error;
    const engine::Json json = engine::Json::parse(response.bodyText(), error);
    engine::log("Nimbet:parse json\n%s", json.dump().c_str());
    if (!json.is_object() || json["status"].is_null()) {
        engine::log("Nimbet:jsonのパースor取得に失敗しました");
        return kParseFailure;
    }
    // This is the service's own status from the body, not the HTTP code logged above. Only 200,
    // 201 and 403 store data; other values leave the earlier configuration in place.
    const int status = json["status"].int_value();
    switch (status) {
    case 200:
        engine::log("Nimbet:新規バージョンを追加しました");
        setJsonData(json);
        break;
    case 201: setJsonData(json); break;
    case 401: engine::log("Nimbet:アプリが登録されていません"); break;
    case 402: engine::log("Nimbet:パラメーターが足りません"); break;
    case 403:
        engine::log("Nimbet:広告設定がありません");
        setJsonData(json);
        break;
    case 404: engine::log("Nimbet:新規バージョンの保存に失敗しました"); break;
    case 405: engine::log("Nimbet:バージョンの保存に失敗しました"); break;
    default: break;
    }
    return status;
}

// Merges by key: whatever the answer leaves out keeps its earlier value.
void Nimbet::setJsonData(const engine::Json& json) {
    const engine::Json::object members = json.object_items();
    auto has = [&](const char* key) { return members.count(key) > 0; };
    for (const char* type : kTypeKeys) {
        if (!has(type)) continue;
        const engine::Json list = json[type];
        engine::ValueMap table;
        // Up to the first null: the end of an array, a null element, or anything not an array.
        for (std::size_t i = 0; !list[i].is_null(); ++i) {
            // The numbers come as text: with ad_network_id "11" and frequency "15" in the first
            // element of "5", getAdNetwork("5", 0) answers 11 and getFrequency("5", 0) answers 15.
            const engine::Json slot = list[i];
            table[std::to_string(i)] =
                engine::ValueMap{{"ad_network_id", textToInt(slot["ad_network_id"].string_value())},
                                 {"frequency", textToInt(slot["frequency"].string_value())}};
        }
        // The type's table is replaced as a whole, so slots the new list lacks disappear, and an
        // empty list removes them all.
        _config[type] = std::move(table);
    }
    if (has("release_status")) _config["release_status"] = textToInt(json["release_status"].string_value());
    if (has("is_ios_release")) _iosRelease = json["is_ios_release"].bool_value();
    if (has("json")) _config["json"] = json["json"].string_value();
}

int Nimbet::lookup(const std::string& type, int slot, const char* field) const {
    auto t = _config.find(type);
    // _config also holds values that are not maps, such as release_status, so the kind is checked
    // before asValueMap.
    if (t == _config.end() || t->second.getType() != engine::Value::Type::MAP) return kAbsent;
    const engine::ValueMap& table = t->second.asValueMap();
    auto s = table.find(std::to_string(slot));
    if (s == table.end() || s->second.getType() != engine::Value::Type::MAP) return kAbsent;
    const engine::ValueMap& entry = s->second.asValueMap();
    auto f = entry.find(field);
    return f == entry.end() ? kAbsent : f->second.asInt();
}

int Nimbet::getAdNetwork(const std::string& type, int slot) const { return lookup(type, slot, "ad_network_id"); }
int Nimbet::getFrequency(const std::string& type, int slot) const { return lookup(type, slot, "frequency"); }

// Answers kAbsent until an answer has brought a release_status, and again after clear.
int Nimbet::getReleaseStatus() const {
    auto r = _config.find("release_status");
    return r == _config.end() ? kAbsent : r->second.asInt();
}

}  // namespace Ads
