// Asking the terminal what it can show: which graphics protocol it speaks
// and how many pixels a character cell has. The queries go out together; the
// primary device attributes reply comes last, since every terminal answers
// that one, so its arrival ends the wait.
#pragma once
#include <string_view>

#include "platform/options.h"

namespace platform::terminal {

// The kitty graphics query, the cell size report request (CSI 16 t) and the
// primary device attributes request, in that order.
inline constexpr std::string_view kCapabilityQueries =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[c";

struct TerminalReplies {
  bool deviceAttributes = false;          // the primary device attributes reply arrived
  bool sixel = false;                     // ... and lists attribute 4
  bool kitty = false;                     // the kitty graphics query was answered OK
  int cellWidthPx = 0, cellHeightPx = 0;  // from "CSI 6 ; h ; w t"; 0 when not told
};

// Reads the replies found in `bytes` (other bytes, such as keys typed
// meanwhile, are skipped).
TerminalReplies ParseTerminalReplies(std::string_view bytes);

// The method to use when the user left the choice to us: Text inside tmux or
// screen (they pass neither protocol through), else kitty when it answered,
// else sixel when listed, else Text.
GraphicsMethod ChooseGraphicsMethod(const TerminalReplies& replies, bool insideMultiplexer);

// Whether the environment says we run inside tmux or screen.
bool InsideMultiplexer(const char* tmux, const char* sty, const char* term);

}  // namespace platform::terminal
