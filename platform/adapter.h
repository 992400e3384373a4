// The display adapters a program can find itself on, with the properties the
// graph framework needs. Chosen by --adapter; the default is a colour VGA.
#pragma once
#include <optional>
#include <string_view>

namespace platform {

enum class AdapterKind { CGA, EGA64, EGA, EGAMono, VGA, VGAMono, MCGA, Hercules, MDA };

struct AdapterInfo {
  AdapterKind kind;
  std::string_view name;  // the --adapter value
  int textMode;           // BIOS text mode (3 colour, 7 monochrome)
  int graphicsMode;       // BIOS graphics mode; -1 for none; Hercules uses its own
  int width, height;      // graphics pixels
  int colours;            // colours in graphics mode
  int charHeight;         // pixel height of a character in graphics mode
  int textRows;           // text rows in graphics mode
  bool colourDisplay;     // false: every window shows light grey on black

  bool HasGraphics() const { return graphicsMode >= 0; }
  bool TwoColour() const { return colours == 2; }
};

inline constexpr int kHerculesGraphicsMode = 0x100;  // not a BIOS mode number

const AdapterInfo& GetAdapterInfo(AdapterKind kind);
std::optional<AdapterKind> AdapterFromName(std::string_view name);

}  // namespace platform
