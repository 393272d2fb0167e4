// What the opening and ending scenarios share: the store read whole (to show what a scene
// changed), and taps through a scene of texts.
#pragma once

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>

#include "Classes/Story/PagedTextLayer.h"
#include "engine/io/UserDefault.h"
#include "support/SceneDriver.h"

namespace storytest {

// Every key of the store with its type and value.
inline std::map<std::string, std::string> storeRows() {
    engine::UserDefault::getInstance().flush();
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(engine::UserDefault::getInstance().getPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM data", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// The keys whose rows differ between two reads of the store.
inline std::set<std::string> changedKeys(const std::map<std::string, std::string>& before,
                                         const std::map<std::string, std::string>& after) {
    std::set<std::string> keys;
    for (const auto& [k, v] : after)
        if (auto it = before.find(k); it == before.end() || it->second != v) keys.insert(k);
    for (const auto& [k, v] : before)
        if (!after.count(k)) keys.insert(k);
    return keys;
}

inline constexpr engine::Vec2 kAnywhere{320, 500};

// Waits until the scene takes a tap again (its timeline has ended), for at most 60 s (ending D's
// roll).
inline bool waitForTouch(testsupport::SceneDriver& d, const PagedTextLayer* pages) {
    return d.runUntil([&] { return pages->canTouch(); }, 60.0);
}

// Taps through a scene of texts as a reader does (a tap whenever it takes one) until it runs
// "whiteOut"; false when it never got there.
inline bool tapThrough(testsupport::SceneDriver& d, PagedTextLayer* pages) {
    for (int taps = 0; taps < 40; ++taps) {
        if (!waitForTouch(d, pages)) return false;
        d.tap(kAnywhere);
        if (pages->getAnimationManager()->getRunningTimelineName() == "whiteOut") return true;
    }
    return false;
}

}  // namespace storytest
