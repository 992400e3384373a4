// The graphs of the response display: the quantity, title, unit and scale
// each PICK key plots, the PICK box's lines, and the drawing of one graph.
// The Response item and `pellanor plot` both draw through these.
#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "graph/graph.h"
#include "graph/pick.h"
#include "pellanor/response.h"

namespace pellanor {

// The graphs' grid: 65 points from 10 Hz, on the framework's frequency
// range 2 (10 Hz to 20 kHz).
inline constexpr double kGraphLowerFrequency = 10.0;
inline constexpr uint8_t kGraphFrequencyRange = 2;

struct ResponseGraph {
  char key;  // upper case
  int quantity;
  std::string_view title;
  std::string_view unit;
  int scale;
};

inline constexpr std::array<ResponseGraph, 10> kResponseGraphs{{
    {'M', kCombinedMag, "Combined Magnitude Response", "dB  ", graph::kScaleLevel},
    {'P', kCombinedPhase, "Combined Phase Response", "deg ", graph::kScalePhase},
    {'W', kCombinedPower, "Combined Power Response", "dB  ", graph::kScaleLevel},
    {'I', kInputImpedance, "Combined Input Impedance", "ohms", graph::kScaleExcursion},
    {'L', kLowMag, "Low Pass Magnitude Response", "dB  ", graph::kScaleLevel},
    {'A', kLowPhase, "Low Pass Phase Response", "deg ", graph::kScalePhase},
    {'B', kBandMag, "Bandpass Magnitude Response", "dB  ", graph::kScaleLevel},
    {'S', kBandPhase, "Bandpass Phase Response", "deg ", graph::kScalePhase},
    {'H', kHighMag, "High Pass Magnitude Response", "dB  ", graph::kScaleLevel},
    {'E', kHighPhase, "High Pass Phase Response", "deg ", graph::kScalePhase},
}};

// The graph of an upper-case key; nullptr for a key without one.
const ResponseGraph* ResponseGraphOf(char key);

// The PICK box: the band-pass lines are blank in a two-way design, though
// their keys still plot (the flat zero line).
std::vector<graph::PickLine> ResponsePickLines(bool threeWay);

// The ten quantities of a 65-point set as pixel rows on their scales.
using ResponseCurves = std::array<graph::CurvePixels, kQuantityCount>;
ResponseCurves ResponsePixels(const graph::Graph& g, const ResponseSet& set);

// The axes and the curve of one key's graph, on the cleared graphics screen.
void DrawResponseGraph(graph::Graph& g, const ResponseCurves& curves, const ResponseGraph& item);

}  // namespace pellanor
