/*
 * Keeps typed settings as rows of one SQLite table, reached through a single store object that
 * opens on first use. Opening tries the file, tries again after a bad one has been moved aside,
 * and otherwise falls back to an in-memory database with the same table, so reads and writes run
 * the same three prepared statements either way. Reads start in selectRow and must end with
 * endSelect before the statement is used again. Writes and deletes share _batchDepth and
 * _batchFailed with batch(), which decides whether they commit one by one or together, and
 * committed() is told of each successful commit.
 */
#include "engine/io/UserDefault.h"

#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// The slot owns the store that getInstance, openAt and reset share. Being a function-local static,
// it is built on the first call and destroyed at normal exit, which closes the database.
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

// SQLite names these companions of a WAL-mode database by appending to its path, so they must
// travel with the file under the same base name.
const char* const kSideFiles[] = {"-wal", "-shm"};

// Commits left before the process kills itself (killAfterCommits); 0 is off.
std::uint64_t gCommitsBeforeKill = 0;

// For "a.sqlite" and "-wal" this gives "a.sqlite-wal.kept". It stays in the same folder because
// hard links and renames cannot cross file systems.
std::string keptName(const std::string& path, const char* suffix) { return path + suffix + ".kept"; }

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Runs a statement that returns at most one text row; false on error (why is set).
bool queryText(sqlite3* db, const char* sql, std::string& row, std::string& why) {
    sqlite3_stmt* st = nullptr;
    // A failed prepare leaves st null, so this path has nothing to finalize. On success why is
    // left untouched, which openReadOnly relies on when it tests why.empty().
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    // Only the first row is read. That is enough for integrity_check, which answers a single "ok"
    // or else one row per problem.
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        row = t ? reinterpret_cast<const char*>(t) : "";
    } else if (rc != SQLITE_DONE) {
        // The message is copied before finalize, since a later call on the connection may replace
        // it.
        why = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    return true;
}

// The one layout the store writes: "" when the file holds it (or nothing yet), else what differs.
// A table named data of another shape would take writes as duplicate rows and answer stale reads.
std::string layoutMismatch(sqlite3* db) {
    struct Column {
        std::string name, type;
        int notNull, pk;
    };
    static const Column kExpected[] = {{"key", "TEXT", 1, 1}, {"type", "TEXT", 1, 0}, {"value", "", 0, 0}};
    sqlite3_stmt* st = nullptr;
    // In LIKE a bare underscore matches any character. Escaping it skips only names that really
    // begin with "sqlite_", which SQLite reserves for its own tables, so a table called
    // "sqliteXtra" still counts as foreign.
    if (sqlite3_prepare_v2(db,
                           "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                           "ESCAPE '\\'",
                           -1, &st, nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::string other;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name && std::string(name) != "data") other = name;
    }
    sqlite3_finalize(st);
    if (!other.empty()) return "a foreign table " + other;
    // A missing table gives no rows rather than an error, so n stays 0 and a new, empty file
    // passes. The name notnull is quoted because it is also an SQL keyword.
    if (sqlite3_prepare_v2(db, "SELECT name, upper(type), \"notnull\", pk FROM pragma_table_info('data')", -1, &st,
                           nullptr) != SQLITE_OK)
        return sqlite3_errmsg(db);
    std::size_t n = 0;
    std::string why;
    while (why.empty() && sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        // Stops at a fourth column before kExpected would be indexed past its end.
        if (n >= std::size(kExpected)) {
            why = "an extra column " + text(0);
            break;
        }
        // The first difference ends the loop. A table whose first column is "id INTEGER" gives
        // "column id is not key as the primary key".
        const Column& want = kExpected[n++];
        if (text(0) != want.name || text(1) != want.type || sqlite3_column_int(st, 2) != want.notNull ||
            sqlite3_column_int(st, 3) != want.pk)
            why = "column " + text(0) + " is not " + want.name + (want.pk ? " as the primary key" : "");
    }
    sqlite3_finalize(st);
    // A table with just key and type matches twice and ends with n at 2, so it is caught here.
    // Zero columns means no table yet, which openChecked then creates.
    if (why.empty() && n != 0 && n != std::size(kExpected)) why = "too few columns";
    return why;
}

// These words are stored in the type column and compared again in getValueForKey. Changing one
// would make existing rows of that type read back through the string branch. They are literals, so
// write() can bind them without a copy.
const char* typeName(Value::Type t) {
    switch (t) {
    case Value::Type::BOOLEAN: return "bool";
    case Value::Type::INTEGER: return "int";
    case Value::Type::FLOAT: return "float";
    case Value::Type::DOUBLE: return "double";
    default: return "string";
    }
}

}  // namespace

// The reference holds until the next openAt or reset. After openAt it is the store at that path,
// not the default file. The result of open() is not needed here because canSave() reports the same
// thing.
UserDefault& UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance().getWritablePath() + "UserDefault.sqlite"));
        slot->open();
    }
    return *slot;
}

void UserDefault::openAt(const std::string& dbPath) {
    auto& slot = instanceSlot();
    // The old store is closed before the new one opens, so reopening the same path starts with no
    // connection left over from this object.
    slot.reset();
    slot.reset(new UserDefault(dbPath));
    slot->open();
}

void UserDefault::reset() { instanceSlot().reset(); }

UserDefault::UserDefault(std::string path) : _path(std::move(path)) {}

UserDefault::~UserDefault() { closeDb(); }

// Statements are finalized before their connection closes. Finalizing null does nothing and all
// pointers are cleared, so the open routines can call this before each attempt, whatever state the
// last one left.
void UserDefault::closeDb() {
    _canSave = false;
    sqlite3_finalize(_select);
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    _select = _upsert = _delete = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// True only when the file itself is open for writing. False also covers a store that works in
// memory.
bool UserDefault::open() {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(_path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // access(2) also answers EROFS for root on a read-only mount, where permission bits would not.
    const std::string folder = parent.empty() ? "." : parent.string();
    // The folder matters as well as the file, because SQLite creates the -wal and -shm files
    // beside it. A file that does not exist yet takes the other branch, where a failed creation
    // ends in memory.
    if (exists(_path) && (::access(folder.c_str(), W_OK) != 0 || ::access(_path.c_str(), W_OK) != 0)) {
        if (openReadOnly()) return false;
    } else {
        // After a damaged file was moved aside, the second call finds the path free and creates a
        // new one. After any other failure the file is still in place and the second call is a
        // plain retry.
        if (openFile()) return true;
        if (openFile()) return true;  // openFile moved a bad file aside; start afresh
        log("UserDefault: cannot create \"%s\"; settings are kept in memory for this session only", _path.c_str());
    }
    // A failed attempt may have left a connection in _db, so it is dropped before the empty
    // in-memory one takes its place.
    closeDb();
    if (sqlite3_open(":memory:", &_db) != SQLITE_OK) return false;
    prepareInMemory();
    return false;
}

// Serves both an empty database and one just copied from disk, hence IF NOT EXISTS. A statement
// that fails to prepare stays null, which selectRow, write and deleteValueForKey check for.
// _canSave keeps the false that closeDb gave it.
void UserDefault::prepareInMemory() {
    sqlite3_exec(_db,
                 "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                 "WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(_db, "SELECT type, value FROM data WHERE key = ?1", -1, &_select, nullptr);
    sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, ?2, ?3)", -1, &_upsert, nullptr);
    sqlite3_prepare_v2(_db, "DELETE FROM data WHERE key = ?1", -1, &_delete, nullptr);
}

// The saved progress of a folder that cannot be written: copied into memory, so the session
// plays on it, and nothing on disk is touched (no journal mode change, no log files created).
bool UserDefault::openReadOnly() {
    std::string uri = "file:";
    // In a URI "?" and "#" would end the path and "%" would start an escape, so bytes outside the
    // plain set are encoded: "my save?" becomes "my%20save%3F". The unsigned type keeps bytes
    // above 127 in range for isalnum and at two hex digits.
    for (unsigned char c : _path) {
        if (std::isalnum(c) || std::strchr("/-_.~", c)) {
            uri += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    std::string why;
    // A store in WAL mode needs its -shm, which a read-only folder cannot create once the last
    // game closed cleanly; then nothing can be writing it, and immutable reads the file alone.
    for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
        closeDb();
        why.clear();
        sqlite3* disk = nullptr;
        int rc = sqlite3_open_v2((uri + query).c_str(), &disk, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string row;
        // The checks stop at the first reason found. A failing queryText fills why itself, which
        // keeps the layout check from running on a database that could not be read.
        if (rc == SQLITE_OK && queryText(disk, "PRAGMA integrity_check", row, why) && row != "ok")
            why = "integrity check failed: " + row;
        else if (rc == SQLITE_OK && why.empty()) why = layoutMismatch(disk);
        else if (rc != SQLITE_OK) why = disk ? sqlite3_errmsg(disk) : "out of memory";
        if (why.empty() && sqlite3_open(":memory:", &_db) == SQLITE_OK) {
            // A step of -1 copies all pages in one call and answers SQLITE_DONE when the copy is
            // complete. Backup errors are kept on the destination connection, so the message comes
            // from _db and not from disk.
            sqlite3_backup* copy = sqlite3_backup_init(_db, "main", disk, "main");
            rc = copy ? sqlite3_backup_step(copy, -1) : SQLITE_ERROR;
            sqlite3_backup_finish(copy);
            if (rc != SQLITE_DONE) why = sqlite3_errmsg(_db);
        }
        // Closed on every path, since sqlite3_open_v2 usually hands back a connection even when it
        // fails.
        sqlite3_close_v2(disk);
        if (why.empty()) {
            prepareInMemory();
            log("UserDefault: the data folder of \"%s\" is read-only: your progress is shown but cannot be saved "
                "this session",
                _path.c_str());
            return true;
        }
    }
    log("UserDefault: cannot read \"%s\" in a read-only folder (%s); starting from defaults, and progress cannot "
        "be saved this session",
        _path.c_str(), why.c_str());
    return false;
}

bool UserDefault::openFile() {
    // Closing the checking connection folds a leftover log into the file and deletes it; links
    // taken first keep those bytes to go aside with a bad file.
    for (const char* suffix : kSideFiles) {
        // link() does not replace an existing name, so a leftover from an interrupted run is
        // removed first. When there is no side file the link fails and no kept name exists, which
        // moveAside tests for.
        std::string kept = keptName(_path, suffix);
        ::unlink(kept.c_str());
        ::link((_path + suffix).c_str(), kept.c_str());
    }
    bool ok = openChecked();
    // Drops the spare names after success. After a move aside they have already been renamed, and
    // there is nothing left to remove.
    for (const char* suffix : kSideFiles) ::unlink(keptName(_path, suffix).c_str());
    return ok;
}

// Opens and checks the file; on a bad file moves it aside and returns false.
bool UserDefault::openChecked() {
    closeDb();
    // Noted before the open, which may create the file, so that a file born in this call is not
    // taken for an old damaged one.
    bool existed = exists(_path);
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string why, row;
    bool layoutProblem = false;
    // Only a file that is not a database, is damaged or has another layout is moved aside; a busy
    // or unreadable one (another process, permissions) is left alone.
    auto bad = [&](const std::string& reason) {
        std::string r = reason;
        // Read before closeDb clears _db. The low byte of an extended code is its primary code:
        // SQLITE_CORRUPT_VTAB is 267, and 267 & 0xFF is 11, SQLITE_CORRUPT.
        int code = _db ? (sqlite3_extended_errcode(_db) & 0xFF) : SQLITE_NOMEM;
        bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT || layoutProblem;
        closeDb();
        if (existed && damaged) {
            moveAside(r.c_str());
        } else {
            log("UserDefault: cannot open \"%s\": %s", _path.c_str(), r.c_str());
        }
        return false;
    };
    if (rc != SQLITE_OK) return bad(_db ? sqlite3_errmsg(_db) : "out of memory");
    // Set before the first statement, so a lock held by another process is waited for up to two
    // seconds before SQLITE_BUSY comes back.
    sqlite3_busy_timeout(_db, 2000);
    if (!queryText(_db, "PRAGMA journal_mode=WAL", row, why)) return bad(why);
    if (row != "wal") log("UserDefault: \"%s\" runs in journal mode %s, not wal", _path.c_str(), row.c_str());
    if (sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return bad(sqlite3_errmsg(_db));
    if (!queryText(_db, "PRAGMA integrity_check", row, why)) return bad(why);
    if (row != "ok") {
        // integrity_check reports damage as ordinary rows without an error code, so bad() needs
        // this flag to treat the file as damaged.
        layoutProblem = true;
        return bad("integrity check failed: " + row);
    }
    // Must come before CREATE TABLE IF NOT EXISTS, which accepts an existing table named data
    // whatever its columns are.
    std::string mismatch = layoutMismatch(_db);
    if (!mismatch.empty()) {
        layoutProblem = true;
        return bad("not this store's layout: " + mismatch);
    }
    if (sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS data(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) "
                     "WITHOUT ROWID",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return bad(sqlite3_errmsg(_db));
    if (sqlite3_prepare_v2(_db, "SELECT type, value FROM data WHERE key = ?1", -1, &_select, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO data(key, type, value) VALUES(?1, ?2, ?3)", -1, &_upsert,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(_db, "DELETE FROM data WHERE key = ?1", -1, &_delete, nullptr) != SQLITE_OK) {
        // SQLITE_ERROR from a prepare means the SQL does not fit the schema, so the file counts as
        // having another layout. Codes such as busy leave it where it is.
        layoutProblem = (sqlite3_errcode(_db) & 0xFF) == SQLITE_ERROR;
        return bad(std::string("unexpected layout: ") + sqlite3_errmsg(_db));
    }
    // The only place that sets this to true, reached once every check has passed and all three
    // statements are ready.
    _canSave = true;
    return true;
}

void UserDefault::moveAside(const char* why) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = _path + ".corrupt-" + stamp;
    // Keeps rename from replacing an earlier file moved in the same second: the first gets
    // ".corrupt-20240305-120000", the next ".corrupt-20240305-120000-2".
    for (int n = 2; exists(target); ++n) target = _path + ".corrupt-" + stamp + "-" + std::to_string(n);
    // The main file goes first. If it cannot be moved, its side files stay beside it.
    if (std::rename(_path.c_str(), target.c_str()) != 0) {
        log("UserDefault: \"%s\" is unusable (%s) and cannot be moved aside", _path.c_str(), why);
        return;
    }
    for (const char* suffix : kSideFiles) {
        std::string side = _path + suffix, kept = keptName(_path, suffix);
        // The kept link is preferred because it holds the log from before this open. The live side
        // file is then deleted so that the fresh database does not meet an old log. The suffix
        // goes after the full target name, where SQLite looks for it.
        if (exists(kept)) {
            std::rename(kept.c_str(), (target + suffix).c_str());
            ::unlink(side.c_str());
        } else if (exists(side)) {
            std::rename(side.c_str(), (target + suffix).c_str());
        }
    }
    log("UserDefault: \"%s\" is unusable (%s); moved it to \"%s\" and starting from defaults", _path.c_str(), why,
        target.c_str());
}

// On true the statement still stands on the row, so the caller reads column 1 and then calls
// endSelect. On false it has already been reset, and a failed read looks to the caller like an
// absent key.
bool UserDefault::selectRow(const std::string& key, std::string& type) {
    if (!_select) return false;
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_select);
    if (rc == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(_select, 0));
        type = t ? t : "";
        return true;
    }
    if (rc != SQLITE_DONE) log("UserDefault: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
    endSelect();
    return false;
}

// Resetting also ends the read transaction. Left open, it would pin an old snapshot and keep
// checkpoints from completing.
void UserDefault::endSelect() {
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
}

Value UserDefault::getValueForKey(const std::string& key) {
    std::string t;
    if (!selectRow(key, t)) return {};
    Value out;
    if (t == "bool") {
        out = Value(sqlite3_column_int64(_select, 1) != 0);
    } else if (t == "int") {
        // SQLite integers are 64-bit: a value past the 32-bit range saturates rather than wraps.
        std::int64_t v = sqlite3_column_int64(_select, 1);
        // A stored 3000000000 comes out as 2147483647. getInteger64ForKey reads the column itself
        // to avoid this limit.
        out = Value(static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)));
    } else if (t == "float") {
        out = Value(static_cast<float>(sqlite3_column_double(_select, 1)));
    } else if (t == "double") {
        out = Value(sqlite3_column_double(_select, 1));
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_select, 1));
        // Asked for after sqlite3_column_text, so it counts the bytes of the text form. Building
        // the string from that length keeps embedded zero bytes.
        int n = sqlite3_column_bytes(_select, 1);
        out = Value(std::string(text ? text : "", text ? static_cast<std::size_t>(n) : 0));
    }
    endSelect();
    return out;
}

std::int64_t UserDefault::getInteger64ForKey(const std::string& key, std::int64_t defaultValue) {
    std::string t;
    if (!selectRow(key, t)) return defaultValue;
    if (t == "int" || t == "bool") {
        std::int64_t v = sqlite3_column_int64(_select, 1);
        endSelect();
        return v;
    }
    // getIntegerForKey steps the same prepared statement, so this read has to be finished first.
    // The row exists at this point, which is why the caller's default is not passed on.
    endSelect();
    return getIntegerForKey(key, 0);
}

// Stores one row and returns false, after logging, when SQLite refuses it. With wide set, value
// supplies only the type name and the number bound is *wide.
bool UserDefault::write(const std::string& key, const Value& value, const std::int64_t* wide) {
    if (!_upsert) return false;
    if (!_canSave && !_toldUnsaved) {
        _toldUnsaved = true;
        log("UserDefault: \"%s\" and every later change stay in this session only: progress cannot be saved",
            key.c_str());
    }
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(_upsert, 2, typeName(value.getType()), -1, SQLITE_STATIC);
    if (wide) {
        sqlite3_bind_int64(_upsert, 3, *wide);
    } else switch (value.getType()) {
        case Value::Type::BOOLEAN:
        case Value::Type::INTEGER: sqlite3_bind_int(_upsert, 3, value.asInt()); break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: sqlite3_bind_double(_upsert, 3, value.asDouble()); break;
        default: {
            const std::string& s = value.asString();
            sqlite3_bind_text(_upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        }
    int rc = sqlite3_step(_upsert);
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
    if (rc != SQLITE_DONE) {
        log("UserDefault: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
        // The remaining writes of the batch still run. The flag makes the outermost batch() roll
        // all of them back at its end.
        if (_batchDepth > 0) _batchFailed = true;
        return false;
    }
    if (_batchDepth == 0) committed();
    return true;
}

bool UserDefault::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    log("UserDefault: %s failed: %s", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

void UserDefault::batch(const std::function<void()>& writes) {
    // SQLite does not nest BEGIN, so an inner batch only raises the depth. Its failures set the
    // same flag and therefore undo the outer batch too.
    if (!_db || _batchDepth > 0) {
        ++_batchDepth;
        writes();
        --_batchDepth;
        return;
    }
    // IMMEDIATE takes the write lock up front, so no write inside can fail for a busy database.
    if (!exec("BEGIN IMMEDIATE")) {
        writes();
        return;
    }
    // Cleared for each outermost batch, so a failure in an earlier one cannot roll this one back.
    _batchFailed = false;
    ++_batchDepth;
    writes();
    --_batchDepth;
    if (_batchFailed) {
        log("UserDefault: a write of the batch failed; none of it is kept");
        exec("ROLLBACK");
        return;
    }
    if (exec("COMMIT")) {
        committed();
    } else {
        // A COMMIT that fails can leave the transaction open. Without the rollback the next BEGIN
        // would be refused.
        exec("ROLLBACK");
    }
}

void UserDefault::killAfterCommits(std::uint64_t n) { gCommitsBeforeKill = n; }

void UserDefault::committed() {
    // With n = 3 the count goes to 2 and 1 and returns, then reaches 0 on the third commit and
    // falls through to the kill. SIGKILL cannot be caught, so no destructor or handler runs.
    if (gCommitsBeforeKill == 0 || --gCommitsBeforeKill > 0) return;
    ::kill(::getpid(), SIGKILL);
}

// As in the getters below, null stands for an absent key, so a stored false is returned as false
// even when the default is true.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    Value v = getValueForKey(key);
    return v.isNull() ? defaultValue : v.asBool();
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    Value v = getValueForKey(key);
    return v.isNull() ? defaultValue : v.asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    Value v = getValueForKey(key);
    return v.isNull() ? defaultValue : v.asFloat();
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    Value v = getValueForKey(key);
    return v.isNull() ? defaultValue : v.asDouble();
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Value v = getValueForKey(key);
    return v.isNull() ? defaultValue : v.asString();
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { write(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { write(key, Value(value)); }
// Value(0) is there only to give the row the type "int"; the number stored is the full 64-bit one.
// As with the other setters, an existing row is replaced together with its type.
void UserDefault::setInteger64ForKey(const std::string& key, std::int64_t value) { write(key, Value(0), &value); }
void UserDefault::setFloatForKey(const std::string& key, float value) { write(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { write(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { write(key, Value(value)); }

// Deleting an absent key also ends in SQLITE_DONE, so outside a batch it counts as a commit like
// any other.
void UserDefault::deleteValueForKey(const std::string& key) {
    if (!_delete) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
    if (rc != SQLITE_DONE) {
        log("UserDefault: cannot delete \"%s\": %s", key.c_str(), sqlite3_errmsg(_db));
        if (_batchDepth > 0) _batchFailed = true;
    } else if (_batchDepth == 0) {
        committed();
    }
}

void UserDefault::flush() {
    // Every setter has already committed; SQLite's own checkpoints fold the log back in. Syncing
    // here on every write would cost a disk flush per collected item for no gain after a kill.
}

}  // namespace engine
