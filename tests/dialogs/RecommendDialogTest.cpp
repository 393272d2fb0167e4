// The recommendation dialog on the built resources: the entry it shows (the shipped defaults, or
// the downloaded archive with its picture), the store page it opens on the host (and the hostile
// addresses it refuses), an entry without a picture still working, its close, and the Wish
// Lantern it offers closing it once used.
#include <string>
#include <vector>

#include "Classes/Ads/TeamAds.h"
#include "Classes/Common/CommFunc.h"
#include "Classes/Common/DataManager.h"
#include "Classes/Common/Notifications.h"
#include "Classes/GameDialog/ItemUseDialog.h"
#include "Classes/GameDialog/RecommendDialogCreator.h"
#include "Classes/Platform/RecordingHostBridge.h"
#include "DialogFixture.h"
#include "ads/AdsFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace dialogs_test;
using ads_test::entry;
using ads_test::list;
using Call = Ext::RecordingHostBridge::Call;
using testsupport::ZipWriter;

namespace {

// Fixture for the recommendation dialog. The writable path points into the test's own directory
// and host calls go to a recorder, so a test first writes an archive (or none), then calls
// opened(), taps, and compares the recorded calls, sounds and log lines. The archive has to be on
// disk before opened(), because the entry is already chosen when that returns.
class RecommendDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::FileUtils::getInstance().setWritablePath((dir / "data").string());
        host = Ext::RecordingHostBridge::install();
        // A fixed seed makes the draw among the shipped entries the same from run to run. Tests
        // with an archive do not lean on it, since putArchiveEntry fills each rank alike.
        engine::Random::getInstance().seed(3);
    }
    // The bridge and the writable path are process-wide, so both are reset here and not carried
    // into the next test. The host pointer must not be used after this.
    void TearDown() override {
        Ext::HostBridge::install(nullptr);
        engine::FileUtils::getInstance().setWritablePath("");
        DialogTest::TearDown();
    }
    // Replaces whatever archive is there, since opening the stream truncates the file, which lets
    // a loop call this once a round. Binary mode keeps the zip bytes unaltered, and the temporary
    // stream is flushed and closed at the end of the statement, before a dialog can read the file.
    void putArchive(const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / Ads::TeamAds::kZipFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // One archive entry of every rank, so whatever rank is drawn this is the entry shown.
    void putArchiveEntry(const std::string& more, bool withPicture = true) const {
        // The text in more is spliced as it stands into each of the five entries, so it must be
        // well-formed plist keys with characters such as & already escaped.
        std::vector<std::string> entries;
        for (int rank = 1; rank <= 5; ++rank) entries.push_back(entry("Served", "", rank, more));
        ZipWriter zip;
        zip.add(Ads::TeamAds::kListMember, list(entries));
        // A real built picture is stored under the name served.png, so it can be decoded and has a
        // known size. An entry shows it only if its keys name served.png; with withPicture false
        // the list can name a member the zip does not hold.
        if (withPicture) zip.add("TeamAdsEn/served.png", readBuiltBytes("TeamAdsEn/promo_mochi_mail.png"));
        putArchive(zip.bytes());
    }
    static std::vector<std::uint8_t> readBuiltBytes(const std::string& name) {
        std::string s = readBuilt(name);
        return std::vector<std::uint8_t>(s.begin(), s.end());
    }
    // Runs 0.3 seconds so the opening is over before a test taps, then clears the recorded sounds
    // and host calls, so that later checks see just what the test's own taps caused. The returned
    // pointer is not a held reference: once the dialog leaves its container, do not use it.
    RecommendDialog* opened() {
        RecommendDialog* d = RecommendDialogCreator::createLayer();
        EXPECT_TRUE(ModalLayer::open(d));
        seconds(0.3);
        audio->clear();
        host->clear();
        return d;
    }
    // Null means either that the container does not hold exactly one child or that the child is
    // another kind of dialog. Comparing the result with d therefore also proves that nothing else
    // is open.
    RecommendDialog* shown() const {
        return container->getChildrenCount() == 1 ? dynamic_cast<RecommendDialog*>(container->getChildren().at(0))
                                                  : nullptr;
    }
    std::vector<Call> openedUrls() const { return host->callsOf("showOpenUrl"); }
    static Call openUrl(const std::string& url) { return {"showOpenUrl", {engine::Value(url)}}; }

    Ext::RecordingHostBridge* host = nullptr;
};

TEST_F(RecommendDialogTest, ShowsADefaultEntryAndOpensItsStorePage) {
    // The capture has to exist before opened(), because the lines looked for are written while the
    // dialog is being built.
    engine::LogCapture log;
    RecommendDialog* d = opened();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isReady());
    // No archive was written in this test, so the flag must say that the entry came from the
    // shipped list.
    EXPECT_FALSE(d->getEntry().at("zipFileFlag").asBool());
    EXPECT_FALSE(log.contains("画像差し替え"));
    // The default entry's picture, whole, on the card.
    ASSERT_EQ(d->getOsusumeImage()->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(d->getOsusumeImage()->getChildren().at(0));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), engine::Size(480, 300));
    EXPECT_EQ(picture->getScale(), 1.0f);

    // The package is read from the entry drawn, not written out here, so the test holds whichever
    // default entry comes up.
    const std::string package = d->getEntry().at("AndroidURL").asString();
    tap(d->getUseControl());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"});
    // Comparing the full list fixes the order, the address before the event, and rules out extra
    // calls.
    EXPECT_EQ(host->calls(),
              (std::vector<Call>{
                  openUrl(common::CommFunc::storeDetailsUrl(package)),
                  {"trackEvent", {engine::Value("TeamAdsOpen"), engine::Value("Android"), engine::Value(package)}},
              }));
    // The comparison above builds its expected address with the same helper as the dialog may use,
    // so this one spells the address out to catch a change in the helper itself.
    EXPECT_EQ(openedUrls().at(0).args.at(0).asString(), "https://play.google.com/store/apps/details?id=" + package);
    EXPECT_EQ(shown(), d) << "the store page leaves the dialog open";
    EXPECT_EQ(fieldTaps, (std::vector<int>{0, 0}));
}

TEST_F(RecommendDialogTest, ShowsTheArchiveEntryWithItsPicture) {
    putArchiveEntry("<key>BigImageName</key><string>served.png</string><key>AndroidURL</key>"
                    "<string>com.example.served</string>");
    engine::LogCapture log;
    RecommendDialog* d = opened();
    EXPECT_TRUE(d->getEntry().at("zipFileFlag").asBool());
    EXPECT_EQ(d->getEntry().at("title").asString(), "Served");
    EXPECT_TRUE(log.contains("画像差し替え画像差し替え画像差し替え画像差し替え"));
    // The member name is the folder plus BigImageName: served.png becomes TeamAdsEn/served.png,
    // which is the name putArchiveEntry gave the picture in the zip.
    EXPECT_TRUE(log.contains("buf[TeamAdsEn/served.png]"));
    ASSERT_EQ(d->getOsusumeImage()->getChildrenCount(), 1u);
    EXPECT_EQ(d->getOsusumeImage()->getChildren().at(0)->getContentSize(), engine::Size(480, 300));
    tap(d->getUseControl());
    EXPECT_EQ(openedUrls(), std::vector<Call>{openUrl(common::CommFunc::storeDetailsUrl("com.example.served"))});
    EXPECT_EQ(host->callsOf("trackEvent").size(), 1u);
}

// Each case gives an entry's address keys and the exact host calls one tap must cause; an empty
// list means that neither an address is opened nor an event sent. A short address wins over the
// package and must begin with http or https in either letter case. When it is refused, the package
// is not tried in its place.
TEST_F(RecommendDialogTest, StoreAddressesFromTheArchive) {
    // 22 characters of prefix and 300 more make 322, enough to show that a long address reaches
    // the host uncut.
    const std::string longUrl = "https://short.example/" + std::string(300, 'a');
    struct Case {
        const char* what;
        std::string keys;
        std::vector<Call> calls;  // on the host, in order
    } cases[] = {
        {"a short address is opened whole and preferred, with no event",
         "<key>ShortURLAndroid</key><string>" + longUrl + "</string><key>AndroidURL</key><string>com.x</string>",
         {openUrl(longUrl)}},
        {"the scheme in any case",
         "<key>ShortURLAndroid</key><string>HTTP://s.example/a</string>",
         {openUrl("HTTP://s.example/a")}},
        {"javascript", "<key>ShortURLAndroid</key><string>javascript:alert(1)</string>", {}},
        {"an intent", "<key>ShortURLAndroid</key><string>intent://scan/#Intent;scheme=zxing;end</string>", {}},
        {"a file", "<key>ShortURLAndroid</key><string>file:///data/data/com.orvane/x</string>", {}},
        {"a space before the scheme", "<key>ShortURLAndroid</key><string> https://s.example/</string>", {}},
        {"a hostile short address does not fall back to the package",
         "<key>ShortURLAndroid</key><string>market://details?id=com.x</string><key>AndroidURL</key>"
         "<string>com.x</string>",
         {}},
        {"a package cannot add parameters or leave the store page",
         "<key>AndroidURL</key><string>com.x&amp;id=com.evil#/../x y</string>",
         {openUrl("https://play.google.com/store/apps/details?id=com.x%26id%3Dcom.evil%23%2F..%2Fx%20y"),
          {"trackEvent",
           {engine::Value("TeamAdsOpen"), engine::Value("Android"), engine::Value("com.x&id=com.evil#/../x y")}}}},
        {"an address that is not text is no address", "<key>ShortURLAndroid</key><integer>3</integer>", {}},
        {"neither key", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putArchiveEntry(c.keys);
        RecommendDialog* d = opened();
        tap(d->getUseControl());
        // In the package case the plist's &amp; is read as &, then the address carries it as %26,
        // = as %3D, # as %23, / as %2F and the space as %20, so the text stays one id value. The
        // event gets the same package unescaped.
        EXPECT_EQ(host->calls(), c.calls);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"});
        // The dialog is taken down directly, without its close button, so the next round opens in
        // an empty container and reads the newly written archive.
        d->removeFromParent();
        frames(1);
    }
}

// Five ways to end up without a picture, from the archive and from the default list, share one set
// of expectations: an empty card, a logged line, and buttons that still respond.
TEST_F(RecommendDialogTest, EntryWithoutAPictureStillWorks) {
    struct Case {
        const char* what;
        std::string defaults;  // "" keeps the shipped list
        std::string archiveKeys;
        bool archive;
        bool withPicture;
    } cases[] = {
        {"the archive lacks the picture it names", "", "<key>BigImageName</key><string>served.png</string>", true,
         false},
        {"the archive entry names no picture", "", "", true, true},
        {"an empty default list", "<plist><array/></plist>", "", false, false},
        {"a default entry whose picture is missing",
         list({entry("Gone", "com.gone", 1, "<key>BigImageName</key><string>gone.png</string>")}), "", false, false},
        {"a default picture named outside its folder",
         list({entry("Out", "com.out", 1, "<key>BigImageName</key><string>../splash.jpg</string>")}), "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The directory lasts for the whole test, so files of the previous round go first.
        // Otherwise the empty default list, which wants no archive, would still find the one
        // written for the case before it. Removing a file or folder that does not exist is no
        // error.
        std::filesystem::remove(dir / "data" / Ads::TeamAds::kZipFileName);
        std::filesystem::remove_all(dir / "override" / "TeamAdsEn");
        if (!c.defaults.empty()) writeOverride(Ads::TeamAds::kDefaultList, c.defaults);
        if (c.archive) putArchiveEntry(c.archiveKeys, c.withPicture);
        engine::LogCapture log;
        RecommendDialog* d = opened();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->getOsusumeImage()->getChildrenCount(), 0u);
        EXPECT_TRUE(d->getOsusumeImage()->isVisible());  // its own card stands in
        EXPECT_TRUE(log.contains("RecommendDialog: no picture for"));
        // No host call is checked here, as the cases differ in whether they have an address. The
        // tap must merely leave the dialog able to answer the next one.
        tap(d->getUseControl());
        tap(d->getRecommendControl());
        EXPECT_EQ(container->getChildrenCount(), 2u) << "the item-use dialog opened over it";
        // The item dialog lies on top at index 1 and has to go before the close button underneath
        // can be tapped.
        container->getChildren().at(1)->removeFromParent();
        frames(1);
        tap(d->getChildByName("dialogBase")->getChildByName("closeButton"));
        EXPECT_EQ(effectsPlayed().back(), "Sounds/cancell.mp3");
        EXPECT_EQ(container->getChildrenCount(), 0u);
        frames(1);
    }
}

TEST_F(RecommendDialogTest, UsingTheWishLanternItOffersClosesIt) {
    // One lantern is put in stock so that it can be used; the count read at the end must have gone
    // from 1 to 0.
    common::DataManager::getInstance()->addItemExpAppear(1);
    RecommendDialog* d = opened();
    tap(d->getRecommendControl());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"});
    ASSERT_EQ(container->getChildrenCount(), 2u);
    auto* use = dynamic_cast<ItemUseDialog*>(container->getChildren().at(1));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->getItem(), ItemUseDialog::kExpAppear);
    EXPECT_EQ(use->getMode(), ItemUseDialog::kUseBefore);
    // The second dialog has its own opening time, and opened() waited only for the first.
    seconds(0.3);
    tap(use->getUseControl());
    frames(1);
    ASSERT_EQ(container->getChildrenCount(), 1u) << "the recommendation closed, the item dialog stays";
    // Fetched again from the container, because the surviving dialog moves from index 1 to index 0
    // once the recommendation is gone.
    auto* after = dynamic_cast<ItemUseDialog*>(container->getChildren().at(0));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getMode(), ItemUseDialog::kUseAfter);
    EXPECT_EQ(common::DataManager::getInstance()->isItemExpAppear(), 0);
}

TEST_F(RecommendDialogTest, MetapsOnlyClicks) {
    RecommendDialog* d = opened();
    // The handler is called directly with a null sender, so it has to work without looking at who
    // sent the event.
    d->onMetaps(nullptr);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/button00.mp3"});
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(shown(), d);
}

}  // namespace
