/*
 * Joins the composed text windows, the framebuffer and the adapter's data into one frame for the
 * backend, both when waiting for a key and when only showing.
 */
#include "platform/machine.h"

#include <algorithm>

namespace platform {

Machine::Machine(Backend& backend, const MachineConfig& config)
    : backend_(backend),
      config_(config),
      adapter_(GetAdapterInfo(config.adapter)),
      printer_(config.printerPath, config.printerEncoding) {
  if (config.graphicsDisabled) adapter_.graphicsMode = -1;
  windows_.SetMonochrome(!adapter_.colourDisplay);
}

Frame Machine::CurrentFrame(const Screen& text) const {
  Frame f;
  // The frame only points at the composed screen, so both callers keep it in a local that outlives
  // the backend call.
  f.text = &text;
  f.graphics = graphicsMode_ ? &framebuffer_ : nullptr;
  f.adapter = &adapter_;
  f.blink = blink_;
  return f;
}

Key Machine::ReadKeyRaw() {
  Screen text = windows_.Compose();
  return backend_.ReadKeyRaw(CurrentFrame(text));
}

void Machine::Present() {
  Screen text = windows_.Compose();
  backend_.Present(CurrentFrame(text));
}

void Machine::ReportAtEnd(const std::string& line) {
  if (std::find(endReports_.begin(), endReports_.end(), line) == endReports_.end())
    endReports_.push_back(line);
}

void Machine::SetGraphicsMode(bool on) {
  // On an adapter without graphics, a request to switch on leaves text mode in force.
  graphicsMode_ = on && adapter_.HasGraphics();
  if (graphicsMode_) framebuffer_.Resize(adapter_.width, adapter_.height);
}

}  // namespace platform
