#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Classes/Common/DataManager.h"
#include "engine/base/BuildSettings.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"
#include "io/TempDir.h"
#include "tools/balance/Balance.h"
#include "tools/gamerun/LogErrors.h"

namespace fs = std::filesystem;
using testing_io::TempDir;

namespace {

engine::ValueMap shippedForms() {
    std::ifstream in(engine::builtResourceDir() + "/gameInfo/AllCharacters.plist");
    std::stringstream text;
    text << in.rdbuf();
    return engine::PropertyList::readMap(text.str(), "AllCharacters.plist");
}

struct Tool {
    int status = -1;
    std::string out;
};

// The tool beside this test, its stdout and exit status.
Tool runTool(const std::string& args) {
    const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path() / "orvane-balance";
    Tool t;
    FILE* pipe = ::popen((tool.string() + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return t;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe)) t.out += buf;
    const int status = ::pclose(pipe);
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return t;
}

// The whole built resource tree by links, with the form table replaced.
void linkResources(const fs::path& to, const engine::ValueMap& forms) {
    const fs::path from = engine::builtResourceDir();
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() != "gameInfo") {
            fs::create_directory_symlink(entry.path(), to / entry.path().filename());
            continue;
        }
        fs::create_directory(to / "gameInfo");
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (file.path().filename() != "AllCharacters.plist")
                fs::create_symlink(file.path(), to / "gameInfo" / file.path().filename());
    }
    std::ofstream(to / "gameInfo" / "AllCharacters.plist") << engine::PropertyList::write(engine::Value(forms));
}

// Every ending of the shipped table is reached through its own answers to the two questions.
TEST(BalanceRoute, EachEndingOfTheShippedTableHasItsAnswers) {
    const std::vector<balance::Form> forms = balance::readForms(shippedForms());
    struct Case {
        char ending;
        std::map<std::string, int> answers;
        const char* last;
    };
    const Case cases[] = {
        {'A', {{"3", 1}, {"5a", 1}}, "7a"},
        {'B', {{"3", 2}, {"5b", 1}}, "7b"},
        {'C', {{"3", 1}, {"5a", 2}}, "7c"},
        {'D', {{"3", 2}, {"5b", 2}}, "7d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        const balance::Route route = balance::findRoute(forms, balance::endingKeyOf(c.ending));
        EXPECT_EQ(route.problem, "");
        EXPECT_EQ(route.answers, c.answers);
        ASSERT_EQ(route.forms.size(), 7u);
        EXPECT_EQ(route.forms.front(), "1");
        EXPECT_EQ(route.forms.back(), c.last);
    }
}

// The table's cells: the median of an even count is the mean of the middle two.
TEST(BalanceSummary, MedianAndRangeOverSeeds) {
    struct Case {
        std::vector<double> values;
        double median, low, high;
    };
    const Case cases[] = {
        {{3, 1, 2}, 2, 1, 3},
        {{4, 1, 3, 2}, 2.5, 1, 4},
        {{7}, 7, 7, 7},
        {{}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const balance::Spread s = balance::spreadOf(c.values);
        EXPECT_DOUBLE_EQ(s.median, c.median);
        EXPECT_DOUBLE_EQ(s.low, c.low);
        EXPECT_DOUBLE_EQ(s.high, c.high);
        EXPECT_EQ(s.count, static_cast<int>(c.values.size()));
    }
}

// A short seeded playthrough with short sessions and no reading: the ending's key is the one
// marked seen, the game came back into the main scene after it, and nothing logged an error.
TEST(BalancePlaythrough, ReachesTheEndingAndComesBackToTheMainScene) {
    TempDir out;
    const Tool t = runTool("--ending C --seeds 1 --session 10 --away 8 --skip-reading --no-plots --out " + out.path());
    ASSERT_EQ(t.status, 0) << t.out;
    EXPECT_NE(t.out.find("ending C seed 1: reached"), std::string::npos) << t.out;

    const fs::path run = fs::path(out.path()) / "runs" / "C-seed1";
    engine::UserDefault::openAt((run / "data" / "UserDefault.sqlite").string());
    auto* data = common::DataManager::getInstance();
    for (char e : std::string("ABCD")) EXPECT_EQ(data->isOpenEnding(balance::endingKeyOf(e)), e == 'C') << e;
    EXPECT_EQ(data->getMainCharacterKey().asString(), "7c");
    engine::UserDefault::reset();

    int sessions = 0;
    for (const auto& entry : fs::directory_iterator(run)) {
        if (entry.path().extension() != ".log") continue;
        ++sessions;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) EXPECT_FALSE(gamerun::isErrorLine(line)) << entry.path() << ": " << line;
    }
    EXPECT_GT(sessions, 1);
    // The last session: the ending's scene, then the main scene entered again, then the quit.
    std::ifstream in(run / ("session-" + std::to_string(sessions) + ".log"));
    std::stringstream last;
    last << in.rdbuf();
    const std::string text = last.str();
    const auto ending = text.find("scene=ending");
    ASSERT_NE(ending, std::string::npos);
    const auto entered = text.find("MainGame::onEnter", ending);
    ASSERT_NE(entered, std::string::npos);
    EXPECT_NE(text.find("Autoplay: back in the main scene after the ending", entered), std::string::npos);

    std::ifstream milestones(fs::path(out.path()) / "milestones.csv");
    std::string header, row;
    std::getline(milestones, header);
    EXPECT_EQ(header, "ending,seed,level,play_seconds,calendar_days");
    int rows = 0;
    while (std::getline(milestones, row)) ++rows;
    EXPECT_EQ(rows, 7);  // levels 2 to 7 and the ending
}

// A form with no way on (a level-up by points with no candidate) is reported as a failure with
// the state where the run stuck, and the tool exits 1.
TEST(BalancePlaythrough, AFormWithNoWayOnIsReportedStuck) {
    engine::ValueMap forms = shippedForms();
    for (engine::Value& v : forms.at("MainCharacters").asValueVector()) {
        engine::ValueMap& record = v.asValueMap();
        if (record.at("key").asString() == "2") record.at("MainGameInfos").asValueMap().erase("evolutionCandidate");
    }
    TempDir content, out;
    linkResources(content.path(), forms);
    const Tool t = runTool("--ending A --seeds 1 --session 10 --skip-reading --no-plots --content " + content.path() +
                           " --out " + out.path());
    EXPECT_EQ(t.status, 1) << t.out;
    EXPECT_NE(t.out.find("form \"2\" (level 2) has no way on"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("FAILED: ending A seed 1: stuck"), std::string::npos) << t.out;
    EXPECT_NE(t.out.find("at level 2, form \"2\", experience 300/300"), std::string::npos) << t.out;
}

}  // namespace
