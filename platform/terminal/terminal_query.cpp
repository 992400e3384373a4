/*
 * Turns the raw bytes a terminal sends back into capability flags and a cell size, and picks a
 * graphics method from them. The parser keeps nothing between calls: the backend collects input in
 * one growing string and parses all of it again after each read, so a reply split over two reads
 * is recognised once its rest is there.
 */
#include "platform/terminal/terminal_query.h"

#include <vector>

namespace platform::terminal {

namespace {

// The numbers of a parameter string such as "62;4;22" (capped, so a
// malformed reply cannot overflow).
std::vector<int> Numbers(std::string_view s) {
  std::vector<int> out;
  int v = 0;
  bool any = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      // The test comes before the multiplication, so v ends at 999999 at most (99999 * 10 + 9) and
      // further digits are dropped.
      if (v < 100000) v = v * 10 + (c - '0');
      any = true;
    } else if (c == ';') {
      out.push_back(any ? v : 0);
      v = 0;
      any = false;
    }
  }
  // The last number has no semicolon after it. Empty fields count as 0: "6;;8" gives 6, 0, 8, and
  // an empty string gives a single 0.
  out.push_back(any ? v : 0);
  return out;
}

}  // namespace

TerminalReplies ParseTerminalReplies(std::string_view bytes) {
  TerminalReplies r;
  size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      ++i;
      continue;
    }
    const char kind = bytes[i + 1];
    if (kind == '[') {
      // CSI: parameters up to the final byte.
      size_t j = i + 2;
      while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x20 &&
             static_cast<unsigned char>(bytes[j]) < 0x40)
        ++j;
      if (j >= bytes.size()) break;
      std::string_view params = bytes.substr(i + 2, j - (i + 2));
      const char final = bytes[j];
      if (final == 'c' && !params.empty() && params[0] == '?') {
        r.deviceAttributes = true;
        std::vector<int> n = Numbers(params.substr(1));
        // Starts at 1 because the first number is not an attribute: "62;4;22" sets sixel through
        // the 4 at k = 1.
        for (size_t k = 1; k < n.size(); ++k)
          if (n[k] == 4) r.sixel = true;
      } else if (final == 't' && !params.empty() && params[0] != '?') {
        std::vector<int> n = Numbers(params);
        // A cell of more than 512 pixels is no real terminal's.
        if (n.size() == 3 && n[0] == 6 && n[1] > 0 && n[2] > 0 && n[1] <= 512 && n[2] <= 512) {
          // Height comes before width: "6;16;8" means a cell 16 pixels high and 8 wide.
          r.cellHeightPx = n[1];
          r.cellWidthPx = n[2];
        }
      }
      i = j + 1;
    } else if (kind == '_') {
      // APC: the kitty reply "ESC _ G i=31;OK ESC \".
      size_t end = bytes.find("\x1b\\", i + 2);
      std::string_view body =
          bytes.substr(i + 2, end == std::string_view::npos ? std::string_view::npos : end - i - 2);
      if (body.size() >= 1 && body[0] == 'G' && body.find("i=31") != std::string_view::npos &&
          body.find(";OK") != std::string_view::npos)
        r.kitty = true;
      if (end == std::string_view::npos) break;
      i = end + 2;
    } else {
      i += 2;
    }
  }
  return r;
}

GraphicsMethod ChooseGraphicsMethod(const TerminalReplies& replies, bool insideMultiplexer) {
  if (insideMultiplexer) return GraphicsMethod::Text;
  if (replies.kitty) return GraphicsMethod::Kitty;
  if (replies.sixel) return GraphicsMethod::Sixel;
  return GraphicsMethod::Text;
}

bool InsideMultiplexer(const char* tmux, const char* sty, const char* term) {
  auto set = [](const char* v) { return v != nullptr && v[0] != '\0'; };
  if (set(tmux) || set(sty)) return true;
  std::string_view t = term ? term : "";
  return t.starts_with("screen") || t.starts_with("tmux");
}

}  // namespace platform::terminal
