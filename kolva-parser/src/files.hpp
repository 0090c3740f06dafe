// Reading files by path: an owned descriptor, closed on every path out, and opening only what a
// read can finish on.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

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

// Opens `path` for reading when it names a regular file, links followed: 0, with `file` open and
// `size` its size, or the error number. Anything else is refused before a byte is read, a
// directory with EISDIR and the rest with EINVAL: a FIFO is opened without blocking, since it
// would wait for a writer, and neither a FIFO nor a device may feed a read without end.
inline int open_regular_file(const char* path, FileDescriptor& file, uint64_t& size) {
  file.reset(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  size = static_cast<uint64_t>(info.st_size);
  return 0;
}

}  // namespace kolva_parser
