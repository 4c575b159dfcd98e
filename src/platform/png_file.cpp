#include "platform/png_file.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/atomic_file.hpp"

namespace orb {

namespace {

constexpr int kBitDepth = 8;                 // bits per channel
constexpr std::size_t kBytesPerPixel = 4;    // R, G, B, A
constexpr std::size_t kSignatureBytes = 8;   // length of the PNG file signature
constexpr int kMaxSidePixels = 8192;         // largest width or height read or written

// libpng reports fatal errors here; jump back to the setjmp of the running encode or
// decode step instead of letting libpng print and abort.
[[noreturn]] void onPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings (unknown chunks, odd CRCs on ancillary chunks) do not stop us and stay silent.
void onPngWarning(png_structp, png_const_charp) {}

bool sizeIsSupported(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSidePixels && height <= kMaxSidePixels;
}

// ---- Steps that run libpng under setjmp. ----
// libpng reports errors by longjmp, which would skip C++ destructors, so these functions
// hold nothing but plain pointers and numbers; their callers own every buffer.

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

bool encodeRgbaRows(png_structp png, png_infop info, std::string& out, int width, int height, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kBitDepth,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Reads the header and asks libpng to deliver every format as 8-bit RGBA rows.
bool decodeHeader(png_structp png, png_infop info, std::FILE* file, png_uint_32* width,
                  png_uint_32* height, png_size_t* rowBytes) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_sig_bytes(png, int(kSignatureBytes));
    png_set_user_limits(png, kMaxSidePixels, kMaxSidePixels);
    png_read_info(png, info);

    const png_byte colorType = png_get_color_type(png, info);
    const png_byte bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (bitDepth == 16) png_set_strip_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparentColour) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool decodeRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// ---- Plain C++ around those steps. ----

std::vector<png_bytep> rowPointers(std::vector<png_byte>& bytes, std::size_t rowBytes,
                                   std::size_t height) {
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y) rows[y] = bytes.data() + y * rowBytes;
    return rows;
}

std::vector<png_byte> toRgbaBytes(const std::vector<Pixel>& pixels) {
    std::vector<png_byte> bytes(pixels.size() * kBytesPerPixel);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        png_byte* out = bytes.data() + i * kBytesPerPixel;
        out[0] = png_byte(pixelR(pixels[i]));
        out[1] = png_byte(pixelG(pixels[i]));
        out[2] = png_byte(pixelB(pixels[i]));
        out[3] = png_byte(pixelA(pixels[i]));
    }
    return bytes;
}

std::vector<Pixel> fromRgbaBytes(const std::vector<png_byte>& bytes) {
    std::vector<Pixel> pixels(bytes.size() / kBytesPerPixel);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const png_byte* in = bytes.data() + i * kBytesPerPixel;
        pixels[i] = makePixel(in[0], in[1], in[2], in[3]);
    }
    return pixels;
}

// The whole PNG file in memory.
bool encode(std::string& out, int width, int height, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    const bool ok = info != nullptr && encodeRgbaRows(png, info, out, width, height, rows);
    png_destroy_write_struct(&png, &info);
    return ok;
}

bool hasPngSignature(std::FILE* file) {
    png_byte signature[kSignatureBytes] = {};
    return std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
           png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

std::optional<ImageFrame> decodeWith(png_structp png, png_infop info, std::FILE* file) {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_size_t rowBytes = 0;
    if (!decodeHeader(png, info, file, &width, &height, &rowBytes)) return std::nullopt;
    if (!sizeIsSupported(int(width), int(height)) || rowBytes != width * kBytesPerPixel) {
        return std::nullopt;
    }
    std::vector<png_byte> bytes(rowBytes * height);
    std::vector<png_bytep> rows = rowPointers(bytes, rowBytes, height);
    if (!decodeRows(png, rows.data())) return std::nullopt;

    ImageFrame frame;
    frame.width = int(width);
    frame.height = int(height);
    frame.pixels = fromRgbaBytes(bytes);
    return frame;
}

std::optional<ImageFrame> decodeFromFile(std::FILE* file) {
    if (!hasPngSignature(file)) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (png == nullptr) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    std::optional<ImageFrame> frame;
    if (info != nullptr) frame = decodeWith(png, info, file);
    png_destroy_read_struct(&png, &info, nullptr);
    return frame;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<Pixel>& pixels) {
    if (!sizeIsSupported(width, height) || pixels.size() != std::size_t(width) * std::size_t(height)) {
        return false;
    }
    std::vector<png_byte> bytes = toRgbaBytes(pixels);
    std::vector<png_bytep> rows = rowPointers(bytes, std::size_t(width) * kBytesPerPixel, std::size_t(height));

    // Through the same temporary, sync and rename as every other file the game writes: a
    // crash leaves the old picture or the new one, never half of one.
    std::string encoded;
    return encode(encoded, width, height, rows.data()) && writeFileAtomically(path, encoded);
}

std::optional<ImageFrame> readPng(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::optional<ImageFrame> frame = decodeFromFile(file);
    std::fclose(file);
    return frame;
}

}  // namespace orb
