// The remote ad configuration against the development server on 127.0.0.1: the request as the
// service expects it, every status and failure path with what is stored and logged, and the
// answer's field typing.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "Classes/Ads/Nimbet.h"
#include "Classes/Platform/HostBridge.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/Json.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "tools/devserver/DevServer.h"

namespace {

constexpr const char* kCredential = "bmltYmV0OnRlc3QtcGFzcw";  // a test value, not the build's
const std::string kAuthorization =
    std::string("Basic ") + kCredential + " Content-Type: application/json; charset=utf-8";

// Status S with video slots (1, 30) and (11, 100), a release status and the two other fields.
std::string answer(int status) {
    return R"({"status": )" + std::to_string(status) +
           R"(, "5": [{"ad_network_id": "1", "frequency": "30"}, {"ad_network_id": "11", "frequency": "100"}], )"
           R"("release_status": "3", "is_ios_release": true, "json": "free text"})";
}

std::vector<int> statuses;
void onLoaded(int status) {
    statuses.push_back(status);
    engine::log("loadNimbetCallBack:%d", status);
}

// The lines of the client and of its callback, in order.
std::vector<std::string> nimbetLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.rfind("Nimbet", 0) == 0 || l.rfind("loadNimbetCallBack:", 0) == 0) out.push_back(l);
    return out;
}

void expectNothingStored(const Ads::Nimbet& n) {
    EXPECT_TRUE(n.getConfig().empty());
    EXPECT_EQ(n.getAdNetwork("5", 0), -99);
    EXPECT_EQ(n.getFrequency("5", 0), -99);
    EXPECT_EQ(n.getReleaseStatus(), -99);
    EXPECT_FALSE(n.isIosRelease());
}

class NimbetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        statuses.clear();
        host = Ext::RecordingHostBridge::install();
        host->setHostValues("1.0.3", "u-1");
        server = startServer({});
        setenv("ORVANE_CONFIG_CREDENTIAL", kCredential, 1);
        setenv("ORVANE_CONFIG_URL", server->baseUrl().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ORVANE_CONFIG_CREDENTIAL");
        unsetenv("ORVANE_CONFIG_URL");
        Ext::HostBridge::install(nullptr);
        engine::setLogToStderr(true);
    }
    static std::unique_ptr<devserver::DevServer> startServer(devserver::Options o) {
        o.credential = kCredential;
        auto s = std::make_unique<devserver::DevServer>(o);
        std::string error;
        EXPECT_NE(s->start(error), 0) << error;
        return s;
    }
    // One launch's request, waited for in real time (the answer comes from another thread).
    int load(Ads::Nimbet& n) {
        statuses.clear();
        n.setTimeouts(2000, 800);
        n.loadNimbet(&onLoaded);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        auto& client = engine::HttpClient::getInstance();
        auto& queue = engine::MainThreadQueue::getInstance();
        while ((client.pendingCount() > 0 || queue.pending() > 0) && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(statuses.size(), 1u) << "the callback runs exactly once";
        return statuses.empty() ? -1 : statuses[0];
    }
    void serve(const std::string& body, const std::string& mode = "ok") {
        server->setBody(devserver::Route::Config, body);
        devserver::Mode m;
        std::string error;
        ASSERT_TRUE(devserver::Mode::parse(mode, m, error)) << error;
        server->setMode(devserver::Route::Config, m);
    }
    Ext::RecordingHostBridge* host = nullptr;
    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(NimbetTest, TheRequestCarriesTheHostValuesEncodedAndTheGluedAuthorisationLine) {
    struct Case {
        std::string version, id, query;
    };
    const std::string longVersion(3000, '7');
    const Case cases[] = {
        {"1.0.3", "u-1", "unique_id=u-1&platform_id=2&version_no=1.0.3"},
        {"", "", "unique_id=&platform_id=2&version_no="},  // the host methods are missing
        {"1.0 beta", "a&b=c#d/\xC3\xA9~_", "unique_id=a%26b%3Dc%23d%2F%C3%A9~_&platform_id=2&version_no=1.0%20beta"},
        {longVersion, "u", "unique_id=u&platform_id=2&version_no=" + longVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.substr(0, 60));
        host->setHostValues(c.version, c.id);
        host->clear();
        server->clearRequests();
        engine::LogCapture log;
        Ads::Nimbet n;
        EXPECT_EQ(load(n), 200);
        auto seen = server->requests();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].target, "/nimBet/Applications/getInfo?" + c.query);
        EXPECT_EQ(seen[0].authorization, kAuthorization);
        EXPECT_TRUE(seen[0].accepted);
        EXPECT_EQ(host->calls(),
                  (std::vector<Ext::RecordingHostBridge::Call>{{"getVersionNo", {}}, {"getUniqueId", {}}}));
        // Neither the address (it carries the installation id) nor the credential is logged.
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(kCredential), std::string::npos) << line;
            EXPECT_EQ(line.find("getInfo"), std::string::npos) << line;
            EXPECT_EQ(line.find("unique_id"), std::string::npos) << line;
        }
    }
}

TEST_F(NimbetTest, EachServiceStatusIsLoggedAndStoredAsItsTableSays) {
    struct Case {
        int status;
        const char* line;  // nullptr: none
        bool stores;
    };
    const Case cases[] = {
        {200, "Nimbet:新規バージョンを追加しました", true},
        {201, nullptr, true},
        {401, "Nimbet:アプリが登録されていません", false},
        {402, "Nimbet:パラメーターが足りません", false},
        {403, "Nimbet:広告設定がありません", true},
        {404, "Nimbet:新規バージョンの保存に失敗しました", false},
        {405, "Nimbet:バージョンの保存に失敗しました", false},
        {999, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        serve(answer(c.status));
        engine::LogCapture log;
        Ads::Nimbet n;
        EXPECT_EQ(load(n), c.status);
        std::string error;
        std::vector<std::string> want = {"Nimbet ResponseCode200",
                                         "Nimbet:parse json\n" + engine::Json::parse(answer(c.status), error).dump()};
        if (c.line) want.push_back(c.line);
        want.push_back("loadNimbetCallBack:" + std::to_string(c.status));
        want.push_back("Nimbet load success");
        EXPECT_EQ(nimbetLines(log), want);
        if (!c.stores) {
            expectNothingStored(n);
            continue;
        }
        EXPECT_EQ(n.getAdNetwork("5", 0), 1);
        EXPECT_EQ(n.getFrequency("5", 0), 30);
        EXPECT_EQ(n.getAdNetwork("5", 1), 11);
        EXPECT_EQ(n.getFrequency("5", 1), 100);
        EXPECT_EQ(n.getAdNetwork("5", 2), -99);
        EXPECT_EQ(n.getAdNetwork("3", 2), -99);
        EXPECT_EQ(n.getReleaseStatus(), 3);
        EXPECT_TRUE(n.isIosRelease());
        EXPECT_EQ(n.getConfig().at("json").asString(), "free text");
    }
}

TEST_F(NimbetTest, EveryMisbehaviourGivesTheFailurePathWithoutACrashOrAHang) {
    auto other = startServer({});
    devserver::Options tls;
    tls.tls = true;
    const auto certDir = std::filesystem::temp_directory_path() / ("orvane-nimbet-tls-" + std::to_string(::getpid()));
    tls.certDir = certDir.string();
    auto selfSigned = startServer(tls);
    const std::vector<std::string> failure = {"Nimbet load failure", "loadNimbetCallBack:601"};
    const std::vector<std::string> notJson = {"Nimbet ResponseCode200", "Nimbet:parse json\nnull",
                                              "Nimbet:jsonのパースor取得に失敗しました", "loadNimbetCallBack:600",
                                              "Nimbet load success"};
    struct Case {
        std::string mode;
        std::vector<std::string> lines;  // empty: only the status is checked
        int status;
    };
    const Case cases[] = {
        {"timeout", failure, 601},
        {"drop", failure, 601},
        {"status=500", failure, 601},  // with a status 200 body
        {"status=404", failure, 601},
        {"status=403", failure, 601},
        {"truncate", failure, 601},
        {"oversized", failure, 601},
        {"redirect=" + other->baseUrl() + devserver::DevServer::kConfigPath +
             "?unique_id=u-1&platform_id=2&version_no=1",
         failure, 601},
        {"empty", notJson, 600},
        {"wrong-types", {}, 0},
        {"delay=300", {}, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        serve(answer(200), c.mode);
        engine::LogCapture log;
        Ads::Nimbet n;
        EXPECT_EQ(load(n), c.status);
        if (!c.lines.empty()) { EXPECT_EQ(nimbetLines(log), c.lines); }
        if (c.status != 200) expectNothingStored(n);
    }
    EXPECT_TRUE(other->requests().empty()) << "the redirect was followed";

    // A transport failure: nothing listens any more.
    for (auto* s : {server.get(), selfSigned.get()}) {
        SCOPED_TRACE(s == server.get() ? "stopped" : "self-signed");
        if (s == server.get()) s->stop();
        else setenv("ORVANE_CONFIG_URL", s->baseUrl().c_str(), 1);
        engine::LogCapture log;
        Ads::Nimbet n;
        EXPECT_EQ(load(n), 601);
        EXPECT_EQ(nimbetLines(log), failure);
        expectNothingStored(n);
    }
    EXPECT_TRUE(selfSigned->requests().empty());

    // The same server trusted through the setting answers.
    setenv("ORVANE_CA_FILE", (certDir / "cert.pem").c_str(), 1);
    Ads::Nimbet trusted;
    EXPECT_EQ(load(trusted), 200);
    EXPECT_EQ(trusted.getAdNetwork("5", 0), 1);
    unsetenv("ORVANE_CA_FILE");
    selfSigned->stop();
    std::filesystem::remove_all(certDir);
}

engine::HttpResponse ok(std::string body) {
    engine::HttpResponse r;
    r.succeeded = true;
    r.responseCode = 200;
    r.body.assign(body.begin(), body.end());
    return r;
}

class NimbetAnswer : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override { engine::setLogToStderr(true); }
};

TEST_F(NimbetAnswer, BodiesThatAreNotAJsonObjectWithAStatusGive600) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"empty", "", 600},
        {"not json", "not json", 600},
        {"array", "[]", 600},
        {"number", "5", 600},
        {"no status", R"({"5": []})", 600},
        {"null status", R"({"status": null})", 600},
        {"status text", R"({"status": "200"})", 0},
        {"status object", R"({"status": {}})", 0},
        {"deep", std::string(10000, '[') + std::string(10000, ']'), 600},
        {"huge status", R"({"status": 1e300})", INT_MAX},
        {"huge negative status", R"({"status": -1e300})", INT_MIN},
        {"fraction", R"({"status": 200.9})", 200},
        {"invalid UTF-8", "{\"status\": 200, \"json\": \"\xC3(\"}", 600},
        // Taken by its length: what follows a NUL is part of the body, so this is not JSON.
        {"NUL inside", std::string("{\"status\": 200}\0{", 17), 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ads::Nimbet n;
        engine::LogCapture log;
        EXPECT_EQ(n.takeResponse(ok(c.body)), c.status);
        EXPECT_EQ(log.contains("Nimbet:jsonのパースor取得に失敗しました"), c.status == 600);
        expectNothingStored(n);
    }
}

TEST_F(NimbetAnswer, OutsideTextIsLoggedAsItIsNeverAsAFormat) {
    Ads::Nimbet n;
    engine::LogCapture log;
    EXPECT_EQ(n.takeResponse(ok(R"({"json": "%s%n%s%d", "status": 201})")), 201);
    EXPECT_TRUE(log.contains("Nimbet:parse json\n{\"json\": \"%s%n%s%d\", \"status\": 201}"));
    EXPECT_EQ(n.getConfig().at("json").asString(), "%s%n%s%d");
}

TEST_F(NimbetAnswer, FieldsAreReadAsTextToIntegerClampedAndTablesEndAtTheFirstNull) {
    struct Case {
        const char* name;
        std::string fields;  // the members after "status": 200
        std::string type;
        int slot, network, frequency;
    };
    const Case cases[] = {
        {"digits then letters", R"("5": [{"ad_network_id": "12abc"}])", "5", 0, 12, 0},
        {"space and sign", R"("5": [{"ad_network_id": "  +42", "frequency": " -7x"}])", "5", 0, 42, -7},
        {"not a number", R"("5": [{"ad_network_id": "abc", "frequency": ""}])", "5", 0, 0, 0},
        {"too big", R"("5": [{"ad_network_id": "99999999999", "frequency": "-99999999999"}])", "5", 0, INT_MAX,
         INT_MIN},
        {"a JSON number", R"("5": [{"ad_network_id": "1", "frequency": 30}])", "5", 0, 1, 0},
        {"not an object", R"("5": [[11, 100]])", "5", 0, 0, 0},
        {"null in the middle", R"("5": [{"ad_network_id": "1"}, null, {"ad_network_id": "11"}])", "5", 2, -99, -99},
        {"before the null", R"("5": [{"ad_network_id": "1"}, null, {"ad_network_id": "11"}])", "5", 0, 1, 0},
        {"type 2 kept", R"("2": [{"ad_network_id": "4", "frequency": "5"}])", "2", 0, 4, 5},
        {"type 7 not read", R"("7": [{"ad_network_id": "4", "frequency": "5"}])", "7", 0, -99, -99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ads::Nimbet n;
        ASSERT_EQ(n.takeResponse(ok(R"({"status": 200, )" + c.fields + "}")), 200);
        EXPECT_EQ(n.getAdNetwork(c.type, c.slot), c.network);
        EXPECT_EQ(n.getFrequency(c.type, c.slot), c.frequency);
    }
    struct Release {
        std::string value;
        int status;
    };
    for (const Release& r : {Release{R"("12abc")", 12}, {"12", 0}, {R"("")", 0}, {R"("2147483648")", INT_MAX}}) {
        SCOPED_TRACE(r.value);
        Ads::Nimbet n;
        ASSERT_EQ(n.takeResponse(ok(R"({"status": 200, "release_status": )" + r.value + "}")), 200);
        EXPECT_EQ(n.getReleaseStatus(), r.status);
    }
}

TEST_F(NimbetAnswer, KeysNotSentKeepWhatTheyHeldAndATableSentReplacesTheOldOne) {
    Ads::Nimbet n;
    ASSERT_EQ(n.takeResponse(ok(answer(200))), 200);
    ASSERT_EQ(n.takeResponse(ok(R"({"status": 201, "3": {"0": {"ad_network_id": "1"}}, "is_ios_release": false,
                                    "1": [{"ad_network_id": "11", "frequency": "100"}]})")),
              201);
    EXPECT_EQ(n.getAdNetwork("5", 1), 11);  // kept
    EXPECT_EQ(n.getReleaseStatus(), 3);
    EXPECT_EQ(n.getConfig().at("json").asString(), "free text");
    EXPECT_FALSE(n.isIosRelease());
    EXPECT_EQ(n.getAdNetwork("1", 0), 11);
    EXPECT_EQ(n.getAdNetwork("3", 0), -99);  // an object is no array: an empty table
    ASSERT_EQ(n.getConfig().count("3"), 1u);
    EXPECT_TRUE(n.getConfig().at("3").asValueMap().empty());
    // A failed or refused request afterwards stores nothing and keeps everything.
    engine::HttpResponse failed;
    failed.responseCode = 500;
    EXPECT_EQ(n.takeResponse(failed), 601);
    EXPECT_EQ(n.takeResponse(ok(R"({"status": 401, "5": []})")), 401);
    EXPECT_EQ(n.getAdNetwork("5", 0), 1);
}

TEST_F(NimbetAnswer, ValuesFromTheHostArePercentEncodedOnlyWhereTheyMustBe) {
    EXPECT_EQ(Ads::Nimbet::percentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Ads::Nimbet::percentEncode(std::string(" %+&=#?/\0\x7F\xFF", 11)), "%20%25%2B%26%3D%23%3F%2F%00%7F%FF");
    EXPECT_EQ(Ads::Nimbet::requestUrl("https://h.example/", "u", "v"),
              "https://h.example/nimBet/Applications/getInfo?unique_id=u&platform_id=2&version_no=v");
    EXPECT_EQ(Ads::Nimbet::requestUrl("https://h.example:8443/base", "", ""),
              "https://h.example:8443/base/nimBet/Applications/getInfo?unique_id=&platform_id=2&version_no=");
}

}  // namespace
