#include "platform/terminal/graphics_output.h"

namespace platform {

// Placeholder until the sixel, kitty and text renderings land: draws nothing.
std::string RenderGraphicsFrame(const Framebuffer&, GraphicsMethod, const TerminalGeometry&) {
  return {};
}

}  // namespace platform
