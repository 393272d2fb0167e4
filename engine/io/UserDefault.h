// The settings store: typed values by key in an SQLite file, "UserDefault.sqlite" in the
// writable folder (or the file given to openAt). One row per key with its type.
//
// Durability: every setter commits its own transaction before it returns, so a killed process
// loses nothing it had written. The database runs with journal_mode=WAL and synchronous=NORMAL:
// a commit is written to the write-ahead log before the setter returns (a kill cannot lose it),
// and the log is synced at each checkpoint. After a power cut or an OS crash the file is always
// consistent, but the commits since the last checkpoint may be lost; an interrupted commit is
// rolled back on the next open. (synchronous=FULL would sync every commit: about ten times the
// cost of a write, paid on every collected item, for the last seconds before a power cut.)
// flush() has nothing left to do and returns at once.
//
// Reads: an absent key gives the caller's default and writes nothing. A value read with another
// type than it was stored with converts as engine::Value documents (stored int 12 read as a
// string gives "12"; stored string "abc" read as an int gives 0; "true" read as a bool is true).
//
// A database that cannot be opened, fails PRAGMA integrity_check or holds another layout (a
// table data of another shape, or tables of some other program) is moved aside as
// NAME.corrupt-YYYYMMDD-HHMMSS (with its -wal/-shm files), logged, and a fresh one is started,
// so the game starts from defaults. When no file can be created at all the store lives in memory
// for the session and says so in the log.
//
// A store in a folder that cannot be written (a read-only mount, permissions; checked with
// access(2), which a read-only mount answers even for root) is opened read-only and copied into
// memory: the saved progress is shown, the session plays on the copy, the file is never touched,
// canSave() is false and the log says plainly that progress cannot be saved (once more at the
// first change).
//
// Batches: the writes made inside batch() form one transaction, so a kill or a failed write
// mid-way leaves either all of them or none (several keys that must agree, such as the form, the
// level and the experience of a level-up).
//
// Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    // Opens the store at the writable folder on first use.
    static UserDefault& getInstance();
    // Closes the current store (if any) and opens the one at dbPath.
    static void openAt(const std::string& dbPath);
    // Closes the current store; the next getInstance() opens the default file again.
    static void reset();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // An integer stored beyond 32 bits reads as INT_MAX or INT_MIN, never wrapped.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    // The full 64-bit integer (times in seconds since 1970 go past 2038); rows of other types
    // convert as getIntegerForKey does.
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each returns after its write is committed (a failure is logged).
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, std::int64_t value);  // stored as type int
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    void deleteValueForKey(const std::string& key);

    // Runs writes as one transaction: committed together when it returns, or rolled back whole
    // (logged) when one of them failed. A batch inside a batch joins the outer one.
    void batch(const std::function<void()>& writes);
    bool inBatch() const { return _batchDepth > 0; }

    // Fault injection for the kill tests: the process kills itself (SIGKILL) right after its
    // n-th commit from now on (a write outside a batch or a whole batch is one commit); 0 is off.
    static void killAfterCommits(std::uint64_t n);
    // Writes are already committed; this folds the write-ahead log back into the database.
    void flush();

    // The stored value with its type, or null when absent (tests and tools).
    Value getValueForKey(const std::string& key);
    const std::string& getPath() const { return _path; }
    // False when changes stay in this session only (read-only folder, or no file at all).
    bool canSave() const { return _canSave; }

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    explicit UserDefault(std::string path);
    bool open();
    bool openFile();
    bool openChecked();
    bool openReadOnly();
    void prepareInMemory();
    void moveAside(const char* why);
    void closeDb();
    bool write(const std::string& key, const Value& value, const std::int64_t* wide = nullptr);
    // A commit has happened (a write outside a batch, or a batch's end).
    void committed();
    bool exec(const char* sql);
    // Steps the select for key: the row's type, or false when absent.
    bool selectRow(const std::string& key, std::string& type);
    void endSelect();

    std::string _path;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    bool _canSave = false;
    bool _toldUnsaved = false;
    int _batchDepth = 0;
    bool _batchFailed = false;
};

}  // namespace engine
