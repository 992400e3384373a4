// The graph framework every program plots through: a fixed frame with a
// logarithmic frequency axis, nine labelled grid rows, titles, a legend and up
// to four curves of 65 points. Programs compute their curves themselves and
// hand the framework pixel rows (ValueToPixelY), never values.
//
// One Graph object per program holds the framework's state: the geometry
// from the adapter, FrequencyRange, the drawing layer and the running number
// of saved plots.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/grid.h"
#include "platform/graphics_screen.h"
#include "tui/ui.h"

namespace graph {

// The grid of core::FrequencyGrid, counted as the pixel arrays index it.
inline constexpr int kGridPoints = static_cast<int>(core::kGridPoints);
inline constexpr int kMaxCurves = 4;

// Pixel rows of one curve at the 65 points of the frequency grid.
using CurvePixels = std::array<int16_t, kGridPoints>;
// A point a curve does not have (a value that is not a number, left out):
// no line leads to it or from it, and it carries no marker. ValueToPixelY
// never gives it.
inline constexpr int16_t kNoPixel = INT16_MIN;
// Label s - 1 belongs to curve s: up to 4 characters, ended early by a NUL.
using LegendLabels = std::array<std::string_view, kMaxCurves>;
// The curves of one plot; entries past the curve count are not read.
using CurveList = std::array<const CurvePixels*, kMaxCurves>;

// The y axis scales (AxisScale).
enum AxisScale : int {
  kScaleLevel = 0,      // dB, -18 to 6
  kScaleImpedance = 1,  // ohms, 0 to 80
  kScalePhase = 2,      // degrees, -180 to 180
  kScaleExcursion = 3,  // mm (and speeds), 0 to 24
  kScaleSpl = 4,        // dB SPL, 50 to 130
};

// Marker shapes: curve s carries shape s - 1 when several curves are drawn.
enum MarkerShape : int { kMarkerNone = 0, kMarkerPlus = 1, kMarkerSquare = 2, kMarkerTriangle = 3 };

struct GraphGeometry {
  int left = 59, right = 629;        // frame columns
  std::array<int, kGridPoints> x{};  // column of each grid point
  std::array<int, 9> y{};            // grid rows, top to bottom: y[0] frame top, y[8] bottom
  std::array<int, 9> yLabelRows{};   // text rows of the y labels, bottom label first
  int xLabelRow = 0;                 // text row of the frequency labels
  int legendRow = 0;                 // pixel row of the legend samples
  uint16_t gridPattern = 0xAAAA;     // line pattern of the horizontal grid lines
  uint8_t frameColour = 7;
  std::array<uint8_t, kMaxCurves + 1> curveColour{};   // index 1..4
  std::array<uint8_t, kMaxCurves + 1> legendColour{};  // index 1..4
  int textMode = 3, graphicsMode = -1;
  int charHeight = 0, textRows = 0, colours = 0;
  bool graphics = false;  // false: the adapter cannot show graphics

  int Top() const { return y[0]; }
  int Bottom() const { return y[8]; }
};

class Graph {
 public:
  // Runs GraphInit for the machine's adapter.
  explicit Graph(tui::Ui& ui);

  // Fills the geometry from the adapter and sets FrequencyRange to 0.
  void GraphInit();
  const GraphGeometry& Geometry() const { return geometry_; }

  // 0: 10 Hz to 400 Hz, 1: 10 Hz to 1 kHz, 2: 10 Hz to 20 kHz.
  void SetFrequencyRange(uint8_t range) { frequencyRange_ = range; }
  uint8_t FrequencyRange() const { return frequencyRange_; }

  // Switches to graphics mode and returns true; on an adapter without
  // graphics shows the no-graphics notice (which waits for a key), stays in
  // text mode and returns false.
  bool EnterGraphics();
  // Back to text mode with blinking off; the text screen shows again as it was.
  void LeaveGraphics();

  // The pixel row of `value` on `scale`, truncated toward zero. Values off
  // the scale give rows off the frame; NaN, infinities and rows beyond the
  // 16-bit range become +32767 or -32767.
  int16_t ValueToPixelY(int scale, double value) const;

  // The frame, unit, title, axis labels, legend and grid of one graph.
  void DrawAxes(std::string_view title, std::string_view unit, int scale, int curveCount,
                const LegendLabels& legendLabels);
  // Draws curveCount curves, clipped to the frame, with markers when there
  // is more than one; points at kNoPixel are left out.
  void PlotCurves(int curveCount, const CurveList& curves);
  void DrawLegend(int curveCount, const LegendLabels& labels);
  void DrawMarker(int x, int y, int colour, int shape);
  void DrawLegendSample(int s, int column);

  // Call when a graph is complete, before waiting for its key: with
  // --save-plots the screen is written as "<program>-<NNN>-<key>.png" in that
  // folder. Returns the file written, or empty when nothing was saved.
  std::string SavePlot(std::string_view key);
  int SavedPlots() const { return savedPlots_; }

  platform::GraphicsScreen& Screen() { return screen_; }
  tui::Ui& Ui() { return ui_; }

 private:
  tui::Ui& ui_;
  platform::GraphicsScreen screen_;
  GraphGeometry geometry_;
  uint8_t frequencyRange_ = 0;
  int savedPlots_ = 0;
};

}  // namespace graph
