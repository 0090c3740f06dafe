// Reading files by path, for `include, Span.text and reports alike: an owned descriptor, closed on
// every path out, and reads that neither wait nor go on without end.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <string>

namespace kolva_parser {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { reset(-1); }
  int get() const { return fd_; }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// A file opened by path for reading, links followed. Nothing waits: a FIFO opens at once and,
// with no writer, reads as empty; a read that would wait for a writer or a device fails with
// EAGAIN. What never ends (/dev/zero) is bounded by the caller's limit.
class InputFile {
 public:
  // 0, or the error number; a directory is refused with EISDIR.
  int open(const char* path);
  // The size the file tells: 0 for a FIFO or a device, and for the files of /proc, which have
  // content all the same.
  uint64_t reported_size() const { return reported_size_; }
  // Appends the bytes from offset `start` to the end of the file to `out`, at most `limit` of
  // them: 0, or the error number (ENOMEM where the buffer cannot grow).
  int read(uint64_t start, uint64_t limit, std::string& out);
  // The whole file, refused with EFBIG where it holds more than `limit` bytes; one that tells so
  // is refused before a byte is read.
  int read_all(uint64_t limit, std::string& out);

 private:
  FileDescriptor file_;
  uint64_t reported_size_ = 0;
};

}  // namespace kolva_parser
