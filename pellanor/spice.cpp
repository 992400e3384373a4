/*
 * Writes a crossover as netlist text from top to bottom: a commented title, the source, each
 * section's ladder with its driver resistor, controlled sources for the signed outputs and their
 * sum, and the AC sweep. SpiceNetlist takes the ladders from the same builders as the response
 * computation and passes them to WriteLadder, with every line going through one Writer. Polarity
 * acts only in the controlled sources, so the ladders are the same in either setting.
 */
#include "pellanor/spice.h"

#include <cmath>
#include <string_view>

#include "batch/args.h"
#include "pellanor/design_options.h"

namespace pellanor {

namespace {

using batch::FormatNumber;

constexpr std::string_view kOrderWords[4] = {"first", "second", "third", "fourth"};

// Node names in lower case, as ngspice reports them.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

struct Writer {
  std::string text;
  void Line(const std::string& line) { text += line + "\n"; }
  void Element(std::string_view name, std::string_view a, std::string_view b, double value) {
    Line(std::string(name) + " " + std::string(a) + " " + std::string(b) + " " +
         FormatNumber(value));
  }
};

// One section's ladder from node "in" to `last`: a series branch leads to
// a new node, a shunt branch goes to ground (0); the branches' inductors and
// capacitors carry the names the values window gives them (L2, C1, ...).
// `pairs` gives each branch's number.
void WriteLadder(Writer& w, const Ladder& ladder, const std::vector<int>& pairs,
                 std::string_view section, const std::string& last) {
  // The last series branch must end at `last`, where the caller attaches the load, so it is found
  // beforehand. The ladder needs at least one series branch for that node to be reached.
  size_t lastSeries = 0;
  for (size_t i = 0; i < ladder.size(); ++i)
    if (!ladder[i].shunt) lastSeries = i;
  std::string node = "in";
  for (size_t i = 0; i < ladder.size(); ++i) {
    const Branch& b = ladder[i];
    // A branch without a number in `pairs` gets 0 instead of a read past the vector.
    const std::string number = std::to_string(i < pairs.size() ? pairs[i] : 0);
    const std::string L = "L_" + std::string(section) + number;
    const std::string C = "C_" + std::string(section) + number;
    // Series L, shunt C, series L, shunt C with section LP and `last` woofer gives L_LP1 from in
    // to lp1, C_LP1 from lp1 to 0, L_LP2 from lp1 to woofer and C_LP2 from woofer to 0.
    const std::string from = node;
    const std::string to =
        b.shunt ? "0" : (i == lastSeries ? last : Lower(section) + std::to_string(i + 1));
    // Between the inductor and the capacitor of a series pair.
    const std::string inner = Lower(section) + std::to_string(i + 1) + "m";
    switch (b.form) {
      case Branch::Form::Inductor:
        w.Element(L, from, to, b.L);
        break;
      case Branch::Form::Capacitor:
        w.Element(C, from, to, b.C);
        break;
      case Branch::Form::SeriesLC:
        w.Element(L, from, inner, b.L);
        w.Element(C, inner, to, b.C);
        break;
      case Branch::Form::ParallelLC:
        w.Element(L, from, to, b.L);
        w.Element(C, from, to, b.C);
        break;
    }
    // A shunt branch leaves the node where it is, so the next branch starts from the same point.
    if (!b.shunt) node = to;
  }
}

// The element numbers of the low-pass and high-pass ladders: series,
// shunt, series, shunt are 1, 1, 2, 2.
std::vector<int> AlternatingPairs(size_t count) {
  std::vector<int> pairs;
  for (size_t i = 0; i < count; ++i) pairs.push_back(static_cast<int>(i / 2 + 1));
  return pairs;
}

}  // namespace

int SpicePointsPerDecade(double from, double to, int points) {
  const double decades = std::log10(to / from);
  // N points span N - 1 intervals: from 20 to 20000 Hz, 65 points give 64 / 3 = 21.33, rounded up
  // to 22. An empty or reversed range falls back to 1. The small subtraction below keeps a ratio
  // of 20 from becoming 21 through rounding error.
  const double perDecade = decades > 0 ? (points - 1) / decades : 1.0;
  // A whole number of points per decade, never fewer than the export's.
  const double whole = std::ceil(perDecade - 1e-9);
  // The limits apply before the cast, because converting a double outside int's range is
  // undefined.
  return whole < 1 ? 1 : whole > 100000 ? 100000 : static_cast<int>(whole);
}

std::string SpiceNetlist(const CrossoverSetup& setup, const ComponentValues& values, double from,
                         double to, int points) {
  const bool three = setup.ThreeWay();
  Writer w;
  std::string title = "* pellanor " SUITE_VERSION ": " + std::string(three ? "three" : "two") +
                      "-way " + std::string(kOrderWords[setup.Order & 3]) + "-order " +
                      std::string(TypeName(setup)) + " crossover";
  if (three) {
    title += " at " + FormatNumber(setup.fL) + " Hz and " + FormatNumber(setup.fH) + " Hz, " +
             std::string(BandpassTitle(setup)) + " " + std::string(TopologyName(setup));
  } else {
    title += " at " + FormatNumber(setup.fX) + " Hz";
    if (setup.FilterType == kCompromise) title += ", peak " + FormatNumber(setup.Peak) + " dB";
  }
  w.Line(title + ", " + std::string(PolarityName(setup)));
  // Which driver is connected inverted: the tweeter of a two-way design,
  // the midrange of a three-way one, in Reverse polarity.
  const bool reverse = setup.Polarity == kReverse;
  const char* inverted = !reverse ? nullptr : three ? "the midrange" : "the tweeter";
  const std::string drivers = "v(" + std::string(kWooferNode) + ")" +
                              (three ? ", v(" + std::string(kMidrangeNode) + ")" : std::string()) +
                              " and v(" + kTweeterNode + ")";
  const std::string outputs =
      "v(" + std::string(kWooferOutNode) + ")" +
      (three ? ", v(" + std::string(kMidrangeOutNode) + ")" : std::string()) + " and v(" +
      kTweeterOutNode + ")";
  w.Line("* Values in henries, farads and ohms. Each driver is the resistance it was");
  w.Line("* designed for; " + drivers + " are the voltages across");
  w.Line("* the drivers for 1 V at node in. " + outputs);
  w.Line("* are the drivers' outputs in their acoustic polarity, the section responses");
  w.Line("* of the export's CSV and JSON: the voltage across each driver, negated for");
  w.Line("* the one connected inverted (" +
         std::string(inverted ? inverted : "none in this design") + "). v(" + kSumNode +
         ") is the outputs' sum;");
  // SPICE counts a source's current as entering its positive terminal, hence the minus sign in the
  // formula.
  w.Line("* the input impedance is v(in)/-i(v_in).");
  w.Line("V_IN in 0 DC 0 AC 1");

  w.Line("* Lowpass, into Rw");
  const Ladder lp = LowpassLadder(setup, values);
  WriteLadder(w, lp, AlternatingPairs(lp.size()), "LP", kWooferNode);
  w.Element("R_W", kWooferNode, "0", setup.Rw);

  if (three) {
    const double ra = values.v[ComponentValues::kBpRa];
    // With a positive Ra the ladder ends at bpra, and R_A and R_M divide the voltage, the
    // counterpart of the Rm / rBand factor in ComputeResponsesAt. Otherwise it ends at the
    // midrange node itself.
    const bool withRa = setup.UsesRa() && ra > 0;
    w.Line("* " + std::string(BandpassTitle(setup)) + ", " + std::string(TopologyName(setup)) +
           (setup.UsesRa() ? ", into Ra and Rm" : ", into Rm") +
           (setup.UsesRa() && !withRa ? " (Ra is 0 and left out)" : ""));
    WriteLadder(w, BandpassLadder(setup, values), BandpassPairs(setup), "BP",
                withRa ? "bpra" : kMidrangeNode);
    if (withRa) w.Element("R_A", "bpra", kMidrangeNode, ra);
    w.Element("R_M", kMidrangeNode, "0", setup.Rm);
  }

  w.Line("* Highpass, into Rt");
  const Ladder hp = HighpassLadder(setup, values);
  WriteLadder(w, hp, AlternatingPairs(hp.size()), "HP", kTweeterNode);
  w.Element("R_T", kTweeterNode, "0", setup.Rt);

  // Each driver's output in its acoustic polarity, and their sum by stacked
  // voltage sources, which every SPICE knows.
  w.Line("* The drivers' outputs and their sum");
  // At most one inversion takes effect: a two-way design never writes midSign, and in a three-way
  // one the tweeter stays at 1.
  const double midSign = reverse ? -1 : 1;
  const double tweeterSign = reverse && !three ? -1 : 1;
  // E sources list output nodes, controlling nodes and gain. They draw no current from the driver
  // nodes, so the added outputs do not load the ladders.
  w.Line("E_OUT_W " + std::string(kWooferOutNode) + " 0 " + kWooferNode + " 0 1");
  if (three)
    w.Line("E_OUT_M " + std::string(kMidrangeOutNode) + " 0 " + kMidrangeNode + " 0 " +
           FormatNumber(midSign));
  w.Line("E_OUT_T " + std::string(kTweeterOutNode) + " 0 " + kTweeterNode + " 0 " +
         FormatNumber(tweeterSign));
  // Each source stands on the previous one: sum1 is the woofer output, sum2 adds the midrange, and
  // the sum node adds the tweeter. The two-way chain skips the middle step.
  w.Line("E_SUM1 sum1 0 " + std::string(kWooferOutNode) + " 0 1");
  if (three) {
    w.Line("E_SUM2 sum2 sum1 " + std::string(kMidrangeOutNode) + " 0 1");
    w.Line("E_SUM3 " + std::string(kSumNode) + " sum2 " + kTweeterOutNode + " 0 1");
  } else {
    w.Line("E_SUM2 " + std::string(kSumNode) + " sum1 " + kTweeterOutNode + " 0 1");
  }

  w.Line(".ac dec " + std::to_string(SpicePointsPerDecade(from, to, points)) + " " +
         FormatNumber(from) + " " + FormatNumber(to));
  std::string print = ".print ac";
  // The driver nodes can serve in place of the signed outputs because inversion leaves a dB level
  // unchanged; the sum node already includes the signs.
  for (std::string_view node : {kWooferNode, kMidrangeNode, kTweeterNode, kSumNode}) {
    if (three || node != kMidrangeNode) print += " vdb(" + std::string(node) + ")";
  }
  w.Line(print);
  w.Line(".end");
  return w.text;
}

}  // namespace pellanor
