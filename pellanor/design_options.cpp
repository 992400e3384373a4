/*
 * Turns the design options of a command line into a CrossoverSetup and supplies the words that
 * describe a setup in text output. SetupFromArgs starts from the defaults for the chosen number of
 * ways, refuses options that do not fit that kind of design, stores the given values and finally
 * asks Buildable about the finished setup. The first problem found is returned as a one-line
 * message in place of the setup. Both directions index word tables, so the order of the table
 * entries is part of the stored values.
 */
#include "pellanor/design_options.h"

#include <array>
#include <string_view>

#include "pellanor/design.h"

namespace pellanor {

namespace {

constexpr std::array<std::string_view, 3> kTypeWords{"allpass", "butterworth", "compromise"};
constexpr std::array<std::string_view, 3> kTypeNames{"All-pass", "Butterworth", "Compromise"};
constexpr std::array<std::string_view, 4> kTopologies{"trnsR", "Trns", "cscDR", "Cscd"};

// The position found is stored as the setup's value: "butterworth" gives 1. A word that is not in
// the table gives 0, the first entry.
template <size_t N>
uint8_t IndexOf(const std::array<std::string_view, N>& words, const std::string& word) {
  for (size_t i = 0; i < N; ++i)
    if (words[i] == word) return static_cast<uint8_t>(i);
  return 0;
}

std::string Joined(std::span<const std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text += (text.empty() ? "" : " ") + std::string(line);
  return text;
}

}  // namespace

std::variant<CrossoverSetup, std::string> SetupFromArgs(const batch::Args& args) {
  const bool three = args.Text("ways", "2") == "3";
  CrossoverSetup s = three ? kThreeWayDefaults : kTwoWayDefaults;
  // Options of the other kind of network.
  for (const char* name : three ? std::array{"fc", "peak"} : std::array{"fl", "fh"}) {
    if (args.Has(name))
      return "--" + std::string(name) + " is not for a " + (three ? "three" : "two") +
             "-way design: it takes " + (three ? "--fl and --fh" : "--fc");
  }
  for (const char* name : {"rmid", "topology"}) {
    if (!three && args.Has(name))
      return "--" + std::string(name) + " is only for three-way designs (--ways=3)";
  }

  s.FilterType = IndexOf(kTypeWords, args.Text("type", "allpass"));
  // Order is stored counting from zero, so --order=4 becomes 3, and an odd stored value means
  // order 2 or 4 in the tests below.
  s.Order = static_cast<uint8_t>(args.Number("order", 1) - 1);
  const std::string order = args.Text("order", "1");
  if (s.FilterType == kCompromise) {
    if (three)
      return std::string(
          "--type accepts allpass|butterworth in a three-way design, not "
          "'compromise'");
    if (s.Order % 2 == 0)
      return "--order accepts 2 or 4 with --type=compromise, not '" + order + "'";
  } else if (args.Has("peak")) {
    return std::string("--peak is only for --type=compromise");
  }
  // Even orders fix the polarity: second order Reverse, fourth Observe.
  const bool reverse = args.Has("reverse");
  if (s.Order == 3 && reverse)
    return std::string(
        "--reverse is not accepted with --order=4: a fourth-order design is always connected "
        "in Observe polarity");
  // Stored order 1 is Reverse with or without the flag; 0 and 2 follow the flag, and 3 ends up
  // Observe.
  s.Polarity = s.Order == 1 || (s.Order != 3 && reverse) ? kReverse : kObserve;

  s.Rw = args.Number("rlow", s.Rw);
  s.Rt = args.Number("rhigh", s.Rt);
  if (three) {
    s.Rm = args.Number("rmid", s.Rm);
    s.BpType = IndexOf(kTopologies, args.Text("topology", "trnsR"));
    s.fL = args.Number("fl", s.fL);
    s.fH = args.Number("fh", s.fH);
    // Compared after defaults are filled in, so --fl alone is measured against the default --fh.
    // Equal frequencies are refused too.
    if (!(s.fL < s.fH))
      return "--fl accepts a frequency below --fh's (" + batch::FormatNumber(s.fH) + " Hz), not '" +
             batch::FormatNumber(s.fL) + "'";
  } else {
    s.fX = args.Number("fc", s.fX);
    s.Peak = args.Number("peak", s.Peak);
  }
  // Must come last, since the answer depends on the complete setup.
  if (!Buildable(s)) return "--fl and --fh: " + Joined(kUnbuildableNotice);
  return s;
}

std::string_view TypeName(const CrossoverSetup& setup) {
  return kTypeNames[setup.FilterType < 3 ? setup.FilterType : 0];
}

std::string_view PolarityName(const CrossoverSetup& setup) {
  return setup.Polarity == kReverse ? "Reverse" : "Observe";
}

std::string_view TopologyName(const CrossoverSetup& setup) {
  // The mask keeps the index within the four table entries.
  return kTopologies[setup.BpType & 3];
}

std::string_view BandpassTitle(const CrossoverSetup& setup) {
  if (!setup.ThreeWay()) return "";
  return setup.Cascade() ? "Cascade Bandpass" : "Transformation Bandpass";
}

}  // namespace pellanor
