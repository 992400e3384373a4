// The PICK loop of the plot commands: a box of graph names in graphics text
// at the top left, a key chooses a graph, the box comes back after the graph
// (at once, or after any key), Q ends. The program supplies the box's lines as a table, where the
// box stands and whether the graph stays behind it, and draws the chosen
// graph.
#pragma once
#include <bitset>
#include <functional>
#include <span>
#include <string_view>

#include "graph/graph.h"

namespace graph {

// One line of the box: its text and the letters (upper case) that choose it;
// frame lines have none. A line with the quit key 'Q' ends the loop.
struct PickLine {
  std::string_view text;
  std::string_view keys;
};

// Where the box comes back after a graph and the key that ends it: over the
// graph's top-left corner, the graph staying behind it (the box programs),
// or alone on a cleared screen (the crossover program).
enum class PickReturn { OverGraph, Alone };

// Whether a graph waits for any key before the box comes back (the
// closed-box and crossover programs), or the box comes back over it at once
// and the next letter chooses the next graph (the band-pass and
// transmission-line programs).
enum class PickPause { KeyAfterGraph, None };

// The text row of the box's first line, its column, the pixel column where
// its saved image ends, how it comes back after a graph and whether a graph
// waits for a key first (every program says which: there is no default).
struct PickBoxPlace {
  int firstRow = 4;
  int column = 1;
  int imageRight = 79;
  PickReturn back;
  PickPause pause;
};

// The letters the box accepts, in either case.
std::bitset<256> PickKeys(std::span<const PickLine> lines);

// Draws the box (text colour 7), saves its image and clears the screen;
// then, until Q: puts the image back, waits for one of the box's letters,
// clears the screen and, for any letter but Q, calls `draw` with the
// upper-case letter and, with PickPause::KeyAfterGraph, waits for any key
// (then, with PickReturn::Alone, clears the screen). Must be called in graphics mode.
void RunPick(Graph& graph, std::span<const PickLine> lines, const PickBoxPlace& place,
             const std::function<void(char key)>& draw);
// The same with the accepted letters given (a program whose keys also work
// when their line is not shown); Q must be among them.
void RunPick(Graph& graph, std::span<const PickLine> lines, const PickBoxPlace& place,
             const std::bitset<256>& keys, const std::function<void(char key)>& draw);

}  // namespace graph
