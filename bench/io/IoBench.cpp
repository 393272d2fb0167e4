// Reading a data file into values against a bare XML parse of the same bytes, and one durable
// settings write against a bare SQLite single-row commit in the same modes.
#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/BenchGoals.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"
#include "engine/io/UserDefault.h"

namespace {

// About 100 KB shaped like the game's form table: dicts of strings, integers, reals, lists.
const std::string& dataFile() {
    // Built on the first call and kept for the whole run, so both parse cases read the same bytes.
    // Each calls this before its loop, which keeps the building out of the timing.
    static const std::string text = [] {
        engine::ValueVector forms;
        // One form is added per pass, so i runs from 0 to 84.
        for (int i = 0; forms.size() < 85; ++i) {
            engine::ValueVector candidates;
            for (int c = 0; c < 2; ++c)
                candidates.push_back(engine::Value(engine::ValueMap{
                    {"characterKey", engine::Value(std::to_string(i + 2) + (c ? "b" : "a"))},
                    {"condition", engine::Value(c)},
                }));
            // For i = 4 this gives key "2", level 5, 42 points, method CHOICES and candidates "6a"
            // and "6b". The description holds & and <, which XML must escape, so the parsers have
            // entities to resolve too.
            forms.push_back(engine::Value(engine::ValueMap{
                {"key", engine::Value(std::to_string(i / 3 + 1))},
                {"level", engine::Value(i % 10 + 1)},
                {"no", engine::Value(i)},
                {"name", engine::Value("ねこのかたち " + std::to_string(i))},
                {"MainGameInfos", engine::Value(engine::ValueMap{
                                      {"evolutionNecessaryPoint", engine::Value(30 + i * 3)},
                                      {"evolutionDeterminationMethod", engine::Value(i % 2 ? "POINT" : "CHOICES")},
                                      {"evolutionCandidate", engine::Value(std::move(candidates))},
                                      {"evolutionOfTalkBefore", engine::Value(i % 3 == 0)},
                                  })},
                {"PicBookInfos", engine::Value(engine::ValueMap{
                                     {"level_up_present_count", engine::Value(i % 4)},
                                     {"star", engine::Value(i % 5 + 1)},
                                     {"description", engine::Value("説明 & <text> for the picture book, line " +
                                                                   std::to_string(i) + "\nsecond line")},
                                     {"stillPath", engine::Value("still/form_" + std::to_string(i) + ".png")},
                                 })},
                {"probability", engine::Value(12.5 + i * 0.1)},
            }));
        }
        return engine::PropertyList::write(
            engine::Value(engine::ValueMap{{"MainCharacters", engine::Value(std::move(forms))}}));
    }();
    return text;
}

void BM_PlistBareParse(benchmark::State& state) {
    const std::string& text = dataFile();
    for (auto _ : state) {
        // The document lives inside the loop, so building and freeing its tree are part of each
        // pass. load_buffer works on its own copy and leaves the shared text unchanged for the
        // next pass.
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(text.data(), text.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlistBareParse);

void BM_PlistRead(benchmark::State& state) {
    const std::string& text = dataFile();
    for (auto _ : state) {
        // The value is also destroyed within the pass, which matches the bare case, where the
        // document's release is timed.
        engine::Value v = engine::PropertyList::parse(text, "bench.plist");
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlistRead);

// The process id in the name keeps runs started from the same directory apart. The folder is made
// on the first call only.
std::string benchFolder() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::current_path() / ("bench-io-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The same table and modes as the settings store, written with nothing around the statement.
void BM_SqliteBareCommit(benchmark::State& state) {
    std::string path = benchFolder() + "/bare.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // synchronous belongs to the connection, not to the file, so it has to be set after opening.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db, "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Prepared once, so the loop times binding, stepping and committing but not the parsing of
    // SQL.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    int i = 0;
    for (auto _ : state) {
        // SQLITE_STATIC lets SQLite use the literals without copying them, as they outlive the
        // statement.
        sqlite3_bind_text(st, 1, "sim_current_exp", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
        // The key stays the same and the value changes, so the table keeps a single row that is
        // replaced. No transaction is open, so each step commits by itself.
        sqlite3_bind_int(st, 3, ++i);
        if (sqlite3_step(st) != SQLITE_DONE) state.SkipWithError("write failed");
        // A statement that has been stepped must be reset before it accepts new bindings.
        sqlite3_reset(st);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteBareCommit);

void BM_StoreWrite(benchmark::State& state) {
    engine::UserDefault::openAt(benchFolder() + "/UserDefault.sqlite");
    engine::UserDefault& store = engine::UserDefault::getInstance();
    int i = 0;
    // Counts up as the bare case does, so no write repeats the value before it.
    for (auto _ : state) store.setIntegerForKey("sim_current_exp", ++i);
    engine::UserDefault::reset();
}
BENCHMARK(BM_StoreWrite);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogToStderr(false);
    auto t = bench::runAll(argc, argv);
    // Comes after the cases, as both database files lie in this folder.
    std::filesystem::remove_all(benchFolder());
    std::printf("plist data file: %zu bytes\n", dataFile().size());
    // Ratios of two times from the same run: 600 against 250 gives 2.4, within the limit of 3.0.
    bench::printGoal("plist_read_vs_parse", t["BM_PlistRead"] / t["BM_PlistBareParse"], "<=", 3.0);
    bench::printGoal("store_write_vs_sqlite", t["BM_StoreWrite"] / t["BM_SqliteBareCommit"], "<=", 1.5);
    return 0;
}
