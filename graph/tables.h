// The fixed tables of the graph framework: grid geometry by text rows, the
// y axis scales and the frequency ranges with their labels and tick marks.
#pragma once
#include <array>
#include <span>
#include <string_view>

namespace graph::tables {

struct GridGeometry {
  int textRows;
  std::array<int, 9> y;          // grid rows, top to bottom
  std::array<int, 9> labelRows;  // y-label text rows, bottom label first
};

inline constexpr std::array<GridGeometry, 3> kGrids{{
    // rows  grid rows y[0..8]                                 y-label text rows
    {25, {28, 44, 60, 76, 92, 108, 124, 140, 156}, {20, 18, 16, 14, 12, 10, 8, 6, 4}},
    {24, {49, 77, 105, 133, 161, 189, 217, 245, 273}, {20, 18, 16, 14, 12, 10, 8, 6, 4}},
    {30, {40, 88, 136, 184, 232, 280, 328, 376, 424}, {27, 24, 21, 18, 15, 12, 9, 6, 3}},
}};

struct ScaleInfo {
  double bottom, top;
  std::string_view labels;  // nine labels of 4 characters, bottom first
};

inline constexpr std::array<ScaleInfo, 5> kScales{{
    // bottom  top   labels
    {-18, 6, " -18 -15 -12  -9  -6  -3   0   3   6"},
    {0, 80, "   0  10  20  30  40  50  60  70  80"},
    {-180, 180, "-180-135 -90 -45   0  45  90 135 180"},
    {0, 24, "   0   3   6   9  12  15  18  21  24"},
    {50, 130, "  50  60  70  80  90 100 110 120 130"},
}};

struct FreqLabel {
  std::string_view text;  // 3 characters
  int column;             // 1-based text column
};

struct FrequencyRangeInfo {
  std::span<const FreqLabel> labels;
  std::span<const int> gridColumns;  // inner vertical grid lines
  std::span<const int> tickColumns;  // tick marks above the frame bottom
};

// 10 Hz to 400 Hz.
inline constexpr FreqLabel kLabels0[] = {{"10 ", 8},  {"20 ", 21}, {"40 ", 34}, {"60 ", 42},
                                         {"80 ", 47}, {"100", 51}, {"150", 59}, {"200", 65},
                                         {"300", 72}, {"400", 78}};
inline constexpr int kGrid0[] = {166, 273, 335, 380, 415, 477, 522, 585};
inline constexpr int kTicks0[] = {228, 307, 359, 398};

// 10 Hz to 1 kHz.
inline constexpr FreqLabel kLabels1[] = {{"10 ", 8},  {"20 ", 18}, {"40 ", 29}, {"60 ", 35},
                                         {"80 ", 39}, {"100", 43}, {"200", 53}, {"400", 64},
                                         {"600", 70}, {"800", 75}, {" 1k", 78}};
inline constexpr int kGrid1[] = {144, 230, 280, 316, 344, 429, 515, 565, 601};
inline constexpr int kTicks1[] = {194, 258, 299, 330, 479, 543, 584, 615};

// 10 Hz to 20 kHz.
inline constexpr FreqLabel kLabels2[] = {{"10 ", 8},  {"50 ", 23}, {"100", 29}, {"500", 44},
                                         {"1k ", 51}, {"5k ", 66}, {"10k", 72}, {"20k", 78}};
inline constexpr int kGrid2[] = {180, 232, 352, 404, 525, 577};
inline constexpr int kTicks2[] = {110, 141, 163, 193, 205, 215, 224, 284, 314, 336, 366,
                                  378, 388, 396, 456, 487, 508, 538, 550, 560, 570};

inline constexpr std::array<FrequencyRangeInfo, 3> kFrequencyRanges{{
    {kLabels0, kGrid0, kTicks0},
    {kLabels1, kGrid1, kTicks1},
    {kLabels2, kGrid2, kTicks2},
}};

}  // namespace graph::tables
