// An impossible internal request (a programming error, never a user's): the
// program ends at once with exit status 1 and the message on a line of its
// own, written after the terminal is given back; nothing is saved. It derives
// from no standard exception, so no handler for ordinary errors can catch it
// on the way out.
#pragma once
#include <string>
#include <utility>

namespace base {

class FatalError {
 public:
  explicit FatalError(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace base
