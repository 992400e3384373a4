/*
 * Scales the screen to the requested pixel size and has libsixel encode it with the screen's own
 * 16 colours. The scaled pixels are palette indices, so the palette must keep colour number order.
 * Encoded bytes arrive through the AppendOutput callback and collect in one string.
 */
#include "platform/terminal/sixel.h"

#include <sixel.h>

#include <array>
#include <vector>

#include "platform/terminal/graphics_scale.h"

namespace platform {
namespace {

// `priv` is the string handed to sixel_output_new, which has to outlive the output object.
int AppendOutput(char* data, int size, void* priv) {
  if (size > 0) static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

std::string EncodeSixel(const Framebuffer& fb, int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return {};
  std::vector<uint8_t> pixels = ScaleIndexed(fb, width, height);
  std::array<unsigned char, 16 * 3> palette{};
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = DisplayColour(fb, static_cast<uint8_t>(i));
    palette[i * 3] = static_cast<unsigned char>(rgb >> 16);
    palette[i * 3 + 1] = static_cast<unsigned char>(rgb >> 8);
    palette[i * 3 + 2] = static_cast<unsigned char>(rgb);
  }
  std::string out;
  sixel_dither_t* dither = nullptr;
  sixel_output_t* output = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) return {};
  sixel_dither_set_palette(dither, palette.data());
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  if (SIXEL_FAILED(sixel_output_new(&output, AppendOutput, &out, nullptr))) {
    sixel_dither_unref(dither);
    return {};
  }
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_FAST);
  const SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_output_unref(output);
  sixel_dither_unref(dither);
  // Bytes may already have been appended before the failure; a partial image is not returned.
  if (SIXEL_FAILED(status)) return {};
  return out;
}

}  // namespace platform
