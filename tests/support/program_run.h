// One run of a whole program in-process on the headless screen, as a user
// drives it: keys (and checks between them) are queued first, Go() runs the
// program until it ends or the keys run out, and the screen, the program's
// state and its session file can be read back.
//
//   TempDir dir;
//   ProgramRun<vortamen::Program> run(dir.Path(), "vortamen.ses", config);
//   run.Type(" b").Then([&] { EXPECT_EQ(run.Line(0).substr(0, 8), "VORTAMEN"); });
//   run.Push(platform::keys::Esc).Type("q");
//   EXPECT_TRUE(run.Go());  // the program ended (Run() also wants every key read)
//   auto bytes = ReadBytes(run.SessionPath());
//
// The program class P is built as P(machine, sessionPath) when a session
// file name is given, else as P(machine); it runs with `int Run()`. A
// program's tests usually derive a small Session class that fills in its
// file name, program name and first keys.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "tests/support/screen_dump.h"
#include "tests/support/step_backend.h"

namespace testing_support {

template <class P>
class ProgramRun {
 public:
  // The program with its session file `sessionName` in `dir`.
  ProgramRun(const std::filesystem::path& dir, std::string_view sessionName,
             const platform::MachineConfig& config)
      : sessionPath_(dir / sessionName),
        machine_(std::make_unique<platform::Machine>(keys_, config)),
        program_(std::make_unique<P>(*machine_, sessionPath_.string())) {}
  // A program without a session file.
  explicit ProgramRun(const platform::MachineConfig& config)
      : machine_(std::make_unique<platform::Machine>(keys_, config)),
        program_(std::make_unique<P>(*machine_)) {}
  // A program made by `make` on the run's machine (a program built with
  // more than its machine).
  ProgramRun(const platform::MachineConfig& config,
             const std::function<std::unique_ptr<P>(platform::Machine&)>& make)
      : machine_(std::make_unique<platform::Machine>(keys_, config)), program_(make(*machine_)) {}
  virtual ~ProgramRun() = default;
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  StepBackend& Keys() { return keys_; }
  const StepBackend& Keys() const { return keys_; }
  ProgramRun& Push(platform::Key k) {
    keys_.Push(k);
    return *this;
  }
  // Each character one key; '\r' is Enter, '\x1b' Esc.
  ProgramRun& Type(std::string_view text) {
    keys_.Type(text);
    return *this;
  }
  ProgramRun& Then(StepBackend::Check check) {
    keys_.Then(std::move(check));
    return *this;
  }
  ProgramRun& Then(std::function<void()> check) {
    keys_.Then(std::move(check));
    return *this;
  }

  // Runs until the program ends (true) or the keys run out (false).
  bool Go() {
    try {
      status_ = program_->Run();
      ended_ = true;
    } catch (const platform::KeysExhausted&) {
    }
    return ended_;
  }
  // Runs the whole script: the checks after the last key run on the final
  // screen, and every key must have been read.
  void Run() {
    Go();
    keys_.Finish(Screen());
  }
  bool Ended() const { return ended_; }
  int Status() const { return status_; }

  platform::Screen Screen() const { return machine_->Windows().Compose(); }
  std::string Line(int row) const { return ScreenLine(Screen(), row); }
  std::string Span(int col, int row, int len) const { return ScreenSpan(Screen(), col, row, len); }
  // Graphics text of `len` cells from the 1-based cell (col, row); cells
  // without text read as blanks.
  std::string GraphicsText(int col, int row, int len) const {
    const platform::Framebuffer& fb = machine_->Graphics();
    std::string out;
    for (int i = 0; i < len; ++i) {
      if (!fb.TextInside(col - 1 + i, row - 1)) break;
      const uint8_t ch = fb.TextAt(col - 1 + i, row - 1).ch;
      out += ch == 0 ? std::string(" ") : platform::Cp437ToUtf8(ch);
    }
    return out;
  }

  P& Program() { return *program_; }
  const P& Program() const { return *program_; }
  platform::Machine& Machine() { return *machine_; }
  const platform::Machine& Machine() const { return *machine_; }
  const std::filesystem::path& SessionPath() const { return sessionPath_; }

 private:
  std::filesystem::path sessionPath_;
  StepBackend keys_;
  std::unique_ptr<platform::Machine> machine_;
  std::unique_ptr<P> program_;
  int status_ = -1;
  bool ended_ = false;
};

}  // namespace testing_support
