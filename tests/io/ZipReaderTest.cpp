/*
 * Checks reading single members out of ZIP archives and telling a whole archive from a broken one,
 * against archives built with the zip command and Python's zipfile. The suite setup builds them
 * once in a shared temporary folder; the tests find them there by file name, and one test adds
 * damaged copies beside them. A refused read is expected to give no bytes and one log line naming
 * the archive. The setup runs shell commands, so zip and python3 must be on the PATH.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/base/Log.h"
#include "engine/io/ZipReader.h"

using engine::LogCapture;
using engine::ZipReader;
using testing_io::TempDir;

namespace {

std::string text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : "<none>";
}

// Archives made by other tools, built once for the suite.
class ZipReaderTest : public ::testing::Test {
protected:
    // The folder is created first, so that the teardown has something to delete even when an
    // ASSERT below returns early.
    static void SetUpTestSuite() {
        dir = new TempDir();
        dir->write("src/TeamAdsEn/TeamAdsEnText.plist", "<plist><array/></plist>\n");
        // The size matters to a later test: 5000 bytes pass under the default cap and fail under a
        // cap of 4999.
        dir->write("src/a.txt", std::string(5000, 'a'));
        dir->write("src/empty.txt", "");
        std::string src = dir->file("src");
        // The cd makes zip store names relative to src, so the member is called "a.txt" and not by
        // its full path.
        ASSERT_EQ(
            testing_io::run("cd " + src + " && zip -q -r " + dir->file("deflate.zip") + " TeamAdsEn a.txt empty.txt"),
            0);
        // The -0 stores the bytes uncompressed, which covers the read path without inflating.
        ASSERT_EQ(testing_io::run("cd " + src + " && zip -q -0 " + dir->file("stored.zip") + " a.txt"), 0);
        // Any password would do: the test only needs the entry to be marked as encrypted.
        ASSERT_EQ(testing_io::run("cd " + src + " && zip -q -P secret " + dir->file("encrypted.zip") + " a.txt"), 0);
        // The forged archives patch header fields by offset. In overlap.zip only the directory is
        // doubled, so both names keep the same local header offset. In liar.zip the uncompressed
        // size is changed in the local header (at 22) and in the directory entry (at 24), so the
        // two agree with each other but not with the data. A full ZIP64 block here has id 1 and 24
        // bytes, three 8-byte values; the short one has 8 bytes, so the compressed size and the
        // offset are absent.
        std::string py = dir->write("make.py", R"PY(
import io, struct, sys, zipfile
d = sys.argv[1]
with zipfile.ZipFile(d + '/python.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('ねこ/名前.txt', 'nyaa')
    z.writestr('../evil.txt', 'not a path')
    z.writestr('TeamAdsEn/x.png', b'\x89PNG\r\n\x1a\n' + bytes(range(256)))
# A deflate bomb: 64 MiB of zeros in about 64 KiB.
with zipfile.ZipFile(d + '/bomb.zip', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('zeros.bin', bytes(64 << 20))
# Two names pointing at one compressed body.
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('a.txt', 'A' * 100000)
data = buf.getvalue()
eocd = data.rfind(b'PK\x05\x06')
cd_size, cd_off = struct.unpack('<II', data[eocd + 12:eocd + 20])
cd = data[cd_off:cd_off + cd_size]
newcd = cd + cd.replace(b'a.txt', b'b.txt')
tail = bytearray(data[eocd:])
struct.pack_into('<HHI', tail, 8, 2, 2, len(newcd))
open(d + '/overlap.zip', 'wb').write(data[:cd_off] + newcd + bytes(tail))
# An entry that declares 1000 bytes but inflates to 100000.
lh = bytearray(data)
struct.pack_into('<I', lh, 22, 1000)
struct.pack_into('<I', lh, cd_off + 24, 1000)
open(d + '/liar.zip', 'wb').write(bytes(lh))
# ZIP64: the entry's sizes and offset in its extra block, the directory found through the ZIP64
# end record; then the same entry with a block too short, and with none.
buf = io.BytesIO()
with zipfile.ZipFile(buf, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('a.txt', 'A' * 1000)
data = buf.getvalue()
eocd = data.rfind(b'PK\x05\x06')
cd_size, cd_off = struct.unpack('<II', data[eocd + 12:eocd + 20])
e = data[cd_off:cd_off + cd_size]
comp, uncomp = struct.unpack('<II', e[20:28])
offset = struct.unpack('<I', e[42:46])[0]
name_len, extra_len = struct.unpack('<HH', e[28:32])
def zip64_entry(block):
    head = bytearray(e[:46])
    struct.pack_into('<II', head, 20, 0xFFFFFFFF, 0xFFFFFFFF)
    struct.pack_into('<H', head, 30, extra_len + len(block))
    struct.pack_into('<I', head, 42, 0xFFFFFFFF)
    cut = 46 + name_len + extra_len
    return bytes(head) + e[46:cut] + block + e[cut:]
def zip64_archive(cd):
    record = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, 1, 1, len(cd), cd_off)
    locator = struct.pack('<IIQI', 0x07064b50, 0, cd_off + len(cd), 1)
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return data[:cd_off] + cd + record + locator + end
open(d + '/zip64.zip', 'wb').write(zip64_archive(zip64_entry(struct.pack('<HHQQQ', 1, 24, uncomp, comp, offset))))
open(d + '/zip64-short.zip', 'wb').write(zip64_archive(zip64_entry(struct.pack('<HHQ', 1, 8, uncomp))))
open(d + '/zip64-none.zip', 'wb').write(zip64_archive(zip64_entry(b'')))
)PY");
        // The script takes the output folder as its only argument and writes its archives next to
        // those made by zip.
        ASSERT_EQ(testing_io::run("python3 " + py + " " + dir->path()), 0);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // A plain pointer, because the folder must last from suite setup to suite teardown, across the
    // separate fixture object made for each test.
    static TempDir* dir;
};
TempDir* ZipReaderTest::dir = nullptr;

TEST_F(ZipReaderTest, ReadsMembersWrittenByZipAndPython) {
    EXPECT_EQ(text(ZipReader::readMember(dir->file("deflate.zip"), "TeamAdsEn/TeamAdsEnText.plist")),
              "<plist><array/></plist>\n");
    EXPECT_EQ(text(ZipReader::readMember(dir->file("deflate.zip"), "a.txt")), std::string(5000, 'a'));
    // An empty member is a successful read, so presence and emptiness are checked separately; the
    // ASSERT also guards the dereference after it.
    auto empty = ZipReader::readMember(dir->file("deflate.zip"), "empty.txt");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(text(ZipReader::readMember(dir->file("stored.zip"), "a.txt")), std::string(5000, 'a'));
    EXPECT_EQ(text(ZipReader::readMember(dir->file("python.zip"), "ねこ/名前.txt")), "nyaa");
    auto png = ZipReader::readMember(dir->file("python.zip"), "TeamAdsEn/x.png");
    ASSERT_TRUE(png.has_value());
    // Eight signature bytes plus each byte value from 0 to 255. The last one sits at index 263 and
    // must be 255, which shows that zeros, line ends and high bytes come through unchanged.
    EXPECT_EQ(png->size(), 8u + 256u);
    EXPECT_EQ((*png)[8 + 255], 255);
    EXPECT_EQ(text(ZipReader::readMember(dir->file("zip64.zip"), "a.txt")), std::string(1000, 'A'));
}

// One table of refusals, from a missing file to damaged ZIP64 sizes. Each must give no value and
// exactly one line, and that line must contain both the expected reason and the archive's path.
TEST_F(ZipReaderTest, BadArchivesAndMembersGiveNothingAndOneLine) {
    std::string whole = dir->read("deflate.zip");
    // The end record and the directory sit at the tail of a ZIP, so half a file has lost the part
    // a reader starts from.
    std::string truncated = dir->write("truncated.zip", whole.substr(0, whole.size() / 2));
    // Flip bytes inside a.txt's compressed data so the CRC fails.
    std::string damaged = whole;
    // The name follows the 30 fixed bytes of a local header, and local headers come before the
    // directory, so the first match minus 30 is where a.txt's header begins.
    std::size_t header = damaged.find("a.txt") - 30;
    // Reads a little-endian 16-bit field: bytes 05 00 give 5, the length of "a.txt". The casts to
    // unsigned char stop bytes from 0x80 up from turning negative.
    auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(damaged[at]) |
                                        static_cast<unsigned char>(damaged[at + 1]) << 8);
    };
    // The name length is at offset 26 and the extra field length at 28. The extra field has to be
    // read from the header, since zip may write one of its own there.
    std::size_t data = header + 30 + u16(header + 26) + u16(header + 28);
    // Ten bytes change, from the third to the twelfth of the compressed data. XOR with a nonzero
    // value alters each of them whatever it held, and the headers stay intact.
    for (std::size_t i = data + 2; i < data + 12; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x55);
    std::string corrupt = dir->write("corrupt.zip", damaged);
    std::string notZip = dir->write("not.zip", "this is not an archive at all, just some text");

    struct Case {
        std::string archive, member;
        std::size_t cap;
        std::string log;
    };
    // Names are matched exactly, so "A.TXT" does not find "a.txt". The cap of 4999 is one byte
    // below the member's 5000. Both names in overlap.zip are refused, not just the second one. For
    // corrupt.zip and liar.zip only the member name is expected in the line, which leaves open the
    // step that notices the damage.
    const Case cases[] = {
        {dir->file("absent.zip"), "a.txt", ZipReader::kDefaultMemberCap, "cannot open"},
        {dir->path(), "a.txt", ZipReader::kDefaultMemberCap, "not a regular file"},
        {dir->file("deflate.zip"), "nope.txt", ZipReader::kDefaultMemberCap, "no member \"nope.txt\""},
        {dir->file("deflate.zip"), "A.TXT", ZipReader::kDefaultMemberCap, "no member \"A.TXT\""},
        {dir->file("deflate.zip"), "", ZipReader::kDefaultMemberCap, "invalid member name"},
        {truncated, "a.txt", ZipReader::kDefaultMemberCap, "truncated"},
        {notZip, "a.txt", ZipReader::kDefaultMemberCap, "not a ZIP archive"},
        {corrupt, "a.txt", ZipReader::kDefaultMemberCap, "a.txt"},
        {dir->file("deflate.zip"), "a.txt", 4999, "over the cap of 4999"},
        {dir->file("bomb.zip"), "zeros.bin", ZipReader::kDefaultMemberCap, "over the cap"},
        {dir->file("overlap.zip"), "a.txt", ZipReader::kDefaultMemberCap, "entries overlap"},
        {dir->file("overlap.zip"), "b.txt", ZipReader::kDefaultMemberCap, "entries overlap"},
        {dir->file("liar.zip"), "a.txt", ZipReader::kDefaultMemberCap, "a.txt"},
        {dir->file("encrypted.zip"), "a.txt", ZipReader::kDefaultMemberCap, "encrypted"},
        {dir->file("zip64-short.zip"), "a.txt", ZipReader::kDefaultMemberCap, "ZIP64 sizes damaged"},
        {dir->file("zip64-none.zip"), "a.txt", ZipReader::kDefaultMemberCap, "ZIP64 sizes missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archive + " / " + c.member);
        // Made anew for each case, before the read, so that the count below covers this case
        // alone.
        LogCapture logs;
        auto bytes = ZipReader::readMember(c.archive, c.member, c.cap);
        EXPECT_FALSE(bytes.has_value());
        // Has to be an ASSERT, since the checks after it index the first line.
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_NE(logs.lines()[0].find(c.log), std::string::npos) << logs.lines()[0];
        EXPECT_NE(logs.lines()[0].find(c.archive), std::string::npos) << logs.lines()[0];
    }
}

// Checks archives held in memory, before any member is asked for. The name "body.zip" is only a
// label, which a refusal must repeat in its log line.
TEST_F(ZipReaderTest, WholeArchivesTellThemselvesFromCutOrForgedOnes) {
    std::string whole = dir->read("deflate.zip");
    struct Case {
        std::string what, bytes;
        bool readable;
    } cases[] = {
        {"made by zip", whole, true},
        {"made by python", dir->read("python.zip"), true},
        {"a member bomb (refused only when the member is read)", dir->read("bomb.zip"), true},
        {"ZIP64", dir->read("zip64.zip"), true},
        {"cut in half", whole.substr(0, whole.size() / 2), false},
        {"cut before its last byte", whole.substr(0, whole.size() - 1), false},
        {"no archive", "<html>sign in</html>", false},
        {"empty", "", false},
        {"overlapping entries", dir->read("overlap.zip"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture logs;
        // The string owns the bytes and outlives the call. For the empty case the pointer is still
        // valid and the size is 0.
        const auto* data = reinterpret_cast<const std::uint8_t*>(c.bytes.data());
        EXPECT_EQ(ZipReader::isReadableArchive(data, c.bytes.size(), "body.zip"), c.readable);
        // An accepted archive must stay silent, so a log line always means a refusal here.
        EXPECT_EQ(logs.lines().size(), c.readable ? 0u : 1u);
        if (!c.readable && !logs.lines().empty()) { EXPECT_NE(logs.lines()[0].find("body.zip"), std::string::npos); }
    }
}

TEST_F(ZipReaderTest, NamesFromTheArchiveAreNeverPaths) {
    // Counts the entries at the top of the folder, so that a file written there by a read would
    // show up in the comparison at the end.
    auto before = std::distance(std::filesystem::directory_iterator(dir->path()), {});
    EXPECT_EQ(text(ZipReader::readMember(dir->file("python.zip"), "../evil.txt")), "not a path");
    EXPECT_FALSE(ZipReader::readMember(dir->file("python.zip"), "evil.txt").has_value());  // no normalising
    // The folder's parent is where "../evil.txt" would land if the name were joined to the folder
    // and written out.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir->path()).parent_path() / "evil.txt"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir->path()), {}), before);
}

}  // namespace
