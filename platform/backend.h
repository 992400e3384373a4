// What stands in for the PC's screen and keyboard: a real terminal, or a
// scripted, headless one for tests.
#pragma once
#include <string_view>

#include "platform/adapter.h"
#include "platform/framebuffer.h"
#include "platform/key.h"
#include "platform/screen.h"

namespace platform {

// What the display shows at one moment.
struct Frame {
  const Screen* text = nullptr;           // the text screen; always set
  const Framebuffer* graphics = nullptr;  // set while in graphics mode
  const AdapterInfo* adapter = nullptr;   // always set
  bool blink = false;                     // attribute bit 7 blinks (else bright background)
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the frame, waits for one key, then discards whatever else was typed
  // meanwhile: keys typed ahead are never queued.
  virtual Key ReadKeyRaw(const Frame& frame) = 0;
  // Shows the frame without waiting (a notice before a long computation).
  virtual void Present(const Frame& frame) = 0;
};

}  // namespace platform
