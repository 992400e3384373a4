// The circuits above the values windows, drawn in box characters.
#include <array>
#include <string_view>

#include "pellanor/program.h"

namespace pellanor {

namespace {

using Drawing = std::array<std::string_view, 3>;

// Row n belongs to Order n, which counts from 0: row 0 is the first-order circuit with L1 alone,
// and each further row adds one element, C1, L2, then C2. The polarity signs are part of the text
// here because the woofer's are the same under either polarity.
constexpr std::array<Drawing, 4> kLowpass{{
    {"       ─L1─┐+", "           Rw", "       ────┘-"},
    {"      ─L1┬──┐+", "         C1 Rw", "      ───┴──┘-"},
    {"     ─L1┬─L2─┐+", "        C1   Rw", "     ───┴────┘-"},
    {"    ─L1┬─L2┬──┐+", "       C1  C2 Rw", "    ───┴───┴──┘-"},
}};

// Without the polarity signs, which follow lines 1 and 3.
constexpr std::array<Drawing, 4> kHighpass{{
    {"       ─C1─┐", "           Rt", "       ────┘"},
    {"      ─C1┬──┐", "         L1 Rt", "      ───┴──┘"},
    {"     ─C1┬─C2─┐", "        L1   Rt", "     ───┴────┘"},
    {"    ─C1┬─C2┬──┐", "       L1  L2 Rt", "    ───┴───┴──┘"},
}};

// By order, then band-pass type trnsR, Trns, cscDR, Cscd.
constexpr std::array<std::array<Drawing, 4>, 4> kBandpass{{
    {{
        {"            ─L1─C1──Ra┐", "                      Rm", "            ──────────┘"},
        {"             ─L1─C1──┐", "                     Rm", "             ────────┘"},
        {"            ─L1─C1──Ra┐", "                      Rm", "            ──────────┘"},
        {"             ─L1─C1──┐", "                     Rm", "             ────────┘"},
    }},
    {{
        {"          ─C1─L1┬──┬──Ra┐", "                L2 C2   Rm", "          ──────┴──┴────┘"},
        {"           ─C1─L1┬──┬───┐", "                 L2 C2  Rm", "           ──────┴──┴───┘"},
        {"           ─C1─┬─L2┬─Ra─┐", "               L1  C2   Rm", "           ────┴───┴────┘"},
        {"            ─C1─┬─L2┬──┐", "                L1  C2 Rm", "            ────┴───┴──┘"},
    }},
    {{
        {"        ─L1─C1┬──┬─L3─C3─Ra┐", "              L2 C2        Rm",
         "        ──────┴──┴─────────┘"},
        {"         ─L1─C1┬──┬─L3─C3──┐", "               L2 C2       Rm",
         "         ──────┴──┴────────┘"},
        {"         ─L1─┬─L2─C2┬─C3─Ra┐", "             C1     L3     Rm",
         "         ────┴──────┴──────┘"},
        {"          ─L1─┬─L2─C2┬─C3─┐", "              C1     L3   Rm",
         "          ────┴──────┴────┘"},
    }},
    {{
        {"      ─C1─L1┬──┬─L3─C3┬──┬─Ra┐", "            C2 L2     L4 C4  Rm",
         "      ──────┴──┴──────┴──┴───┘"},
        {"      ─C1─L1┬──┬─L3─C3┬──┬──┐", "            C2 L2     L4 C4 Rm",
         "      ──────┴──┴──────┴──┴──┘"},
        {"       ─C1─┬─C2┬─L3┬─L4┬─Ra─┐", "           L1  L2  C3  C4   Rm",
         "       ────┴───┴───┴───┴────┘"},
        {"        ─C1─┬─C2┬─L3┬─L4┬──┐", "            L1  L2  C3  C4 Rm",
         "        ────┴───┴───┴───┴──┘"},
    }},
}};

}  // namespace

void Program::DrawSchematics(const CrossoverSetup& setup) {
  auto& win = ui_.Win();
  // The mask keeps the index within the four rows, so an Order of 4 would draw row 0.
  const size_t n = setup.Order & 3u;
  // The inverted driver: the tweeter of a two-way design, the midrange of a
  // three-way design.
  const bool reverse = setup.Polarity == kReverse;
  const std::string_view invertedTop = reverse ? "-" : "+";
  const std::string_view invertedBottom = reverse ? "+" : "-";

  win.SetCurrent(lpArea_);
  win.Clear();
  for (std::string_view line : kLowpass[n]) {
    win.Write(line);
    win.WriteLn();
  }

  win.SetCurrent(bpArea_);
  // Clearing comes before the three-way test, so a change to a two-way design leaves no band-pass
  // circuit behind.
  win.Clear();
  if (setup.ThreeWay()) {
    const Drawing& d = kBandpass[n][setup.BpType & 3u];
    win.Write(d[0]);
    win.Write(invertedTop);
    win.WriteLn();
    win.Write(d[1]);
    win.WriteLn();
    win.Write(d[2]);
    win.Write(invertedBottom);
    win.WriteLn();
  }

  win.SetCurrent(hpArea_);
  win.Clear();
  // Reverse polarity inverts one driver: the midrange took the swapped signs above if there is
  // one, so the tweeter swaps only in a two-way design. Three-way and reverse therefore gives -
  // over + for the midrange and + over - for the tweeter.
  const bool hpReversed = reverse && !setup.ThreeWay();
  const Drawing& d = kHighpass[n];
  win.Write(d[0]);
  win.Write(hpReversed ? "-" : "+");
  win.WriteLn();
  win.Write(d[1]);
  win.WriteLn();
  win.Write(d[2]);
  win.Write(hpReversed ? "+" : "-");
  win.WriteLn();
}

}  // namespace pellanor
