/*
 * Turns the framebuffer into PNG bytes in memory, and from there into a file. The pixels, one byte
 * each, are packed two to a byte and the 16 screen colours become the palette; libpng then
 * compresses the rows, handing its output piece by piece to a callback that appends to a string.
 * An empty string stands for failure all the way up, so nothing partial is passed on.
 */
#include "platform/png.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <fstream>
#include <vector>

namespace platform {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

// Runs libpng over prepared rows; kept free of objects with destructors, as
// libpng reports errors by longjmp.
bool RunEncoder(std::string* out, const png_color* palette, png_bytep* rows, png_uint_32 width,
                png_uint_32 height, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in any call below jumps back here with a non-zero value and takes the cleanup
  // path. Both pointers are set before setjmp and not changed until the final destroy, so they
  // still hold good values after the jump.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_compression_level(png, level);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, width, height, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePng(const Framebuffer& fb, int level) {
  // The packing loop reads width * height bytes without further checks, so a pixel buffer of any
  // other size is refused here.
  if (fb.width <= 0 || fb.height <= 0 ||
      fb.pixels.size() != static_cast<size_t>(fb.width) * static_cast<size_t>(fb.height))
    return {};
  std::array<png_color, 16> palette{};
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = DisplayColour(fb, static_cast<uint8_t>(i));
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  // Rounded up, as an odd width leaves half a byte over: 5 pixels take 3 bytes, the last low
  // nibble staying 0.
  const size_t stride = (static_cast<size_t>(fb.width) + 1) / 2;
  std::vector<png_byte> packed(stride * fb.height, 0);
  std::vector<png_bytep> rows(static_cast<size_t>(fb.height));
  for (int y = 0; y < fb.height; ++y) {
    png_bytep row = packed.data() + stride * y;
    rows[y] = row;
    const uint8_t* src = fb.pixels.data() + static_cast<size_t>(y) * fb.width;
    // The left pixel of each pair goes in the high nibble: colours 3 and 10 pack as 0x3A. The OR
    // relies on the buffer starting at zero.
    for (int x = 0; x < fb.width; ++x)
      row[x / 2] |= static_cast<png_byte>((src[x] & 0x0F) << ((x & 1) ? 0 : 4));
  }
  std::string out;
  if (!RunEncoder(&out, palette.data(), rows.data(), static_cast<png_uint_32>(fb.width),
                  static_cast<png_uint_32>(fb.height),
                  level < 0   ? 0
                  : level > 9 ? 9
                              : level))
    return {};
  return out;
}

bool WritePng(const Framebuffer& fb, const std::string& path) {
  const std::string bytes = EncodePng(fb);
  // Checked before the file is opened, so a failed encoding does not truncate an existing file.
  if (bytes.empty()) return false;
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  // The stream's error state sticks, so this one test covers a failed open, write or final flush
  // in close.
  return f.good();
}

}  // namespace platform
