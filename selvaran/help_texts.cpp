/*
 * Holds the program's help wording as constant data and picks the list that fits the system on
 * display. Each topic is a width in characters, its lines padded with blanks to that width, and
 * the number of lines, so these have to change together. The main-menu topics and the driver list
 * are objects of their own; the other lists sit in an unnamed namespace and are handed out as
 * spans by the functions at the end. Where the rows of a window depend on the chamber type, the
 * function takes that type and returns the list written for those rows.
 */
#include "selvaran/help_texts.h"

#include <array>

#include "box/driver_window.h"

namespace selvaran {

// The main-menu items' topics (the Driver item's is the driver window's,
// box::kDriverWindowTopic).
constinit const tui::Topic kRearItemTopic{39, {"Menu for choosing the type of rear box."}, 1};
// The collapse to two rows is the work of the condition on QPS in fields.h, which shows that row
// only while the rear chamber is not closed; wording and condition have to stay in step. The last
// line has 35 characters of text and 9 blanks, which gives the width of 44.
constinit const tui::Topic kRearLossItemTopic{
    44,
    {"Data window for the three rear box acoustic ", "Qs.  Window collapses to two rows for closed",
     "box because QPS is then irrelevant.         "},
    3};
// The counts follow from the conditions in fields.h: VB for every type, with fP, VP and SP added
// for a PR, or fB and VD for a vent. A new rear field changes the count here as well as the topic
// list of its type.
constinit const tui::Topic kRearBoxItemTopic{48,
                                             {"Rear box data window.  Four fields for a PR,    ",
                                              "three for a VB and one for a CB.  An infnite    ",
                                              "baffle is approximated by a CB with VB = 9999.9."},
                                             3};
// Order 0 switches the filter off without clearing its data, as the Active Equalizers page tells
// the user, so the corner frequencies and damping are there again when a higher order is chosen.
constinit const tui::Topic kEqOrderItemTopic{46,
                                             {"Select order of an active HP equalizer.  Order",
                                              "can be 0,1,2,3.  If order > 0 a window opens  ",
                                              "for shape parameter entry.  This could be a   ",
                                              "rumble filter, for example.                   "},
                                             4};
// Which values matter depends on the order: order 3 joins a second-order section using Cr2 and Dmp
// to a first-order section using Cr1. Dmp is the reciprocal of the section's Q, so a Q of 0.5 is
// entered as 2.
constinit const tui::Topic kEqDataItemTopic{49,
                                            {"This is for equalizer shape parameter entry.  Cr1",
                                             "and Cr2 are 1st and 2nd order corner frequencies.",
                                             "Dmp is the damping of the 2nd order section.     "},
                                            3};
// The horn is the pVent type. Mvent treats the vent as one lumped mass, which has no pipe modes,
// so the peaks mentioned here belong to the first of the two vent types.
constinit const tui::Topic kFrontItemTopic{52,
                                           {"Chooses the front box loading.  In the vented box   ",
                                            "case the vent is actually modeled as a cylindrical  ",
                                            "horn, so there may be high frequency response peaks."},
                                           3};
// The rear Qs have a window of their own, but the front window takes its Qs along with the box
// data: QAF for either loading and QPF for a PR. That makes four rows for a vent and six for a PR.
constinit const tui::Topic kFrontBoxItemTopic{45,
                                              {"Data window for front box.  Data requirements",
                                               "are of same pattern as for rear box.         "},
                                              2};
// The parts stand in series with the driver. An inductor's impedance 2πfL grows with frequency and
// holds back the highs, 1 mH being about 6.3 ohms at 1000 Hz; a capacitor's grows towards low
// frequencies and holds back the lows.
constinit const tui::Topic kPassiveTypeItemTopic{
    51,
    {"Choose a passive equalizer type here. Low-pass is  ",
     "an inductor, High-pass is a capacitor, and Bandpass",
     "is a capacitor and an inductor in series.          "},
    3};
// Widths count characters, not bytes. The second line is 46 characters wide with µ taken as one,
// although UTF-8 stores that letter in two bytes, so a byte count would give 47.
constinit const tui::Topic kPassiveEqItemTopic{46,
                                               {"Enter the component sizes here for the passive",
                                                "equalizer. Inductor in mH and capacitor in µF."},
                                               2};
// The number of systems comes first because the graphs on offer depend on it: a single equalized
// system shows its unequalized, equalizer and combined responses, which the eight graphs for
// several systems do not separate.
constinit const tui::Topic kPlotItemTopic{
    44,
    {"Plotting menus.  Use first to pick number of", "systems and second to pick type of plot.    ",
     "Use Esc to quit the type of plot menu.      "},
    3};
// The choice has a meaning only where there is a rear outlet and a front chamber to lead it into,
// which is what HasConnection in fields.h tests. The record stores Cascade as 0 and Parallel as 1.
constinit const tui::Topic kSystemItemTopic{
    44,
    {"Any rear vent or PR output goes directly to ", "total system output in Parallel Systems, but",
     "it goes to the front box in Cascade Systems."},
    3};
// Moving is a copy, as the Loudspeaker Systems page says: the displayed system keeps its
// parameters, and those of the target are replaced.
constinit const tui::Topic kMoveItemTopic{
    37, {"Moves the parameters of the displayed", "system into the chosen target system."}, 2};
// Showing a system also selects it for editing, since only the displayed system can be changed.
constinit const tui::Topic kShowItemTopic{
    32, {"Selects which of systems A, B, C", "or D is to be displayed.        "}, 2};
// Temperature and pressure are inputs of the model, not just display settings: the driver's
// derived values and the acoustic elements are both computed from the air conditions.
constinit const tui::Topic kMiscItemTopic{
    39,
    {"Menu to access a PrtScr function, some ", "general program information, or  change",
     "temperature and barometric pressure.   "},
    3};
// Even a single line is padded to its width: 20 characters of text and 2 blanks make 22.
constinit const tui::Topic kQuitItemTopic{22, {"To quit the program.  "}, 1};

// The lines are stored padded to their topic's width.
// clang-format off
constinit const std::array<tui::Topic, 9> kDriverTopics{{
    {38, {"Driver  make,  model  etc.   Optional,",
          "for your information only.            "}, 2},
    {26, {"Driver resonant frequency."}, 1},
    {49, {"Driver equivalent volume compliance.             ",
          "(Cubic feet) X 28.32 or (cubic inches) X 0.001639",
          "= liters.                                        "}, 3},
    {33, {"Important to have a good value.  ",
          "If only Qt is known, see Qms Help",
          "on how to get working values.    "}, 3},
    {36, {"If only Qt is known, take Qms = 3   ",
          "and then use Qes = QmsQts/(Qms-Qts)."}, 2},
    {37, {"Use driver impedance if Re not known."}, 1},
    {37, {"If unknown, take piston radius as r =",
          "  (cone radius+half surround width)  ",
          "--- then SD = πr². cm² = 6.45in²     "}, 3},
    {30, {"Thermal power rating in watts."}, 1},
    {47, {"One-way linear excursion capability.  Usually  ",
          "between 2 and 8 mm.  InchesX25.4 = millimeters."}, 2},
}};
// clang-format on

namespace {

// clang-format off

constexpr std::array<Topic, 3> kMiscTopics{{
    {36, {"Replaces PrScr if its not available."}, 1},
    {28, {"General program information."}, 1},
    {48, {"Temperature and barometric pressure data window.",
      "Affects driver physical data and vent length.   ",
      "InchesX25.4 = millimeters.                      ",
      "(Farenheit-32)X(5/9) = Centigrade.              "}, 4},
}};

// The entries stand in the order of the RearType codes, 0 PR, 1 vented and 2 closed, so a
// reordering here has to be checked against that numbering.
constexpr std::array<Topic, 3> kRearTypeTopics{{
    {44, {"Passive-radiator enclosure.  The PR can have",
      "any area.  PR losses accounted for by QPS.  "}, 2},
    {47, {"Vented enclosure.  Vent assumed to be circular ",
      "cross-section.  Vent loss accounted for by QPS."}, 2},
    {45, {"Closed-box enclosure.  Can use this choice to",
      "approximate an IB by setting VB = 9999.99 l. "}, 2},
}};

// The record stores "none" as code 4, with 3 left out of the allowed codes, while its topic is the
// fourth entry at index 3. A stored FrontType therefore cannot serve directly as an index into
// this list.
constexpr std::array<Topic, 4> kFrontTypeTopics{{
    {44, {"Vent modeled as a distributed element pipe  ",
      "with no losses.  Can show higher order      ",
      "resonances.  Circular cross-section assumed."}, 3},
    {44, {"Passive-radiator enclosure.  The PR can have",
      "any area.  PR losses accounted for by QPF.  "}, 2},
    {38, {"Front vent modeled as a simple lumped ",
      "mass.  Circular cross-section assumed."}, 2},
    {49, {"No front chamber; a standard direct-radiator box."}, 1},
}};

// The last entry is not a filter type: it leads to the window for the source resistance Rs, which
// shares this menu. The list is therefore one longer than the choice of filters.
constexpr std::array<Topic, 5> kPassiveTopics{{
    {18, {"No passive filter."}, 1},
    {47, {"Low-pass passive filter.  Inductor value in    ",
      "millihenries is entered in pEq window at right."}, 2},
    {47, {"High-pass passive filter.  Capacitor value in  ",
      "microfarads is entered in pEq window at right. "}, 2},
    {47, {"Bandpass passive filter.  Inductor value in    ",
      "millihenries and capacitor value in microfarads",
      "are entered in pEq window at right.            "}, 3},
    {47, {"This opens up a window in which the current    ",
      "source resistance value can be read or changed."}, 2},
}};

// One entry for each loss row in window order, QAS, QLS and QPS, for a vented or PR box. The
// conversions move a Q from the box tuning to the driver's resonance: with fB = 60 Hz, fS = 30 Hz
// and QA = 10, QAS is (60/30)·10 = 20.
constexpr std::array<Topic, 3> kLossesThree{{
    {49, {"Losses due to enclosure lining.  Typical range is",
      "3 ≤ QAS ≤ 40.  QAS>99999 sets QAS = ∞ (lossless).",
      "Related to Thiele-Small QA by QAS = (fB/fS)QA.   "}, 3},
    {50, {"Losses due to enclosure leakage.  Typical range is",
      "3 ≤ QLS ≤ 80.  QLS ≥ 99999 sets QLS = ∞(lossless)."}, 2},
    {48, {"Vent or PR losses.  Typical vent has 10≤QPS≤100,",
      "a PR 5≤QPS≤50.  QPS ≥ 99999 sets QPS = ∞        ",
      "(lossless).  Related to Thiele-Small QP by      ",
      "QPS = (fB/fS)QP.                                "}, 4},
}};

// A list of its own and not the first two entries of kLossesThree, because the wording for a
// closed box differs: it speaks of filling where the other speaks of lining. A change to the QAS
// or QLS text usually concerns both lists.
constexpr std::array<Topic, 2> kLossesTwo{{
    {47, {"Losses due to enclosure filling.  Typical range",
      "is 3≤QAS≤40.  QAS>99999 sets QAS = ∞(lossless).",
      "Related to Thiele-Small QA by QAS = (fB/fS)QA. "}, 3},
    {50, {"Losses due to enclosure leakage.  Typical range is",
      "3 ≤ QLS ≤ 80.  QLS > 99999 sets QLS = ∞(lossless)."}, 2},
}};

// The order is that of the window rows: VB, fP, VP, SP. fP is the resonance of the PR by itself,
// while the system's fB is a computed result. A large VP means a soft suspension, which leaves the
// PR acting mostly as a mass, and that is how it comes to resemble a vent.
constexpr std::array<Topic, 4> kRearBoxPr{{
    {46, {"Desired box volume in liters.  liters =       ",
      "(cubic feet)X28.32 or (cubic inches)X0.001639."}, 2},
    {43, {"Resonant frequency of the passive radiator.",
      "Adjustable parameter in PR design.  System ",
      "fB is shown in OTHER window.               "}, 3},
    {44, {"Volume equivalent compliance of the passive-",
      "radiator.   VP >> VAS approximates vent.    ",
      "liters = (cubic feet)X28.32 or              ",
      "       (cubic inches)X0.001639              "}, 4},
    {40, {"Data entry window for PR area See driver",
      "SD Item Help for finding cone area.     "}, 2},
}};

// Window rows VB, fB, VD. The effective diameter is that of a circle with the same area as the
// rectangle: a vent of 10 cm by 5 cm has 50 cm², and 2√(50/π) gives about 7.98 cm.
constexpr std::array<Topic, 3> kRearBoxVented{{
    {46, {"Desired box volume in liters.  Liters =       ",
      "(cubic feet)X28.32 or (cubic inches)X0.001639."}, 2},
    {41, {"Resonant frequency of the vent-box mesh. ",
      "Adjustable parameter in VB design.  Vent ",
      "length is shown in OTHER window.  Formula",
      "assumes 1 flanged end, 1 unflanged end.  "}, 4},
    {35, {"Vent diameter in cm.  If you use a ",
      "rectangular vent of a cm. by b cm.,",
      "use effective diameter 2√(ab/π) cm."}, 3},
}};

// VB is the only row left for a closed box. A huge volume imitates an infinite baffle because its
// air adds almost no stiffness: with VAS = 100 l and a box of 10000 l the resonance rises by √(1 +
// 100/10000), about half a percent.
constexpr std::array<Topic, 1> kRearBoxClosed{{
    {46, {"Desired box volume in liters.  Liters =       ",
      "(cubic feet)X28.32 or (cubic inches)X0.001639.",
      "Set VB = 9999.99 l to approximate inf-baffle. "}, 3},
}};

// Shared by the vent and PR lists below, so an edit shows up in both windows. It has to be defined
// ahead of them, since they copy it at compile time.
constexpr Topic kVBFTopic{44, {"Volume of front chamber in l.  Refer to rear",
                           "box volume item help for formula to switch  ",
                           "from ft^3 or in^3 to liters                 "}, 3};
// Also used by both front lists. The Q is stated at the driver's fS and not at the front tuning,
// so a figure quoted for another frequency does not compare directly.
constexpr Topic kQAFTopic{45, {"This is the Q of the front chamber lining    ",
                           "relative to driver fS.  This chamber should  ",
                           "not be filled or heavily lined, so QAF should",
                           "be > 50. QAF>=99999 is no loss, ie ,QAF = ∞. "}, 4};

// The order follows the window rows VBF, QAF, fBF, VDF and not the record, where the vent's length
// and diameter precede the volume. The third topic explains a tuning because that row shows fBF,
// while the record keeps the length VLF computed from it.
constexpr std::array<Topic, 4> kFrontBoxVent{{
    kVBFTopic,
    kQAFTopic,
    {47, {"The front-vent/front-volume resonant frequency.",
      "The necessary vent length VL to get this fBF   ",
      "with vent diameter VD listed below is found as ",
      "VLF in BOXES window in MISC. PARAMETERS.       "}, 4},
    {42, {"VD is the vent diameter in cm.  If you use",
      "a rectangular vent of a cm by b cm, take  ",
      "VD =  2√(ab/π) cm.                        "}, 3},
}};

// Window rows VBF, QAF, fPF, SPF, VPF, QPF; the record has SPF and VPF ahead of fPF, so its order
// does not fit here. The first two entries match those of the vent list, and the lists part at row
// three.
constexpr std::array<Topic, 6> kFrontBoxPr{{
    kVBFTopic,
    kQAFTopic,
    {42, {"fPF is the PR system resonant frequency.  ",
      "The corresponding PR/front-volume resonant",
      "frequency fB is listed in the BOXES window",
      "in MISCELLANEOUS PARAMETERS.              "}, 4},
    {46, {"SPF is the piston area of the front PR device."}, 1},
    {44, {"VPF is the volume equivalent compliance in l",
      "of the front PR device.                     "}, 2},
    {36, {"QPF is the Q of the front PR device."}, 1},
}};

// The information pages: 20 lines of at most 60 characters, headings centred.
constexpr std::array<tui::InfoPage, 8> kInfoPages{{
    {{
        "                      Bandpass Systems",
        "",
        "The program models band-pass woofer systems as described",
        "in a published paper on band-pass enclosures, and extends",
        "that model: the front box may be vented or fitted with a",
        "passive radiator, and the output of a rear vent or PR may",
        "be fed into the front box (Cascade) or go directly to the",
        "total system output (Parallel).",
        "",
        "                     Program Operation",
        "",
        "The screen has two parts.  The upper DATA ENTRY window",
        "holds the menus and data windows in which a system is",
        "described.  The lower MISCELLANEOUS PARAMETERS window",
        "shows information calculated from the current settings.",
        "",
        "All work is done in the DATA ENTRY window, by selecting",
        "items in a menu window and by entering values into the",
        "fields of a data window.",
        "",
    }},
    {{
        "                    Menu Item Selection",
        "",
        "The main-menu items are the unboxed entries of the DATA",
        "ENTRY window, each with one capital letter.  An item is",
        "shown only when it is a legal choice: Aeq needs an active",
        "equalizer order above 0, fboX a front chamber, pEq a",
        "passive equalizer, sYstem a rear vent or PR and a front",
        "chamber.",
        "",
        "The Rear and Front type menus are always shown, with the",
        "current item marked by the symbol ».  All other menus",
        "pop up as they are needed.",
        "",
        "The arrow keys, Home and End move the highlight; Enter",
        "or the item's capital letter selects.  Esc leaves any",
        "menu but the main menu unchanged; Esc in the main menu",
        "ends the program just as Quit does.",
        "",
        "F1 shows help on the highlighted item or field.",
        "",
    }},
    {{
        "                Field Entry in a Data Window",
        "",
        "Up, Down, Home and End move the highlight between the",
        "fields of a data window.  Right enters the highlighted",
        "field; in a window with a single field this is not",
        "needed.",
        "",
        "Inside a field Left, Right, Home and End move the cursor",
        "without changing anything.  A legal character replaces",
        "the one under the cursor; other characters are ignored.",
        "Space moves the cursor forward destructively.",
        "",
        "Enter leaves the field with the new value; Esc leaves it",
        "and restores the value it had before.",
        "",
        "With the highlight on a field, Enter leaves the window",
        "with the new values, and Esc leaves it and restores all",
        "the old values.",
        "",
        "",
    }},
    {{
        "                         MKS System",
        "",
        "All quantities are in metric (MKS) units: litres, cm,",
        "cm², mm, Hz, ohms, mH, µF, watts, degrees Celsius and mm",
        "of mercury.  The item help of most fields gives the",
        "factors for converting other units.",
        "",
        "                    Loudspeaker Systems",
        "",
        "The program always holds four complete systems, A, B, C",
        "and D.  The one on display is named in the lower right",
        "corner of the DATA ENTRY frame and in the title of the",
        "MISCELLANEOUS PARAMETERS window.  Only the displayed",
        "system can be changed.  Show chooses the system to",
        "display; Move copies it into another system.",
        "",
        "The four systems start with built-in default values",
        "unless a session file exists, which then supplies them.",
        "",
        "",
    }},
    {{
        "                         Front Box",
        "",
        "The front box can be fitted with a passive radiator or",
        "be vented.  A vented front box is modelled as a lossless",
        "cylindrical horn: in band-pass systems the vent passes",
        "the higher frequencies, and the higher pipe modes must",
        "be visible in the response.",
        "",
        "For alignment hints see the published convention paper",
        "on band-pass enclosures.  It treats only a vented front",
        "box, so the PR case is left to the user.",
        "",
        "A passive equalizer can be placed in front of the",
        "system: a first-order low-pass (series inductor), a",
        "first-order high-pass (series capacitor) or a second-",
        "order band-pass (series capacitor and inductor).",
        "",
        "",
        "",
        "",
    }},
    {{
        "                     Active Equalizers",
        "",
        "The active equalizer is a high-pass filter of order 1, 2",
        "or 3 ahead of the power amplifier.  It reshapes the",
        "system response and acts as a rumble filter: less cone",
        "flap in a vented system, less subsonic noise from the",
        "program source.",
        "",
        "The filter is realised actively.  Order 3 is an order-2",
        "section with the Cr2 and Dmp data cascaded with an",
        "order-1 section with the Cr1 data.",
        "",
        "Dmp is the reciprocal of the filter Q.",
        "",
        "Order 0 removes the equalizer; its data are kept.",
        "",
        "",
        "",
        "",
        "",
    }},
    {{
        "                           Graphs",
        "",
        "Up to four systems can be plotted on one set of axes.",
        "With several systems there are eight graphs: response",
        "magnitude and phase, voice-coil impedance magnitude and",
        "phase, SPL, cone excursion and, where they apply, front",
        "and rear PR excursion or vent air speed.",
        "",
        "SPL and excursion are for the input power asked for",
        "before the plot.  Where the cone excursion exceeds xmax,",
        "the SPL shown comes only with distortion or damage.",
        "",
        "A single equalized system shows the unequalized, the",
        "equalizer and the combined responses.  With a single",
        "system xmax is drawn with the cone excursion and RE with",
        "the impedance magnitude.",
        "",
        "",
        "",
        "",
    }},
    {{
        "                     Passive Equalizer",
        "",
        "The psVeq choice places a series capacitor, a series",
        "inductor or both in series ahead of the driver.  It is",
        "offered for flexibility.  The amplifier's source",
        "resistance Rs is set in the same menu.",
        "",
        "                        Session File",
        "",
        "On quitting this program the data of all four systems",
        "are saved to the session file selvaran.ses.  The next",
        "start loads the systems from it; when it is missing,",
        "the built-in defaults are used and the file is created",
        "with them.  The file must be in the current directory.",
        "",
        "A damaged or short file is kept as selvaran.ses.bak",
        "when the program saves over it.",
        "",
        "",
        "",
    }},
}};
// clang-format on

}  // namespace

// The span refers to an array with static storage, so callers may keep it for the whole run and
// have nothing to free. Its length comes from the array, which means an added topic needs no
// change here.
std::span<const Topic> MiscMenuTopics() {
  return kMiscTopics;
}
std::span<const Topic> RearTypeTopics() {
  return kRearTypeTopics;
}
std::span<const Topic> FrontTypeTopics() {
  return kFrontTypeTopics;
}
std::span<const Topic> PassiveMenuTopics() {
  return kPassiveTopics;
}
// Takes whether the rear box is closed, the same test that hides the QPS row, so the number of
// topics agrees with the number of rows shown.
std::span<const Topic> RearLossesTopics(bool closed) {
  // Two returns, because the arrays have different lengths and so different types: a conditional
  // expression over them would not compile, whereas each return converts its own array to a span.
  if (closed) return kLossesTwo;
  return kLossesThree;
}
// Expects the numeric rear type, which RearBoxTopicsOf in fields.h gets by casting the result of
// RearOf. Passing the type at the time of the call lets the help follow a change of chamber.
std::span<const Topic> RearBoxTopics(int rearType) {
  switch (rearType) {
    case 0:
      return kRearBoxPr;
    case 1:
      return kRearBoxVented;
    // Covers code 2, the closed box, and any other number, so the function returns a valid list
    // for every argument.
    default:
      return kRearBoxClosed;
  }
}
// Both vent types share one list, as they have the same four fields. Without a front chamber the
// argument is false too and the vent list is returned, but fields.h then shows none of the front
// rows.
std::span<const Topic> FrontBoxTopics(bool pr) {
  if (pr) return kFrontBoxPr;
  return kFrontBoxVent;
}

// Returns the eight pages in array order. Shorter pages are filled up with empty strings to 20
// lines, so a line added to a page has to take the place of one of those.
std::span<const tui::InfoPage> InfoPages() {
  return kInfoPages;
}

}  // namespace selvaran
