/*
 * Round-trips pictures through the engine's PNG encoder, decoder, and file load and save, and
 * feeds them damaged, oversized and foreign input. Pictures written directly through libpng check
 * the decoder independently of the engine's own encoder, which could otherwise hide a matching
 * mistake in both. Failures are expected as results that test false and carry a message. The file
 * tests each work in a temporary directory of their own.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/png.hpp"

using namespace engine;

namespace {

// Every pixel different, alpha included, and no symmetry: a flip or a channel swap shows.
Texture2D sample_picture(int w, int h) {
    // The channel values wrap modulo 256: at x 7, y 0 the red is 7 * 37 = 259, stored as 3.
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.set_pixel32(x, y, {static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 53 + 7),
                                 static_cast<std::uint8_t>((x + y) * 11), static_cast<std::uint8_t>(255 - x * 19 - y * 3)});
    return t;
}

// Writes a PNG the way any other program would: top row first, through libpng itself.
std::vector<std::uint8_t> write_with_libpng(png_uint_32 format, int w, int h, const std::vector<std::uint8_t>& top_first) {
    png_image image;
    // libpng expects the structure zeroed, with its version set, before first use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    png_alloc_size_t size = 0;
    // This macro takes the size variable by name and fills it in, so no address is passed. The row
    // stride of 0 means tightly packed rows, top row first.
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, top_first.data(), 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, top_first.data(), 0, nullptr));
    // The write call sets size to the bytes actually written, so any surplus is cut off.
    bytes.resize(size);
    return bytes;
}

std::uint32_t crc32_of(const std::uint8_t* data, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // Bitwise form of the CRC that PNG uses. The mask 0u - (crc & 1u) is all ones when the low
        // bit is set and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void put_be32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// A well-formed header (valid CRC) that claims another size than the data holds.
std::vector<std::uint8_t> with_claimed_size(std::vector<std::uint8_t> bytes, std::uint32_t w, std::uint32_t h) {
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height; CRC after the 13 data bytes.
    put_be32(&bytes[16], w);
    put_be32(&bytes[20], h);
    // Has to follow both size writes, as the CRC covers them: 4 type bytes and 13 data bytes from
    // offset 12, with the result stored at 12 + 17 = 29. With a stale CRC the header would be
    // refused as damaged, and the claimed size would not be what is tested.
    put_be32(&bytes[29], crc32_of(&bytes[12], 17));
    return bytes;
}

class PngFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep parallel runs and neighbouring tests out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("png_test_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

}  // namespace

TEST(Png, EncodeThenDecodeGivesBackEveryPixelAndTheSize) {
    for (const auto& [w, h] : {std::pair{1, 1}, std::pair{5, 3}, std::pair{3, 7}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Texture2D original = sample_picture(w, h);
        const PngEncodeResult encoded = encode_png(original);
        ASSERT_TRUE(encoded) << encoded.error;
        const PngDecodeResult decoded = decode_png(encoded.bytes);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_TRUE(decoded.error.empty());
        ASSERT_EQ(decoded.texture->width(), w);
        ASSERT_EQ(decoded.texture->height(), h);
        // Exact equality, alpha included: colours of translucent pixels must not be altered on the
        // way.
        EXPECT_EQ(decoded.texture->pixels(), original.pixels());
    }
}

TEST(Png, TheFilesTopRowBecomesTheTexturesLastRowForEveryColourType) {
    // 2 x 2 as a file stores it, top row first: the top row is dark, the bottom row bright.
    struct Case { const char* name; png_uint_32 format; std::vector<std::uint8_t> top_first; Color32 top_left, bottom_right; };
    // Grey spreads to three equal channels, and formats without alpha come back fully opaque.
    const Case cases[] = {
        {"grey", PNG_FORMAT_GRAY, {10, 20, 200, 250}, {10, 10, 10, 255}, {250, 250, 250, 255}},
        {"rgb", PNG_FORMAT_RGB, {1, 2, 3, 4, 5, 6, 200, 201, 202, 240, 241, 242}, {1, 2, 3, 255}, {240, 241, 242, 255}},
        {"rgba", PNG_FORMAT_RGBA, {1, 2, 3, 40, 5, 6, 7, 80, 200, 201, 202, 120, 240, 241, 242, 160},
         {1, 2, 3, 40}, {240, 241, 242, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PngDecodeResult decoded = decode_png(write_with_libpng(c.format, 2, 2, c.top_first));
        ASSERT_TRUE(decoded) << decoded.error;
        // Texture row 0 is the bottom, so the file's top left pixel sits at (0, 1) and its bottom
        // right one at (1, 0). The bilinear sample below falls on a pixel centre, 0.75 * 2 - 0.5 =
        // 1 and 0.25 * 2 - 0.5 = 0, and so blends nothing in.
        EXPECT_EQ(decoded.texture->get_pixel32(0, 1), c.top_left);
        EXPECT_EQ(decoded.texture->get_pixel32(1, 0), c.bottom_right);
        // Sampling low in v reads the picture's bottom, as every texture user expects.
        EXPECT_EQ(to_color32(decoded.texture->get_pixel_bilinear(0.75f, 0.25f)), c.bottom_right);
    }
}

TEST(Png, EveryTruncationOfAFileIsAnErrorWithAMessageNeverACrash) {
    const PngEncodeResult encoded = encode_png(sample_picture(6, 5));
    ASSERT_TRUE(encoded);
    const std::vector<std::uint8_t>& full = encoded.bytes;
    // The last 12 bytes are the closing chunk; the pixels are all there before it.
    for (std::size_t n = 0; n + 12 < full.size(); ++n) {
        SCOPED_TRACE(testing::Message() << n << " of " << full.size() << " bytes");
        const PngDecodeResult decoded = decode_png(std::span(full.data(), n));
        EXPECT_FALSE(decoded);
        // A picture decoded only in part is not handed out.
        EXPECT_EQ(decoded.texture, nullptr);
        EXPECT_FALSE(decoded.error.empty());
    }
}

TEST(Png, DataThatIsNotAPngIsRefusedWithAMessage) {
    const std::string text = "hello, this is not a picture at all";
    const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0, 1};
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {}, std::vector<std::uint8_t>(text.begin(), text.end()), jpeg, {0x89, 'P', 'N', 'G'}};
    // The inputs include no bytes at all and only the first half of the 8-byte signature; both
    // must get the same message as foreign data.
    for (const auto& bytes : inputs) {
        const PngDecodeResult decoded = decode_png(bytes);
        EXPECT_FALSE(decoded);
        EXPECT_NE(decoded.error.find("not a PNG"), std::string::npos) << decoded.error;
    }
}

TEST(Png, DamagedDataAfterAGoodHeaderIsAnError) {
    std::vector<std::uint8_t> bytes = encode_png(sample_picture(8, 8)).bytes;
    // The scrambling starts at 41: 8 signature bytes, 25 for the header chunk, and 8 for the next
    // chunk's length and type. The last 12 bytes are left alone as well. Each byte touched really
    // changes, because b * 31 + 7 equals b modulo 256 only if 30 * b + 7 were even.
    ASSERT_GT(bytes.size(), 60u);
    // Scramble the compressed pixels (and so their chunk's CRC) but keep the header intact.
    for (std::size_t i = 41; i + 12 < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(bytes[i] * 31 + 7);
    const PngDecodeResult decoded = decode_png(bytes);
    EXPECT_FALSE(decoded);
    EXPECT_FALSE(decoded.error.empty());
}

TEST(Png, AHeaderClaimingMorePixelsThanTheCapIsRefusedBeforeAnyPixelIsAllocated) {
    const std::vector<std::uint8_t> small = encode_png(sample_picture(2, 2)).bytes;
    // 9000 x 8000 is 72 megapixels: over the 64-megapixel cap, though a valid header.
    const PngDecodeResult huge = decode_png(with_claimed_size(small, 9000, 8000));
    EXPECT_FALSE(huge);
    // The message matters here: the file's data is far too short for the claimed size, so a plain
    // failure could also come from decoding it.
    EXPECT_NE(huge.error.find("over the limit"), std::string::npos) << huge.error;

    // The cap is the caller's to choose.
    PngLimits tight;
    // The picture has 2 * 2 = 4 pixels, so a cap of 3 refuses it and a cap of 4 still lets it
    // through: the limit is inclusive.
    tight.max_pixels = 3;
    EXPECT_FALSE(decode_png(small, tight));
    tight.max_pixels = 4;
    EXPECT_TRUE(decode_png(small, tight));

    // A header that claims fewer pixels than the data has is still no valid picture.
    const PngDecodeResult lying = decode_png(with_claimed_size(encode_png(sample_picture(4, 4)).bytes, 4, 400));
    EXPECT_FALSE(lying);
}

TEST(Png, AnEmptyTextureCannotBeEncoded) {
    const PngEncodeResult encoded = encode_png(Texture2D{});
    EXPECT_FALSE(encoded);
    // A failed encode leaves no partial bytes that a caller might write out.
    EXPECT_TRUE(encoded.bytes.empty());
    EXPECT_FALSE(encoded.error.empty());
}

TEST_F(PngFiles, SavedFileLoadsBackWithItsPixelsAndTheFileStemAsName) {
    const Texture2D original = sample_picture(9, 4);
    const auto path = dir_ / "forest.png";
    const PngWriteResult written = save_png(original, path);
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);  // no temporary left

    const PngDecodeResult loaded = load_png(path);
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.texture->name(), "forest");
    EXPECT_EQ(loaded.texture->pixels(), original.pixels());

    // Saving again replaces the file.
    ASSERT_TRUE(save_png(sample_picture(2, 2), path));
    // Width 2 instead of the earlier 9 shows that the new picture took the old one's place.
    EXPECT_EQ(load_png(path).texture->width(), 2);
}

TEST_F(PngFiles, MissingUnreadableAndTruncatedFilesGiveAMessageNamingThePath) {
    const auto bytes = encode_png(sample_picture(5, 5)).bytes;
    const auto truncated = dir_ / "cut.png";
    {
        // The inner scope closes the stream, so the half file is on disk before it is loaded.
        std::ofstream out(truncated, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size() / 2));
    }
    const auto text = dir_ / "words.png";
    std::ofstream(text) << "just words";

    // The second entry is the directory itself, which exists but holds no picture data.
    for (const auto& path : {dir_ / "missing.png", dir_, truncated, text}) {
        const PngDecodeResult loaded = load_png(path);
        EXPECT_FALSE(loaded) << path;
        EXPECT_NE(loaded.error.find(path.string()), std::string::npos) << loaded.error;
    }

    PngLimits tiny;
    // Saving just this small picture already takes more than 10 bytes, so it is the file size
    // limit that refuses a file which is otherwise valid.
    tiny.max_file_bytes = 10;
    ASSERT_TRUE(save_png(sample_picture(5, 5), dir_ / "ok.png"));
    EXPECT_FALSE(load_png(dir_ / "ok.png", tiny));
}

// The temporary gets a fresh name of its own (as the stores' files do), so whatever lies
// beside the picture, a link to another file included, is never written through.
TEST_F(PngFiles, SavingNeverWritesThroughWhatLiesBesideThePicture) {
    // Symbolic links under two easily predicted temporary names point at this file; a save that
    // opened either name for writing would overwrite the text.
    const auto victim = dir_ / "victim.txt";
    std::ofstream(victim) << "keep";
    for (const char* beside : {"forest.png.tmp", ".forest.png.tmp"})
        std::filesystem::create_symlink(victim, dir_ / beside);

    ASSERT_TRUE(save_png(sample_picture(3, 3), dir_ / "forest.png"));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "forest.png"));
    EXPECT_EQ(load_png(dir_ / "forest.png").texture->width(), 3);
    // The four entries are the victim, the two links and the picture, so the save left no
    // temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4);
}

TEST_F(PngFiles, AFifoOrDeviceIsRefusedWithoutWaiting) {
    const auto fifo = dir_ / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe that has no writer would normally block, and reading /dev/zero never reaches
    // an end, so a loader that just opened and read would hang this test.
    for (const std::filesystem::path& path : {fifo, std::filesystem::path("/dev/zero")}) {
        const PngDecodeResult loaded = load_png(path);
        EXPECT_FALSE(loaded);
        EXPECT_NE(loaded.error.find("not a regular file"), std::string::npos) << loaded.error;
    }
}

TEST_F(PngFiles, SavingIntoAFolderThatDoesNotExistFailsWithAMessage) {
    // Saving does not create missing parent folders; it reports the failure in its result.
    const PngWriteResult written = save_png(sample_picture(2, 2), dir_ / "no" / "such" / "dir" / "a.png");
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.empty());
}
