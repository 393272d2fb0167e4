// File access for the engine and the game: search paths over the resource roots, whole-file
// reads, the writable folder, property-list files and atomic writes.
//
// Names. A name given to the readers (fullPathForFilename, isFileExist, getStringFromFile, ...)
// may come from content or from the network, so it is resolved only inside the roots: a relative
// name is looked up in each search path in order; an absolute name is accepted only when it lies
// inside a search path or the writable folder. A name with a ".." component, a NUL byte, or an
// absolute name elsewhere is refused with a log line and reads as missing. The check is on the
// text of the path; symbolic links inside a root are followed as they are.
//
// Paths. The writers take a filesystem path chosen by the code (never a name from content).
//
// Errors. A missing or unreadable file gives an empty result ("" / empty vector / empty map) and
// one log line naming the file. Nothing is cached: every read goes to the file, except that a
// failure is remembered (below).
//
// Failure memory. A file that is there but does not read, parse as a property list or (for the
// render caches) decode is remembered by its resolved path for the session: later reads give the
// empty result at once and log nothing, so one broken file costs one log line, not one per use.
// A missing file is not remembered (it may be written later); a write through these utilities
// forgets its path; forgetFailures() forgets all (tests).
//
// Threads: any thread may call it (search paths and the writable folder are guarded).
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Folders searched for relative names, in order. The default is builtResourceDir().
    // Relative folders are taken from the current directory; each is kept with a trailing '/'.
    void setSearchPaths(std::vector<std::string> dirs);
    void addSearchPath(const std::string& dir);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing regular file, or "" with a log line when missing or refused.
    std::string fullPathForFilename(const std::string& name) const;
    // Like fullPathForFilename without the "missing" log line (a refused name is still logged).
    bool isFileExist(const std::string& name) const;

    // Whole-file reads; "" / empty and a log line when the file is missing or unreadable.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<std::uint8_t> getDataFromFile(const std::string& name) const;

    // The per-user folder for saved data, with a trailing '/': $XDG_DATA_HOME/orvane, else
    // ~/.local/share/orvane, unless setWritablePath chose another (--data-dir, tests). Created on
    // first use; when it cannot be created the path is still returned and the failure logged.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    // Property-list files (see PropertyList.h). A malformed file or a root of the other type gives
    // an empty container and a log line "NAME:LINE: what".
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;

    // Atomic writes: a temporary file beside the target, written whole, fsync'ed and renamed over
    // the target, then the folder is fsync'ed. On failure the target is left as it was, the
    // temporary file is removed, false is returned and the reason logged.
    bool writeValueMapToFile(const ValueMap& map, const std::string& path);
    bool writeValueVectorToFile(const ValueVector& list, const std::string& path);
    bool writeStringToFile(std::string_view text, const std::string& path);
    bool writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path);

    // Removes a file; false and a log line when it cannot (a missing file is not an error).
    bool removeFile(const std::string& path);

    // Whether a file (a name as the readers take it, or a resolved path) failed before.
    bool hasFailed(const std::string& name) const;
    // Remembers that a file failed; true the first time (the caller logs then), false after.
    bool rememberFailure(const std::string& name) const;
    void forgetFailures();

private:
    FileUtils();
    std::string resolve(const std::string& name, bool logMissing) const;
    // The whole file of a resource name; false (logged) when it is missing or unreadable.
    bool readNamed(const std::string& name, std::string& out) const;
    std::string writableFolderLocked() const;
    std::string failureKey(const std::string& name) const;
    void forgetFailure(const std::string& path);
    // A property list of the wanted root type, or null (logged once, remembered).
    Value readTree(const std::string& name, Value::Type root) const;

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    mutable bool _writableCreated = false;
    mutable std::set<std::string> _failed;  // guarded by _mutex
};

}  // namespace engine
