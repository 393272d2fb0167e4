/*
 * Pulls one member out of a ZIP held in memory, or loads an archive file whole and then does the
 * same. The bytes pass two independent readers: Layout walks the central directory by hand and
 * refuses damaged or overlapping entries, then libzip opens the same buffer and must report the
 * same entry count. Next the member is looked up and its declared method and sizes are judged, and
 * after that the output buffer is allocated. The archive bytes are borrowed and must outlive the
 * libzip handle. Layout returns its reason for the caller to log, while the libzip helpers log
 * their own failures.
 */
#include "engine/io/ZipReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"

namespace engine {

namespace {

// ZIP fields are little-endian and may sit at any address, so they are put together byte by byte:
// 0x50 0x4b gives 0x4b50. Callers check first that the bytes lie inside the buffer.
std::uint32_t u16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
    // Widened before shifting, because a byte of 0x80 or more shifted left by 24 would not fit a
    // signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t u64(const std::uint8_t* p) { return u32(p) | (static_cast<std::uint64_t>(u32(p + 4)) << 32); }

// Where each entry's local header and data lie, read from the central directory. libzip does
// not check that entries are disjoint, so this walk does; it also refuses what it cannot follow.
// Each step returns "" when it could follow the archive, else the reason.
class Layout {
public:
    Layout(const std::uint8_t* data, std::size_t size) : _d(data), _n(size) {}

    // "" when the entries are well-formed and disjoint, else the reason.
    std::string check(std::uint64_t& entryCount) {
        Directory dir;
        if (std::string why = findDirectory(dir); !why.empty()) return why;
        std::vector<Range> ranges;
        // findDirectory has already held the count to what the directory's size allows, so a huge
        // count in the end record cannot ask for huge memory here.
        ranges.reserve(static_cast<std::size_t>(dir.count));
        std::uint64_t p = dir.offset;
        const std::uint64_t cdEnd = dir.offset + dir.size;
        for (std::uint64_t i = 0; i < dir.count; ++i) {
            Range r{};
            if (std::string why = readEntry(p, cdEnd, dir.offset, r); !why.empty()) return why;
            ranges.push_back(r);
        }
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; });
        // After sorting by start, comparing neighbours is enough: if each range begins at or after
        // the end of the one before, no two overlap. Ranges 0-80 and 80-150 pass, 0-80 and 60-150
        // are refused. Two entries sharing one local header are refused as well, even with no
        // data, since a range spans at least the 30-byte header.
        for (std::size_t i = 1; i < ranges.size(); ++i)
            if (ranges[i].begin < ranges[i - 1].end) return "entries overlap (refusing a possible zip bomb)";
        entryCount = dir.count;
        return {};
    }

private:
    struct Directory {
        std::uint64_t count = 0, size = 0, offset = 0;
    };
    // An entry from its local header to the end of its compressed data.
    struct Range {
        // end is one past the last byte, so a member may start exactly where the previous one
        // ends.
        std::uint64_t begin, end;
    };

    // The central directory from the end record (ZIP64's when the classic one is saturated).
    std::string findDirectory(Directory& dir) const {
        if (_n < 22) return "not a ZIP archive (too short)";
        std::size_t eocd = std::string::npos;
        // The end record is 22 bytes plus a comment of at most 65535, which limits how far back it
        // can start. In a 100000-byte archive the search covers offsets 99978 down to 34443.
        std::size_t lowest = _n > 22 + 65535 ? _n - 22 - 65535 : 0;
        // Goes backwards, so the last fitting record wins. The decrement happens before the body,
        // so p runs from _n - 22 down to lowest itself and the loop also ends properly when lowest
        // is 0.
        for (std::size_t p = _n - 22 + 1; p-- > lowest;) {
            // The signature could also turn up inside a comment, so the comment length read from
            // the candidate must fit in the bytes that remain.
            if (u32(_d + p) == 0x06054b50 && p + 22 + u16(_d + p + 20) <= _n) {
                eocd = p;
                break;
            }
        }
        if (eocd == std::string::npos) return "not a ZIP archive or truncated (no end of central directory)";
        dir.count = u16(_d + eocd + 10);
        dir.size = u32(_d + eocd + 12);
        dir.offset = u32(_d + eocd + 16);
        // One field at its maximum is enough to take all three from the ZIP64 record, where they
        // are 64 bits wide. Its 20-byte locator sits directly before the classic end record and
        // holds the ZIP64 record's offset at byte 8.
        if (dir.count == 0xFFFF || dir.size == 0xFFFFFFFF || dir.offset == 0xFFFFFFFF) {
            if (eocd < 20 || u32(_d + eocd - 20) != 0x07064b50) return "ZIP64 locator missing";
            std::uint64_t z = u64(_d + eocd - 20 + 8);
            // z comes from the archive, so it is compared by subtraction: z + 56 could wrap around
            // and pass. The 56 bytes cover the reads up to offset 48 + 8 below.
            if (z > _n || _n - z < 56 || u32(_d + z) != 0x06064b50) return "ZIP64 end record missing";
            dir.count = u64(_d + z + 32);
            dir.size = u64(_d + z + 40);
            dir.offset = u64(_d + z + 48);
        }
        if (dir.offset > _n || dir.size > _n - dir.offset) return "central directory outside the archive";
        // Each central entry takes at least 46 bytes.
        if (dir.count > dir.size / 46 + 1) return "entry count does not fit the central directory";
        return {};
    }

    // The central entry at p (moved past it) and where its member lies; the member must end
    // before the central directory starts at cdOffset.
    std::string readEntry(std::uint64_t& p, std::uint64_t cdEnd, std::uint64_t cdOffset, Range& range) const {
        // p starts at or before cdEnd and moves on by lengths checked against it, so this
        // subtraction cannot wrap.
        if (cdEnd - p < 46 || u32(_d + p) != 0x02014b50) return "central directory entry damaged";
        const std::uint8_t* e = _d + p;
        std::uint64_t comp = u32(e + 20), uncomp = u32(e + 24), offset = u32(e + 42);
        std::uint32_t nameLen = u16(e + 28), extraLen = u16(e + 30), commentLen = u16(e + 32);
        if (cdEnd - p - 46 < static_cast<std::uint64_t>(nameLen) + extraLen + commentLen)
            return "central directory entry damaged";
        // 0xFFFFFFFF marks a value kept in the extra field instead, which begins after the 46
        // fixed bytes and the name.
        if (uncomp == 0xFFFFFFFF || comp == 0xFFFFFFFF || offset == 0xFFFFFFFF) {
            if (std::string why = readZip64Sizes(e + 46 + nameLen, extraLen, uncomp, comp, offset); !why.empty())
                return why;
        }
        if (offset > _n || _n - offset < 30 || u32(_d + offset) != 0x04034b50) return "local header missing";
        // The local header has its own name and extra lengths, which may differ from the central
        // ones, so the start of the data is worked out from them. A header at 100 with a 5-byte
        // name and 28 extra bytes gives 100 + 30 + 5 + 28 = 163.
        std::uint64_t dataStart = offset + 30 + u16(_d + offset + 26) + u16(_d + offset + 28);
        // The first test keeps the subtraction from wrapping, and together they keep dataStart +
        // comp at or below cdOffset.
        if (dataStart > cdOffset || comp > cdOffset - dataStart) return "member data runs into the central directory";
        range = {offset, dataStart + comp};
        p += 46 + nameLen + extraLen + commentLen;
        return {};
    }

    // The saturated fields, in their fixed order, from the ZIP64 block of an entry's extra field.
    static std::string readZip64Sizes(const std::uint8_t* x, std::uint32_t extraLen, std::uint64_t& uncomp,
                                      std::uint64_t& comp, std::uint64_t& offset) {
        const std::uint8_t* xEnd = x + extraLen;
        while (xEnd - x >= 4) {
            std::uint32_t id = u16(x), len = u16(x + 2);
            // A block claiming more bytes than are left ends the search, and the entry is refused
            // for want of its ZIP64 sizes.
            if (static_cast<std::uint32_t>(xEnd - x - 4) < len) break;
            if (id == 0x0001) {
                const std::uint8_t* v = x + 4;
                const std::uint8_t* vEnd = v + len;
                // The block holds values just for the saturated fields, so v moves on only when
                // one is taken. With uncomp at 500 and the other two at 0xFFFFFFFF, the first 8
                // bytes are comp and the next 8 are offset.
                auto take = [&](std::uint64_t& field) {
                    if (field != 0xFFFFFFFF) return true;
                    if (vEnd - v < 8) return false;
                    field = u64(v);
                    v += 8;
                    return true;
                };
                if (!take(uncomp) || !take(comp) || !take(offset)) return "ZIP64 sizes damaged";
                return {};
            }
            x += 4 + len;
        }
        return "ZIP64 sizes missing";
    }

    const std::uint8_t* _d;
    std::size_t _n;
};

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// libzip's view of the bytes (checked for consistency), or null after a log line.
Archive openArchive(const std::uint8_t* data, std::size_t size, const char* src) {
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free data: the caller keeps ownership and must keep the bytes
    // alive for as long as the Archive.
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &err);
    if (!source) {
        log("ZipReader: \"%s\": %s", src, zip_error_strerror(&err));
        zip_error_fini(&err);
        return Archive(nullptr, zip_discard);
    }
    zip_t* za = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    // A failed open leaves the source with us, so it is freed here; after a successful one the
    // archive owns it, and freeing it again would be a double free.
    if (!za) {
        log("ZipReader: \"%s\": corrupt archive: %s", src, zip_error_strerror(&err));
        zip_error_fini(&err);
        zip_source_free(source);
        return Archive(nullptr, zip_discard);
    }
    zip_error_fini(&err);
    return Archive(za, zip_discard);
}

// The member's index with its sizes and method in st, or -1 after a log line. libzip must count
// the entries our own walk counted.
zip_int64_t locateMember(zip_t* za, std::uint64_t entries, const char* src, const char* member, zip_stat_t& st) {
    // If the two readers count differently, they may be following different directories in the
    // same bytes, and the overlap check would then say nothing about the entries libzip reads.
    if (static_cast<std::uint64_t>(zip_get_num_entries(za, 0)) != entries) {
        log("ZipReader: \"%s\": corrupt archive: directory disagrees with itself", src);
        return -1;
    }
    zip_int64_t index = zip_name_locate(za, member, 0);
    if (index < 0) {
        log("ZipReader: \"%s\": no member \"%s\"", src, member);
        return -1;
    }
    zip_stat_init(&st);
    // libzip flags in valid which fields it filled in, so size, compressed size and method must
    // all be flagged before entryIsReadable relies on them.
    if (zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
        (st.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD)) !=
            (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD)) {
        log("ZipReader: \"%s\": cannot read the entry of \"%s\"", src, member);
        return -1;
    }
    return index;
}

// False after a log line when the entry is encrypted, uses another method, is over the cap or
// declares sizes that cannot be.
bool entryIsReadable(const zip_stat_t& st, std::size_t cap, const char* src, const char* member) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        log("ZipReader: \"%s\": member \"%s\" is encrypted", src, member);
        return false;
    }
    if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) {
        log("ZipReader: \"%s\": member \"%s\" uses unsupported compression method %d", src, member,
            static_cast<int>(st.comp_method));
        return false;
    }
    // Judged on the declared size while no buffer exists yet; inflateMember then holds the real
    // data to that size.
    if (st.size > cap) {
        log("ZipReader: \"%s\": member \"%s\" is %llu bytes, over the cap of %zu", src, member,
            static_cast<unsigned long long>(st.size), cap);
        return false;
    }
    // Deflate cannot expand by more than about 1032:1; a larger claim is a forged entry.
    bool sizesAgree = st.comp_method == ZIP_CM_STORE ? st.size == st.comp_size : st.size <= st.comp_size * 1032 + 1024;
    // A deflated member of 100 bytes may declare up to 100 * 1032 + 1024 = 104224 bytes; a stored
    // one must declare equal sizes.
    if (!sizesAgree) {
        log("ZipReader: \"%s\": member \"%s\" declares sizes that cannot be (%llu from %llu)", src, member,
            static_cast<unsigned long long>(st.size), static_cast<unsigned long long>(st.comp_size));
        return false;
    }
    return true;
}

// Exactly size bytes of the member (CRC checked by libzip), or nullopt after a log line. A byte
// past the declared size is read into a spill slot only to be refused.
std::optional<std::vector<std::uint8_t>> inflateMember(zip_t* za, zip_int64_t index, std::size_t size, const char* src,
                                                       const char* member) {
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
    if (!f) {
        log("ZipReader: \"%s\": cannot open member \"%s\": %s", src, member, zip_strerror(za));
        return std::nullopt;
    }
    std::vector<std::uint8_t> out(size);
    std::size_t total = 0;
    bool ok = true;
    for (;;) {
        std::uint8_t spill[1];
        // Once out is full, reading goes on into spill until libzip reports the end. That shows
        // whether there is more data than declared, and reaching the end lets libzip compare the
        // CRC. An empty member starts with spill, so zip_fread is not asked for zero bytes.
        std::uint8_t* dst = total < out.size() ? out.data() + total : spill;
        std::size_t room = total < out.size() ? out.size() - total : sizeof spill;
        zip_int64_t n = zip_fread(f, dst, room);
        if (n < 0) {
            log("ZipReader: \"%s\": cannot read member \"%s\": %s", src, member, zip_file_strerror(f));
            ok = false;
            break;
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
        if (total > out.size()) {
            log("ZipReader: \"%s\": member \"%s\" is longer than it declares", src, member);
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    // ok is tested first so that a read that has already failed does not log a second line.
    if (ok && total != out.size()) {
        log("ZipReader: \"%s\": member \"%s\" is shorter than it declares", src, member);
        ok = false;
    }
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ZipReader::readMember(const std::string& archivePath,
                                                               const std::string& memberName, std::size_t cap) {
    int fd = ::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("ZipReader: cannot open \"%s\": %s", archivePath.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // Asked of the open descriptor rather than the path, so type and size describe the same file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        log("ZipReader: \"%s\" is not a regular file", archivePath.c_str());
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(st.st_size) > kMaxArchiveSize) {
        ::close(fd);
        log("ZipReader: \"%s\" is %lld bytes, over the archive limit of %zu", archivePath.c_str(),
            static_cast<long long>(st.st_size), kMaxArchiveSize);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // read may return less than asked, so this repeats until the size from fstat is reached. An
    // interrupted call is retried; an error or an early end of file leaves got short, which the
    // check after the loop turns into a failure.
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got != bytes.size()) {
        log("ZipReader: cannot read \"%s\"", archivePath.c_str());
        return std::nullopt;
    }
    return readMemberFromMemory(bytes.data(), bytes.size(), memberName, cap, archivePath);
}

std::optional<std::vector<std::uint8_t>> ZipReader::readMemberFromMemory(const std::uint8_t* data, std::size_t size,
                                                                         const std::string& memberName, std::size_t cap,
                                                                         const std::string& sourceName) {
    const char* src = sourceName.c_str();
    const char* member = memberName.c_str();
    // libzip takes the name as a C string, so a zero byte inside would cut it short and the
    // shorter name could match a different member.
    if (memberName.empty() || memberName.find('\0') != std::string::npos) {
        log("ZipReader: \"%s\": invalid member name", src);
        return std::nullopt;
    }
    std::uint64_t entries = 0;
    if (std::string why = Layout(data, size).check(entries); !why.empty()) {
        log("ZipReader: \"%s\": %s", src, why.c_str());
        return std::nullopt;
    }
    Archive za = openArchive(data, size, src);
    if (!za) return std::nullopt;
    zip_stat_t st;
    zip_int64_t index = locateMember(za.get(), entries, src, member, st);
    // st is filled in only when locateMember succeeds, so index has to be tested first.
    if (index < 0 || !entryIsReadable(st, cap, src, member)) return std::nullopt;
    return inflateMember(za.get(), index, static_cast<std::size_t>(st.size), src, member);
}

// Takes the same opening steps as readMemberFromMemory but stops before any member is inflated, so
// true says nothing about a member's CRC, method, encryption or size against a cap.
bool ZipReader::isReadableArchive(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
    std::uint64_t entries = 0;
    if (std::string why = Layout(data, size).check(entries); !why.empty()) {
        log("ZipReader: \"%s\": %s", sourceName.c_str(), why.c_str());
        return false;
    }
    Archive za = openArchive(data, size, sourceName.c_str());
    if (!za) return false;
    if (static_cast<std::uint64_t>(zip_get_num_entries(za.get(), 0)) != entries) {
        log("ZipReader: \"%s\": corrupt archive: directory disagrees with itself", sourceName.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
