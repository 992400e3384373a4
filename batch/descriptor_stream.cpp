/*
 * Buffers output for a file descriptor and keeps the errno of the first failed write. Small pieces
 * gather in the buffer until Drain passes them to WriteAll; larger ones follow straight after the
 * held text. Once an error is set no further write is tried, and the free functions turn that
 * state into an error line and an exit status.
 */
#include "batch/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace batch {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

DescriptorBuffer::~DescriptorBuffer() {
  Drain();
}

bool DescriptorBuffer::WriteAll(const char* data, size_t size) {
  if (error_ != 0) return false;
  while (size > 0) {
    // write may take only part of the bytes, so the loop goes on from there; a call interrupted by
    // a signal is repeated.
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool DescriptorBuffer::Drain() {
  const size_t size = static_cast<size_t>(pptr() - pbase());
  // Resetting the pointers leaves the bytes in place, so WriteAll can still read them.
  setp(buffer_, buffer_ + sizeof buffer_);
  return WriteAll(buffer_, size);
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // Called with eof there is no character to store, and not_eof gives a value that means success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
  const auto size = static_cast<size_t>(n);
  if (size <= static_cast<size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(static_cast<int>(n));
    return n;
  }
  // A piece larger than the room left goes out at once, after what is held.
  if (!Drain() || !WriteAll(s, size)) return 0;
  return n;
}

int DescriptorBuffer::sync() {
  return Drain() ? 0 : -1;
}

std::string StandardOutputFailure(const std::ostream& out) {
  std::string line = "cannot write to standard output";
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(out.rdbuf());
  if (buffer != nullptr && buffer->Error() != 0)
    line += std::string(": ") + std::strerror(buffer->Error());
  return line;
}

int CheckedStandardOutput(std::ostream& out, std::ostream& err, std::string_view prefix,
                          int status) {
  // The flush brings out a failure that text still in the buffer has not met yet.
  if (status != 0 || out.flush()) return status;
  err << prefix << StandardOutputFailure(out) << '\n';
  return 1;
}

}  // namespace batch
