/*
 * Holds the help wording as tables fixed at compile time and hands it out in two ways. The
 * main-menu topics and the two equalizer tables are reached directly through their extern names,
 * while the type, loss, box and information-page tables sit in the unnamed namespace and leave
 * only as spans from the functions at the end. For a system record, BoxTopicsOf and LossesTopicsOf
 * in vortamen/fields.h turn the box kind into the argument that picks a table. Within a table the
 * position is the key, so entries must stay in the order of the menu items or fields they explain.
 * There is no state that changes, so the functions can be called at any time and in any order.
 */
#include "vortamen/help_texts.h"

#include <string>

#include "box/driver_window.h"
#include "box/eq_windows.h"
#include "tui/help.h"

namespace vortamen {

// A topic is the length of its longest line, the lines, and the number of lines; this one has a
// single line of 42 characters, hence 42 and 1. The numbers are written by hand, so a change of
// wording means counting again.
constexpr tui::Topic kCnrTopic{42, {"Cnr is the corner frequency of the filter."}, 1};
// The header's extern declaration gives this const array external linkage; without that include it
// would be private to this source file. constinit makes the compiler reject an initializer that
// needs run-time code, so other files' static initializers can read the table whatever their
// order.
constinit const std::array<tui::Topic, 1> kEqOrder1Topics{kCnrTopic};
// Entry 0 explains the corner and entry 1 the damping, the order of the order-2 window's fields.
// The topics are copied in, so the shared damping topic has to be a compile-time constant for
// constinit to accept this line.
constinit const std::array<tui::Topic, 2> kEqOrder2Topics{kCnrTopic, box::kEqDmpTopic};

// The main-menu items' topics.
constinit const tui::Topic kTypeItemTopic{34, {"Menu for choosing the type of box."}, 1};
// The length counts characters, not bytes: the third line is 47 characters long, but each ∞ takes
// three bytes in UTF-8, so its byte length is 51. Taking the number from the string's size would
// make it too large.
constinit const tui::Topic kLossesItemTopic{47,
                                            {"Data window for the three system acoustic Qs.",
                                             "(2 for closed-box).  A Q ≥ 99999.0 removes it",
                                             "from system and shows as ∞.  QAS, QPS = ∞  give",
                                             "Smalls model; QLS = ∞ also, gives Thieles."},
                                            4};
// The field counts quoted here follow the conditions in kFields: VB, fP and VP for a PR, VB and fB
// for a vented box, VB alone for a closed one. A field added there for one kind changes this text
// and that kind's table below.
constinit const tui::Topic kBoxItemTopic{49,
                                         {"Data window for box parameters.  Three fields for",
                                          "a PR, two for a VB and one for a CB.  An infnite",
                                          "baffle is approximated by a CB with VB = 9999.9."},
                                         3};
constinit const tui::Topic kHpEqItemTopic{50,
                                          {"Window for HP equalizer order (0,1,2,3).  If order",
                                           "> 0 second window opens for shape parameter entry."},
                                          2};
// The last number counts strings, not source rows: two of the strings share a row here, so three
// rows hold four lines. A comma lost between two strings would silently join them into one line
// and leave the count one too high.
constinit const tui::Topic kEqDataItemTopic{
    50,
    {"Data entry window for HP equalizer parameters. Cnr",
     "is corner frequency for 1st and 2nd order, Cr1 and",
     "Cr2 are 3rd order corners and Dmp is damping for", "2nd or 3rd order filter."},
    4};
// The diameter formula equates areas, πd²/4 = ab, so d = 2√(ab/π). A vent of 10 cm by 5 cm gives
// 2√(50/π), about 7.98 cm.
constinit const tui::Topic kVentPrItemTopic{
    50,
    {"Data entry window for PR area or VB vent diameter.",
     "See driver SD Item Help for finding cone area.  If",
     "you use a rectangular vent of a cm. by b cm., use", "effective diameter as 2√(ab/π) cm."},
    4};
constinit const tui::Topic kShowItemTopic{
    51,
    {"Menu to choose system to display.  Four systems are",
     "available: A, B, C or D.  System must be displayed", "in order to be modified."},
    3};
constinit const tui::Topic kMoveItemTopic{
    37, {"Moves the parameters of the displayed", "system into the chosen target system."}, 2};
constinit const tui::Topic kPlotsItemTopic{
    44,
    {"Plotting menus.  Use first to pick number of", "systems and second to pick type of plot.",
     "Use Esc to quit the type of plot menu."},
    3};
constinit const tui::Topic kPrintItemTopic{
    45, {"Replaces DOS ShiftPrScr if its not available."}, 1};
constinit const tui::Topic kInfoItemTopic{28, {"General program information."}, 1};
// Worked values for the two conversions: 29.92 inches of mercury times 25.4 is about 760 mm, and
// 68 °F gives (68 − 32)·5/9 = 20 °C.
constinit const tui::Topic kAirItemTopic{
    48,
    {"Temperature and barometric pressure data window.",
     "Affects driver physical data and vent length.", "InchesX25.4 = millimeters.",
     "(Farenheit-32)X(5/9) = Centigrade."},
    4};
constinit const tui::Topic kQuitItemTopic{
    41, {"Choice to quit program.  Can also quit by", "pressing Esc whenever in Main menu."}, 2};

namespace {

// In the order of the BoxType numbers, 0 PR, 1 vented, 2 closed, so the menu position and the
// stored type share one index. Reordering the entries would show the help of another box type.
constexpr std::array<tui::Topic, 3> kTypeTopics{{
    {44,
     {"Passive-radiator enclosure.  The PR can have", "any area.  PR losses accounted for by QPS."},
     2},
    {47,
     {"Vented enclosure.  Vent assumed to be circular",
      "cross-section.  Vent loss accounted for by QPS."},
     2},
    {45,
     {"Closed-box enclosure.  Can use this choice to",
      "approximate an IB by setting VB = 9999.99 l."},
     2},
}};

// In the field order QAS, QLS, QPS, for PR and vented boxes. The relation to the Thiele-Small
// values rescales by the tuning ratio: with fB = 40 Hz, fS = 25 Hz and QA = 10, QAS is 1.6·10 =
// 16.
constexpr std::array<tui::Topic, 3> kLossesThree{{
    {49,
     {"Losses due to enclosure lining.  Typical range is",
      "3 ≤ QAS ≤ 40.  QAS>99999 sets QAS = ∞ (lossless).",
      "Related to Thiele-Small QA by QAS = (fB/fS)QA."},
     3},
    {50,
     {"Losses due to enclosure leakage.  Typical range is",
      "3 ≤ QLS ≤ 80.  QLS ≥ 99999 sets QLS = ∞(lossless)."},
     2},
    {48,
     {"Vent or PR losses.  Typical vent has 10≤QPS≤100,",
      "a PR 5≤QPS≤50.  QPS ≥ 99999 sets QPS = ∞", "(lossless).  Related to Thiele-Small QP by",
      "QPS = (fB/fS)QP.  Not used for a closed box."},
     4},
}};

// For a closed box, where kFields hides the QPS row, so only QAS and QLS remain. It is a table of
// its own rather than the first two entries of the longer one because the wording differs, filling
// here against lining there.
constexpr std::array<tui::Topic, 2> kLossesTwo{{
    {47,
     {"Losses due to enclosure filling.  Typical range",
      "is 3≤QAS≤40.  QAS>99999 sets QAS = ∞(lossless).",
      "Related to Thiele-Small QA by QAS = (fB/fS)QA."},
     3},
    {50,
     {"Losses due to enclosure leakage.  Typical range is",
      "3 ≤ QLS ≤ 80.  QLS > 99999 sets QLS = ∞(lossless)."},
     2},
}};

// Follows the rows kFields leaves for a PR: VB, then fP, then VP. The vented row fB stands between
// VB and fP in that table but is hidden for this kind, so it takes no entry here.
constexpr std::array<tui::Topic, 3> kBoxPR{{
    {46,
     {"Desired box volume in liters.  liters =", "(cubic feet)X28.32 or (cubic inches)X0.001639."},
     2},
    {43,
     {"Resonant frequency of the passive radiator.", "Adjustable parameter in PR design.  System",
      "fB is shown in OTHER window."},
     3},
    {44,
     {"Volume equivalent compliance of the passive-", "radiator.   VP >> VAS approximates vent.",
      "liters = (cubic feet)X28.32 or", "       (cubic inches)X0.001639"},
     4},
}};

// VB, then fB, the two box rows kFields leaves for a vented box. The second entry sits at the same
// index as fP in the PR table, and the two fields also share one window position, since only one
// of them applies to a given kind.
constexpr std::array<tui::Topic, 2> kBoxVented{{
    {46,
     {"Desired box volume in liters.  Liters =", "(cubic feet)X28.32 or (cubic inches)X0.001639."},
     2},
    {41,
     {"Resonant frequency of the vent-box mesh.", "Adjustable parameter in VB design.  Vent",
      "length is shown in OTHER window.  Formula", "assumes 1 flanged end, 1 unflanged end."},
     4},
}};

constexpr std::array<tui::Topic, 1> kBoxClosed{{
    {46,
     {"Desired box volume in liters.  Liters =", "(cubic feet)X28.32 or (cubic inches)X0.001639.",
      "Set VB = 9999.99 l to approximate inf-baffle."},
     3},
}};

// The information pages: 20 lines of at most 60 characters, headings centred.
constexpr std::array<tui::InfoPage, 7> kInfoPages{{
    {{
        "                      General Comments",
        "",
        "The screen has two parts.  The upper DATA ENTRY window",
        "holds the menus and data windows in which a loudspeaker",
        "system is described: driver, box type, losses, box data,",
        "vent or passive radiator, and high-pass equalizer.",
        "",
        "The lower MISCELLANEOUS PARAMETERS window shows the",
        "quantities calculated from the current settings: the",
        "driver's mechanical data, sensitivity and total Q, the",
        "box resonance or tuning, the combined box loss QBS and",
        "the cutoff frequencies.  f3B is the -3 dB frequency of",
        "the box alone, without equalizer; f3S is that of the",
        "complete system with any equalizer.  Both change with",
        "every change of the system data.",
        "",
        "All work is done in the DATA ENTRY window, by selecting",
        "items in menus and by entering values into the fields",
        "of data windows.",
        "",
    }},
    {{
        "                    Menu Item Selection",
        "",
        "The main-menu items are the unboxed entries of the DATA",
        "ENTRY window, each with one capital letter.  An item is",
        "shown only when it is a legal choice: Eqdata needs an",
        "equalizer order above 0, V/pr a vented or PR box.",
        "",
        "The Type menu is always shown, with the current box type",
        "marked by ».  Other menus pop up when they are needed.",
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
        "",
    }},
    {{
        "                Field Entry in a Data Window",
        "",
        "Up and Down move the highlight between the fields of a",
        "data window.  Right enters the highlighted field; in a",
        "window with a single field this is not needed.",
        "",
        "Inside a field Left, Right, Home and End move the",
        "cursor.  A legal character replaces the one under the",
        "cursor, which then moves right.  Space moves the cursor",
        "destructively, except within a number.  The decimal",
        "point cannot be moved or typed.",
        "",
        "Enter leaves the field with the new value; Esc leaves",
        "it and restores the old value.",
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
        "cm², mm, Hz, ohms, watts, degrees Celsius and mm of",
        "mercury.  The item help of each field gives the factors",
        "for converting other units.",
        "",
        "                    Loudspeaker Systems",
        "",
        "The program keeps four complete systems, A, B, C and D.",
        "One of them is displayed; its letter is named in the",
        "lower right of the DATA ENTRY frame and in the title of",
        "the MISCELLANEOUS PARAMETERS window.  Only the displayed",
        "system can be changed.  Show chooses the system to",
        "display; Move copies it into another system.",
        "",
        "The four systems start with built-in default values",
        "unless a session file exists, which then supplies them.",
        "",
        "",
    }},
    {{
        "                         Equalizers",
        "",
        "An equalizer is a high-pass filter of order 1, 2 or 3",
        "ahead of the power amplifier.  It reshapes the response",
        "of the system and acts as a rumble filter: less cone",
        "flap in a vented system, less subsonic noise in any.",
        "",
        "The filter is realised actively.  Order 1 has a corner",
        "frequency Cnr; order 2 a corner Cnr and a damping Dmp.",
        "Order 3 is an order-2 section with the Cr2 and Dmp data",
        "cascaded with an order-1 section with the Cr1 data.",
        "",
        "Dmp is the reciprocal of the filter Q.  A Butterworth",
        "filter has Dmp = 1.4142 for order 2, and Cr1 = Cr2 with",
        "Dmp = 1 for order 3.",
        "",
        "Order 0 removes the equalizer; its data are kept.",
        "",
        "",
        "",
    }},
    {{
        "                           Graphs",
        "",
        "Up to four systems can be plotted on one set of axes.",
        "With several systems six graphs are offered: response",
        "magnitude and phase, voice-coil impedance magnitude and",
        "phase, SPL at 1 m and cone excursion, and a seventh when",
        "all the systems are PR or all are vented boxes.",
        "",
        "SPL and excursion are for the input power asked for",
        "before the plot.  Where the excursion exceeds xmax, the",
        "SPL shown comes only with distortion or damage.",
        "",
        "A single equalized system shows the unequalized box,",
        "the equalizer and the combined responses.  With a single",
        "system xmax is drawn with the excursion, RE with the",
        "impedance magnitude and Sns with the SPL.",
        "",
        "PR excursion and vent air velocity can be plotted for",
        "PR and vented systems.",
        "",
    }},
    {{
        "                        Session File",
        "",
        "On quitting, the data of all four systems are saved to",
        "the session file vortamen.ses in the current directory.",
        "The next start loads the systems from it; when it is",
        "missing, the built-in defaults are used and the file is",
        "created with them.",
        "",
        "Esc in the main menu quits in the same way and keeps",
        "the state of all four systems for the next run.",
        "",
        "The session file is not a text file.  Delete it to",
        "return to the built-in defaults.  A damaged or short",
        "file is kept as vortamen.ses.bak when the program saves",
        "over it.",
        "",
        "",
        "",
        "",
        "",
    }},
}};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole run and the
// caller owns nothing. The same holds for the spans the functions below return.
std::span<const tui::Topic> TypeTopics() {
  return kTypeTopics;
}
// The length of the result depends on the argument, two topics for a closed box and three
// otherwise, so an index for QPS is valid only when closedBox is false.
std::span<const tui::Topic> LossesTopics(bool closedBox) {
  if (closedBox) return kLossesTwo;
  return kLossesThree;
}
// Takes a plain int, so this header needs no box-kind type; BoxTopicsOf casts its BoxKind to the
// same numbers. The result has three, two or one topics, and a field index must be checked against
// the table for the same kind.
std::span<const tui::Topic> BoxTopics(int boxType) {
  switch (boxType) {
    case 0:
      return kBoxPR;
    case 1:
      return kBoxVented;
    // Closed boxes, number 2, arrive here together with any number outside 0 to 2, so every
    // argument yields a table that is not empty and has at least the VB topic.
    default:
      return kBoxClosed;
  }
}
// The pages come in reading order, from the general comments to the session file. Their text
// repeats facts kept elsewhere, such as menu letters, key behaviour and the session file's name,
// so a change to one of those needs a matching change in the page.
std::span<const tui::InfoPage> InfoPages() {
  return kInfoPages;
}

}  // namespace vortamen
