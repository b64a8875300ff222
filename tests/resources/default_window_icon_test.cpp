// The default window icon compiled into the program must be the very picture of the Windows
// icon group's 32 x 32 entry, and the icon container must hold the entries Windows expects.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "varnelo/default_window_icon.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The directory comes from the VARNELO_ICON_DIR macro. A missing file gives an empty vector, and
// the later .at() calls on it throw std::out_of_range.
Bytes read_file(const std::string& name) {
    std::ifstream in(std::string(VARNELO_ICON_DIR) + "/" + name, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian read of size bytes, one to four, starting at at. For example, bytes 0x06 0x00 at
// offset 4 give 6. Each byte goes through .at(), so reading past the end throws.
std::uint32_t le(const Bytes& b, std::size_t at, std::size_t size) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < size; ++i) {
        v |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
    }
    return v;
}

// Big-endian, as PNG stores its header numbers: bytes 00 00 00 20 give 32.
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b.at(at)) << 24 | b.at(at + 1) << 16 | b.at(at + 2) << 8 |
           b.at(at + 3);
}

struct IconEntry {
    int width;  // as recorded: 0 stands for 256
    int height;
    Bytes png;
};

// The ICO layout is a 6-byte header with the entry count at offset 4, then one 16-byte directory
// entry per image. Entry i starts at 6 + 16 * i, so the second starts at 22. Inside an entry:
// width, height, colour count, reserved, planes (2 bytes), bits per pixel (2), data size (4), data
// offset (4).
std::vector<IconEntry> read_ico(const Bytes& ico) {
    std::vector<IconEntry> entries;
    const std::uint32_t count = le(ico, 4, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + 16 * i;
        const std::uint32_t size = le(ico, at + 8, 4);
        const std::uint32_t offset = le(ico, at + 12, 4);
        EXPECT_EQ(ico.at(at + 2), 0) << "colour count of entry " << i + 1;
        EXPECT_EQ(le(ico, at + 4, 2), 1u) << "planes of entry " << i + 1;
        EXPECT_EQ(le(ico, at + 6, 2), 32u) << "bits per pixel of entry " << i + 1;
        // The sum is taken in size_t, so a large offset plus size cannot wrap around in 32 bits.
        EXPECT_LE(std::size_t{offset} + size, ico.size()) << "entry " << i + 1;
        entries.push_back(
            {ico.at(at), ico.at(at + 1), Bytes(ico.begin() + offset, ico.begin() + offset + size)});
    }
    return entries;
}

struct PngHeader {
    std::uint32_t width, height;
    int depth, colour_type, interlace;
};

PngHeader png_header(const Bytes& png) {
    // The 8-byte signature is followed by the IHDR chunk: length at 8, type at 12, width at 16,
    // height at 20, bit depth at 24, colour type at 25, interlace at 28. The size test requires at
    // least 34 bytes, which covers IHDR and its CRC.
    const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(png.size() > 33 && std::equal(signature.begin(), signature.end(), png.begin()));
    EXPECT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    return {be32(png, 16), be32(png, 20), png.at(24), png.at(25), png.at(28)};
}

// Decoded with the desktop's own image library, independently of the build-time generator.
struct DecodedImage {
    int width = 0, height = 0;
    Bytes rgba;
};

DecodedImage decode_png(const Bytes& png) {
    std::unique_ptr<GdkPixbufLoader, decltype(&g_object_unref)> loader(
        gdk_pixbuf_loader_new_with_type("png", nullptr), g_object_unref);
    EXPECT_NE(loader, nullptr);
    GError* error = nullptr;
    if (!gdk_pixbuf_loader_write(loader.get(), png.data(), png.size(), &error) ||
        !gdk_pixbuf_loader_close(loader.get(), &error)) {
        ADD_FAILURE() << "PNG does not decode: " << (error ? error->message : "?");
        g_clear_error(&error);
        // A failed decode returns width 0, which the caller's ASSERT_EQ on 32 then reports.
        return {};
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
    DecodedImage image{gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf), {}};
    // Rows can be padded to rowstride bytes. Only 4 * width bytes of each row are copied, so the
    // result is packed: 32 * 32 * 4 = 4096 bytes for the expected icon.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < image.height; ++y) {
        image.rgba.insert(image.rgba.end(), pixels + y * stride,
                          pixels + y * stride + 4 * image.width);
    }
    return image;
}

// The directory order must be 32, 16, 24, 48, 64, 256. The default-icon test below takes
// entries[0] as the 32-pixel picture.
TEST(IconGroup, HoldsSixPngEntriesInResourceOrder) {
    const Bytes ico = read_file("icon.ico");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le(ico, 0, 2), 0u);
    EXPECT_EQ(le(ico, 2, 2), 1u) << "type must be icon";
    const auto entries = read_ico(ico);
    const std::array<int, 6> sides{32, 16, 24, 48, 64, 256};
    ASSERT_EQ(entries.size(), sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        // sides[i] % 256 turns 256 into the 0 that the directory records and leaves the other
        // sides unchanged.
        EXPECT_EQ(entries[i].width, sides[i] % 256);
        EXPECT_EQ(entries[i].height, sides[i] % 256);
        const PngHeader png = png_header(entries[i].png);
        EXPECT_EQ(png.width, static_cast<std::uint32_t>(sides[i]));
        EXPECT_EQ(png.height, static_cast<std::uint32_t>(sides[i]));
        EXPECT_EQ(png.depth, 8);
        // Bit depth 8 with colour type 6 means 8 bits for each of R, G, B and A.
        EXPECT_EQ(png.colour_type, 6) << "RGBA";
    }
}

TEST(IconGroup, ListedImagesHaveTheirNamedSizes) {
    const struct {
        const char* file;
        std::uint32_t side;
    } images[] = {{"16x16.png", 16},       {"24x24.png", 24},    {"32x32.png", 32},
                  {"48x48.png", 48},       {"64x64.png", 64},    {"128x128.png", 128},
                  {"128x128@2x.png", 256}, {"256x256.png", 256}, {"icon.png", 512}};
    for (const auto& image : images) {
        const PngHeader png = png_header(read_file(image.file));
        EXPECT_EQ(png.width, image.side) << image.file;
        EXPECT_EQ(png.height, image.side) << image.file;
        EXPECT_EQ(png.colour_type, 6) << image.file;
    }
}

TEST(DefaultWindowIcon, IsTheIconGroupsFirstEntryPixelForPixel) {
    const shell::Icon icon = varnelo::default_window_icon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    // 32 * 32 pixels at 4 bytes each gives 4096.
    ASSERT_EQ(icon.rgba.size(), 4096u);
    EXPECT_TRUE(icon.valid());

    const auto entries = read_ico(read_file("icon.ico"));
    ASSERT_FALSE(entries.empty());
    const DecodedImage expected = decode_png(entries[0].png);
    ASSERT_EQ(expected.width, 32);
    ASSERT_EQ(expected.height, 32);
    // Every mismatch is counted, but the post-increment test gives a message to only the first
    // five (counts 0 to 4). The final check then reports the full total.
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Byte offset of pixel (x, y) in packed RGBA: for (1, 2) it is (2 * 32 + 1) * 4 = 260.
            const auto at = static_cast<std::size_t>((y * 32 + x) * 4);
            const auto actual = icon.rgba.subspan(at, 4);
            if (!std::equal(actual.begin(), actual.end(), expected.rgba.data() + at) &&
                differing++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
