// A small ZIP writer for test fixtures: members stored or deflated (zlib), written in order with
// a central directory, so a test states its archive next to what it checks. It writes what it is
// told: cutting the bytes, lying about sizes and so on is left to the test.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class ZipWriter {
public:
    enum class Method { Stored, Deflate };

    ZipWriter& add(const std::string& name, const std::string& data, Method method = Method::Deflate) {
        return add(name, std::vector<std::uint8_t>(data.begin(), data.end()), method);
    }
    ZipWriter& add(const std::string& name, const std::vector<std::uint8_t>& data, Method method = Method::Deflate) {
        Entry e{name, static_cast<std::uint32_t>(_out.size()),
                0,    static_cast<std::uint32_t>(data.size()),
                0,    static_cast<std::uint16_t>(method == Method::Deflate ? 8 : 0)};
        e.crc = static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
        std::vector<std::uint8_t> body = method == Method::Deflate ? deflated(data) : data;
        e.compressed = static_cast<std::uint32_t>(body.size());
        put({{4, 0x04034b50}});
        putEntryFields(e);
        _out.insert(_out.end(), name.begin(), name.end());
        _out.insert(_out.end(), body.begin(), body.end());
        _entries.push_back(e);
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        ZipWriter copy = *this;
        return copy.finish();
    }
    std::string text() const {
        std::vector<std::uint8_t> b = bytes();
        return std::string(b.begin(), b.end());
    }

private:
    struct Entry {
        std::string name;
        std::uint32_t offset, crc, size, compressed;
        std::uint16_t method;
    };

    std::vector<std::uint8_t> finish() {
        const auto cdStart = static_cast<std::uint32_t>(_out.size());
        for (const Entry& e : _entries) {
            put({{4, 0x02014b50}, {2, 20}});  // version made by
            putEntryFields(e);
            // Comment length, disk, internal and external attributes, the local header's offset.
            put({{2, 0}, {2, 0}, {2, 0}, {4, 0}, {4, e.offset}});
            _out.insert(_out.end(), e.name.begin(), e.name.end());
        }
        const auto cdSize = static_cast<std::uint32_t>(_out.size()) - cdStart;
        const auto n = static_cast<std::uint32_t>(_entries.size());
        put({{4, 0x06054b50}, {2, 0}, {2, 0}, {2, n}, {2, n}, {4, cdSize}, {4, cdStart}, {2, 0}});
        return _out;
    }
    static std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& data) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())) + 16);
        z.next_in = const_cast<Bytef*>(data.data());
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }
    // What the local header and the central directory both say of a member, in the same order:
    // version needed, flags, method, time, date, CRC, compressed and real size, name and extra
    // field lengths.
    void putEntryFields(const Entry& e) {
        put({{2, 20},
             {2, 0},
             {2, e.method},
             {2, 0},
             {2, 0},
             {4, e.crc},
             {4, e.compressed},
             {4, e.size},
             {2, static_cast<std::uint32_t>(e.name.size())},
             {2, 0}});
    }
    // Little-endian fields, each its width in bytes and its value.
    void put(std::initializer_list<std::pair<int, std::uint32_t>> fields) {
        for (auto [width, value] : fields)
            for (int i = 0; i < width; ++i) _out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> _out;
    std::vector<Entry> _entries;
};

}  // namespace testsupport
