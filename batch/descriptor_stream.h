// Standard output as the subcommands write it: a stream on a file
// descriptor that remembers why a write failed (a full disk, a closed pipe),
// so the one line that reports the failure can say so.
#pragma once
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace batch {

class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The errno of the first write that failed, 0 while none has.
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteAll(const char* data, size_t size);

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

class DescriptorStream : public std::ostream {
 public:
  explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
  ~DescriptorStream() override { flush(); }

 private:
  DescriptorBuffer buffer_;
};

// The line for a result that could not be written to `out`: "cannot write
// to standard output", with the reason when `out` is a DescriptorStream
// that knows it.
std::string StandardOutputFailure(const std::ostream& out);

// The exit status of a subcommand that has written its result (or its help)
// to `out`: `status` as it is, unless it is 0 and `out` could not take all
// of it (a full disk), which is one line on `err` after `prefix` and 1, so a
// result that never arrived is not reported as success.
int CheckedStandardOutput(std::ostream& out, std::ostream& err, std::string_view prefix,
                          int status);

}  // namespace batch
