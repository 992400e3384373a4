/*
 * Builds the text screen and runs the main menu until Quit. Each choice edits the current design,
 * which is then copied to the remembered design with its number of ways and partly shared with the
 * other one, before the schematics and component values are brought up to date. Choices in one
 * menu enable and disable items in others, and that is how combinations the program does not offer
 * are kept out. The screen must be built first, because the later steps write to its windows and
 * change its menus.
 */
#include "pellanor/program.h"

#include <array>
#include <string_view>
#include <utility>

#include "tui/data_window.h"
#include "tui/templates.h"
#include "tui/title.h"

namespace pellanor {

namespace {

using platform::TitlePlace;
using platform::WindowTemplate;

constexpr std::string_view kStatusLine = "PELLANOR DESIGN  v. 3.1, 1990";

// Title box rows (1-based) and their texts.
constexpr std::array<tui::TitleLine, 6> kTitleLines{{
    {3, "                    PELLANOR"},
    {5, "         A Program to Compute Component Values for"},
    {7, "           Standard All-Pole Crossover Networks"},
    {10, "             two-way and three-way, orders 1 to 4"},
    {12, "                   Version 3.1, 1990"},
    {14, "                 press any key to continue"},
}};

using tui::Framed;
using tui::MiscArea;

constexpr WindowTemplate kDesignWindow = [] {
  WindowTemplate t = Framed(0, 12, 79, 23, 0, 3, platform::kDoubleFrame);
  return t;
}();
constexpr WindowTemplate kXoWindow = Framed(25, 4, 41, 6, 7, 1);
constexpr WindowTemplate kLoadsWindow = Framed(42, 4, 55, 7, 7, 1);
constexpr WindowTemplate kPeakWindow = Framed(30, 7, 40, 9, 7, 1, platform::kSingleFrame, true);
// The drawing areas and the values windows share three columns, 1 to 21, 22 to 57 and 58 to 78.
// The bandpass values window reaches one row lower than its neighbours.
constexpr WindowTemplate kLpArea = MiscArea(1, 13, 21, 16);
constexpr WindowTemplate kBpArea = MiscArea(22, 13, 57, 16);
constexpr WindowTemplate kHpArea = MiscArea(58, 13, 78, 16);
constexpr WindowTemplate kLpValues = Framed(1, 16, 21, 21, 4, 3);
constexpr WindowTemplate kBpValues = Framed(22, 16, 57, 22, 4, 3);
constexpr WindowTemplate kHpValues = Framed(58, 16, 78, 21, 4, 3);

// An item's place in the table is its MainItem number, which is what RunMenu's result is compared
// with. The capital in each label is its hot key, and the hot key string in BuildScreen follows
// the same order.
constexpr std::array<tui::MenuItem, 11> kMainItems{{
    {"Ways", 1, 1},
    {"Type", 10, 1},
    {"Order", 20, 1},
    {"Xo point(s)", 28, 1},
    {"Loads", 46, 1},
    {"Polarity", 57, 1},
    {"Response", 68, 1},
    {"peaK", 25, 6},
    {"Bptype", 58, 6},
    {"Info", 2, 7},
    {"Quit", 10, 7},
}};
// With a measured impedance the main menu has the Zobel item too, on the
// free place of its last row.
constexpr std::array<tui::MenuItem, 12> kMainItemsWithZobel = [] {
  std::array<tui::MenuItem, 12> items{};
  for (size_t i = 0; i < kMainItems.size(); ++i) items[i] = kMainItems[i];
  // kItemZobel is 11, the slot left free after the eleven copied items, so the numbers of the
  // others do not change.
  items[kItemZobel] = {"Zobel", 44, 7};
  return items;
}();
constexpr std::array<tui::MenuItem, 2> kWaysItems{{{"2", 2, 1}, {"3", 2, 2}}};
constexpr std::array<tui::MenuItem, 3> kTypeItems{
    {{"All-pass", 2, 1}, {"Butterworth", 2, 2}, {"Compromise", 2, 3}}};
constexpr std::array<tui::MenuItem, 4> kOrderItems{
    {{"1", 3, 1}, {"2", 3, 2}, {"3", 3, 3}, {"4", 3, 4}}};
constexpr std::array<tui::MenuItem, 2> kPolarityItems{{{"Observe", 2, 1}, {"Reverse", 2, 2}}};
// Entries 0 to 9 are the ten quantities, and the settings Grid and Db follow as 10 and 11. The
// kResponse constants rely on these places, so a new item can only go at the end.
constexpr std::array<tui::MenuItem, 12> kResponseItems{{
    {"Mag", 1, 1},
    {"Phase", 1, 2},
    {"poWer", 1, 3},
    {"input Imp", 1, 4},
    {"Lo mag", 1, 5},
    {"lo phAse", 1, 6},
    {"Band mag", 1, 7},
    {"band phaSe", 1, 8},
    {"Hi mag", 1, 9},
    {"hi phasE", 1, 10},
    {"Grid|    ON", 1, 11},
    {"Db|  [-6,3]", 1, 12},
}};
// With measured responses the Response menu has the acoustic sum too, one
// row further down.
constexpr std::array<tui::MenuItem, 13> kResponseItemsWithAcoustic = [] {
  std::array<tui::MenuItem, 13> items{};
  for (size_t i = 0; i < kResponseItems.size(); ++i) items[i] = kResponseItems[i];
  items[kResponseAcoustic] = {"aCoustic", 1, 13};
  return items;
}();
constexpr std::array<tui::MenuItem, 4> kBptypeItems{
    {{"trnsR", 2, 1}, {"Trns", 2, 2}, {"cscDR", 2, 3}, {"Cscd", 2, 4}}};

// Bit i of the mask stands for item i. Without(0x7FF, {7, 8}) clears 0x080 and 0x100 and gives
// 0x67F: eleven items, with peaK and Bptype off.
constexpr uint32_t Without(uint32_t all, std::initializer_list<int> items) {
  for (int i : items) all &= ~(1u << i);
  return all;
}

// Gives the sub-menus one common look. The enabled mask is left at its default, so a menu that
// starts with items off sets it on the result, as the Response menu does.
tui::MenuDef SubMenu(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, std::string_view hot,
                     bool mark, bool popUp) {
  tui::MenuDef d;
  d.X1 = x1, d.Y1 = y1, d.X2 = x2, d.Y2 = y2;
  d.textColour = 7, d.background = 1, d.frameColour = 7, d.frameBackground = 1;
  d.framed = true;
  d.frameChars = platform::kSingleFrame;
  d.markChoice = mark;
  d.popUp = popUp;
  d.hotKeys = hot;
  return d;
}

}  // namespace

std::span<const tui::TitleLine> TitleLines() {
  return kTitleLines;
}

// graph_ is built from ui_, and ui_ from machine_, so the members must stay declared in that order
// in the class.
Program::Program(platform::Machine& machine) : machine_(machine), ui_(machine), graph_(ui_) {}

Program::Program(platform::Machine& machine, MeasuredDrivers drivers,
                 std::vector<std::string> notices)
    : machine_(machine),
      ui_(machine),
      graph_(ui_),
      drivers_(std::move(drivers)),
      notices_(std::move(notices)) {}

// Creates the menus and windows and leaves the design's figures to Run. Which main and Response
// menus are made depends on the measured drivers, so these must be in place before the call.
void Program::BuildScreen() {
  auto& win = ui_.Win();
  tui::WriteStatusLine(ui_, kStatusLine);

  tui::MenuDef mainDef;
  mainDef.X1 = 0, mainDef.Y1 = 2, mainDef.X2 = 79, mainDef.Y2 = 10;
  mainDef.textColour = 12, mainDef.background = 1;
  mainDef.frameColour = 7, mainDef.frameBackground = 1;
  mainDef.framed = true;
  mainDef.frameChars = platform::kDoubleFrame;
  mainDef.title = "CROSSOVER DATA";
  mainDef.hotKeys = "wtoxlprkbiq";
  // The program starts with the two-way defaults: Bptype belongs to three-way designs, and peaK is
  // switched on by choosing Compromise.
  mainDef.enabled = Without(0x7FF, {kItemPeak, kItemBptype});
  // Item table, hot keys and mask grow together: twelve items, twelve letters and the twelve bits
  // of 0xFFF.
  if (drivers_.AnyImpedance()) {
    mainDef.hotKeys = "wtoxlprkbiqz";
    mainDef.enabled = Without(0xFFF, {kItemPeak, kItemBptype});
    mainMenu_ = tui::CreateMenu(ui_, kMainItemsWithZobel, 0, mainDef);
  } else {
    mainMenu_ = tui::CreateMenu(ui_, kMainItems, 0, mainDef);
  }

  designWin_ = ui_.OpenWindow(kDesignWindow);
  win.SetTitle(designWin_, "CROSSOVER DESIGN", TitlePlace::UpperCentre);

  waysMenu_ = tui::CreateMenu(ui_, kWaysItems, 0, SubMenu(1, 4, 4, 7, "23", true, false));
  typeMenu_ = tui::CreateMenu(ui_, kTypeItems, 0, SubMenu(5, 4, 18, 8, "abc", true, false));
  orderMenu_ = tui::CreateMenu(ui_, kOrderItems, 0, SubMenu(19, 4, 24, 9, "1234", true, false));
  polarityMenu_ = tui::CreateMenu(ui_, kPolarityItems, 0, SubMenu(56, 4, 65, 7, "or", true, false));
  tui::MenuDef responseDef = SubMenu(66, 4, 78, 17, "mpwilabshegd", false, true);
  responseDef.enabled = Without(0xFFF, {kResponseBandMag, kResponseBandPhase});
  if (drivers_.AnyResponse()) {
    // Rows 4 to 17 hold twelve items inside the frame; the thirteenth needs the frame to end at
    // row 18.
    responseDef = SubMenu(66, 4, 78, 18, "mpwilabshegdc", false, true);
    responseDef.enabled = Without(0x1FFF, {kResponseBandMag, kResponseBandPhase});
    responseMenu_ = tui::CreateMenu(ui_, kResponseItemsWithAcoustic, 0, responseDef);
  } else {
    responseMenu_ = tui::CreateMenu(ui_, kResponseItems, 0, responseDef);
  }

  xoWin_ = ui_.OpenWindow(kXoWindow);
  loadsWin_ = ui_.OpenWindow(kLoadsWindow);
  peakWin_ = ui_.OpenWindow(kPeakWindow);
  // Writes into the peak window just opened, so this has to stay directly after it. The blanks
  // leave room for the number that Run puts at column 1.
  win.GotoXY(1, 1);
  win.Write("       dB");

  bptypeMenu_ = tui::CreateMenu(ui_, kBptypeItems, 0, SubMenu(56, 9, 65, 14, "rtdc", false, true));

  lpArea_ = ui_.OpenWindow(kLpArea);
  bpArea_ = ui_.OpenWindow(kBpArea);
  hpArea_ = ui_.OpenWindow(kHpArea);
  lpValues_ = ui_.OpenWindow(kLpValues);
  win.SetTitle(lpValues_, "Lowpass", TitlePlace::UpperCentre);
  bpValues_ = ui_.OpenWindow(kBpValues);
  win.SetTitle(bpValues_, "Bandpass", TitlePlace::UpperCentre);
  hpValues_ = ui_.OpenWindow(kHpValues);
  win.SetTitle(hpValues_, "Highpass", TitlePlace::UpperCentre);
}

int Program::Run() {
  auto& win = ui_.Win();
  ui_.DisableBlink();
  win.CursorOff();
  tui::ShowTitleBox(ui_, kTitleLines);

  BuildScreen();
  // Both remembered designs are set afresh, and work begins with the two-way one.
  saved2_ = kTwoWayDefaults;
  saved3_ = kThreeWayDefaults;
  current_ = saved2_;
  ShowCrossoverPoints(current_);
  ShowLoads(current_);
  win.SetCurrent(peakWin_);
  win.GotoXY(1, 1);
  tui::WriteReal(ui_, current_.Peak, 4, 5);
  DrawSchematics(current_);
  // Needed before the loop: the Response item uses values_ as it finds them, and it may be the
  // first choice.
  values_ = ComputeComponentValues(current_);
  // Shown once the screen is complete, so the notices stand over it and not over a half-built one.
  ShowNotices();

  for (;;) {
    mainChoice_ = tui::RunMenu(ui_, mainMenu_, true);
    // A negative result, which is no item, counts as Quit and ends the loop in the same way.
    if (mainChoice_ < 0) mainChoice_ = kItemQuit;
    MainLoopStep(mainChoice_);
    if (mainChoice_ == kItemQuit) break;
  }

  for (const tui::Menu* m : {&mainMenu_, &waysMenu_, &typeMenu_, &orderMenu_, &polarityMenu_,
                             &responseMenu_, &bptypeMenu_})
    win.Close(m->window);
  for (platform::WindowId w : {designWin_, xoWin_, loadsWin_, peakWin_, lpArea_, bpArea_, hpArea_,
                               lpValues_, bpValues_, hpValues_})
    win.Close(w);
  // The program's windows are closed by now, so the full screen is made current before the colours
  // are reset and the screen cleared. Blinking, switched off at the start, is switched on again.
  win.SetCurrent(win.FullScreen());
  machine_.SetBlink(true);
  win.SetFg(7);
  win.SetBg(0);
  win.Clear();
  win.CursorOn();
  machine_.Present();
  return 0;
}

// Sets the field and moves the mark in the Polarity menu together; changing one alone would let
// the menu show a polarity the design does not have.
void Program::ForcePolarity(uint8_t polarity) {
  current_.Polarity = polarity;
  tui::MarkCurrent(ui_, polarityMenu_, polarity);
}

// Fetches the whole remembered design for the chosen number of ways. The marks in the Type, Order
// and Polarity menus need no change, because SynchroniseSaved keeps those fields equal in both
// designs.
void Program::ChooseWays() {
  const int w = tui::RunMenu(ui_, waysMenu_, false);
  if (w == 0) {
    current_ = saved2_;
    tui::EnableItem(ui_, typeMenu_, kCompromise);
    tui::DisableItem(ui_, mainMenu_, kItemBptype);
    tui::DisableItem(ui_, responseMenu_, kResponseBandMag);
    tui::DisableItem(ui_, responseMenu_, kResponseBandPhase);
  } else {
    current_ = saved3_;
    tui::EnableItem(ui_, mainMenu_, kItemBptype);
    tui::EnableItem(ui_, orderMenu_, 0);
    tui::EnableItem(ui_, orderMenu_, 2);
    // Compromise is a two-way type. The Ways item is off while it is selected, so a three-way
    // design is not entered from it.
    tui::DisableItem(ui_, typeMenu_, kCompromise);
    tui::EnableItem(ui_, responseMenu_, kResponseBandMag);
    tui::EnableItem(ui_, responseMenu_, kResponseBandPhase);
  }
  ShowCrossoverPoints(current_);
  ShowLoads(current_);
}

// Stores the type and, for a two-way design, applies the limits of Compromise: orders 2 and 4
// only, with Ways and Polarity locked and the peak open to editing.
void Program::ChooseType() {
  const int t = tui::RunMenu(ui_, typeMenu_, false);
  current_.FilterType = static_cast<uint8_t>(t);
  // Compromise cannot be picked in a three-way design, so there are no limits to set or lift.
  if (current_.ThreeWay()) return;
  if (t == kCompromise) {
    ui_.RaiseWindow(peakWin_);
    tui::EnableItem(ui_, mainMenu_, kItemPeak);
    tui::DisableItem(ui_, mainMenu_, kItemWays);
    tui::DisableItem(ui_, mainMenu_, kItemPolarity);
    // Order holds the menu index, one less than the filter's order. A third-order design (2)
    // therefore becomes second order (1) with reversed polarity, while indices 1 and 3 are kept as
    // they are.
    if (current_.Order == 0 || current_.Order == 2) {
      tui::MarkCurrent(ui_, polarityMenu_, kReverse);
      tui::MarkCurrent(ui_, orderMenu_, 1);
      current_.Order = 1;
      current_.Polarity = kReverse;
    }
    // Done after the mark has moved, so that it does not rest on an item that is switched off.
    tui::DisableItem(ui_, orderMenu_, 0);
    tui::DisableItem(ui_, orderMenu_, 2);
  } else {
    ui_.Win().Hide(peakWin_);
    tui::DisableItem(ui_, mainMenu_, kItemPeak);
    // Polarity is not enabled here: after Compromise the order index is 1 or 3, and ChooseOrder
    // frees Polarity for 0 and 2.
    tui::EnableItem(ui_, mainMenu_, kItemWays);
    tui::EnableItem(ui_, orderMenu_, 0);
    tui::EnableItem(ui_, orderMenu_, 2);
  }
}

// Even orders fix the polarity and odd ones leave it to the user. Index 1, second order, forces
// Reverse and index 3, fourth order, forces Observe; for 0 and 2 the present polarity stays until
// it is changed in its menu.
void Program::ChooseOrder() {
  const int o = tui::RunMenu(ui_, orderMenu_, false);
  current_.Order = static_cast<uint8_t>(o);
  if (o == 1 || o == 3) {
    tui::DisableItem(ui_, mainMenu_, kItemPolarity);
    ForcePolarity(o == 1 ? kReverse : kObserve);
  } else {
    tui::EnableItem(ui_, mainMenu_, kItemPolarity);
  }
}

// Saves the current design under its number of ways and copies the shared fields to the other. A
// woofer load changed from 8 to 4 in a two-way design is then 4 in the three-way one too, while
// fields not listed in share, such as Rm, Peak and BpType, stay separate.
void Program::SynchroniseSaved() {
  auto share = [](CrossoverSetup& to, const CrossoverSetup& from) {
    to.Order = from.Order;
    to.Polarity = from.Polarity;
    to.Rw = from.Rw;
    to.Rt = from.Rt;
    to.FilterType = from.FilterType;
  };
  if (current_.ThreeWay()) {
    saved3_ = current_;
    share(saved2_, current_);
  } else {
    saved2_ = current_;
    share(saved3_, current_);
    // The three-way design cannot hold Compromise, so it gets All-pass instead. The other
    // direction needs no such step, as three-way designs do not offer that type.
    if (saved3_.FilterType == kCompromise) saved3_.FilterType = kAllPass;
  }
}

// Carries out one choice and then brings the rest of the state into line: remembered designs,
// schematics, component values. Each choice goes through this, even Info and Quit, where it
// changes nothing.
void Program::MainLoopStep(int choice) {
  switch (choice) {
    case kItemWays:
      ChooseWays();
      break;
    case kItemType:
      ChooseType();
      break;
    case kItemOrder:
      ChooseOrder();
      break;
    case kItemXo:
      EditCrossoverPoints(current_);
      break;
    case kItemLoads:
      EditLoads(current_);
      break;
    case kItemPolarity:
      current_.Polarity = static_cast<uint8_t>(tui::RunMenu(ui_, polarityMenu_, false));
      break;
    case kItemResponse:
      // Uses the values computed after the previous choice, or by Run before the first.
      ShowResponses(current_, values_);
      break;
    case kItemPeak:
      EditPeak(current_);
      break;
    case kItemBptype:
      current_.BpType = static_cast<uint8_t>(tui::RunMenu(ui_, bptypeMenu_, false));
      break;
    case kItemInfo:
      ShowInfoPages();
      break;
    case kItemZobel:
      ChooseZobel();
      break;
    default:
      break;
  }
  SynchroniseSaved();
  // These choices can change the shape of the network. Crossover points, loads and peak alter its
  // values, which the recomputation below covers.
  if (choice == kItemWays || choice == kItemType || choice == kItemOrder ||
      choice == kItemPolarity || choice == kItemBptype) {
    DrawSchematics(current_);
  }
  // Response takes the design as const, so its values still hold.
  if (choice != kItemResponse) values_ = ComputeComponentValues(current_);
}

}  // namespace pellanor
