/*
 * Turns names into paths inside the allowed roots, reads whole files from there and replaces files
 * atomically. Readers go through resolve and readNamed, which skips paths already marked as
 * failed; property lists add a parse and a root check in readTree. Writers bypass resolve: they
 * drop the target's failure mark and hand the bytes to atomicWrite. One non-recursive mutex guards
 * the search paths, the writable folder and the failure set, so resolve and failureKey must be
 * called without it, while writableFolderLocked needs it held.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/BuildSettings.h"
#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// The closing slash makes later prefix tests stop at a folder boundary: "/data/" is no prefix of
// "/database/x".
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

// Made absolute at the time of the call, so a later change of the current directory does not move
// a root. Only the text is normalised; symbolic links stay unresolved.
std::string normalisedFolder(const std::string& dir) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(dir), ec);
    if (ec) p = fs::path(dir);
    std::string s = p.lexically_normal().string();
    return withSlash(s);
}

// Compares whole components between slashes: "a/../b" is caught, while "a..b" and "..." pass.
bool hasDotDot(const std::string& name) {
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (end - start == 2 && name.compare(start, 2, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeFolders(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(fs::path(dir), ec);
    // create_directories returns false for a folder that already exists, so the error code and a
    // fresh check decide instead.
    return !ec && fs::is_directory(fs::path(dir), ec);
}

std::string defaultWritableFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since it would depend on the current directory.
    if (xdg && xdg[0] == '/') return withSlash(std::string(xdg)) + "orvane/";
    const char* home = std::getenv("HOME");
    std::string h = home && home[0] ? home : "";
    if (h.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) h = pw->pw_dir;
    }
    if (h.empty()) h = "/tmp";
    return withSlash(h) + ".local/share/orvane/";
}

// Reads a whole file; false when it cannot be opened or read.
bool readWhole(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // The size is only a hint for reserving; the loop reads until end of file, so a file that
    // grows or reports size 0 is still read whole.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Taken before close, which may overwrite errno.
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// write may accept fewer bytes than asked: if 4 of 10 go out, data moves on by 4 and the loop
// sends the other 6.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool atomicWrite(const char* data, std::size_t size, const std::string& path) {
    if (path.empty()) {
        log("FileUtils: cannot write a file with an empty path");
        return false;
    }
    // The temporary file sits in the target's folder because rename is atomic only within one file
    // system.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp creates the file as 0600, hence the fchmod. The fsync must precede the rename, or a
    // crash could leave the new name pointing at incomplete data.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data, size) && ::fsync(fd) == 0;
    int err = errno;
    // close can report a late write error; it counts only if nothing failed earlier, so the log
    // names the first cause.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(err));
        return false;
    }
    // The rename is durable only once the folder's entry is on disk.
    std::string dir = fs::path(path).parent_path().string();
    // A bare file name has no parent part, so its folder is the current one.
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() { _searchPaths.push_back(normalisedFolder(builtResourceDir())); }

// Normalises before taking the lock and swaps the list in as a whole, so a concurrent reader sees
// the old or the new list, never a mix. With an empty list, no relative name resolves.
void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    std::vector<std::string> out;
    out.reserve(dirs.size());
    for (const auto& d : dirs)
        if (!d.empty()) out.push_back(normalisedFolder(d));
    std::lock_guard lock(_mutex);
    _searchPaths = std::move(out);
}

void FileUtils::addSearchPath(const std::string& dir) {
    if (dir.empty()) return;
    std::string d = normalisedFolder(dir);
    std::lock_guard lock(_mutex);
    _searchPaths.push_back(std::move(d));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

// The caller must hold _mutex. If creation fails, the flag stays false, so the next call tries and
// logs again.
std::string FileUtils::writableFolderLocked() const {
    if (_writablePath.empty()) _writablePath = defaultWritableFolder();
    if (!_writableCreated) {
        _writableCreated = makeFolders(_writablePath);
        if (!_writableCreated) log("FileUtils: cannot create the writable folder \"%s\"", _writablePath.c_str());
    }
    return _writablePath;
}

std::string FileUtils::getWritablePath() {
    std::lock_guard lock(_mutex);
    return writableFolderLocked();
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(_mutex);
    _writablePath = dir.empty() ? std::string() : normalisedFolder(dir);
    // The new folder has not been created yet; clearing the flag makes the next use do it.
    _writableCreated = false;
}

// logMissing silences the lines for empty and missing names only; refusals are logged either way.
std::string FileUtils::resolve(const std::string& name, bool logMissing) const {
    if (name.empty()) {
        if (logMissing) log("FileUtils: empty file name");
        return {};
    }
    // C file calls stop at a NUL, so the path opened would differ from the text checked here.
    if (name.find('\0') != std::string::npos) {
        log("FileUtils: refused a file name with a NUL byte");
        return {};
    }
    // Must look at the raw name: lexically_normal below would fold the ".." away.
    if (hasDotDot(name)) {
        log("FileUtils: refused \"%s\": \"..\" is not allowed in a file name", name.c_str());
        return {};
    }
    std::lock_guard lock(_mutex);
    if (name[0] == '/') {
        std::string p = fs::path(name).lexically_normal().string();
        bool inside = false;
        auto under = [&](const std::string& root) {
            // Strictly longer, so a root itself does not count as a file inside it.
            return p.size() > root.size() && p.compare(0, root.size(), root) == 0;
        };
        for (const auto& root : _searchPaths) inside = inside || under(root);
        // Asked last because this call may create the writable folder on disk.
        if (!inside) inside = under(writableFolderLocked());
        if (!inside) {
            log("FileUtils: refused \"%s\": outside the resource folders and the writable folder", name.c_str());
            return {};
        }
        if (isRegularFile(p)) return p;
    } else {
        // The first root holding the file wins, so an earlier folder overrides a later one. The
        // writable folder is not searched for relative names.
        for (const auto& root : _searchPaths) {
            std::string p = root + name;
            if (isRegularFile(p)) return p;
        }
    }
    if (logMissing) log("FileUtils: \"%s\" not found", name.c_str());
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& name) const { return resolve(name, true); }

bool FileUtils::isFileExist(const std::string& name) const { return !resolve(name, false).empty(); }

bool FileUtils::readNamed(const std::string& name, std::string& out) const {
    std::string path = resolve(name, true);
    if (path.empty() || hasFailed(path)) return false;
    std::string why;
    if (!readWhole(path, out, why)) {
        // rememberFailure is true for one caller only, so threads failing on the same file
        // together log it once.
        if (rememberFailure(path)) log("FileUtils: cannot read \"%s\": %s", name.c_str(), why.c_str());
        // A read that broke off midway may have left part of the file in out.
        out.clear();
        return false;
    }
    return true;
}

// Keys are normalised paths, so a relative name and its resolved path share one entry. An absolute
// name is not resolved, so its key stays the same even if the file is gone.
std::string FileUtils::failureKey(const std::string& name) const {
    std::string path = name.empty() || name[0] != '/' ? resolve(name, false) : name;
    if (path.empty()) path = name;
    return fs::path(path).lexically_normal().string();
}

bool FileUtils::hasFailed(const std::string& name) const {
    // Computed before locking: failureKey may call resolve, which takes the same mutex.
    std::string key = failureKey(name);
    std::lock_guard lock(_mutex);
    return _failed.count(key) > 0;
}

bool FileUtils::rememberFailure(const std::string& name) const {
    std::string key = failureKey(name);
    std::lock_guard lock(_mutex);
    return _failed.insert(key).second;
}

void FileUtils::forgetFailures() {
    std::lock_guard lock(_mutex);
    _failed.clear();
}

// Writers' relative paths start from the current directory, not from the search paths, so the key
// is built here rather than by failureKey.
void FileUtils::forgetFailure(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    std::string key = (ec ? fs::path(path) : p).lexically_normal().string();
    std::lock_guard lock(_mutex);
    _failed.erase(key);
}

Value FileUtils::readTree(const std::string& name, Value::Type root) const {
    // A file that failed before is not read again (readNamed), so the reader logs it once.
    std::string text;
    if (!readNamed(name, text)) return {};
    Value v = PropertyList::parse(text, name);
    if (v.getType() == root) return v;
    // A null value gets no line here; only a list of the other root type does. Both are remembered
    // below.
    if (!v.isNull())
        log("%s:1: expected %s root, got <%s>", name.c_str(), root == Value::Type::MAP ? "a <dict>" : "an <array>",
            v.getType() == Value::Type::MAP ? "dict" : "array");
    rememberFailure(name);
    return {};
}

// A failed read and an empty file look the same to the caller.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string out;
    readNamed(name, out);
    return out;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    std::string text = getStringFromFile(name);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    Value v = readTree(name, Value::Type::MAP);
    // The tree is a local about to be destroyed, so its map is moved out rather than copied.
    return v.isNull() ? ValueMap{} : std::move(v.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    Value v = readTree(name, Value::Type::VECTOR);
    return v.isNull() ? ValueVector{} : std::move(v.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) {
    std::string text = PropertyList::write(Value(map));
    // Empty text means there is nothing valid to store; stopping here keeps the existing file from
    // being replaced by an empty one.
    if (text.empty()) {
        log("FileUtils: \"%s\" not written", path.c_str());
        return false;
    }
    return writeStringToFile(text, path);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& list, const std::string& path) {
    std::string text = PropertyList::write(Value(list));
    if (text.empty()) {
        log("FileUtils: \"%s\" not written", path.c_str());
        return false;
    }
    return writeStringToFile(text, path);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& path) {
    // The mark goes even if the write then fails, so the next read tries the file again.
    forgetFailure(path);
    return atomicWrite(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<std::uint8_t>& data, const std::string& path) {
    forgetFailure(path);
    // An empty vector may give a null pointer; with size 0 writeAll never reads from it, and an
    // empty file results.
    return atomicWrite(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log("FileUtils: cannot remove \"%s\": %s", path.c_str(), std::strerror(errno));
    return false;
}

}  // namespace engine
