/*
 * Runs the file layer against a temporary folder tree: lookup along the search paths, refusal of
 * names outside the allowed folders, empty results on failure, byte-exact reads, replacing writes
 * and property lists. FileUtils is one instance shared by the whole process, so the fixture points
 * it at folders under its own TempDir before a test body and puts the search paths back
 * afterwards. Tests lay out files mostly through the TempDir and read them through FileUtils.
 * Where a failure is expected, a LogCapture created before the call collects the text to check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "ValuePrint.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

using engine::FileUtils;
using engine::LogCapture;
using testing_io::TempDir;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // Must read the current search paths before replacing them, or TearDown would have nothing to
    // put back. The order given here matters: "first" is searched before "second".
    void SetUp() override {
        _saved = files().getSearchPaths();
        files().setSearchPaths({root.path() + "/first", root.path() + "/second"});
        files().setWritablePath(root.path() + "/data");
    }
    // The FileUtils instance outlives the fixture, so folders of this test left in it would leak
    // into the next one.
    void TearDown() override {
        files().setSearchPaths(_saved);
        files().setWritablePath("");
    }
    static FileUtils& files() { return FileUtils::getInstance(); }

    TempDir root;

private:
    std::vector<std::string> _saved;
};

// a.txt lies in both roots and the earlier one wins; b.txt falls through to the second. c.txt is
// invisible until its folder is added at the end of the list.
TEST_F(FileUtilsTest, SearchPathsInOrderAndAppended) {
    root.write("first/a.txt", "from first");
    root.write("second/a.txt", "from second");
    root.write("second/b.txt", "only second");
    root.write("third/c.txt", "third");
    EXPECT_EQ(files().getStringFromFile("a.txt"), "from first");
    EXPECT_EQ(files().getStringFromFile("b.txt"), "only second");
    EXPECT_FALSE(files().isFileExist("c.txt"));
    files().addSearchPath(root.path() + "/third");
    // A path is stored with a trailing slash even when it was given without one.
    EXPECT_EQ(files().getSearchPaths().back(), root.path() + "/third/");
    EXPECT_EQ(files().fullPathForFilename("c.txt"), root.path() + "/third/c.txt");
}

TEST_F(FileUtilsTest, NamesOutsideTheRootsAreRefused) {
    root.write("first/sub/ok.txt", "ok");
    // This file really exists just above the roots, so an empty result below comes from the
    // refusal and not from a missing file.
    root.write("secret.txt", "secret");
    root.write("data/saved.txt", "saved");
    struct Case {
        std::string name;
        std::string log;
    };
    // "sub/../../secret.txt" would climb from first/sub to the folder above the roots. The last
    // name needs its explicit length of 7, since a plain literal would end at the NUL and become
    // "ok".
    const Case refused[] = {
        {"../secret.txt", "\"..\" is not allowed"},
        {"sub/../../secret.txt", "\"..\" is not allowed"},
        {"..", "\"..\" is not allowed"},
        {root.path() + "/secret.txt", "outside the resource folders"},
        {"/etc/passwd", "outside the resource folders"},
        {std::string("ok\0.txt", 7), "NUL byte"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each name, so a line logged for an earlier case cannot satisfy this
        // one.
        LogCapture logs;
        EXPECT_EQ(files().fullPathForFilename(c.name), "");
        EXPECT_EQ(files().getStringFromFile(c.name), "");
        EXPECT_FALSE(files().isFileExist(c.name));
        EXPECT_TRUE(logs.contains(c.log)) << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
    // Absolute names inside a root or the writable folder, and dots that are not "..", are fine.
    EXPECT_EQ(files().getStringFromFile(root.path() + "/first/sub/ok.txt"), "ok");
    EXPECT_EQ(files().getStringFromFile(files().getWritablePath() + "saved.txt"), "saved");
    root.write("first/..hidden/x.txt", "dots");
    EXPECT_EQ(files().getStringFromFile("..hidden/x.txt"), "dots");
}

TEST_F(FileUtilsTest, MissingFilesGiveEmptyResultsAndOneLine) {
    // Writing x inside it is what makes "folder" a directory within a search path.
    root.write("first/folder/x", "");
    LogCapture logs;
    EXPECT_EQ(files().fullPathForFilename("nope.plist"), "");
    EXPECT_TRUE(logs.contains("\"nope.plist\" not found"));
    EXPECT_TRUE(files().getDataFromFile("folder").empty());  // a folder is not a file
    EXPECT_TRUE(files().getValueMapFromFile("nope.plist").empty());
    logs.clear();
    EXPECT_FALSE(files().isFileExist("nope.plist"));
    EXPECT_EQ(logs.lines().size(), 0u);  // a query is not an error
}

TEST_F(FileUtilsTest, ReadsAreBinarySafe) {
    // Six bytes: a, NUL, b, CR, LF and 0xff. A read that stopped at the NUL would return one byte,
    // and one that translated line ends would drop the CR.
    std::string bytes("a\0b\r\n\xff", 6);
    root.write("first/bin.dat", bytes);
    EXPECT_EQ(files().getStringFromFile("bin.dat"), bytes);
    auto data = files().getDataFromFile("bin.dat");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedWithTrailingSlash) {
    files().setWritablePath(root.path() + "/deep/er");
    std::string w = files().getWritablePath();
    EXPECT_EQ(w, root.path() + "/deep/er/");
    EXPECT_TRUE(std::filesystem::is_directory(w));

    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // setenv may invalidate the pointer getenv returned, so the text is copied first; afterwards
    // oldXdg only tells whether the variable was set at all.
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", (root.path() + "/xdg").c_str(), 1);
    files().setWritablePath("");
    EXPECT_EQ(files().getWritablePath(), root.path() + "/xdg/orvane/");
    EXPECT_TRUE(std::filesystem::is_directory(root.path() + "/xdg/orvane"));
    if (oldXdg) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, WritesAreAtomicAndLeaveNothingBehindOnFailure) {
    // Lies directly in the temporary root, so the later scan of that folder would see a leftover
    // beside it.
    std::string target = root.file("out.txt");
    ASSERT_TRUE(files().writeStringToFile("first", target));
    ASSERT_TRUE(files().writeStringToFile("second", target));
    EXPECT_EQ(root.read("out.txt"), "second");

    LogCapture logs;
    // A write does not create missing parent folders; it fails.
    EXPECT_FALSE(files().writeStringToFile("x", root.file("missing-folder/out.txt")));
    EXPECT_TRUE(logs.contains("cannot write"));
    std::filesystem::create_directories(root.file("adir/inner"));
    EXPECT_FALSE(files().writeStringToFile("x", root.file("adir")));  // cannot replace a folder
    EXPECT_TRUE(std::filesystem::is_directory(root.file("adir/inner")));
    // The scan is not recursive, which is enough: out.txt and adir both sit at this level.
    for (const auto& e : std::filesystem::directory_iterator(root.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    EXPECT_EQ(root.read("out.txt"), "second");

    EXPECT_TRUE(files().removeFile(target));
    EXPECT_FALSE(std::filesystem::exists(target));
    // Success means that the file is absent, not that this call deleted it.
    EXPECT_TRUE(files().removeFile(target));  // already gone
}

TEST_F(FileUtilsTest, PropertyListFilesRoundTripAndCheckTheirRoot) {
    // The writes below go through FileUtils, which fails on a missing parent folder, and nothing
    // else has created "first" in this test.
    std::filesystem::create_directories(root.file("first"));
    engine::ValueMap map{{"name", engine::Value("ねこ")}, {"n", engine::Value(3)}};
    ASSERT_TRUE(files().writeValueMapToFile(map, root.file("first/m.plist")));
    engine::ValueVector list{engine::Value(true), engine::Value("x")};
    ASSERT_TRUE(files().writeValueVectorToFile(list, root.file("first/l.plist")));
    // Wrapping both sides in Value compares the whole trees at once, types included.
    EXPECT_EQ(engine::Value(files().getValueMapFromFile("m.plist")), engine::Value(map));
    EXPECT_EQ(engine::Value(files().getValueVectorFromFile("l.plist")), engine::Value(list));

    LogCapture logs;
    // Both files are valid property lists, but each is read as the other's kind. The reader
    // returns an empty container and logs the file, the line and both tags.
    EXPECT_TRUE(files().getValueMapFromFile("l.plist").empty());
    EXPECT_TRUE(logs.contains("l.plist:1: expected a <dict> root, got <array>"));
    EXPECT_TRUE(files().getValueVectorFromFile("m.plist").empty());
    EXPECT_TRUE(logs.contains("m.plist:1: expected an <array> root, got <dict>"));
}

}  // namespace
