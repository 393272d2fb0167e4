// The sizes a picture's header declares, read before anything is decoded: PNG and JPEG as the
// asset build writes them, and headers cut short or forged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/BuildSettings.h"
#include "engine/render/Image.h"

namespace {

// A file that cannot be opened gives an empty vector, because the iterator is at its end from the
// start.
std::vector<std::uint8_t> built(const std::string& name) {
    std::ifstream in(engine::builtResourceDir() + "/" + name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageSize, DeclaredSizesOfPngAndJpeg) {
    struct Case {
        const char* name;
        int w, h;
    } cases[] = {{"splash.jpg", 640, 1386}, {"ccbResources/Dialog/dialog_back_img.png", 560, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes = built(c.name);
        ASSERT_FALSE(bytes.empty());
        int w = 0, h = 0;
        ASSERT_TRUE(engine::Image::readDeclaredSize(bytes, w, h));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

TEST(ImageSize, CutOrForgedHeadersDeclareNothingOrWhatTheySay) {
    std::vector<std::uint8_t> png = built("ccbResources/Dialog/dialog_back_img.png");
    std::vector<std::uint8_t> jpg = built("splash.jpg");
    // The header used below is the first 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height.
    ASSERT_GT(png.size(), 24u);
    std::vector<std::uint8_t> huge(png.begin(), png.begin() + 24);
    // Sizes are stored high byte first, so 0x4E20 is 78 * 256 + 32 = 20000. The two upper bytes of
    // each stay as built, zero for a picture of 560 x 440.
    huge[18] = 0x4E, huge[19] = 0x20, huge[22] = 0x4E, huge[23] = 0x20;  // 20000 x 20000
    std::vector<std::uint8_t> negative = huge;
    // The width becomes 0x80004E20, which would turn negative in a signed 32-bit int.
    negative[16] = 0x80;  // over 2^31: no valid PNG says that
    std::vector<std::uint8_t> noIhdr = huge;
    // Byte 12 is the first letter of the chunk type; the sizes behind it are intact, so the
    // refusal must come from the name.
    noIhdr[12] = 'X';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool declared;
        int w, h;
    } cases[] = {
        {"a PNG header alone", huge, true, 20000, 20000},
        {"a PNG cut before its sizes", std::vector<std::uint8_t>(png.begin(), png.begin() + 20), false, 0, 0},
        {"a PNG size over 2^31", negative, false, 0, 0},
        {"a PNG without IHDR first", noIhdr, false, 0, 0},
        {"a JPEG cut before its frame", std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 20), false, 0, 0},
        {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
        {"a JPEG start and a zero length", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        EXPECT_EQ(engine::Image::readDeclaredSize(c.bytes, w, h), c.declared);
        // After a refusal w and h are not compared, so the return value alone tells whether they
        // mean anything.
        if (c.declared) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        }
    }
}

}  // namespace
