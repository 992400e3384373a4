// Runs the crossover program in-process on a headless machine. A script of
// keys and checks is queued first; each check runs on the screen and the
// program state as they stand when the program asks for the next key (or
// when the keys have run out).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "pellanor/program.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/screen_dump.h"

namespace pellanor_test {

class StepBackend : public platform::Backend {
 public:
  using Check = std::function<void()>;
  std::deque<std::variant<platform::Key, Check>> steps;

  platform::Key ReadKeyRaw(const platform::Frame&) override {
    RunChecks();
    if (steps.empty()) throw platform::KeysExhausted();
    const platform::Key k = std::get<platform::Key>(steps.front());
    steps.pop_front();
    return k;
  }
  void Present(const platform::Frame&) override {}
  void RunChecks() {
    while (!steps.empty() && std::holds_alternative<Check>(steps.front())) {
      Check c = std::move(std::get<Check>(steps.front()));
      steps.pop_front();
      c();
    }
  }
};

struct Session {
  StepBackend backend;
  std::unique_ptr<platform::Machine> machine;
  std::unique_ptr<pellanor::Program> program;
  bool ended = false;  // the program returned (Quit or Esc)

  explicit Session(platform::AdapterKind adapter = platform::AdapterKind::VGA) {
    platform::MachineConfig config;
    config.program = "pellanor";
    config.adapter = adapter;
    machine = std::make_unique<platform::Machine>(backend, config);
    program = std::make_unique<pellanor::Program>(*machine);
  }

  // Queues keys: each character is one key; '\r' is Enter, '\x1b' Esc.
  Session& Keys(std::string_view text) {
    for (char c : text) {
      if (c == '\r')
        Push(platform::keys::Enter);
      else if (c == '\x1b')
        Push(platform::keys::Esc);
      else
        Push(platform::keys::Char(c));
    }
    return *this;
  }
  Session& Push(platform::Key k) {
    backend.steps.emplace_back(k);
    return *this;
  }
  Session& Then(StepBackend::Check c) {
    backend.steps.emplace_back(std::move(c));
    return *this;
  }
  // Runs the program from its start through the whole script.
  void Run() {
    try {
      program->Run();
      ended = true;
    } catch (const platform::KeysExhausted&) {
    }
    backend.RunChecks();
    EXPECT_TRUE(backend.steps.empty()) << "keys left unread";
  }

  platform::Screen Screen() const { return machine->Windows().Compose(); }
  std::string Line(int row) const { return testing_support::ScreenLine(Screen(), row); }
  std::string Span(int col, int row, int len) const {
    return testing_support::ScreenSpan(Screen(), col, row, len);
  }
  const pellanor::CrossoverSetup& Current() const { return program->Current(); }
};

}  // namespace pellanor_test
