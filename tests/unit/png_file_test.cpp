/*
 * Checks writePng and readPng against each other and against files made by libpng itself. Pictures
 * from variedPicture go to disk through writePng and come back through readPng, and the pixels
 * must match exactly. Failure tests pass wrong sizes, blocked paths or damaged bytes, then check
 * both the reported result and what remains in the folder. The fixture empties that folder before
 * each test, so a count of its entries reveals a forgotten temporary file.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/png_file.hpp"

namespace orb {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string and no error, so callers check the size
// before they rely on the content.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream closes on return, so the bytes are in the file before readPng opens it; opening also
// cuts off whatever an earlier case wrote.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A picture with every kind of alpha the game uses, including colour under zero alpha,
// which straight-alpha storage must keep.
ImageFrame variedPicture(int width, int height) {
    ImageFrame frame(width, height);
    const unsigned alphas[] = {0, 1, 127, 128, 254, 255};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned i = unsigned(y * width + x);
            // Pixel 7 gets 259, 178, 343 and alpha 1. From i = 24 the second value drops below
            // zero and wraps, which unsigned arithmetic defines. Tests compare finished Pixel
            // values, so the exact colours do not matter, but a picture needs six pixels to show
            // every alpha.
            frame.at(x, y) = makePixel(i * 37u, 255u - i * 11u, (i * i) * 7u, alphas[i % 6]);
        }
    }
    return frame;
}

// Each test works in its own empty folder so tests can run side by side.
class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(ORBIVANE_TEST_SCRATCH) /
                  (std::string("orbivane_png_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An aborted run skips TearDown, and its leftovers would upset the entry counts.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string pathOf(const std::string& name) const { return (folder_ / name).string(); }
    // Counts the top level only, so a folder is one entry whatever it holds.
    std::size_t entriesInFolder() const {
        return std::size_t(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(PngFileTest, RoundTripKeepsEveryChannelExactly) {
    // Unequal sides expose a swap of width and height.
    const ImageFrame picture = variedPicture(7, 5);
    const std::string path = pathOf("round.png");
    ASSERT_TRUE(writePng(path, picture.width, picture.height, picture.pixels));

    const std::optional<ImageFrame> back = readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->pixels, picture.pixels);
    EXPECT_EQ(entriesInFolder(), 1u) << "temporary file left beside the picture";
}

TEST_F(PngFileTest, OnePixelAndOneRowPicturesRoundTrip) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{9, 1}, std::pair{1, 9}}) {
        const ImageFrame picture = variedPicture(width, height);
        // The name is the same on every pass, so the second and third pictures also replace an
        // existing file.
        const std::string path = pathOf("thin.png");
        ASSERT_TRUE(writePng(path, width, height, picture.pixels));
        const std::optional<ImageFrame> back = readPng(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->width, width);
        EXPECT_EQ(back->pixels, picture.pixels);
    }
}

TEST_F(PngFileTest, SamePixelsGiveIdenticalBytesWithoutTimeStamp) {
    const ImageFrame picture = variedPicture(16, 16);
    ASSERT_TRUE(writePng(pathOf("first.png"), 16, 16, picture.pixels));
    ASSERT_TRUE(writePng(pathOf("second.png"), 16, 16, picture.pixels));
    const std::string first = readBytes(pathOf("first.png"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readBytes(pathOf("second.png")));
    // tIME is the PNG chunk for the modification time. Two quick writes can fall in the same
    // second and still match, so the byte comparison alone could miss it.
    EXPECT_EQ(first.find("tIME"), std::string::npos);
}

TEST_F(PngFileTest, WritingOverAnExistingPictureReplacesIt) {
    const std::string path = pathOf("replace.png");
    ASSERT_TRUE(writePng(path, 2, 1, {makePixel(1, 2, 3), makePixel(4, 5, 6)}));
    const std::vector<Pixel> newer = {makePixel(9, 8, 7, 6)};
    ASSERT_TRUE(writePng(path, 1, 1, newer));
    const std::optional<ImageFrame> back = readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, newer);
    EXPECT_EQ(entriesInFolder(), 1u);
}

TEST_F(PngFileTest, WritingIntoAMissingFolderFailsAndCreatesNothing) {
    const fs::path missing = folder_ / "missing";
    EXPECT_FALSE(writePng((missing / "shot.png").string(), 1, 1, {makePixel(1, 2, 3)}));
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(entriesInFolder(), 0u);
}

// The picture is fully written under the temporary name before the rename fails here,
// so this checks the temporary file is cleaned up.
TEST_F(PngFileTest, FailedRenameLeavesNoTemporaryFile) {
    const fs::path target = folder_ / "taken";
    // A file cannot be renamed onto a folder, so this makes the last step fail. The one entry
    // counted below is the folder "taken" itself.
    fs::create_directories(target / "inside");
    EXPECT_FALSE(writePng(target.string(), 1, 1, {makePixel(1, 2, 3)}));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(entriesInFolder(), 1u);
}

TEST_F(PngFileTest, SizesThatDoNotMatchThePixelsAreRefused) {
    struct Case {
        int width;
        int height;
        std::size_t pixelCount;
    };
    // The first two and the 8193 cases have pixel counts that equal width times height, and so
    // does -2 by -3 with 6 pixels, so a check of the product alone would let them through. The 2
    // by 2 cases are one pixel short and one over.
    const Case cases[] = {
        {0, 1, 0}, {1, 0, 0}, {-2, -3, 6}, {2, 2, 3}, {2, 2, 5}, {8193, 1, 8193}, {1, 8193, 8193},
    };
    for (const Case& c : cases) {
        const std::vector<Pixel> pixels(c.pixelCount, makePixel(1, 2, 3));
        EXPECT_FALSE(writePng(pathOf("bad.png"), c.width, c.height, pixels))
            << c.width << "x" << c.height << " with " << c.pixelCount << " pixels";
    }
    EXPECT_EQ(entriesInFolder(), 0u);
}

TEST_F(PngFileTest, DamagedOrForeignFilesReadAsNothing) {
    const ImageFrame picture = variedPicture(32, 32);
    ASSERT_TRUE(writePng(pathOf("good.png"), 32, 32, picture.pixels));
    const std::string good = readBytes(pathOf("good.png"));
    ASSERT_GT(good.size(), 100u);
    std::string flipped = good;
    // XOR with a non-zero value is sure to change the byte, while the file keeps its length and
    // its header.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5A);  // inside the picture data

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The cuts follow the PNG layout: 8 bytes of signature, then a 25-byte IHDR chunk (length 4,
    // type 4, data 13, checksum 4), which ends at byte 33.
    const Case cases[] = {
        {"empty", ""},
        {"text", "this is not a picture at all"},
        {"signature only", good.substr(0, 8)},
        {"signature then junk", good.substr(0, 8) + std::string(64, '\x7f')},
        {"header only", good.substr(0, 33)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"damaged data", flipped},
    };
    for (const Case& c : cases) {
        const std::string path = pathOf("broken.png");
        writeBytes(path, c.bytes);
        EXPECT_FALSE(readPng(path).has_value()) << c.name;
    }
    EXPECT_FALSE(readPng(pathOf("does_not_exist.png")).has_value());
    EXPECT_FALSE(readPng(folder_.string()).has_value()) << "a folder";
}

// Other tools save grey, RGB and palette files; libpng's simple writer makes them here.
bool writeOtherFormat(const std::string& path, png_uint_32 format, int width, int height, const void* buffer,
                      const void* colormap = nullptr, png_uint_32 colormapEntries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    image.colormap_entries = colormapEntries;
    // The first 0 keeps the samples from being converted to 8 bits, and the second, the row
    // stride, tells libpng that rows are packed without gaps.
    return png_image_write_to_file(&image, path.c_str(), 0, buffer, 0, colormap) != 0;
}

TEST_F(PngFileTest, ReadsGreyRgbAndPaletteFilesAsRgba) {
    const std::string path = pathOf("other.png");

    const png_byte grey[] = {0, 90, 255};
    ASSERT_TRUE(writeOtherFormat(path, PNG_FORMAT_GRAY, 3, 1, grey));
    std::optional<ImageFrame> back = readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, (std::vector<Pixel>{makePixel(0, 0, 0), makePixel(90, 90, 90), makePixel(255, 255, 255)}));

    const png_byte greyAlpha[] = {10, 0, 200, 77};
    ASSERT_TRUE(writeOtherFormat(path, PNG_FORMAT_GA, 2, 1, greyAlpha));
    back = readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixels, (std::vector<Pixel>{makePixel(10, 10, 10, 0), makePixel(200, 200, 200, 77)}));

    const png_byte rgb[] = {1, 2, 3, 250, 128, 0};
    ASSERT_TRUE(writeOtherFormat(path, PNG_FORMAT_RGB, 1, 2, rgb));
    back = readPng(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 1);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, (std::vector<Pixel>{makePixel(1, 2, 3), makePixel(250, 128, 0)}));

    // Four colours are stored as a 2-bit palette with a transparency table.
    const png_byte palette[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 20, 30, 40, 255};
    // Indices 2 and 3 appear twice in swapped order, so the second row reads dark, clear. Entry 2
    // has alpha 0 and must still keep its blue.
    const png_byte indices[] = {0, 1, 2, 3, 3, 2};
    ASSERT_TRUE(writeOtherFormat(path, PNG_FORMAT_RGBA_COLORMAP, 3, 2, indices, palette, 4));
    back = readPng(path);
    ASSERT_TRUE(back.has_value());
    const Pixel red = makePixel(255, 0, 0, 255);
    const Pixel halfGreen = makePixel(0, 255, 0, 128);
    const Pixel clear = makePixel(0, 0, 255, 0);
    const Pixel dark = makePixel(20, 30, 40, 255);
    EXPECT_EQ(back->pixels, (std::vector<Pixel>{red, halfGreen, clear, dark, dark, clear}));
}

}  // namespace
}  // namespace orb
