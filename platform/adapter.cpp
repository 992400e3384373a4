/*
 * Looks up the properties of a display adapter in one fixed table, by kind or by its command-line
 * name.
 */
#include "platform/adapter.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<AdapterInfo, 9> kAdapters{{
    // kind                 name      text gfx                    w    h    col ch rows colour
    {AdapterKind::CGA, "cga", 3, 6, 640, 200, 2, 8, 25, true},
    {AdapterKind::EGA64, "ega64", 3, 0x10, 640, 350, 4, 14, 24, true},
    {AdapterKind::EGA, "ega", 3, 0x10, 640, 350, 16, 14, 24, true},
    {AdapterKind::EGAMono, "egamono", 7, 0x0F, 640, 350, 2, 14, 24, false},
    {AdapterKind::VGA, "vga", 3, 0x12, 640, 480, 16, 16, 30, true},
    {AdapterKind::VGAMono, "vgamono", 7, 0x11, 640, 480, 2, 16, 30, false},
    {AdapterKind::MCGA, "mcga", 3, 0x11, 640, 480, 2, 16, 30, true},
    {AdapterKind::Hercules, "herc", 7, kHerculesGraphicsMode, 720, 348, 2, 14, 24, false},
    {AdapterKind::MDA, "mda", 7, -1, 0, 0, 0, 0, 0, false},
}};

}  // namespace

// The reference is to the constant table, so it stays valid for the whole run.
const AdapterInfo& GetAdapterInfo(AdapterKind kind) {
  for (const auto& a : kAdapters)
    if (a.kind == kind) return a;
  // Index 4 is the colour VGA row; reordering the table means changing this number too.
  return kAdapters[4];
}

// The match is exact and case-sensitive: vga is found, VGA is not.
std::optional<AdapterKind> AdapterFromName(std::string_view name) {
  for (const auto& a : kAdapters)
    if (a.name == name) return a.kind;
  return std::nullopt;
}

}  // namespace platform
