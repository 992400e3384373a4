/*
 * Encodes the screen as a PNG, turns that into Base64 text and wraps it in kitty graphics escape
 * sequences of limited size. EncodeKitty leaves scaling to the terminal, which fits the image to
 * the given columns and rows. An empty area or an empty PNG gives an empty string.
 */
#include "platform/terminal/kitty.h"

#include "platform/png.h"

namespace platform {

std::string Base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8 |
                       static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One or two bytes remain and are padded with '=': the single byte 0x41 becomes "QQ==".
  if (i < bytes.size()) {
    uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    out += kAlphabet[v >> 18];
    out += kAlphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string EncodeKitty(const Framebuffer& fb, int cols, int rows) {
  if (cols <= 0 || rows <= 0) return {};
  const std::string png = EncodePng(fb, 1);
  if (png.empty()) return {};
  const std::string data = Base64(png);
  // A multiple of four, so no Base64 group is split between chunks.
  constexpr size_t kChunk = 4096;
  std::string out;
  out.reserve(data.size() + data.size() / kChunk * 16 + 64);
  for (size_t at = 0; at < data.size(); at += kChunk) {
    const bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    // Only the first chunk carries the image settings; C=1 keeps the cursor from moving.
    if (at == 0) {
      out += "a=T,f=100,q=2,C=1,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

}  // namespace platform
