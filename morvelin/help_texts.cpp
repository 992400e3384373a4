/*
 * Supplies the fixed help wording for morvelin's screens as compile-time data: one topic for each
 * main-menu item defined here, topic tables for submenu items and window fields, and the pages of
 * general information. The single topics are reached by name, while the tables stay private to
 * this source and leave it only as spans through the accessors at the end. A table has no key, so
 * a topic is found by its position alone, which must match the order of the menu or labels it
 * serves. Nothing is computed or changed at run time, so the accessors can be called in any order.
 */
#include "morvelin/help_texts.h"

#include <array>

#include "box/driver_window.h"

namespace morvelin {

// The main-menu items' topics (the Driver item's is the driver window's,
// box::kDriverWindowTopic).
constinit const tui::Topic kLineItemTopic{29, {"Enter data for the line here."}, 1};
// A topic gives a width, its lines and the number of lines. The width is never less than the
// longest line: the 22 characters here give 22. constinit makes the compiler reject an initialiser
// that would need start-up code, so tables built during static initialisation elsewhere can refer
// to these objects.
constinit const tui::Topic kFiberItemTopic{22, {"Enter fiber data here."}, 1};
// The four lines have 46, 44, 43 and 27 characters, so the width is 46. The last number counts the
// lines and has to change with them. Order 0 stands for no active equalizer, which is why only a
// higher order leads to shape parameters.
constinit const tui::Topic kEqOrderItemTopic{
    46,
    {"Select order of an active HP equalizer.  Order",
     "can be 0,1,2,3.  If order > 0 a window opens", "for shape parameter entry.  This could be a",
     "rumble filter, for example."},
    4};
// Which values matter depends on the order: order 1 uses Cr1, order 2 uses Cr2 and Dmp, and order
// 3 uses all three. The information page on active equalizers says the same, so the two texts have
// to be kept in step.
constinit const tui::Topic kEqDataItemTopic{49,
                                            {"This is for equalizer shape parameter entry.  Cr1",
                                             "and Cr2 are 1st and 2nd order corner frequencies.",
                                             "Dmp is the damping of the 2nd order section."},
                                            3};
// The width 51 comes from the second line; the first has only 49 characters. The three filters
// named here are the menu choices Lops, Hips and Both, which kPassiveTypeTopics below explains one
// at a time.
constinit const tui::Topic kPassiveTypeItemTopic{
    51,
    {"Choose a passive equalizer type here. Low-pass is",
     "an inductor, High-pass is a capacitor, and Bandpass",
     "is a capacitor and an inductor in series."},
    3};
// The component window shows one row for a single component and two for both, so this text has to
// name L and C together. The µ takes one column on the screen but two bytes in UTF-8, so a width
// is to be counted in characters and not in bytes.
constinit const tui::Topic kPassiveEqItemTopic{
    46,
    {"Enter the component sizes here for the passive",
     "equalizer. Inductor L in mH and capacitor C in", "µF."},
    3};
// The chosen system is one of A to D. Only the displayed system can be changed, so this item is
// also the way to reach the data of another one for editing.
constinit const tui::Topic kShowItemTopic{37, {"Display parameters for chosen system."}, 1};
// The text covers two menus that follow each other: choosing 2 in the first, for example, leaves
// two systems to be picked in the second.
constinit const tui::Topic kPlotItemTopic{
    44,
    {"Plotting menus.  Use first to pick number of", "systems, the second to pick exact systems.",
     "Use Esc to quit the type of plot menu."},
    3};
// The three uses named here match the three entries of kMiscTopics, so a new entry there calls for
// a change to this text too.
constinit const tui::Topic kMiscItemTopic{
    38,
    {"Menu to access a PrtScr function, some", "general program information, or change",
     "temperature and barometric pressure."},
    3};
// The width 15 is two more than the 13 characters of the text, so a width may exceed the longest
// line and cannot be taken as a measure of it.
constinit const tui::Topic kQuitItemTopic{15, {"Quit program."}, 1};

namespace {

// clang-format off

constexpr std::array<tui::Topic, 3> kMiscTopics{{
    {36, {"Replaces PrScr if its not available."}, 1},
    {28, {"General program information."}, 1},
    {48, {"Temperature and barometric pressure data window.",
          "Affects driver physical data and vent length.",
          "InchesX25.4 = millimeters.",
          "(Farenheit-32)X(5/9) = Centigrade."}, 4},
}};

// The order is that of kPassiveTypeItems in layout.h, so index 2 (Hips) finds the capacitor text.
// The words "at right" depend on the layout as well: the type menu ends at column 25 and the
// component window starts at column 26, both from row 12. If either moves, the last three texts
// may no longer be true.
constexpr std::array<tui::Topic, 4> kPassiveTypeTopics{{
    {18, {"No passive filter."}, 1},
    {47, {"Low-pass passive filter.  Inductor value in",
          "millihenries is entered in pEq window at right."}, 2},
    {47, {"High-pass passive filter.  Capacitor value in",
          "microfarads is entered in pEq window at right."}, 2},
    {47, {"Bandpass passive filter.  Inductor value in",
          "millihenries and capacitor value in microfarads",
          "are entered in pEq window at right."}, 3},
}};

// The topics follow the rows of kLineLabels in layout.h. Inserting a field in only one of the two
// would shift the help of the fields after it. The flare is the driver-end area over the exit
// area, so with S0 = 200 cm² and a flare of 4 the exit has 50 cm².
constexpr std::array<tui::Topic, 6> kLineTopics{{
    {22, {"Line length in meters."}, 1},
    {35, {"Packing density of filling in line."}, 1},
    {45, {"Line flare is the ratio of line cross-section",
          "at the driver end to that at exit end.  This",
          "is usually > 1 for transmission-lines."}, 3},
    {47, {"Line coupling volume is volume directly behind",
          "behind the driver that is not part of the line,",
          "but acts as an independent compliance."}, 3},
    {44, {"Speed of sound in the filled line, m/s.  It",
          "equals c in air for adiabatic flow and is",
          "usually less in porous media."}, 3},
    {43, {"Cross-section of line at driver end.  This",
          "does not have to be the driver piston area,",
          "but can be either larger or smaller."}, 3},
}};

// The topics follow the rows of kFiberLabels in layout.h. A and n are the factor and the exponent
// that ComputeFibreDrag uses for lambda. The porosity is a divisor in InLineAirDensity, so halving
// it from 1 to 0.5 doubles rhoL at the same line sound speed.
constexpr std::array<tui::Topic, 5> kFiberTopics{{
    {32, {"Individual fiber diameter in mm."}, 1},
    {42, {"Density of the fiber material in kg/m^3.",
          "900 kg/m^3 for a common polyester fiber."}, 2},
    {36, {"Constant A of the fiber-drag model,",
          "drag of fibers on air.  Usually 27."}, 2},
    {40, {"Exponent n of the same fiber-drag model.",
          "Usually 1.4."}, 2},
    {50, {"Porosity of the filled line. This is the ratio of",
          "unoccupied line volume to total line volume, i.e.,",
          "fraction of space available for air flow.  Close",
          "to 1 for fiber fill."}, 4},
}};
// clang-format on

// The information pages: 20 lines of at most 60 characters, headings centred.
constexpr std::array<tui::InfoPage, 8> kInfoPages{{
    {{
        "                      General Comments",
        "",
        "This program models a transmission-line woofer system: a",
        "driver whose rear radiation drives a line filled with",
        "fiber.  The drag of the fibers on the line air follows a",
        "fiber-drag model.  The line can be tapered, and the line",
        "sound speed, the line air density and the porosity of the",
        "filling are variables of the model.",
        "",
        "The screen has two parts.  The upper DATA ENTRY window",
        "holds the menus and data windows that describe a system.",
        "The lower MISCELLANEOUS PARAMETERS window shows values",
        "calculated from the current settings: two columns of",
        "driver parameters under DRIVER, the effective in-line air",
        "density rhoL and the fiber drag coefficient lambda.",
        "",
        "All work is done in the DATA ENTRY window, by selecting",
        "items in menus and by entering values into the fields of",
        "data windows.",
        "",
    }},
    {{
        "                    Menu Item Selection",
        "",
        "The eleven main-menu items are the unboxed entries of the",
        "DATA ENTRY window, each with one capital letter.  An item",
        "is shown only when it is a legal choice: Aeq needs an",
        "active equalizer order above 0, pEq a passive equalizer.",
        "",
        "Permanently displayed menus, like the passive equalizer",
        "type menu, mark their current choice with ».  Other menus",
        "pop up when they are needed.",
        "",
        "The arrow keys move the highlight; Enter selects the",
        "highlighted item, and typing an item's capital letter",
        "selects that item at once.",
        "",
        "Esc leaves a menu without any change.  Esc in the main",
        "menu ends the program just as Quit does.",
        "",
        "F1 shows help on the highlighted item or field.",
        "",
    }},
    {{
        "                Field Entry in a Data Window",
        "",
        "All DATA ENTRY windows but one hold data fields.  Up,",
        "Down, Home and End move the highlight between the fields",
        "of a data window; Right enters the highlighted field.",
        "",
        "Inside a field Left, Right, Home and End move the cursor",
        "without changing anything.  A legal character replaces",
        "the one under the cursor, which then moves right.  Space",
        "moves the cursor forward and clears the character.  The",
        "decimal point cannot be moved or typed.",
        "",
        "Enter leaves the field with the new value; Esc leaves it",
        "and restores the old value.",
        "",
        "With the highlight on a field, Enter leaves the window",
        "with the new values, and Esc leaves it and restores all",
        "the old values.",
        "",
        "",
    }},
    {{
        "",
        "                         MKS System",
        "",
        "All quantities are in metric (MKS) units: m, litres, cm²,",
        "mm, kg/m^3, m/s, Hz, ohms, watts, degrees Celsius and mm",
        "of mercury.  The item help of most fields gives the",
        "factors for converting other units.",
        "",
        "                    Loudspeaker Systems",
        "",
        "The program keeps four complete systems, A, B, C and D.",
        "One of them is displayed; its letter is named in the",
        "lower right of the DATA ENTRY frame and in the title of",
        "the MISCELLANEOUS PARAMETERS window.  Only the displayed",
        "system can be changed.  Show chooses the system to",
        "display.",
        "",
        "The four systems start with built-in default values",
        "unless a session file exists, which then supplies them.",
        "",
    }},
    {{
        "                     Line & Fiber Data",
        "",
        "The Line window takes the line length, the flare, the",
        "cross-section S0 at the driver end (independent of the",
        "piston area), the packing density of the filling, the",
        "line sound speed cL and the coupling volume.  The",
        "coupling volume is the space behind the driver that is",
        "not part of the line; a volume of 0 removes it.",
        "",
        "The line sound speed is a variable because the effective",
        "air density in a porous material can be 1.5 to 5 times",
        "normal, and the sound speed in the line depends on the",
        "porosity.",
        "",
        "The Fiber window takes the fiber diameter and material",
        "density, the two parameters of the drag model, and the",
        "porosity: the fraction of the line volume available to",
        "the air.  It is never above 1 and usually close to 1.",
        "",
        "",
    }},
    {{
        "                     Active Equalizers",
        "",
        "The active equalizer is a high-pass filter of order 1, 2",
        "or 3 ahead of the power amplifier.  It reshapes the",
        "response of the system and acts as a rumble filter,",
        "reducing cone flap where the enclosure no longer loads",
        "the driver.  Order 0 removes it; its data are kept.",
        "",
        "The filter is realised actively.  Order 1 has the corner",
        "Cr1; order 2 the corner Cr2 and the damping Dmp.  Order 3",
        "is an order-2 section with the Cnr2 and Dmp data cascaded",
        "with an order-1 section with the Cnr1 data.",
        "",
        "Dmp is the reciprocal of the filter Q.  A Butterworth",
        "filter has Dmp = 1.4142 for order 2, and Cr1 = Cr2 with",
        "Dmp = 1 for order 3.",
        "",
        "",
        "",
        "",
    }},
    {{
        "                     Passive Equalizer",
        "",
        "The psVeq choice puts a series capacitor (Hips), a series",
        "inductor (Lops) or both (Both) in series ahead of the",
        "driver, for flexibility.  Their values are entered in the",
        "pEq window.  None removes the passive equalizer; its",
        "values are kept.",
        "",
        "                        Session File",
        "",
        "On quitting, the data of all four systems are saved to",
        "the session file morvelin.ses.  The next start loads the",
        "systems from it; when it is missing, the built-in",
        "defaults are used and the file is created with them.  It",
        "must be in the current directory.",
        "",
        "Esc in the main menu quits in the same way.  A damaged or",
        "short file is kept as morvelin.ses.bak when the program",
        "saves over it.",
        "",
    }},
    {{
        "                           Graphs",
        "",
        "Up to four systems can be plotted on one set of axes.",
        "Seven graphs are offered: response magnitude and phase,",
        "voice-coil impedance magnitude and phase, SPL at 1 m,",
        "cone excursion and the air speed at the line exit.",
        "",
        "SPL, excursion and exit air speed are for the input",
        "power asked for before the plot.  Where the excursion",
        "exceeds xmax, the SPL shown comes only with distortion or",
        "damage.",
        "",
        "A single equalized system shows the unequalized line",
        "system, the equalizer and the combined responses.  With a",
        "single system xmax is drawn with the excursion, RE with",
        "the impedance magnitude and Sns with the SPL.",
        "",
        "",
        "",
        "",
    }},
}};

}  // namespace

// The span carries the array's size of 3 with it. The array has static storage, so the view stays
// valid for the whole run and the caller owns nothing.
std::span<const tui::Topic> MiscTopics() {
  return kMiscTopics;
}
// kPassiveEqLayout in layout.h calls this while namespace-scope variables are being initialised,
// before main starts. That works because the table is constexpr and so exists before any dynamic
// initialisation; a table filled at start-up could still be empty at that point.
std::span<const tui::Topic> PassiveTypeTopics() {
  return kPassiveTypeTopics;
}
// Valid indexes run from 0 to 5, in the order of the window's rows.
std::span<const tui::Topic> LineTopics() {
  return kLineTopics;
}
// This table has one entry fewer than the line table, so a field index must not be carried from
// one window to the other: 5 is valid there and out of range here.
std::span<const tui::Topic> FiberTopics() {
  return kFiberTopics;
}
// The pages are stored in reading order. Shorter ones are padded with empty strings to keep a
// common height, so a line added to a page should replace a blank one.
std::span<const tui::InfoPage> InfoPages() {
  return kInfoPages;
}

}  // namespace morvelin
