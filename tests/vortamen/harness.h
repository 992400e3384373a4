// Runs vortamen in-process on the headless screen in a temporary folder:
// keys go into the script, Run() goes until the script ends (or the program
// does), and the screen, the program's state and the session file can be
// read back.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/screen_dump.h"
#include "vortamen/program.h"

namespace vortamen_test {

namespace fs = std::filesystem;
using platform::keys::Char;
using platform::keys::Down;
using platform::keys::Enter;
using platform::keys::Esc;
using platform::keys::F1;
using platform::keys::Right;
using platform::keys::Up;

class TempDir {
 public:
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / ("vortamen_" + std::to_string(::getpid()) + "_" +
                                         info->test_suite_name() + "_" + info->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The scripted keyboard with a hook that runs before each key is read, so
// a test can act (delete a file ...) at a chosen moment of the run.
class HookedBackend : public platform::Backend {
 public:
  platform::Key ReadKeyRaw(const platform::Frame& frame) override {
    if (beforeKey) beforeKey(script.KeysRead());
    return script.ReadKeyRaw(frame);
  }
  void Present(const platform::Frame& frame) override {
    if (onPresent) onPresent(frame);
    script.Present(frame);
  }
  platform::ScriptedBackend script;
  std::function<void(size_t keysRead)> beforeKey;
  std::function<void(const platform::Frame&)> onPresent;
};

// One run of the program (a session of use). The first key pressed leaves the title box.
class Session {
 public:
  explicit Session(const fs::path& dir, platform::MachineConfig config = {})
      : machine_(backend_, WithName(config)),
        program_(std::make_unique<vortamen::Program>(machine_, (dir / "vortamen.ses").string())) {
    backend_.script.Push(Char(' '));
  }

  platform::ScriptedBackend& Keys() { return backend_.script; }
  HookedBackend& Backend() { return backend_; }
  Session& Type(std::string_view text) {
    backend_.script.Type(text);
    return *this;
  }
  Session& Push(platform::Key k) {
    backend_.script.Push(k);
    return *this;
  }

  // Runs until the program ends (true) or the keys run out (false).
  bool Go() {
    try {
      status_ = program_->Run();
      return true;
    } catch (const platform::KeysExhausted&) {
      return false;
    }
  }
  int Status() const { return status_; }

  platform::Screen Screen() const { return machine_.Windows().Compose(); }
  std::string Line(int row) const { return testing_support::ScreenLine(Screen(), row); }
  std::string Span(int col, int row, int len) const {
    return testing_support::ScreenSpan(Screen(), col, row, len);
  }
  // Graphics text of `len` cells from the 1-based cell (col, row); cells
  // without text read as blanks.
  std::string GraphicsText(int col, int row, int len) const {
    const platform::Framebuffer& fb = machine_.Graphics();
    std::string out;
    for (int i = 0; i < len; ++i) {
      if (!fb.TextInside(col - 1 + i, row - 1)) break;
      const uint8_t ch = fb.TextAt(col - 1 + i, row - 1).ch;
      out += ch == 0 ? std::string(" ") : platform::Cp437ToUtf8(ch);
    }
    return out;
  }
  const vortamen::Program& Program() const { return *program_; }
  platform::Machine& Machine() { return machine_; }

 private:
  static platform::MachineConfig WithName(platform::MachineConfig c) {
    c.program = "vortamen";
    return c;
  }
  HookedBackend backend_;
  platform::Machine machine_;
  std::unique_ptr<vortamen::Program> program_;
  int status_ = -1;
};

}  // namespace vortamen_test
