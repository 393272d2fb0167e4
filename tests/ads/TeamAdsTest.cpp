// The cross-promotion list: which list an entry comes from for every kind of archive (good, none,
// broken, hostile), the weighted rank draw, the choice of an entry with the game's own filter and
// its molded keys, and the archive's pictures within their caps.
#include <algorithm>
#include <array>
#include <random>

#include "AdsFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"

using Ads::TeamAds;
using ads_test::entry;
using ads_test::list;
using ads_test::plist;
using testsupport::ZipWriter;

namespace {

// Each test starts with a reset engine and a folder without an archive. Archives and default lists
// are written as files and read back through TeamAds, so a case can change the source just by
// replacing or deleting a file.
class TeamAdsTest : public ::testing::Test, protected ads_test::AdsWorld {
protected:
    void SetUp() override {
        testsupport::resetEngineState();
        openAds();
    }
    void TearDown() override {
        testsupport::resetEngineState();
        closeAds();
    }
    static TeamAds& ads() { return TeamAds::getInstance(); }
    static std::string title(const engine::ValueMap& e) {
        auto it = e.find("title");
        // A missing title becomes a visible text instead of an exception, so a failed comparison
        // shows what was returned.
        return it == e.end() ? "<none>" : it->second.asString();
    }
    // The flag is expected in every entry that TeamAdsListText returns, even one with nothing else
    // in it; at() throws if it is absent.
    static bool fromZip(const engine::ValueMap& e) { return e.at("zipFileFlag").asBool(); }
};

// One entry for each of the ranks 1 and 2, so a request for rank 1 has a single possible answer.
const std::string kGoodList = list({entry("Zip One", "com.example.one", 1), entry("Zip Two", "com.example.two", 2)});

TEST_F(TeamAdsTest, ArchivesThatGiveNoListFallBackToTheDefaults) {
    std::vector<std::uint8_t> good = archiveWithList(kGoodList);
    // A ZIP keeps its directory at the end, so the first half has lost it.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> archive;  // empty: no file at all
        std::size_t zipEntries;             // what getZipPlist reads
    } cases[] = {
        {"a good archive", good, 2},
        {"no archive", {}, 0},
        {"a truncated archive", truncated, 0},
        {"not an archive", std::vector<std::uint8_t>{'<', 'h', 't', 'm', 'l', '>'}, 0},
        {"no list member", ZipWriter().add("TeamAdsEn/x.png", "x").bytes(), 0},
        {"a list over its cap (a member bomb: a good list inflating to 8 MiB)",
         ZipWriter()
             .add(TeamAds::kListMember,
                  plist("<array>" + entry("Bomb", "com.bomb", 1) + std::string(8u << 20, ' ') + "</array>"))
             .bytes(),
         0},
        {"a list that does not parse", archiveWithList("<plist><array><dict>"), 0},
        {"a root that is a dict", archiveWithList(plist("<dict><key>a</key>" + entry("D", "com.d", 1) + "</dict>")), 0},
        {"entries of the wrong type",
         archiveWithList(plist("<array><string>x</string><integer>1</integer><array/></array>")), 0},
        {"an empty list", archiveWithList(plist("<array/>")), 0},
        {"a list member stored, with a string among the entries",
         ZipWriter()
             .add(TeamAds::kListMember, list({"<string>skip me</string>", entry("Zip Kept", "com.kept", 1)}),
                  ZipWriter::Method::Stored)
             .bytes(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The "no archive" case writes nothing, so the file of the case before it has to be
        // deleted here.
        std::filesystem::remove(zipPath());
        if (!c.archive.empty()) putArchive(c.archive);
        // Asks only whether the file is there: a truncated archive or a page of HTML still counts
        // as existing, although it yields no entries.
        EXPECT_EQ(ads().isZipExist(), !c.archive.empty());
        EXPECT_EQ(ads().getZipPlist().size(), c.zipEntries);
        engine::LogCapture log;
        // One usable entry is enough for the archive to be the source; with none, the same call
        // turns to the defaults without the caller noticing anything but the flag.
        engine::ValueMap chosen = ads().TeamAdsListText(1);
        EXPECT_EQ(fromZip(chosen), c.zipEntries > 0);
        // The line is logged exactly when the archive's list is the one used, so it must be absent
        // in every fallback case.
        EXPECT_EQ(log.contains("存在する場合はこちらから情報取得するお。"), c.zipEntries > 0);
        if (c.zipEntries == 0) {
            // The shipped defaults: one of their rank-1 entries, with its picture among the resources.
            ASSERT_TRUE(chosen.count("BigImageName"));
            EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(std::string(TeamAds::kMemberFolder) +
                                                                     chosen.at("BigImageName").asString()));
        } else {
            // With two entries, rank 1 fits only "Zip One". In the stored archive the string
            // element is skipped, which leaves "Zip Kept".
            EXPECT_EQ(title(chosen), c.zipEntries == 2 ? "Zip One" : "Zip Kept");
        }
    }
}

TEST_F(TeamAdsTest, RankOfEachRandomNumber) {
    // Both edges of each range, taken modulo 100: 0 to 34 is rank 1, 35 to 59 rank 2, 60 to 79
    // rank 3, 80 to 94 rank 4, 95 to 98 rank 3 again, and 99 rank 5. So 199 becomes 99 and gives
    // 5, while 100 becomes 0 and gives 1.
    const std::pair<std::uint32_t, int> cases[] = {
        {0, 1},  {34, 1}, {35, 2}, {59, 2}, {60, 3},  {79, 3},  {80, 4},
        {94, 4}, {95, 3}, {98, 3}, {99, 5}, {199, 5}, {100, 1}, {4294967295u, 3} /* the largest: 95 modulo 100 */,
    };
    for (auto [random, rank] : cases) EXPECT_EQ(TeamAds::viewRankOf(random), rank) << random;
}

TEST_F(TeamAdsTest, RankDrawOverAFixedSeedAndItsDistribution) {
    // The draw takes the game's generator's next 32-bit number: the same seed, the same ranks.
    engine::Random::getInstance().seed(7);
    // A second generator of the same kind and seed predicts the draws. It stays in step only while
    // nothing else takes a number from the game's generator.
    std::mt19937_64 reference(7);
    engine::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        // The 32-bit number is the upper half of the 64-bit output, so the reference has to be
        // shifted in the same way.
        const int expected = TeamAds::viewRankOf(static_cast<std::uint32_t>(reference() >> 32));
        EXPECT_EQ(ads().TeamAdsViewRank(), expected) << i;
        EXPECT_EQ(log.lines().back(), "teamAdsViewRank viewRank:" + std::to_string(expected));
    }
    // Indexed by rank, with place 0 left for a rank that must not occur; at() throws for a rank
    // above 5.
    std::array<int, 6> counts{};
    const int draws = 200000;
    {
        // A capture of its own takes the 200000 lines that these draws log.
        engine::LogCapture quiet;
        for (int i = 0; i < draws; ++i) ++counts.at(static_cast<std::size_t>(ads().TeamAdsViewRank()));
    }
    // Percentages that follow from the ranges of viewRankOf. Rank 3 has 24 because it owns two of
    // them, 20 numbers from 60 to 79 and 4 from 95 to 98.
    const double weights[] = {0, 35, 25, 24, 15, 1};
    EXPECT_EQ(counts[0], 0);
    // The tolerance is half a percentage point. The generator continues from the fixed seed above,
    // so the counts are the same on each run and the check does not fail by chance.
    for (int r = 1; r <= 5; ++r)
        EXPECT_NEAR(100.0 * counts[static_cast<std::size_t>(r)] / draws, weights[r], 0.5) << "rank " << r;
}

// From the archive, candidates have the asked rank and an AndroidURL that does not contain the
// game's own package. With no candidate, the first entry of the list is returned, whatever its
// rank. The defaults follow the same rule without the package filter.
TEST_F(TeamAdsTest, EntryChoice) {
    // The package sits inside a longer URL, so an equality test would miss it; the filter has to
    // search within the text.
    const std::string self = std::string("http://store/") + kOwnPackage;  // contains the package
    struct Case {
        const char* what;
        std::string defaults;  // "" keeps the shipped list
        std::string archive;   // "" for none
        int rank;
        // Every title listed must come up at least once, and no other may.
        std::vector<std::string> allowed;  // titles the choice may give
        bool fromZip;
    } cases[] = {
        {"no candidate in the defaults: their first entry",
         list({entry("D2", "com.d2", 2), entry("D3", "", 3)}),
         "",
         1,
         {"D2"},
         false},
        {"the defaults are not filtered", list({entry("Self", kOwnPackage, 1)}), "", 1, {"Self"}, false},
        {"only the game itself of the rank: the archive's first entry",
         "",
         list({entry("First", "com.first", 1), entry("Self", self, 3)}),
         3,
         {"First"},
         true},
        {"the game itself is never drawn from the archive",
         "",
         list({entry("Self", kOwnPackage, 2), entry("B", "com.b", 2)}),
         2,
         {"B"},
         true},
        {"an entry without a package is a candidate",
         "",
         list({entry("A", "com.a", 1), entry("NoUrl", "", 4)}),
         4,
         {"NoUrl"},
         true},
        {"a rank written as text is no rank",
         "",
         list({entry("First", "com.first", 1),
               "<dict><key>title</key><string>Text</string><key>viewRank</key><string>3</string></dict>"}),
         3,
         {"First"},
         true},
        {"an entry without a rank is only the fallback",
         "",
         list({entry("NoRank", "com.n", 0), entry("R1", "", 1)}),
         5,
         {"NoRank"},
         true},
        {"several candidates",
         "",
         list({entry("A", "com.a", 2), entry("B", "com.b", 2), entry("C", "com.c", 2)}),
         2,
         {"A", "B", "C"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sources are removed first, because an empty text in a case means that its file is
        // not written, not that it is written empty.
        std::filesystem::remove_all(root / "override" / "TeamAdsEn");
        std::filesystem::remove(zipPath());
        if (!c.defaults.empty()) putDefaultList(c.defaults);
        if (!c.archive.empty()) putArchive(archiveWithList(c.archive));
        std::set<std::string> seen;
        // Enough draws to see every candidate: with three of them, the chance that one stays
        // unseen in 60 is below one in a billion.
        for (int i = 0; i < 60; ++i) {
            engine::ValueMap e = ads().TeamAdsListText(c.rank);
            EXPECT_EQ(fromZip(e), c.fromZip);
            seen.insert(title(e));
        }
        EXPECT_EQ(seen, std::set<std::string>(c.allowed.begin(), c.allowed.end()));
    }
}

TEST_F(TeamAdsTest, CandidateIsTheNextRandomNumberModuloTheirCount) {
    // X has rank 1 and is passed over, so the candidates for rank 2 are A, B and C in list order,
    // with indexes 0, 1 and 2.
    putArchive(archiveWithList(
        list({entry("A", "com.a", 2), entry("X", "com.x", 1), entry("B", "com.b", 2), entry("C", "com.c", 2)})));
    engine::Random::getInstance().seed(99);
    std::mt19937_64 reference(99);
    const char* byIndex[] = {"A", "B", "C"};
    // Each choice may take exactly one number from the generator. A second draw, or one made
    // before the candidates are counted, would put all later answers out of step with the
    // reference.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(title(ads().TeamAdsListText(2)), byIndex[(reference() >> 32) % 3]) << i;
}

TEST_F(TeamAdsTest, MoldedEntryKeepsTheEightKeysAsStringsOnly) {
    // The first dict has the eight kept keys plus viewRank and extra; the second has known keys
    // with values of the wrong type.
    putArchive(archiveWithList(
        list({"<dict><key>title</key><string>T</string><key>text</key><string>about</string>"
              "<key>AndroidURL</key><string>com.t</string><key>ShortURLAndroid</key><string>https://s/t</string>"
              "<key>iOSURL</key><string>123</string><key>ShortURLiOS</key><string>https://s/i</string>"
              "<key>imageName</key><string>s.png</string><key>BigImageName</key><string>b.png</string>"
              "<key>viewRank</key><integer>1</integer><key>extra</key><string>dropped</string></dict>",
              "<dict><key>title</key><integer>5</integer><key>BigImageName</key><dict/><key>AndroidURL</key>"
              "<array/><key>viewRank</key><integer>2</integer></dict>"})));
    engine::ValueMap full = ads().TeamAdsListText(1);
    std::vector<std::string> keys;
    for (const auto& [k, v] : full) keys.push_back(k);
    // Sorted so that the comparison does not depend on the order in which the map is walked.
    std::sort(keys.begin(), keys.end());
    // Nine names: the eight kept keys and the added zipFileFlag. viewRank is used for the choice
    // but not passed on, and extra is dropped.
    EXPECT_EQ(keys, (std::vector<std::string>{"AndroidURL", "BigImageName", "ShortURLAndroid", "ShortURLiOS", "iOSURL",
                                              "imageName", "text", "title", "zipFileFlag"}));
    EXPECT_EQ(full.at("ShortURLAndroid").asString(), "https://s/t");
    // Values of other types are left out, so nothing downstream reads a number or a dict as a name.
    engine::ValueMap wrong = ads().TeamAdsListText(2);
    // The integer title, the dict and the array are all left out, so only the flag remains. The
    // entry was still found by its rank of 2, since the rank is read before the molding.
    EXPECT_EQ(wrong.size(), 1u);
    EXPECT_TRUE(fromZip(wrong));
    // The archive's default is its first entry, with no rank asked for.
    EXPECT_EQ(ads().getTeamZipAdsDef().at("title").asString(), "T");
}

TEST_F(TeamAdsTest, EmptyOrMissingDefaultListGivesAnEmptyEntry) {
    for (const char* text : {"", "<plist><array/></plist>", "<plist><dict/></plist>", "not a plist"}) {
        SCOPED_TRACE(text);
        // Overwrites the text of the round before and hides the shipped list, so there is no
        // further list to fall back on.
        putDefaultList(text);
        engine::ValueMap e = ads().TeamAdsListText(1);
        // Even without an entry the result holds the flag, so callers can read it without a check;
        // TeamAdsDef, in contrast, returns a map that is completely empty.
        EXPECT_EQ(e.size(), 1u);
        EXPECT_FALSE(fromZip(e));
        EXPECT_TRUE(TeamAds::TeamAdsDef().empty());
    }
}

TEST_F(TeamAdsTest, ShippedDefaultsOfferEveryRankAPicture) {
    // Content check of the shipped list: entries in ranks 1 to 4, none the game itself, each
    // with a package and a picture among the resources.
    engine::ValueVector defaults = TeamAds::getDefaultPlist();
    // Stops here if the list is missing or too short, since the loop below would pass over an
    // empty one without checking anything.
    ASSERT_GE(defaults.size(), 4u);
    std::set<int> ranks;
    for (const engine::Value& v : defaults) {
        const engine::ValueMap& e = v.asValueMap();
        SCOPED_TRACE(e.at("title").asString());
        ranks.insert(e.at("viewRank").asInt());
        // The defaults are not filtered when an entry is chosen, so the game's own package has to
        // be kept out of the list itself.
        EXPECT_EQ(e.at("AndroidURL").asString().find(kOwnPackage), std::string::npos);
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(std::string(TeamAds::kMemberFolder) +
                                                                 e.at("BigImageName").asString()));
    }
    // Rank 5 is absent, so a draw of 5 on the defaults ends at their first entry.
    EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(TeamAdsTest, ArchivePicturesWithinTheirCaps) {
    std::vector<std::uint8_t> png = builtPicture("promo_teacup_garden.png");
    ASSERT_FALSE(png.empty());
    // A header declaring 20000 x 20000: refused before anything is decoded.
    std::vector<std::uint8_t> huge(png.begin(), png.begin() + 33);
    // The 33 bytes are the signature (8) and the whole IHDR chunk (25). Width stands at offsets 16
    // to 19 and height at 20 to 23, highest byte first: 0x4E20 is 20000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x4E, huge[19] = 0x20;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x4E, huge[23] = 0x20;
    // The two wide pictures test the cap from both sides: kMaxPictureSide itself is accepted, one
    // pixel more is refused. The 9 MiB of zeros compress to very little, so the size of the
    // archive gives no hint of them.
    putArchive(ZipWriter()
                   .add("TeamAdsEn/ok.png", png, ZipWriter::Method::Stored)
                   .add("TeamAdsEn/huge.png", huge)
                   .add("TeamAdsEn/wide.png", ads_test::png(TeamAds::kMaxPictureSide + 1, 2))
                   .add("TeamAdsEn/widest.png", ads_test::png(TeamAds::kMaxPictureSide, 2))
                   .add("TeamAdsEn/text.png", "not a picture")
                   .add("TeamAdsEn/bomb.png", std::string(9u << 20, '\0'))
                   .bytes());
    // Names are given without the folder, which getZipSprite puts in front. "../TeamAdsEn/ok.png"
    // would lead back to a good picture if it were resolved as a path, and must still give
    // nothing.
    struct Case {
        const char* name;
        bool made;
    } cases[] = {{"ok.png", true},    {"missing.png", false},         {"huge.png", false},
                 {"wide.png", false}, {"widest.png", true},           {"text.png", false},
                 {"bomb.png", false}, {"../TeamAdsEn/ok.png", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        engine::RefPtr<engine::Sprite> s(ads().getZipSprite(c.name));
        EXPECT_EQ(s != nullptr, c.made);
        // The line is logged with the full member name before the outcome is known, so it is
        // expected for refused pictures as well.
        EXPECT_TRUE(log.contains(std::string("buf[TeamAdsEn/") + c.name + "]"));
        if (s && std::string(c.name) == "ok.png") { EXPECT_EQ(s->getContentSize(), engine::Size(480, 300)); }
    }
    std::filesystem::remove(zipPath());
    // The same name worked a moment ago; with the file gone it gives null, so no archive or
    // picture is kept from the earlier reads.
    EXPECT_EQ(ads().getZipSprite("ok.png"), nullptr);
}

}  // namespace
