#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Classes/Common/Notifications.h"
#include "Classes/Platform/DesktopHostBridge.h"
#include "Classes/Platform/HostBridge.h"
#include "engine/base/BuildSettings.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/notify/NotificationCenter.h"

namespace fs = std::filesystem;

namespace {

class DesktopBridge : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folders.
        dir = fs::temp_directory_path() / ("orvane-desktop-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and an old
        // installation id in it would change results.
        fs::remove_all(dir);
        fs::create_directories(dir);
        engine::MainThreadQueue::getInstance().clear();
        // Fixes the time the analytics test expects in its records; from here on time moves only
        // through advance().
        engine::Clock::getInstance().useVirtualTime(1709596800.0);
        bridge = std::make_unique<Ext::DesktopHostBridge>(dir.string());
        // Keeps the tests from opening a real browser or notification. Those that need a launch
        // put a fake program on PATH first and then switch this on.
        bridge->setLaunchPrograms(false);
    }
    // The bridge goes first. A poll it left in the queue is then dropped by clear() before the
    // next test, and the folder is removed once nothing uses it.
    void TearDown() override {
        bridge.reset();
        engine::MainThreadQueue::getInstance().clear();
        engine::NotificationCenter::getInstance().clear();
        engine::Clock::getInstance().useWallTime();
        fs::remove_all(dir);
    }
    // A file that is missing or cannot be opened reads as "", so a comparison with real content
    // fails instead of crashing.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
    std::unique_ptr<Ext::DesktopHostBridge> bridge;
};

// Installing null takes away whatever bridge was set, after which get() must hand out a desktop
// one.
TEST_F(DesktopBridge, IsTheDefaultBridge) {
    Ext::HostBridge::install(nullptr);
    EXPECT_NE(dynamic_cast<Ext::DesktopHostBridge*>(&Ext::HostBridge::get()), nullptr);
}

TEST_F(DesktopBridge, OnlyWebAndStoreAddressesAreOpened) {
    const std::string store = engine::buildSetting(engine::BuildSetting::StoreHost);
    const struct {
        std::string url, web;
    } cases[] = {
        {"https://orvane.example/simorvane", "https://orvane.example/simorvane"},
        {"http://127.0.0.1:18080/a?b=c", "http://127.0.0.1:18080/a?b=c"},
        {"HTTPS://Orvane.example/", "HTTPS://Orvane.example/"},
        {"market://details?id=com.orvane.simorvane.en", store + "com.orvane.simorvane.en"},
        {"market://details?id=", ""},
        {"market://search?q=orvane", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"intent://scan/#Intent;scheme=zxing;end", ""},
        {"ftp://orvane.example/", ""},
        {"https://", ""},
        {"https:///etc/passwd", ""},
        {"https://orvane.example/a b", ""},
        {"https://orvane.example/\n--help", ""},
        {" https://orvane.example/", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Ext::DesktopHostBridge::webAddress(c.url), c.web) << c.url;

    // Starts after the table, so the line found below can only come from showOpenUrl.
    engine::LogCapture log;
    bridge->showOpenUrl("file:///etc/passwd");
    EXPECT_TRUE(log.contains("OpenUrl: refused \"file:///etc/passwd\""));
}

// Puts a fake program on PATH that writes its arguments ("COUNT|ARG|ARG|") to a file.
class FakeProgram {
public:
    // The script writes to a partial file and renames it into place when done, so whoever waits
    // for the final name never reads half a line. printf repeats its format for each argument: one
    // argument x gives "1|x|".
    FakeProgram(const fs::path& dir, const std::string& name) : _out(dir / (name + ".args")) {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        const fs::path partial = dir / (name + ".partial");
        std::ofstream script(bin / name);
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << partial.string() << "'\nmv '" << partial.string()
               << "' '" << _out.string() << "'\n";
        // Closed before it is run: the text must be flushed, and Linux refuses to execute a file
        // still open for writing.
        script.close();
        fs::permissions(bin / name, fs::perms::owner_all);
        // Copied before PATH is changed, since setenv may invalidate the pointer that getenv
        // returned.
        _oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // The fake's folder comes first so that it wins over an installed program. The system
        // folders stay, because the script itself calls mv.
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
    }
    // Puts the old PATH back, so the fake is found only while this object lives.
    ~FakeProgram() { setenv("PATH", _oldPath.c_str(), 1); }
    // The arguments it was started with, waiting a little for the detached process.
    std::string arguments() const {
        // Waits at most 500 times 10 ms, about 5 seconds. If the program never ran, the result is
        // "" and the comparison fails rather than hanging.
        for (int i = 0; i < 500 && !fs::exists(_out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(_out);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    fs::path _out;
    std::string _oldPath;
};

TEST_F(DesktopBridge, AddressesReachXdgOpenAsOneArgumentWithoutAShell) {
    FakeProgram xdgOpen(dir, "xdg-open");
    bridge->setLaunchPrograms(true);
    // The address holds no literal space, which would get it refused. A shell would expand ${IFS}
    // to a blank and run touch, so the file "pwned" would appear if one were involved.
    const std::string url = "https://orvane.example/$(touch${IFS}" + (dir / "pwned").string() + ")";
    bridge->showOpenUrl(url);
    // The leading 1 is the argument count: the address arrived whole and unexpanded.
    EXPECT_EQ(xdgOpen.arguments(), "1|" + url + "|");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(DesktopBridge, ADueNotificationIsShownWithNotifySend) {
    FakeProgram notifySend(dir, "notify-send");
    bridge->setLaunchPrograms(true);
    // The text starts with a dash and holds backquotes. A delay of 0 makes it due at the first
    // drain.
    bridge->showLocalNotification("-v `id` Your Lucky Scratch-off is back!", 0, 1);
    engine::MainThreadQueue::getInstance().drain();
    // Three arguments: the app name option, "--" and the text. The "--" ends the options, so "-v"
    // is taken as text.
    EXPECT_EQ(notifySend.arguments(), "3|--app-name=SimOrvaneEn|--|-v `id` Your Lucky Scratch-off is back!|");
}

TEST_F(DesktopBridge, LocalNotificationsFallDueOnTheEngineClock) {
    engine::LogCapture log;
    bridge->showLocalNotification("first", 600, 1);
    bridge->showLocalNotification("Your Lucky Scratch-off is back!", 600, 1);  // replaces id 1
    bridge->showLocalNotification("other", 10, 2);
    bridge->cancelLocalNotification(2);
    bridge->cancelLocalNotification(9);  // nothing pending under 9
    auto pending = bridge->pendingNotifications();
    // One entry is left of three requests: id 1 was replaced and id 2 cancelled. The ASSERT guards
    // the indexing below.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 1);
    EXPECT_EQ(pending[0].text, "Your Lucky Scratch-off is back!");
    EXPECT_EQ(pending[0].delay, 600);

    auto& queue = engine::MainThreadQueue::getInstance();
    // At 599 of 600 seconds the poll runs and finds nothing due, yet it must leave a poll queued,
    // or the drain one second later would report nothing.
    engine::Clock::getInstance().advance(599);
    queue.drain();
    EXPECT_FALSE(log.contains("due:"));
    engine::Clock::getInstance().advance(1);
    queue.drain();
    EXPECT_EQ(log.count("LocalNotification: id 1 due: Your Lucky Scratch-off is back!"), 1u);
    EXPECT_TRUE(bridge->pendingNotifications().empty());
    // Nothing pending: the poll has stopped.
    queue.drain();
    // An empty queue shows that the poll does not keep posting itself once the last notification
    // is shown.
    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_FALSE(log.contains("due: other"));
}

// The notification is already due when the bridge goes away. The queued poll still runs, hence the
// count of 1, but it must notice that its bridge is gone and must not queue itself again.
TEST_F(DesktopBridge, APollOutlivingItsBridgeDoesNothing) {
    bridge->showLocalNotification("x", 0, 1);
    bridge.reset();
    EXPECT_EQ(engine::MainThreadQueue::getInstance().drain(), 1u);
    EXPECT_EQ(engine::MainThreadQueue::getInstance().pending(), 0u);
}

TEST_F(DesktopBridge, AnalyticsEventsAreAppendedAsJsonLines) {
    bridge->trackEvent("Quest", "QuestPresentReceived", "APP_LAUNCH_5");
    engine::Clock::getInstance().advance(61);
    // The byte FF cannot occur in UTF-8, and JSON text must be valid UTF-8. The record is still
    // written, with the bad byte replaced by U+FFFD, the bytes EF BF BD.
    bridge->trackEvent("SnsShare", "図鑑", std::string("bad \xFF byte"));
    std::istringstream lines(read(bridge->analyticsPath()));
    std::string line;
    std::vector<nlohmann::json> events;
    while (std::getline(lines, line)) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    // Compares the whole object, so an extra key would fail as well as a wrong value.
    EXPECT_EQ(events[0], (nlohmann::json{{"time", 1709596800},
                                         {"category", "Quest"},
                                         {"action", "QuestPresentReceived"},
                                         {"label", "APP_LAUNCH_5"}}));
    // The start time plus the 61 seconds advanced: 1709596800 + 61 = 1709596861.
    EXPECT_EQ(events[1]["time"], 1709596861);
    EXPECT_EQ(events[1]["action"], "図鑑");
    EXPECT_EQ(events[1]["label"], "bad \xEF\xBF\xBD byte");
}

TEST_F(DesktopBridge, AnUnwritableAnalyticsFileIsLoggedOnce) {
    // The bridge's folder path is then taken by a plain file, so no file can be created beneath
    // it. Two events are sent, but only the first failure may be logged.
    Ext::DesktopHostBridge blocked((dir / "file").string());
    std::ofstream(dir / "file") << "not a folder";
    engine::LogCapture log;
    blocked.trackEvent("a", "b", "c");
    blocked.trackEvent("a", "b", "c");
    EXPECT_EQ(log.count("GoogleAnalytics: cannot append to"), 1u);
}

TEST_F(DesktopBridge, SharesAreLoggedAndACharacterShareReportsTheReturn) {
    int shares = 0;
    // The lambda refers to a local of this test, and TearDown clears the observer before another
    // test can post to it.
    engine::NotificationCenter::getInstance().addObserver(this, Notify::kSnsSharePicBook, nullptr,
                                                          [&](engine::Ref*) { ++shares; });
    engine::LogCapture log;
    bridge->showShareDialogJava("level up!", std::string("line.android"), "still/s1.png");
    EXPECT_TRUE(log.contains("AppShare: share to line.android, image \"still/s1.png\": level up!"));
    engine::MainThreadQueue::getInstance().drain();
    // A plain share reports nothing back, even after the queue has run.
    EXPECT_EQ(shares, 0);

    bridge->showShareCharaDialogJava("rare!", std::nullopt, "pic/rare_a.png");
    EXPECT_TRUE(log.contains("AppShare: character share to (any), image \"pic/rare_a.png\": rare!"));
    // The report of a character share is queued, not sent from inside the call, so the count
    // changes only after the drain.
    EXPECT_EQ(shares, 0);
    engine::MainThreadQueue::getInstance().drain();
    EXPECT_EQ(shares, 1);
}

TEST_F(DesktopBridge, TheInstallationIdIsMadeOnceAndKeptInTheDataFolder) {
    EXPECT_EQ(bridge->getVersionNo(), engine::appVersion());
    const std::string id = bridge->getUniqueId();
    // The id is 32 lowercase hex digits, stored with a line break after it.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(read(dir / "installation_id"), id + "\n");
    // The next start reads it back; another installation gets another one.
    EXPECT_EQ(Ext::DesktopHostBridge(dir.string()).getUniqueId(), id);
    // The second folder has to exist beforehand, or the id for it could not be stored.
    fs::create_directories(dir / "other");
    EXPECT_NE(Ext::DesktopHostBridge((dir / "other").string()).getUniqueId(), id);
    // A damaged file is replaced.
    std::ofstream(dir / "installation_id") << "not an id";
    const std::string fresh = Ext::DesktopHostBridge(dir.string()).getUniqueId();
    // Content that is not an id is neither returned nor kept: a new id is made and written over
    // it.
    EXPECT_NE(fresh, id);
    EXPECT_EQ(read(dir / "installation_id"), fresh + "\n");
}

TEST_F(DesktopBridge, AnUnwritableFolderGivesAnIdForThisRunOnly) {
    std::ofstream(dir / "file") << "not a folder";
    Ext::DesktopHostBridge blocked((dir / "file").string());
    engine::LogCapture log;
    // With nothing on disk, the second call can only match if the bridge remembers the id itself.
    // Two calls still log the problem once.
    const std::string id = blocked.getUniqueId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(blocked.getUniqueId(), id);
    EXPECT_EQ(log.count("DesktopHostBridge: cannot store the installation id in \"" + (dir / "file").string() +
                        "/installation_id\"; it holds for this run only"),
              1u);
    // The file standing in the folder's place must be left as it was.
    EXPECT_EQ(read(dir / "file"), "not a folder");
}

}  // namespace
