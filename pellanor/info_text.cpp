// The information pages of the Info item.
#include <array>

#include "pellanor/program.h"
#include "tui/info_pages.h"

namespace pellanor {

namespace {

// Five pages of 20 lines of up to 60 characters.
constexpr std::array<tui::InfoPage, 5> kPages{{
    {
        "                     General Comments",
        "",
        "The screen consists of two parts: the CROSSOVER DATA window",
        "at the top, where the design is described, and the",
        "CROSSOVER DESIGN window below it, which shows the circuit",
        "of every section and its component values.",
        "",
        "Choose two or three ways, the filter type and the order,",
        "the crossover frequency or frequencies, the driver loads",
        "and the polarity of the tweeter (two-way) or midrange",
        "(three-way). Every change redraws the circuit and",
        "recomputes the values at once.",
        "",
        "Three-way networks have a band-pass section for the",
        "midrange. Its excess gain can be cut by the series",
        "resistor Ra (types trnsR and cscDR); the window shows the",
        "gain cut, or the gain error when no Ra is used. This is",
        "useful for matching driver sensitivities.",
        "",
        "",
    },
    {
        "                   Menu Item Selection",
        "",
        "Move between menu items with the arrow keys and press",
        "Enter, or press the capital letter of an item.",
        "",
        "Esc leaves a secondary menu without changing its choice.",
        "Esc in the main menu ends the program, like Quit.",
        "",
        "The mark \u00bb shows the current selection in each menu that",
        "is always on screen (Ways, Type, Order, Polarity). The",
        "Response and Bptype menus pop up when chosen.",
        "",
        "Items that do not apply to the design are blank: Polarity",
        "only for orders 1 and 3 (order 2 forces Reverse, order 4",
        "Observe), peaK only for a two-way Compromise design,",
        "Bptype only for three-way designs, and Ways not while the",
        "design is a two-way Compromise.",
        "",
        "",
        "",
    },
    {
        "               Field Entry in a Data Window",
        "",
        "Move between the fields of a window with the Up and Down",
        "arrows, Home and End. The Right arrow enters a field.",
        "",
        "In a field, digits overtype the characters in place. The",
        "decimal point is fixed; the cursor skips it. Delete",
        "leading digits by typing 0 or Space over them. Left,",
        "Right, Home and End move the cursor within the field.",
        "",
        "Enter keeps the field, Esc restores it. Enter once more",
        "closes the window with the new values, Esc closes it with",
        "the old ones.",
        "",
        "Values out of range are refused: the window comes back",
        "with the values it had before. Crossover points must lie",
        "between 20 Hz and 20000 Hz with fL below fH, loads must",
        "be above 0 and the peak between 0 and 3.0103 dB.",
        "",
        "",
    },
    {
        "                          Units",
        "",
        "All component values are given in ohms, microfarads (\u00b5F)",
        "and millihenries (mH); frequencies in Hz.",
        "",
        "",
        "                      Default Values",
        "",
        "The program always starts with the same values and needs",
        "no auxiliary files: a two-way, first-order All-pass",
        "network at 2000 Hz, and a three-way one at 200 Hz and",
        "2000 Hz, all loads 8 \u03a9. The Compromise peak is 1.5052 dB.",
        "",
        "The two-way and the three-way design are remembered",
        "separately; order, polarity, type and the woofer and",
        "tweeter loads are shared between them.",
        "",
        "Some three-way All-pass alignments need crossover points",
        "further apart; points too close for them are refused.",
        "",
    },
    {
        "                          Graphs",
        "",
        "Response plots the combined magnitude, phase and power",
        "response of the drivers, the input impedance, and the",
        "magnitude and phase of each section, computed from the",
        "component values with each driver a pure resistance.",
        "",
        "In the PICK box press the capital letter of a graph; any",
        "key returns to the box, Q to the program.",
        "",
        "The graphs always show their grid lines, and magnitudes",
        "use the -18 to +6 dB range; the Grid and Db items of the",
        "Response menu only say so.",
        "",
        "Without a graphics adapter a table of values replaces the",
        "graphs: choose a quantity in the Response menu, any key",
        "returns to the menu, Esc to the program.",
        "",
        "",
        "",
    },
}};

}  // namespace

// The pages are fixed text, so they do not follow changes in the code and have to be edited by
// hand. The limits on the data entry page (20 to 20000 Hz, loads above 0, peak up to 3.0103 dB)
// repeat the ranges in kDesignOptions, and the polarity rules repeat those in SetupFromArgs: order
// 2 forces Reverse, order 4 Observe. The default frequencies, loads and peak are written out too;
// 1.5052 dB is the option table's 1.50515 rounded to four decimals. The Ra paragraph uses the
// labels that ValuesShown produces.
void Program::ShowInfoPages() {
  tui::ShowInfoPages(ui_, kPages);
}

}  // namespace pellanor
