// The archive's download at launch against the development server (in process, on a free port):
// what goes out, and which answers replace the kept archive. Only a whole archive does; every
// failure or misbehaviour keeps the earlier one byte for byte.
#include <chrono>
#include <memory>
#include <thread>

#include "AdsFixture.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "tools/devserver/DevServer.h"

using Ads::TeamAds;
using ads_test::entry;
using ads_test::list;
using ads_test::readFile;

namespace {

// Runs the real client against a server inside the test process. serve chooses the answer,
// download carries the request through to its completion, and the tests then look at the kept
// file, the log and the chosen entry.
class DownloadTest : public ::testing::Test, protected ads_test::AdsWorld {
protected:
    void SetUp() override {
        testsupport::resetEngineState();
        openAds();
        server = std::make_unique<devserver::DevServer>(devserver::Options{});
        std::string error;
        // A return of 0 means that the server did not start, with the reason in error.
        ASSERT_NE(server->start(error), 0) << error;
        ::setenv("ORVANE_XPROMO_URL", server->baseUrl().c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("ORVANE_XPROMO_URL");
        // The server stops first and the folder goes last, once the engine has been reset.
        server->stop();
        testsupport::resetEngineState();
        closeAds();
    }
    // Starts the download and runs the main thread until it has completed.
    void download() {
        TeamAds::getInstance().loadAds();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Both counts matter: a request can be finished while its completion still waits in the
        // main thread's queue. That queue moves only when drained here, so sleeping alone would
        // run into the deadline.
        while (engine::HttpClient::getInstance().pendingCount() > 0 ||
               engine::MainThreadQueue::getInstance().pending() > 0) {
            engine::MainThreadQueue::getInstance().drain();
            // An ASSERT in a helper returns from the helper only; the failure is recorded, but the
            // calling test goes on.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the download never completed";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The ended flag is expected after failures too, since the failing cases come through here
        // as well.
        EXPECT_TRUE(TeamAds::getInstance().isDownloadEnded());
    }

    void serve(const std::vector<std::uint8_t>& archive, const std::string& modeText = "ok") {
        server->setBody(devserver::Route::Archive, std::string(archive.begin(), archive.end()));
        devserver::Mode mode;
        std::string error;
        // An unknown mode text fails here, so a misspelt case cannot pass unnoticed as an ordinary
        // answer.
        ASSERT_TRUE(devserver::Mode::parse(modeText, mode, error)) << error;
        server->setMode(devserver::Route::Archive, mode);
        // Leaves requests() with only what the coming download sends.
        server->clearRequests();
    }

    std::unique_ptr<devserver::DevServer> server;
};

TEST_F(DownloadTest, GoodArchiveIsStoredAndUsedAtOnce) {
    const std::vector<std::uint8_t> archive = archiveWithList(list({entry("Served", "com.served", 1)}));
    serve(archive);
    engine::LogCapture log;
    download();
    std::vector<devserver::Received> received = server->requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].route, "archive");
    EXPECT_EQ(received[0].target, TeamAds::kDownloadPath);
    EXPECT_EQ(received[0].contentType, "application/json; charset=utf-8");
    // Compared byte for byte, so the stored file is the body exactly as it was served.
    EXPECT_EQ(readFile(zipPath()), archive);
    EXPECT_TRUE(log.contains("debug writtern :: " + std::to_string(archive.size())));
    // Read right after the download, without a restart: the new archive is already the source, as
    // the title and the zip flag show.
    engine::ValueMap e = TeamAds::getInstance().TeamAdsListText(1);
    EXPECT_EQ(e.at("title").asString(), "Served");
    EXPECT_TRUE(e.at("zipFileFlag").asBool());
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "data"), {}), 1);
}

TEST_F(DownloadTest, FailedOrBrokenDownloadsKeepTheEarlierArchive) {
    // The two archives differ in their title, so the chosen entry tells which one is in use.
    const std::vector<std::uint8_t> earlier = archiveWithList(list({entry("Earlier", "com.earlier", 1)}));
    const std::vector<std::uint8_t> fresh = archiveWithList(list({entry("Fresh", "com.fresh", 1)}));
    // Sent with the length of the half itself, so the transfer looks complete and only a check of
    // the archive can refuse it.
    const std::vector<std::uint8_t> half(fresh.begin(), fresh.begin() + static_cast<long>(fresh.size() / 2));
    const std::string page = "<html><body>Sign in to the hotel wifi</body></html>";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> body;
        const char* mode;
    } cases[] = {
        {"a dropped connection", fresh, "drop"},
        {"a body cut short of its announced length", fresh, "truncate"},
        {"an archive cut in half, sent as if whole", half, "ok"},
        {"HTTP 404", fresh, "status=404"},
        {"HTTP 500 with the archive", fresh, "status=500"},
        {"a page instead of an archive, with 200", std::vector<std::uint8_t>(page.begin(), page.end()), "ok"},
        {"a JSON text instead of an archive", fresh, "wrong-types"},
        {"an empty body", fresh, "empty"},
        {"a body over the download cap", fresh, "oversized"},
        {"a redirect elsewhere", fresh, "redirect=http://127.0.0.1:9/TeamAdsEn.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for each case, so that one which wrongly replaced the file does not spoil the
        // next.
        putArchive(earlier);
        serve(c.body, c.mode);
        engine::LogCapture log;
        download();
        EXPECT_EQ(readFile(zipPath()), earlier);
        EXPECT_TRUE(log.contains("TeamAds load failure"));
        EXPECT_FALSE(log.contains("debug writtern"));
        // Beyond the bytes being unchanged, the earlier archive must still be the one that entries
        // are drawn from.
        EXPECT_EQ(TeamAds::getInstance().TeamAdsListText(1).at("title").asString(), "Earlier");
        // A single entry in the folder means that the failed attempt left no partial file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root / "data"), {}), 1);
    }
}

TEST_F(DownloadTest, NoServerAndNoArchiveLeavesTheDefaults) {
    ::setenv("ORVANE_XPROMO_URL", "http://127.0.0.1:9", 1);  // nothing listens there
    engine::LogCapture log;
    // A refused connection has to complete as well; otherwise the wait in download would run out.
    // An entry is still offered afterwards, from the defaults, with its zip flag false.
    download();
    EXPECT_TRUE(log.contains("TeamAds load failure"));
    EXPECT_FALSE(TeamAds::getInstance().isZipExist());
    EXPECT_FALSE(TeamAds::getInstance().TeamAdsListText(1).at("zipFileFlag").asBool());
}

}  // namespace
